// Sources of the game library are listed in CMakeLists.txt.
