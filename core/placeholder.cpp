// Sources of the core library are listed in CMakeLists.txt.
