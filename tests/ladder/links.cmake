# The engine's ladder entry and the root finder behind the synthesis are
# private headers of their libraries.
target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src/Backend/src
                                             ${PROJECT_SOURCE_DIR}/src/numerics/src)
