# Pre-distortion is checked through the engine's private headers.
target_link_libraries(${target} PRIVATE opamp)
target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src/Backend/src)
