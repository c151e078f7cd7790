/*
 * Turns a stage's place on the grid and its tables of wires, junctions, labels and parts into
 * KiCad legacy records. placeOf and placeAt map a stage's cell to a StagePlace whose dx and dy
 * offset every table coordinate; wiringText keeps only the entries whose Presence condition holds
 * for that place and names each label's net from it. componentText writes parts either as
 * component records or, where a part carries a label, as a Text Label. Any record writer that
 * fails throws std::runtime_error.
 */
#include "kicad_sheet_lists.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "stage_slot.h"

namespace korvelin::kicad {
namespace {

int column(int cell, int columns) { return cell % columns; }

bool present(Presence when, const StagePlace& place) {
  switch (when) {
    case Presence::always:
      return true;
    case Presence::evenStage:
      return place.odd == 0;
    case Presence::oddStage:
      return place.odd != 0;
    case Presence::laterStage:
      return !place.chainStart;
    case Presence::midRow:
      return column(place.cell, place.columns) != 0;
    case Presence::besideFeedback:
      return place.onFeedbackColumn;
    case Presence::inputTap:
      return place.inputTap;
  }
  // Reached only for a Presence value outside the listed ones.
  return false;
}

std::optional<std::string> named(const std::string& net) {
  if (net.empty()) return std::nullopt;
  return net;
}

// An empty input or side input gives no name, and wiringText then draws no label there.
std::optional<std::string> netName(Net net, const StagePlace& place) {
  switch (net) {
    case Net::input:
      return named(place.input);
    case Net::sideInput:
      return named(place.sideInput);
    case Net::stageIn:
      // A stage chained by wire is fed by the stage drawn before it.
      return place.input.empty() ? "OutStage" + std::to_string(place.stage - 1) : place.input;
    case Net::stageOut:
      return "OutStage" + std::to_string(place.stage);
    case Net::supplyPlus:
      return "V+";
    case Net::supplyMinus:
      return "V-";
  }
  return std::nullopt;
}

std::string recordOf(const SheetElement& element, const char* etype, const std::string& app) {
  const auto text = draw_wireelement(element, etype, app);
  if (!text) throw std::runtime_error(std::string("a ") + etype + " record failed");
  return *text;
}

}  // namespace

StagePlace placeOf(int stage, int odd, int rowPitch) {
  return placeAt(stage, odd, rowPitch, chainPlacement(stage));
}

StagePlace placeAt(int stage, int odd, int rowPitch, const detail::StagePlacement& placement) {
  const int cell = placement.cell;
  // Clamped to 1 so cell % columns and cell / columns never divide by zero; e.g. cell 5 in 3
  // columns gives column 2 and row 1, so dx = 2 * kColumnPitch and dy = rowPitch.
  const int columns = std::max(1, placement.columns);
  return {stage,
          odd,
          kColumnPitch * column(cell, columns),
          rowPitch * (cell / columns),
          cell,
          placement.input,
          placement.chainStart,
          placement.sideInput,
          columns,
          placement.onFeedbackColumn,
          true,
          placement.singleSupply};
}

PartEntry placedPart(char kind, int number, std::string value, int x, int y, int r,
                     const StagePlace& place) {
  // Kind 'Q' becomes a 'P' part; with a single supply it keeps its rotation and carries
  // kReferenceNet as its label, and otherwise it stands at rotation 0 with no label.
  const bool reference = kind == 'Q';
  // A reference ground's flag turns its label; drawn as a ground it stands upright.
  return {std::string(1, reference ? 'P' : kind) + std::to_string(number), std::move(value), x, y,
          reference ? (place.singleSupply ? r : 0) : r,
          reference && place.singleSupply ? kReferenceNet : ""};
}

std::string componentText(const std::vector<PartEntry>& parts) {
  std::string text;
  for (const auto& part : parts) {
    if (!part.label.empty()) {
      // KiCad's label spin: 0 the text right of its point, 2 left, 3 down.
      const int spin = part.r == 2 || part.r == 3 ? part.r : 0;
      text += "Text Label " + std::to_string(part.x) + " " + std::to_string(part.y) + " " +
              std::to_string(spin) + "    50   ~ 0\n" + part.label + "\n";
      continue;
    }
    const auto record = create_eeschema_component(part.name, part.value, part.x, part.y, part.r);
    if (!record) throw std::runtime_error("the record of " + part.name + " failed");
    text += *record;
  }
  return text;
}

std::string wiringText(const WiringTable& table, const StagePlace& p, const std::string& app) {
  std::string text;
  // Each kept entry is shifted by the place's offset, so one table serves every stage on the grid.
  for (const auto& w : table.wires)
    if (present(w.when, p))
      text += recordOf({{w.x1 + p.dx, w.y1 + p.dy, w.x2 + p.dx, w.y2 + p.dy}, {}}, "wire", app);
  for (const auto& j : table.junctions)
    if (present(j.when, p)) text += recordOf({{j.x + p.dx, j.y + p.dy}, {}}, "junction", app);
  for (const auto& l : table.labels) {
    if (!present(l.when, p)) continue;
    if (const auto name = netName(l.net, p))
      text += recordOf({{l.x + p.dx, l.y + p.dy}, *name}, "label", app);
  }
  return text;
}

}  // namespace korvelin::kicad
