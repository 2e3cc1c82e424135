// Sources of the audio library are listed in CMakeLists.txt.
