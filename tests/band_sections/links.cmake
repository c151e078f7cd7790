# The band sections are checked through the engine's private headers, against
# the textbook responses the estimates' tests keep.
target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src/Backend/src
                                             ${PROJECT_SOURCE_DIR}/tests/estimates)
