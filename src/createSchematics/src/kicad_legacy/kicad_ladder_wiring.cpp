// The KiCad ladder's wires, junctions and net labels, slot by slot: the input
// from "SignalIn" through R1, each arm's connection to the signal line and
// the ground rail, the links where the ladder wraps onto the next row, and
// the load at "SignalOut".
#include "kicad_ladder_wiring.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <vector>

#include "createSchematics/detail/kicad_records.h"
#include "kicad_ladder_layout.h"
#include "korvelin/log.h"

namespace korvelin {
namespace {

using kicad::kBandPassPairOffset;
using kicad::kLadderFirstX;
using kicad::kLadderLine;
using kicad::kLadderPitch;
using kicad::kLadderUpperLine;
using kicad::SlotSpot;

constexpr int kInputLabelX = 900;  // "SignalIn", where the input wire starts
constexpr int kSourceLeft = 1850;  // R1's pins
constexpr int kSourceRight = 2150;
constexpr int kLinkStartX = 950;  // the wire that carries a row's link label
constexpr int kHalfSpan = 150;    // a two-pin part's pins lie this far from its anchor
constexpr int kShuntTop = 2100;   // an upright shunt part's (or the load's) pins in row 0
constexpr int kShuntBottom = 2400;
constexpr int kPairInductorTop = 2450;  // the lower part of a band-stop shunt arm
constexpr int kPairInductorBottom = 2750;

bool anyTank(const std::vector<bool>& tanks) {
  return std::find(tanks.begin(), tanks.end(), true) != tanks.end();
}

class LadderWiring {
 public:
  LadderWiring(const std::string& fclass, int order, const std::vector<bool>& tanks)
      : frame_(kicad::frameOf(fclass, (fclass == "bp" || fclass == "bs") && anyTank(tanks))),
        bandStop_(fclass == "bs"),
        bandPass_(fclass == "bp"),
        slots_(order),
        tanks_(tanks) {}

  std::string text(const std::string& app) {
    start();
    for (int k = 1; k <= slots_; ++k) slot(k);
    end();
    std::string out;
    for (const auto& w : wires_) out += record(w, "wire", app);
    for (const auto& j : junctions_) out += record(j, "junction", app);
    for (const auto& l : labels_) out += record(l, "label", app);
    return out;
  }

 private:
  const kicad::LadderFrame& frame_;
  bool bandStop_;
  bool bandPass_;
  int slots_;
  std::vector<bool> tanks_;
  std::vector<SheetElement> wires_, junctions_, labels_;

  bool tank(int k) const {
    return k >= 1 && static_cast<std::size_t>(k) <= tanks_.size() && tanks_[k - 1];
  }

  int offset(int row) const { return row * frame_.rowPitch; }
  void wire(int x1, int y1, int x2, int y2) { wires_.push_back({{x1, y1, x2, y2}, {}}); }
  void junction(int x, int y) { junctions_.push_back({{x, y}, {}}); }
  void label(int x, int y, std::string net) { labels_.push_back({{x, y}, std::move(net)}); }

  static std::string record(const SheetElement& e, const char* etype, const std::string& app) {
    const auto text = draw_wireelement(e, etype, app);
    if (!text) throw std::runtime_error(std::string("a ") + etype + " record failed");
    return *text;
  }

  void start() {
    label(kInputLabelX, kLadderLine, "SignalIn");
    wire(kInputLabelX, kLadderLine, kSourceLeft, kLadderLine);
    wire(kSourceRight, kLadderLine, kLadderFirstX, kLadderLine);
    if (bandStop_) {
      // The stub reaches the first shunt arm's inductor through the rail.
      wire(kLadderFirstX, frame_.ground, kLadderFirstX, kPairInductorBottom);
      junction(kLadderFirstX, frame_.rail);
    } else {
      wire(kLadderFirstX, frame_.ground, kLadderFirstX, frame_.rail);
    }
  }

  void slot(int k) {
    const SlotSpot s = kicad::slotSpot(k);
    if (k % 2 != 0)
      shunt(s, k);
    else if (tank(k) && (bandPass_ || bandStop_))
      bandTank(s);
    else if (tank(k))
      seriesTank(s);
    else
      series(s);
    if (s.fillsRow) wrap(s, k);
  }

