target_link_libraries(${target} PRIVATE wxFrontend)
# Window tests share one virtual display: two toolkit start-ups at once now
# and then fail to connect, so they take turns.
set(topic_properties RESOURCE_LOCK x_display)
# The command line writes a design from a file the window saved.
add_dependencies(${target} korvelin-cli)
target_compile_definitions(${target} PRIVATE KORVELIN_CLI="$<TARGET_FILE:korvelin-cli>")
# The exported SVG drawing is checked with an XML parser.
find_package(EXPAT REQUIRED)
target_link_libraries(${target} PRIVATE EXPAT::EXPAT)
