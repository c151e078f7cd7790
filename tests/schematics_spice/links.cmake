add_dependencies(${target} korvelin-cli)
target_compile_definitions(${target} PRIVATE KORVELIN_CLI="$<TARGET_FILE:korvelin-cli>")
# The ngspice run of a written sheet reads it as the simulation tests do.
target_sources(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/simulation/spice_circuit.cpp
                                 ${CMAKE_CURRENT_SOURCE_DIR}/simulation/spice_value.cpp)
target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/simulation)
target_link_libraries(${target} PRIVATE response)