  void shunt(const SlotSpot& s, int k) {
    const int x = s.x, y = offset(s.row);
    if (bandStop_) {
      wire(x, kShuntBottom + y, x, kPairInductorTop + y);
      wire(x, kShuntTop + y, x, kLadderLine + y);
      wire(x, frame_.rail + y, x, kPairInductorBottom + y);
      junction(x, frame_.rail + y);
      junction(x, kLadderLine + y);
      junction(x, kPairInductorBottom + y);
    } else {
      wire(x, kShuntBottom + y, x, frame_.rail + y);
      wire(x, kShuntTop + y, x, kLadderLine + y);
      junction(x, kLadderLine + y);
      junction(x, frame_.rail + y);
      if (bandPass_) tankInductor(x, y, k == 1);
    }
    label(x, kLadderLine + y, "Stage" + std::to_string((k + 1) / 2));
  }

  // A band-pass tank's inductor stands left of its capacitor, between the
  // line and the rail that reach the slot from the left. Only the first tank
  // has no rail there (the line comes from R1), so it draws its own.
  void tankInductor(int x, int y, bool first) {
    const int xl = x - kBandPassPairOffset;
    wire(xl, kShuntBottom + y, xl, frame_.rail + y);
    wire(xl, kShuntTop + y, xl, kLadderLine + y);
    junction(xl, kLadderLine + y);
    if (first)
      wire(xl, frame_.rail + y, x, frame_.rail + y);
    else
      junction(xl, frame_.rail + y);
  }

  void series(const SlotSpot& s) {
    const int x = s.x, y = offset(s.row);
    const int left = x - kLadderPitch, right = x + kLadderPitch;
    // A band-pass series arm's capacitor and inductor lie either side of the slot.
    const int reach = bandPass_ ? kBandPassPairOffset + kHalfSpan : kHalfSpan;
    wire(left, kLadderLine + y, x - reach, kLadderLine + y);
    if (bandPass_)
      wire(x - kBandPassPairOffset + kHalfSpan, kLadderLine + y,
           x + kBandPassPairOffset - kHalfSpan, kLadderLine + y);
    wire(x + reach, kLadderLine + y, right, kLadderLine + y);
    wire(left, frame_.rail + y, right, frame_.rail + y);
    if (!bandStop_) return;
    wire(left, kLadderUpperLine + y, x - kHalfSpan, kLadderUpperLine + y);
    wire(x + kHalfSpan, kLadderUpperLine + y, right, kLadderUpperLine + y);
    wireOnce(left, kLadderLine + y, left, kLadderUpperLine + y);
    junctionOnce(left, kLadderUpperLine + y);
  }

  // A lowpass or highpass ladder's series tank: the capacitor in the line,
  // the inductor on the upper line, both closed to the line at the shunt
  // slots either side (the plain arms beside it have no upper line).
  void seriesTank(const SlotSpot& s) {
    series(s);
    const int x = s.x, y = offset(s.row);
    const int left = x - kLadderPitch, right = x + kLadderPitch;
    wire(left, kLadderUpperLine + y, x - kHalfSpan, kLadderUpperLine + y);
    wire(x + kHalfSpan, kLadderUpperLine + y, right, kLadderUpperLine + y);
    // The left side closes where the tank before it (if any) already closed.
    wireOnce(left, kLadderLine + y, left, kLadderUpperLine + y);
    wire(right, kLadderLine + y, right, kLadderUpperLine + y);
  }

  // A band ladder's four-part tank: the series pair on the line either side
  // of the slot, the parallel pair's capacitor on the upper line and its
  // inductor on the top line, the three lines joined at both ends of the arm.
  void bandTank(const SlotSpot& s) {
    const int x = s.x, y = offset(s.row);
    const int left = x - kLadderPitch, right = x + kLadderPitch;
    const int reach = kBandPassPairOffset + kHalfSpan;
    wire(left, kLadderLine + y, x - reach, kLadderLine + y);
    wire(x - kBandPassPairOffset + kHalfSpan, kLadderLine + y, x + kBandPassPairOffset - kHalfSpan,
         kLadderLine + y);
    wire(x + reach, kLadderLine + y, right, kLadderLine + y);
    wire(left, frame_.rail + y, right, frame_.rail + y);
    for (const int line : {kLadderUpperLine, kicad::kLadderTopLine}) {
      wire(left, line + y, x - kHalfSpan, line + y);
      wire(x + kHalfSpan, line + y, right, line + y);
    }
    for (const int end : {left, right}) {
      wireOnce(end, kLadderLine + y, end, kLadderUpperLine + y);
      wireOnce(end, kLadderUpperLine + y, end, kicad::kLadderTopLine + y);
      junctionOnce(end, kLadderUpperLine + y);
    }
  }

