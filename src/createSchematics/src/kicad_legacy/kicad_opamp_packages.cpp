#include "kicad_opamp_packages.h"

#include <algorithm>
#include <array>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "createSchematics/detail/kicad_records.h"
#include "kicad_extent.h"
#include "kicad_field_layouts.h"

namespace korvelin::kicad {
namespace {

// Why these symbols. Both are base symbols of KiCad's library (not derived
// ones), since the files copy a library symbol as it stands; both draw the
// op-amp exactly as the simulation symbol does (+ at (-300, 100), - at
// (-300, -100), out at (300, 0), V+ at (-100, 300), V- at (-100, -300),
// mils, y up), so the stage drawings keep their wiring.
// OP1177AR: the standard single pinout (2 -, 3 +, 6 out, 7 V+, 4 V-), rated
// for the sheet's +-15 V, and its unused pins 1, 5 and 8 are hidden inside
// the triangle (at (-200, 0), (0, -100), (0, 100)), where no wire of a stage
// runs; the other candidates put theirs on the supply rows (LM7171xIN), on
// the inner end of an input pin (OPA1641), or are 5 V parts (OPA333xxD).
// LM2904: KiCad's base of its standard-pinout duals (1 out A, 2 -A, 3 +A,
// 4 V-, 5 +B, 6 -B, 7 out B, 8 V+): units A and B are the triangle with its
// three signal pins, unit C holds the two supply pins at the same places.
constexpr int kPowerUnit = 3;

constexpr const char* kOpAmpRecord = "L Simulation_SPICE:OPAMP ";

struct LibraryPoint {
  int x, y;  // mils, y up
};
constexpr LibraryPoint kSupplyPlus{-100, 300};
constexpr LibraryPoint kSupplyMinus{-100, -300};

// The rows below the drawing: the first anchor, the distance between two
// power units (a unit's pins and labels take 200 mils, its reference some
// 250 right of them), the room a follower takes, the distance between rows,
// and the fewest units a row holds below a narrow drawing.
constexpr int kRowLeft = 1200;
constexpr int kRowGap = 400;  // from the lowest point of the drawing to a row's anchor
constexpr int kUnitPitch = 500;
constexpr int kFollowerWidth = 1000;
constexpr int kRowPitch = 800;
constexpr int kMinRowUnits = 8;

struct OpAmp {
  std::size_t begin = 0, end = 0;  // lines of its record, "$Comp" to "$EndComp"
  std::string reference;
  int number = 0;
  int x = 0, y = 0;
  std::array<int, 4> matrix{1, 0, 0, -1};
};

struct Label {
  std::size_t line = 0;  // its record line; the name follows
  int x = 0, y = 0;
  std::string name;
};

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

template <std::size_t N>
std::array<int, N> numbers(const std::string& text) {
  std::istringstream in(text);
  std::array<int, N> n{};
  for (auto& v : n)
    if (!(in >> v)) throw std::logic_error("a record without its numbers: " + text);
  return n;
}

std::string after(const std::string& line, std::size_t count) {
  return line.size() > count ? line.substr(count) : std::string();
}

constexpr int kBufferNumbers = 1'000'000;

OpAmp opAmpAt(const std::vector<std::string>& lines, std::size_t begin) {
  OpAmp a;
  a.begin = begin;
  a.reference = after(lines.at(begin + 1), std::string_view(kOpAmpRecord).size());
  if (a.reference.size() < 2 || a.reference[0] != 'U')
    throw std::logic_error("an op-amp named '" + a.reference + "'");
  // The single supply's reference buffer (UR1) comes after every stage's op-amp.
  const bool buffer = a.reference[1] == 'R';
  a.number = std::stoi(a.reference.substr(buffer ? 2 : 1)) + (buffer ? kBufferNumbers : 0);
  std::size_t at = begin + 1;
  for (; at < lines.size() && lines[at] != "$EndComp"; ++at)
    if (lines[at].starts_with("P ")) {
      const auto p = numbers<2>(lines[at].substr(2));
      a.x = p[0];
      a.y = p[1];
    }
  if (at >= lines.size() || at < 2) throw std::logic_error("an op-amp record without its end");
  a.end = at;
  a.matrix = numbers<4>(lines[at - 1]);
  return a;
}

std::array<int, 2> onSheet(const OpAmp& a, LibraryPoint p) {
  return {a.x + a.matrix[0] * p.x + a.matrix[1] * p.y, a.y + a.matrix[2] * p.x + a.matrix[3] * p.y};
}

// The lowest point the drawing reaches: wires, junctions, labels, parts
// (with room for a ground symbol or a field below the anchor) and notes
// (one text line each 100 mils).
int lowestPoint(const std::vector<std::string>& lines) {
  int lowest = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line == "Wire Wire Line" && i + 1 < lines.size()) {
      const auto w = numbers<4>(lines[i + 1]);
      lowest = std::max({lowest, w[1], w[3]});
    } else if (line.starts_with("Connection ~ ")) {
      lowest = std::max(lowest, numbers<2>(line.substr(13))[1]);
    } else if (line.starts_with("Text ")) {
      const auto space = line.find(' ', 5);
      const auto xy = numbers<2>(after(line, space));
      const std::string text = i + 1 < lines.size() ? lines[i + 1] : "";
      int rows = 1;
      for (auto at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 2)) ++rows;
      lowest = std::max(lowest, xy[1] + 100 * rows);
    } else if (line.starts_with("P ") && i > 0) {
      lowest = std::max(lowest, numbers<2>(line.substr(2))[1] + 250);
    }
  }
  return lowest;
}

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// A field line "F n "text" ..." with another text.
std::string withFieldText(const std::string& line, const std::string& text) {
  const auto open = line.find('"');
  const auto close = open == std::string::npos ? open : line.find('"', open + 1);
  if (close == std::string::npos) throw std::logic_error("a field without its text: " + line);
  return line.substr(0, open) + quoted(text) + line.substr(close + 1);
}

