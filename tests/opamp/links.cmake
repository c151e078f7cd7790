# The stages' closed forms of the response library are the reference for
# the nodal circuits with ideal op-amps.
target_link_libraries(${target} PRIVATE opamp response)
target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src/response/src)
