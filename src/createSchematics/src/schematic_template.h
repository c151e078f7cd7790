#pragma once
// The schematic templates: which one a design starts from, and reading it.
#include <filesystem>
#include <string>

namespace korvelin {

inline constexpr const char* kSpiceTemplate = "./media/shead.txt";

// The KiCad sheet's head: header, sheet description and title block; the
// writer names the paper the design needs in its "$Descr" line.
inline constexpr const char* kKicadTemplate = "./media/head.txt";

// The whole template file; throws WriteFailure naming `target` when it cannot be read.
std::string readTemplate(const std::filesystem::path& file, const std::string& target);

}  // namespace korvelin