// What a package record becomes: its symbol, reference, unit and the model
// its SPICE fields name (empty: the one it names). The value stays as the
// stage drawings write it: the sheet names no make of op-amp.
struct Packaged {
  std::string symbol;
  std::string reference;
  int unit = 1;
  std::string model;
  std::string library;  // the model file (empty: the one it names)
  std::string nodeSequence;
};

// The lines of one op-amp record as a packaged op-amp.
std::vector<std::string> packagedRecord(std::vector<std::string> record, const Packaged& p) {
  std::size_t lastField = 0;
  int fields = 0;
  for (std::size_t i = 0; i < record.size(); ++i) {
    std::string& line = record[i];
    if (line.starts_with("L ")) {
      line = "L " + p.symbol + " " + p.reference;
    } else if (line.starts_with("U ")) {
      std::istringstream in(line.substr(2));
      std::string unit, convert, stamp;
      in >> unit >> convert >> stamp;
      line = "U " + std::to_string(p.unit) + " " + convert + " " + stamp;
    } else if (line.starts_with("F ")) {
      lastField = i;
      ++fields;
      if (line.starts_with("F 0 ")) line = withFieldText(line, p.reference);
      const std::string modelTail = " " + quoted(std::string(kSpiceModelField));
      if (!p.model.empty() && line.ends_with(modelTail)) line = withFieldText(line, p.model);
      const std::string libraryTail = " " + quoted(std::string(kSpiceLibraryField));
      if (!p.library.empty() && line.ends_with(libraryTail)) line = withFieldText(line, p.library);
    }
  }
  if (!p.nodeSequence.empty()) {
    // A hidden field at the anchor, like the other SPICE fields.
    const std::string& anchor = record.at(lastField);
    std::istringstream in(anchor.substr(anchor.find('"', anchor.find('"') + 1) + 1));
    std::string orientation, x, y;
    in >> orientation >> x >> y;
    record.insert(record.begin() + static_cast<long>(lastField) + 1,
                  "F " + std::to_string(fields) + " " + quoted(p.nodeSequence) + " H " + x + " " +
                      y + " 50  0001 C CNN " + quoted(kNodeSequenceField));
  }
  return record;
}

