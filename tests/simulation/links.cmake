add_dependencies(${target} korvelin-cli)
target_compile_definitions(${target} PRIVATE KORVELIN_CLI="$<TARGET_FILE:korvelin-cli>")
target_link_libraries(${target} PRIVATE response)
target_link_libraries(${target} PRIVATE tolerance)
