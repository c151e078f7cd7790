target_link_libraries(${target} PRIVATE series response)