  // Two neighbouring tanks close on the node between them: that wire (and
  // its junction) is drawn once.
  void wireOnce(int x1, int y1, int x2, int y2) {
    for (const auto& w : wires_)
      if (w.coords == std::vector<int>{x1, y1, x2, y2}) return;
    wire(x1, y1, x2, y2);
  }
  void junctionOnce(int x, int y) {
    for (const auto& j : junctions_)
      if (j.coords == std::vector<int>{x, y}) return;
    junction(x, y);
  }

  // After the slot that fills a row: the next row starts with a link label
  // of the same name as the one just written, and its own ground.
  void wrap(const SlotSpot& s, int k) {
    if (bandStop_)
      wireOnce(s.x, kLadderLine + offset(s.row), s.x, kLadderUpperLine + offset(s.row));
    const int y = offset(s.row + 1);
    wire(kLinkStartX, kLadderLine + y, kLadderFirstX, kLadderLine + y);
    wire(kLadderFirstX, frame_.ground + y, kLadderFirstX, frame_.rail + y);
    label(kLadderFirstX, kLadderLine + y, "Stage" + std::to_string((k + 1) / 2));
  }

  void end() {
    const SlotSpot last = kicad::slotSpot(slots_);
    const SlotSpot load = kicad::loadSpot(slots_);
    const int xR = load.x, y = offset(load.row);
    const bool odd = slots_ % 2 != 0;
    if (odd && !last.fillsRow) {
      wire(last.x, kLadderLine + y, xR, kLadderLine + y);
      wire(last.x, frame_.rail + y, xR, frame_.rail + y);
    }
    if (bandStop_) {
      // The last tank in the line closes at the load (even orders) or at the
      // last shunt arm (odd orders; a wrap has closed it already).
      if (!odd) {
        wire(xR, kLadderLine + y, xR, kLadderUpperLine + y);
        junction(xR, kLadderLine + y);
      } else if (slots_ > 1 && !last.fillsRow) {
        wireOnce(last.x, kLadderLine + y, last.x, kLadderUpperLine + y);
      }
      wire(xR, kShuntBottom + y, xR, frame_.rail + y);
    } else {
      wire(xR, kShuntBottom + y, xR, frame_.rail + y);
    }
    wire(xR, kShuntTop + y, xR, kLadderLine + y);
    outputLabels(last, xR, y);
  }

  // An even ladder gets its own output label. An odd one ends on a shunt arm
  // whose label moves onto the load; when that arm filled its row, both ends
  // of the link to the load's row carry the output name.
  void outputLabels(const SlotSpot& last, int xR, int y) {
    if (slots_ % 2 == 0) return label(xR, kLadderLine + y, "SignalOut");
    labels_.back() = {{xR, kLadderLine + y}, "SignalOut"};
    if (last.fillsRow) labels_[labels_.size() - 2].net = "SignalOut";
  }
};

}  // namespace

std::optional<std::string> wires_lum(int order, const std::string& fclass, const std::string& app,
                                     const std::vector<bool>& tanks) {
  try {
    if (fclass != "lp" && fclass != "hp" && fclass != "bp" && fclass != "bs")
      throw std::invalid_argument("unknown filter class '" + fclass + "'");
    if (order < 1) throw std::invalid_argument("a ladder of order " + std::to_string(order));
    return LadderWiring(fclass, order, tanks).text(app);
  } catch (const std::exception& failure) {
    log::critical("failed in wires_lum", failure.what());
  } catch (...) {
    log::critical("failed in wires_lum", "an unknown failure");
  }
  return std::nullopt;
}

}  // namespace korvelin
