#pragma once
// The schematic templates: which one a design starts from, and reading it.
#include <filesystem>
#include <string>

namespace korvelin {

inline constexpr const char* kSpiceTemplate = "./media/shead.txt";

// "./media/bighead.txt" (the larger sheet) when the design is too large for
// the ordinary sheet, else "./media/head.txt".
std::string kicadTemplateName(const std::string& arch, const std::string& fclass, int order);

// The whole template file; throws WriteFailure naming `target` when it cannot be read.
std::string readTemplate(const std::filesystem::path& file, const std::string& target);

}  // namespace korvelin
