target_link_libraries(${target} PRIVATE response)
# The SVG drawings are checked with an XML parser.
find_package(EXPAT REQUIRED)
target_link_libraries(${target} PRIVATE EXPAT::EXPAT)
