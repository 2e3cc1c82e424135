// Sources of the haptics library are listed in CMakeLists.txt.
