target_link_libraries(${target} PRIVATE design_file)