std::vector<std::string> recordLines(const std::optional<std::string>& record) {
  if (!record) throw std::logic_error("a component record failed");
  auto lines = linesOf(*record);
  return lines;
}

std::string fieldText(const std::vector<std::string>& record, std::string_view name) {
  const std::string tail = " " + quoted(std::string(name));
  for (const auto& line : record)
    if (line.starts_with("F ") && line.ends_with(tail)) {
      const auto open = line.find('"');
      return line.substr(open + 1, line.find('"', open + 1) - open - 1);
    }
  return {};
}

class Packager {
 public:
  Packager(const std::string& sheet, std::string dualModel)
      : sheet_(sheet), lines_(linesOf(sheet)), dualModel_(std::move(dualModel)) {
    for (std::size_t i = 0; i + 1 < lines_.size(); ++i) {
      if (lines_[i] == "$Comp" && lines_[i + 1].starts_with(kOpAmpRecord))
        opAmps_.push_back(opAmpAt(lines_, i));
      if (lines_[i].starts_with("Text Label ")) {
        const auto xy = numbers<2>(lines_[i].substr(11));
        labels_.push_back({i, xy[0], xy[1], lines_[i + 1]});
      }
    }
    std::sort(opAmps_.begin(), opAmps_.end(),
              [](const OpAmp& a, const OpAmp& b) { return a.number < b.number; });
  }

  bool empty() const { return opAmps_.empty(); }

  std::string single() {
    for (const auto& a : opAmps_)
      replace(a, {kSingleOpAmpSymbol, a.reference, 1, "", "", kSingleNodeSequence});
    return text({});
  }

  std::string dual() {
    const std::size_t packages = (opAmps_.size() + 1) / 2;
    const auto first = recordOf(opAmps_.front());
    library_ = fieldText(first, kSpiceLibraryField);
    for (std::size_t k = 0; k < opAmps_.size(); ++k) {
      const auto& a = opAmps_[k];
      replace(a, unit(k / 2, static_cast<int>(k % 2) + 1));
      for (const auto& [pin, net] : {std::pair{kSupplyPlus, "V+"}, std::pair{kSupplyMinus, "V-"}})
        dropLabel(onSheet(a, pin), net, a.reference);
    }
    return text(supplyRow(packages, opAmps_.size() % 2 == 1));
  }

 private:
  std::string sheet_;  // as given, measured for the rows
  std::vector<std::string> lines_;
  std::string dualModel_;
  std::string library_;
  std::vector<OpAmp> opAmps_;
  std::vector<Label> labels_;
  std::vector<std::pair<std::size_t, std::vector<std::string>>> replaced_;  // by first line
  std::set<std::size_t> dropped_;  // lines left out

  Packaged unit(std::size_t package, int unit) const {
    return {kDualOpAmpSymbol, "U" + std::to_string(package + 1), unit, dualModel_, library_, ""};
  }

  std::vector<std::string> recordOf(const OpAmp& a) const {
    return {lines_.begin() + static_cast<long>(a.begin), lines_.begin() + static_cast<long>(a.end) + 1};
  }

  void replace(const OpAmp& a, const Packaged& p) {
    replaced_.emplace_back(a.begin, packagedRecord(recordOf(a), p));
  }

  void dropLabel(std::array<int, 2> at, const std::string& net, const std::string& reference) {
    for (const auto& l : labels_)
      if (l.x == at[0] && l.y == at[1] && l.name == net && !dropped_.count(l.line)) {
        dropped_.insert(l.line);
        dropped_.insert(l.line + 1);
        return;
      }
    throw std::logic_error(reference + " has no " + net + " label on its supply pin");
  }

