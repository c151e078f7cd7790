# Pre-distortion is checked through the engine's private headers.
target_link_libraries(${target} PRIVATE opamp)
target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src/Backend/src)
# Whole designs are measured with the response library's circuit, as the front ends do.
target_link_libraries(${target} PRIVATE response)
