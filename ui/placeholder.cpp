// Sources of the ui library are listed in CMakeLists.txt.
