#include "sexpr_schematic.h"

#include <array>
#include <cstdio>
#include <set>
#include <stdexcept>

#include "embedded_symbols.h"
#include "legacy_sheet.h"
#include "sexpr_text.h"

namespace korvelin::kicad_sch {
namespace {

constexpr const char* kFileVersion = "20211123";  // KiCad 6.0

// Stable identifiers: the same design gives the same file.
class Uuids {
 public:
  std::string next() {
    char text[40];
    std::snprintf(text, sizeof text, "4b0e1a5c-0000-4000-8000-%012llx", ++count_);
    return text;
  }

 private:
  unsigned long long count_ = 0;
};

std::string uuid(Uuids& ids) { return "(uuid " + ids.next() + ")"; }

std::string at(long long x, long long y, int angle) {
  return "(at " + mm(x) + " " + mm(y) + " " + std::to_string(angle) + ")";
}

// A legacy orientation matrix as KiCad 6 writes it: a quarter turn
// (counter-clockwise on the sheet) and, after it, a mirror about the x axis
// (upside down) or the y axis.
struct Orientation {
  int angle = 0;
  std::string mirror;  // "", "x", "y"
};

Orientation orientationOf(const std::array<int, 4>& m) {
  constexpr std::array<std::array<int, 4>, 4> kTurns{
      {{1, 0, 0, -1}, {0, -1, -1, 0}, {-1, 0, 0, 1}, {0, 1, 1, 0}}};
  for (const char* mirror : {"", "x", "y"})
    for (int turn = 0; turn < 4; ++turn) {
      auto t = kTurns[static_cast<std::size_t>(turn)];
      if (mirror == std::string("x")) t = {t[0], t[1], -t[2], -t[3]};
      if (mirror == std::string("y")) t = {-t[0], -t[1], t[2], t[3]};
      if (t == m) return {90 * turn, mirror};
    }
  throw std::invalid_argument("an orientation matrix that is no turn or mirror");
}

std::string justifyOf(char h, char v) {
  std::string j;
  if (h == 'L') j = "left";
  if (h == 'R') j = "right";
  if (v == 'T') j += j.empty() ? "top" : " top";
  if (v == 'B') j += j.empty() ? "bottom" : " bottom";
  return j;
}

double sizeMm(int mils) { return mils * 0.0254; }

const char* standardFieldName(int number) {
  constexpr std::array<const char*, 4> kNames{"Reference", "Value", "Footprint", "Datasheet"};
  return number >= 0 && number < 4 ? kNames[static_cast<std::size_t>(number)] : nullptr;
}

// A legacy field's position is turned with its symbol about the anchor
// before KiCad shows it; the newer format keeps the shown position (its angle
// and justification stay as the symbol's own, turned when drawn).
std::pair<long long, long long> shownAt(const LegacyComponent& c, const LegacyField& f) {
  const long long dx = f.x - c.x, dy = f.y - c.y;
  const auto& m = c.matrix;
  return {c.x + m[0] * dx + m[1] * dy, c.y + m[2] * dx + m[3] * dy};
}

std::string fieldText(const LegacyComponent& c, const LegacyField& f) {
  const char* standard = standardFieldName(f.number);
  const std::string name = standard ? standard : f.name;
  if (name.empty()) throw std::invalid_argument("field " + std::to_string(f.number) + " of " + c.reference + " has no name");
  // A power symbol names its net by its value in KiCad 7 and later; where
  // the legacy drawing shows none, the name stays hidden.
  std::string text = f.text;
  bool hidden = f.hidden;
  if (f.number == 1 && text.empty() && isPowerSymbol(c.library + ":" + c.symbol)) {
    text = c.symbol;
    hidden = true;
  }
  const auto [x, y] = shownAt(c, f);
  return "    (property " + quoted(name) + " " + quoted(text) + " (id " + std::to_string(f.number) +
         ") " + at(x, y, f.orientation == 'V' ? 90 : 0) + " " +
         effects(sizeMm(f.size), justifyOf(f.hJustify, f.vJustify), hidden) + ")\n";
}

std::string valueOf(const LegacyComponent& c) {
  for (const auto& f : c.fields)
    if (f.number == 1)
      return f.text.empty() && isPowerSymbol(c.library + ":" + c.symbol) ? c.symbol : f.text;
  return "";
}

std::string footprintOf(const LegacyComponent& c) {
  for (const auto& f : c.fields)
    if (f.number == 2) return f.text;
  return "";
}

struct Writer {
  const LegacySheet& sheet;
  Uuids ids;
  std::vector<std::pair<std::string, const LegacyComponent*>> placed;  // uuid, component

  std::string paper() const {
    if (sheet.paper == "User")
      return "(paper \"User\" " + mm(static_cast<long long>(sheet.width)) + " " +
             mm(static_cast<long long>(sheet.height)) + ")";
    return "(paper " + quoted(sheet.paper) + ")";
  }