  // The power units, then the spare follower, left to right below the
  // drawing, in rows as wide as the drawing (at least kMinRowUnits units):
  // the sheet is chosen afterwards for the whole drawing, rows included.
  std::vector<std::string> supplyRow(std::size_t packages, bool spare) {
    const long long drawn = drawnExtent(sheet_).right;
    const long long right = std::max<long long>(drawn, kRowLeft + kMinRowUnits * kUnitPitch);
    int x = kRowLeft, y = lowestPoint(lines_) + kRowGap;
    const auto place = [&](int width) {
      if (x + width > right) {
        x = kRowLeft;
        y += kRowPitch;
      }
      const std::array<int, 2> at{x, y};
      x += width;
      return at;
    };
    std::vector<std::string> out;
    for (std::size_t k = 0; k < packages; ++k) {
      const auto at = place(kUnitPitch);
      append(out, powerUnit(k, at[0], at[1]));
    }
    if (spare) {
      const auto at = place(kFollowerWidth);
      append(out, follower(packages - 1, at[0] + 400, at[1]));
    }
    return out;
  }

  static void append(std::vector<std::string>& to, const std::vector<std::string>& lines) {
    to.insert(to.end(), lines.begin(), lines.end());
  }

  static std::vector<std::string> element(const SheetElement& e, const std::string& kind) {
    return recordLines(draw_wireelement(e, kind, "eeschema"));
  }

  // Unit C, mirrored like the stage op-amps (V+ below, V- above), its
  // pins on the supply labels.
  std::vector<std::string> powerUnit(std::size_t package, int x, int y) {
    const std::string reference = "U" + std::to_string(package + 1);
    auto lines = packagedRecord(recordLines(create_eeschema_component(reference, "", x, y, 0)),
                                unit(package, kPowerUnit));
    append(lines, element({{x - 100, y + 300}, "V+"}, "label"));
    append(lines, element({{x - 100, y - 300}, "V-"}, "label"));
    return lines;
  }

  // Unit B of the last package as a follower: output to - input, + input
  // to ground, so that no input floats.
  std::vector<std::string> follower(std::size_t package, int x, int y) {
    const std::string reference = "U" + std::to_string(package + 1);
    auto lines = packagedRecord(recordLines(create_eeschema_component(reference, "", x, y, 0)),
                                unit(package, 2));
    const int out = x + 300, in = x - 300, side = x - 400;
    for (const auto& w : std::vector<std::vector<int>>{{out, y, out + 100, y},
                                                       {out + 100, y, out + 100, y - 300},
                                                       {out + 100, y - 300, side, y - 300},
                                                       {side, y - 300, side, y - 100},
                                                       {side, y - 100, in, y - 100},
                                                       {in, y + 100, side, y + 100},
                                                       {side, y + 100, side, y + 200}})
      append(lines, element({w, {}}, "wire"));
    append(lines, recordLines(create_eeschema_component("P" + std::to_string(groundNumber()), "",
                                                        side, y + 200, 0)));
    return lines;
  }

  // A ground designator ("#PWR0n") no other ground of the sheet has.
  int groundNumber() const {
    int highest = 0;
    const std::string head = "L power:GND #PWR0";
    for (const auto& line : lines_)
      if (line.starts_with(head)) highest = std::max(highest, std::stoi(line.substr(head.size())));
    return highest + 1;
  }

  std::string text(const std::vector<std::string>& added) const {
    std::string out;
    std::size_t r = 0;
    auto replaced = replaced_;
    std::sort(replaced.begin(), replaced.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < lines_.size(); ++i) {
      if (r < replaced.size() && replaced[r].first == i) {
        for (const auto& line : replaced[r].second) out += line + "\n";
        while (i < lines_.size() && lines_[i] != "$EndComp") ++i;
        ++r;
        continue;
      }
      if (dropped_.count(i)) continue;
      if (lines_[i] == "$EndSCHEMATC")
        for (const auto& line : added) out += line + "\n";
      out += lines_[i] + "\n";
    }
    return out;
  }
};

}  // namespace

std::string withOpAmpPackages(const std::string& sheet, OpAmpPackage package,
                              const std::string& dualModel) {
  Packager packager(sheet, dualModel);
  if (packager.empty()) return sheet;
  std::string text = package == OpAmpPackage::dual ? packager.dual() : packager.single();
  // The sheet's own ending, with or without its last line end.
  if (!sheet.ends_with("\n") && text.ends_with("\n")) text.pop_back();
  return text;
}

}  // namespace korvelin::kicad
