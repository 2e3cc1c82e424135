conveyor_add_test(gameplay_effects_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/particles_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/floating_labels_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/flying_coins_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/camera_shake_test.cpp
  LIBS gameplay)