  std::string titleBlock() const {
    std::string text;
    for (const auto& [key, value] : sheet.titleBlock) {
      if (value.empty()) continue;
      if (key == "Title") text += " (title " + quoted(value) + ")";
      if (key == "Date") text += " (date " + quoted(value) + ")";
      if (key == "Rev") text += " (rev " + quoted(value) + ")";
      if (key == "Comp") text += " (company " + quoted(value) + ")";
      if (key.rfind("Comment", 0) == 0) text += " (comment " + key.substr(7) + " " + quoted(value) + ")";
    }
    return text.empty() ? "" : "  (title_block" + text + ")\n\n";
  }

  std::string libSymbols() const {
    std::set<std::string> used;
    for (const auto& c : sheet.components) used.insert(c.library + ":" + c.symbol);
    std::string text = "  (lib_symbols\n";
    for (const auto& id : used) text += embeddedSymbol(id);
    return text + "  )\n\n";
  }

  std::string lines() {
    std::string text;
    for (const auto& j : sheet.junctions)
      text += "  (junction (at " + mm(static_cast<long long>(j[0])) + " " +
              mm(static_cast<long long>(j[1])) + ") (diameter 0) (color 0 0 0 0))\n";
    for (const auto& n : sheet.noConnects)
      text += "  (no_connect (at " + mm(static_cast<long long>(n[0])) + " " +
              mm(static_cast<long long>(n[1])) + ") " + uuid(ids) + ")\n";
    for (const auto& w : sheet.wires) text += segment("wire", w, kStroke);
    for (const auto& w : sheet.noteLines)
      text += segment("polyline", w, "(stroke (width 0) (type dash) (color 0 0 0 0))");
    return text;
  }

  std::string segment(const char* kind, const std::array<int, 4>& w, const char* stroke) {
    return std::string("  (") + kind + " (pts (xy " + mm(static_cast<long long>(w[0])) + " " +
           mm(static_cast<long long>(w[1])) + ") (xy " + mm(static_cast<long long>(w[2])) + " " +
           mm(static_cast<long long>(w[3])) + ")) " + stroke + " " + uuid(ids) + ")\n";
  }

  std::string texts() {
    std::string text;
    for (const auto& l : sheet.labels)
      text += "  (label " + quoted(l.text) + " " + at(l.x, l.y, 90 * (l.orientation % 4)) +
              " (fields_autoplaced) " + effects(sizeMm(l.size), labelJustify(l)) + " " + uuid(ids) + ")\n";
    for (const auto& l : sheet.globalLabels)
      text += "  (global_label " + quoted(l.text) + " (shape input) " +
              at(l.x, l.y, 90 * (l.orientation % 4)) + " (fields_autoplaced) " +
              effects(sizeMm(l.size), labelJustify(l)) + " " + uuid(ids) + ")\n";
    for (const auto& n : sheet.notes)
      text += "  (text " + quoted(withLineEnds(n.text)) + " " + at(n.x, n.y, 90 * (n.orientation % 4)) +
              " " + effects(sizeMm(n.size), "left bottom") + " " + uuid(ids) + ")\n";
    return text;
  }

  static std::string labelJustify(const LegacyText& l) {
    return l.orientation % 4 >= 2 ? "right bottom" : "left bottom";
  }

  // A legacy note writes its line ends as "\n".
  static std::string withLineEnds(std::string text) {
    for (auto at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1))
      text.replace(at, 2, "\n");
    return text;
  }

  std::string symbol(const LegacyComponent& c) {
    const auto o = orientationOf(c.matrix);
    const std::string id = ids.next();
    placed.emplace_back(id, &c);
    std::string text = "  (symbol (lib_id " + quoted(c.library + ":" + c.symbol) + ") " +
                       at(c.x, c.y, o.angle) + (o.mirror.empty() ? "" : " (mirror " + o.mirror + ")") +
                       " (unit " + std::to_string(c.unit) + ")\n    (in_bom yes) (on_board yes)\n    (uuid " +
                       id + ")\n";
    for (const auto& f : c.fields) text += fieldText(c, f);
    return text + "  )\n";
  }

  std::string instances() const {
    std::string text = "  (sheet_instances\n    (path \"/\" (page \"1\"))\n  )\n\n  (symbol_instances\n";
    for (const auto& [id, c] : placed)
      text += "    (path \"/" + id + "\" (reference " + quoted(c->reference) + ") (unit " +
              std::to_string(c->unit) + ") (value " + quoted(valueOf(*c)) + ") (footprint " +
              quoted(footprintOf(*c)) + "))\n";
    return text + "  )\n";
  }

  std::string text() {
    std::string out = "(kicad_sch (version " + std::string(kFileVersion) + ") (generator korvelin)\n\n";
    out += "  " + uuid(ids) + "\n\n  " + paper() + "\n\n" + titleBlock() + libSymbols();
    out += lines() + "\n" + texts() + "\n";
    for (const auto& c : sheet.components) out += symbol(c) + "\n";
    return out + instances() + ")\n";
  }
};

}  // namespace

std::string schematicFromLegacy(const std::string& legacyText) {
  const LegacySheet sheet = readLegacySheet(legacyText);
  return Writer{sheet, {}, {}}.text();
}

}  // namespace korvelin::kicad_sch
