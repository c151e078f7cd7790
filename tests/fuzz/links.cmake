# The fuzz target's scratch folder, built with the project's compiler so the
# suite checks its clean-up (the fuzz target itself needs clang).
target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/fuzz/fuzz_scratch.cpp)
target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/fuzz)
