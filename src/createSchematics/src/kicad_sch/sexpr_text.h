#pragma once
// Small pieces of KiCad's S-expression schematic text: lengths in mm from
// mils, quoted strings, text effects, strokes.
#include <string>

namespace korvelin::kicad_sch {

// A length in mils as mm, exactly (1 mil = 0.0254 mm), shortest decimal.
std::string mm(long long mils);
// A length in mm, shortest decimal ("3.81", "-2.54", "0").
std::string mm(double millimetres);

// A string token: quoted, with quotes, backslashes and line ends escaped.
std::string quoted(const std::string& text);

// (effects (font (size s s)) [justify] [hide]); `justify` "" for centred.
std::string effects(double sizeMm, const std::string& justify = "", bool hidden = false);

inline constexpr const char* kStroke = "(stroke (width 0) (type default) (color 0 0 0 0))";

}  // namespace korvelin::kicad_sch
