// The KiCad component record: symbol line, stamp, position, the four standard
// fields, the hidden SPICE fields, the unit line and the orientation matrix.
#include "createSchematics/detail/kicad_records.h"

#include <cstdio>
#include <sstream>
#include <stdexcept>

#include "createSchematics/detail/kicad_footprints.h"
#include "kicad_field_layouts.h"
#include "korvelin/log.h"
#include "series/series.h"

namespace korvelin {

// Stamp for the next component record; componentRecord writes it and then advances it, so records
// made one after another carry different stamps.
std::uint64_t uid = 0;

namespace {

using kicad::FieldLayout;
using kicad::PartKind;

// Picks the row of kFieldLayouts: 'U' op-amp, 'P' ground, 'C' capacitor, and every other letter,
// 'R' and 'L' among them, shares the two-pin layout.
PartKind kindOf(char letter) {
  switch (letter) {
    case 'U':
      return PartKind::opamp;
    case 'P':
      return PartKind::ground;
    case 'C':
      return PartKind::capacitor;
    default:
      return PartKind::twoPin;
  }
}

struct Symbol {
  std::string library, symbol, reference;
};

// The first letter decides the symbol: a letter listed in kSpecialSymbols takes that entry's
// library, symbol and reference prefix followed by the rest of the name; any other, e.g. "R3",
// becomes symbol "R" of kDeviceLibrary with reference "R3". The name must not be empty, which
// componentRecord checks.
Symbol symbolOf(const std::string& name) {
  const char letter = name.front();
  const std::string number = name.substr(1);
  for (const auto& special : kicad::kSpecialSymbols)
    if (special.letter == letter)
      return {std::string(special.library), std::string(special.symbol),
              std::string(special.referencePrefix) + number};
  return {std::string(kicad::kDeviceLibrary), std::string(1, letter), name};
}

// Lowercase hex padded to at least eight digits, e.g. 26 gives "0000001a"; a 64-bit value needs at
// most 16 digits, well inside the buffer.
std::string stamp(std::uint64_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "%08llx", static_cast<unsigned long long>(value));
  return text;
}

std::string at(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// Field 0 (reference) and field 1 (value), placed by the layout.
std::string shownFields(const Symbol& symbol, const std::string& value, int x, int y,
                        const FieldLayout& f) {
  // Both shown fields end with the layout's justification and "CNN"; field 0 takes its visibility
  // flags from the layout, while field 1 is always written visible ("0000").
  const std::string tail = std::string(" ") + f.justify + " CNN\n";
  return "F 0 " + quoted(symbol.reference) + " " + f.o0 + " " + at(x + f.dx0, y + f.dy0) + " 50  " +
         std::string(f.v0) + tail + "F 1 " + quoted(value) + " " + f.o1 + " " +
         at(x + f.dx1, y + f.dy1) + " 50  0000" + tail;
}

// Flags "0001" hide the field. No newline is added, so callers can append the field's name first.
std::string hiddenField(int number, const std::string& text, char orientation, int x, int y) {
  return "F " + std::to_string(number) + " " + quoted(text) + " " + orientation + " " + at(x, y) +
         " 50  0001 C CNN";
}

// Numbering starts at 4 because fields 0 to 3 are already written; the kKindLetter and kPartValue
// placeholders become the part's letter and value, and each line ends with the field's quoted
// name.
template <typename Fields>
std::string spiceFields(const Fields& fields, char letter, const std::string& value, int x, int y) {
  std::string text;
  int number = 4;
  for (const auto& field : fields) {
    std::string content(field.text);
    if (field.text == kicad::kKindLetter) content = std::string(1, letter);
    if (field.text == kicad::kPartValue) content = value;
    text +=
        hiddenField(number++, content, 'H', x, y) + " " + quoted(std::string(field.name)) + "\n";
  }
  return text;
}

// Op-amps get the op-amp fields, letters in kSpicePassives the passive ones, and every other part,
// grounds included, gets none.
std::string spiceFieldsOf(char letter, const std::string& value, int x, int y) {
  if (letter == 'U') return spiceFields(kicad::kOpAmpSpiceFields, letter, value, x, y);
  if (kicad::kSpicePassives.find(letter) != std::string_view::npos)
    return spiceFields(kicad::kPassiveSpiceFields, letter, value, x, y);
  return {};
}

std::string componentRecord(const std::string& name, const std::string& value, int x, int y,
                            int r) {
  // Checked first because symbolOf and kindOf both read name.front().
  if (name.empty()) throw std::invalid_argument("a component without a name");
  const Symbol symbol = symbolOf(name);
  const FieldLayout& layout =
      kicad::kFieldLayouts[static_cast<int>(kindOf(name.front()))][r == 0 ? 0 : r == 2 ? 2 : 1];
  std::string text = "$Comp\nL " + symbol.library + ":" + symbol.symbol + " " + symbol.reference +
                     "\nU 1 1 " + stamp(uid) + "\nP " + at(x, y) + "\n";
  text += shownFields(symbol, value, x, y, layout);
  // Field 2 (footprint) is left empty for withFootprints to fill; field 3 is "~".
  text += hiddenField(2, "", 'V', x, y) + "\n" + hiddenField(3, "~", 'H', x, y) + "\n";
  text += spiceFieldsOf(name.front(), value, x, y);
  text += " 1    " + at(x, y) + "\n" + std::string(layout.matrix) + "\n$EndComp\n";
  // Advanced only once the text is complete, so a record that throws uses up no stamp.
  ++uid;
  return text;
}

// The field line `line` ("F 5 \"text\" H 4350 1800 50  0001 C CNN
// \"Spice_Model\"") with the text `text`, when it is the field `name`.
bool replaceField(std::string& line, std::string_view name, const std::string& text) {
  // Succeeds only on a field line ending in the quoted name; the first quoted string on it is
  // swapped for `text`.
  const std::string tail = quoted(std::string(name));
  if (!line.starts_with("F ") || !line.ends_with(tail)) return false;
  const auto open = line.find('"');
  const auto close = line.find('"', open + 1);
  // Rejects the line when its first quoted string is the name itself, i.e. when it has no text
  // before the name.
  if (close == std::string::npos || close + 1 >= line.size() - tail.size()) return false;
  line = line.substr(0, open) + quoted(text) + line.substr(close + 1);
  return true;
}

// The fields a part on a series gets: the series' name and its tolerance.
struct SeriesFields {
  std::string name, tolerance;
};

// One component record (its lines from "$Comp" to "$EndComp") with its
// footprint in field 2 and, where `fields` apply to it, the series fields
// after its last field.
std::string withFootprint(const std::vector<std::string>& record, Footprints choice,
                          const std::optional<SeriesFields>& fields, bool ladder) {
  std::string symbol, reference;
  int x = 0, y = 0, lastField = -1;
  std::size_t after = record.size();  // the line the series fields go before
  // L gives symbol and reference, P the position; each F line whose number parses sets lastField
  // and moves `after` just past it, so `after` ends on the line after the last field.
  for (std::size_t i = 0; i < record.size(); ++i) {
    std::istringstream in(record[i]);
    std::string head;
    in >> head;
    if (head == "L") in >> symbol >> reference;
    if (head == "P") in >> x >> y;
    if (head == "F" && in >> lastField) after = i + 1;
  }
  const kicad::BoardRole role = kicad::boardRoleOf(reference);
  const std::string footprint = kicad::footprintOf(role, choice);
  // Series fields go to capacitors, inductors, and resistors only when the design is not a ladder.
  const bool snapped = role == kicad::BoardRole::capacitor || role == kicad::BoardRole::inductor ||
                       (role == kicad::BoardRole::resistor && !ladder);
  std::string text;
  for (std::size_t i = 0; i < record.size(); ++i) {
    std::string line = record[i];
    // An empty footprint leaves field 2 as it stands; the text is cut from index 5, just past the
    // opening quote at index 4.
    if (!footprint.empty() && line.starts_with("F 2 \"")) {
      const auto close = line.find('"', 5);
      if (close == std::string::npos) throw std::logic_error("a footprint field without its text");
      line = "F 2 " + quoted(footprint) + line.substr(close + 1);
    }
    // The two series fields are numbered right after the last field; lastField stays -1 for a
    // record with no field lines, and then nothing is added.
    if (i == after && fields && snapped && lastField >= 0)
      text += hiddenField(lastField + 1, fields->name, 'H', x, y) + " \"Series\"\n" +
              hiddenField(lastField + 2, fields->tolerance, 'H', x, y) + " \"Tolerance\"\n";
    text += line + "\n";
  }
  return text;
}

}  // namespace

std::string withFootprints(const std::string& sheet, Footprints choice, const std::string& series,
                           bool ladder) {
  const auto chosen = series::named(series);
  std::optional<SeriesFields> fields;
  // An unknown series name or the exact series adds no series fields.
  if (chosen && *chosen != series::Series::exact)
    fields = SeriesFields{series::nameOf(*chosen), series::toleranceOf(*chosen)};
  std::istringstream in(sheet);
  std::string text;
  std::vector<std::string> record;
  for (std::string line; std::getline(in, line);) {
    // Once "$Comp" has been seen, every line is gathered until "$EndComp" and then rewritten as
    // one record.
    if (line == "$Comp" || !record.empty()) {
      record.push_back(line);
      if (line != "$EndComp") continue;
      text += withFootprint(record, choice, fields, ladder);
      record.clear();
      continue;
    }
    text += line;
    // At end of stream no newline is added, so a sheet without a final newline keeps it that way.
    if (!in.eof()) text += '\n';
  }
  // A "$Comp" with no matching "$EndComp" is an error rather than silently dropped lines.
  if (!record.empty()) throw std::logic_error("a component record without its end");
  return text;
}

std::string withEeschemaOpAmpModel(const std::string& sheet, const std::string& model,
                                  const std::string& library, std::size_t opAmps) {
  const auto& opAmp = kicad::kOpAmpSymbol;
  const std::string symbolLine =
      "L " + std::string(opAmp.library) + ":" + std::string(opAmp.symbol) + " ";
  std::istringstream in(sheet);
  std::string text;
  std::size_t found = 0, models = 0, libraries = 0;
  bool inOpAmp = false;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with(symbolLine)) {
      inOpAmp = true;
      ++found;
    } else if (line == "$EndComp") {
      inOpAmp = false;
    } else if (inOpAmp) {
      if (replaceField(line, kicad::kSpiceModelField, model)) ++models;
      if (replaceField(line, kicad::kSpiceLibraryField, library)) ++libraries;
    }
    text += line;
    if (!in.eof()) text += '\n';
  }
  // Only the three totals are compared with `opAmps`, so each op-amp is expected to carry exactly
  // one model field and one library field.
  if (found != opAmps || models != opAmps || libraries != opAmps)
    throw std::logic_error("the sheet has " + std::to_string(found) + " op-amps naming " +
                           std::to_string(models) + " models in " + std::to_string(libraries) +
                           " libraries, not " + std::to_string(opAmps));
  return text;
}

// Turns any failure into a critical log entry and nullopt; callers such as componentText treat
// nullopt as an error.
std::optional<std::string> create_eeschema_component(const std::string& name,
                                                     const std::string& value, int x, int y,
                                                     int r) {
  try {
    return componentRecord(name, value, x, y, r);
  } catch (const std::exception& failure) {
    log::critical("failed in create_eeschema_component", failure.what());
  } catch (...) {
    log::critical("failed in create_eeschema_component", "an unknown failure");
  }
  return std::nullopt;
}

}  // namespace korvelin
