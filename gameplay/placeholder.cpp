// Sources of the gameplay library are listed in CMakeLists.txt.
