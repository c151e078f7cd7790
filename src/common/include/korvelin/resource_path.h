#pragma once
// Data files (templates, icon, logo) live beside the running program, or in
// the share folder of an installed layout.
#include <filesystem>
#include <string_view>

namespace korvelin {

// The folder that holds the running executable.
std::filesystem::path executable_dir();

// `relative` (such as "./media/head.txt") joined onto the resource folder.
std::filesystem::path resource_path(std::string_view relative);

}  // namespace korvelin
