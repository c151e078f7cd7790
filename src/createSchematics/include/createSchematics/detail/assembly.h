#pragma once
// The assembly with its template lookup made replaceable, so that tests can
// point it at a folder of their own instead of the program's resource folder.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "createSchematics/createSchematics.h"
#include "korvelin/file_set.h"
#include "korvelin/model.h"

namespace korvelin::detail {

// Maps a template's relative name ("./media/head.txt") to the file to read.
using TemplateLocator = std::function<std::filesystem::path(std::string_view relative)>;

// drawScemeAP with the templates looked up through `locate`; with `files`,
// the files are staged into that set instead of written.
std::string drawScemeAP(const TemplateLocator& locate, const std::string& arch,
                        const TextTable& values, int order, const std::string& fclass,
                        const std::string& filename, const std::string& tpath,
                        const std::string& app, double fc, double lcorner, double ucorner,
                        const std::vector<double>& Qs, const std::string& ftype,
                        const std::vector<double>& zeroHz = {},
                        const DesignNotes& notes = {}, FileSet* files = nullptr);

}  // namespace korvelin::detail
