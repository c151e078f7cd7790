#include "band_section_tables.h"

#include <algorithm>
#include <numbers>
#include <stdexcept>

#include "Backend/Backend.h"

namespace korvelin::testing {
namespace {

using Complex = std::complex<double>;

double angular(double hz) { return 2 * std::numbers::pi * hz; }

// Delyiannis-Friend band-pass with C2 = C1 / 2: from the denominator,
// w0 / Q = (C1 + C2) / (C1 C2 R2) and w0^2 = (1/R1 + 1/R3) / (C1 C2 R2); at
// w0 the gain is C1 R2 / (R1 (C1 + C2)).
std::vector<double> feedbackBandpass(const SectionSpec& s, double resistor) {
  const double w0 = angular(s.f0);
  const double c1 = 1 / (w0 * resistor), c2 = c1 / 2;
  const double r2 = s.q * (c1 + c2) / (w0 * c1 * c2);
  const double r1 = c1 * r2 / (s.gain * (c1 + c2));
  const double g3 = w0 * w0 * c1 * c2 * r2 - 1 / r1;
  if (!(g3 > 0)) throw std::invalid_argument("no positive R3 for this gain and Q");
  return {r1, c1, r2, 1 / g3, c2};
}

// The three-op-amp loop: w0^2 = Rb / (Ra R2 C2 R3 C1) and w0 / Q = 1 / (Rq C1),
// with Rb, R2 and C2 off the plain values so that every value differs.
struct Loop {
  double c1, rq, ra, rb, r2, c2, r3;
};

Loop loop(const SectionSpec& s, double resistor) {
  const double w0 = angular(s.f0);
  Loop l;
  l.c1 = 1 / (w0 * resistor);
  l.c2 = 0.8 * l.c1;
  l.ra = resistor;
  l.rb = 2 * resistor;
  l.r2 = 1.5 * resistor;
  l.r3 = l.rb / (l.ra * l.r2 * l.c2 * l.c1 * w0 * w0);
  l.rq = s.q / (w0 * l.c1);
  return l;
}

// Band-pass output: |H(j w0)| = Rq / Rin.
std::vector<double> loopBandpass(const SectionSpec& s, double resistor) {
  const Loop l = loop(s, resistor);
  return {l.rq / s.gain, l.c1, l.rq, l.ra, l.rb, l.r2, l.c2, l.r3};
}

// Notch output: the gain far above is Cf / C1, the zero at
// wz^2 = Rb / (Rm R2 C2 R3 Cf).
std::vector<double> notch(const SectionSpec& s, double resistor) {
  if (!(s.fz > 0)) throw std::invalid_argument("a notch section needs its zero");
  const Loop l = loop(s, resistor);
  const double cf = s.gain * l.c1;
  const double wz = angular(s.fz);
  const double rm = l.rb / (wz * wz * l.r2 * l.c2 * l.r3 * cf);
  return {cf, l.c1, l.rq, l.ra, l.rb, rm, l.r2, l.c2, l.r3};
}

// Sallen-Key band-pass, the equal-part design: C1 = C2 = 1/(w0 R), R2 = 2R,
// R3 = R and R1 || R4 = R give w0 = 1/(R C) and Q = 1/(3 - K); the input
// divider a = R/R1 sets the gain at w0 to a K Q = a (3Q - 1).
std::vector<double> sallenKeyBandpass(const SectionSpec& s, double resistor) {
  const double c = 1 / (angular(s.f0) * resistor);
  const double k = 3 - 1 / s.q;
  const double a = s.gain / (3 * s.q - 1);
  if (!(a > 0 && a < 1)) throw std::invalid_argument("no input divider for this gain and Q");
  return {resistor / a, c, 2 * resistor, resistor, resistor / (1 - a), c, resistor,
          (k - 1) * resistor};
}

}  // namespace

std::string kindName(BandStage kind) {
  switch (kind) {
    case BandStage::mfbBandpass: return "mfb";
    case BandStage::loopBandpass: return "loop";
    case BandStage::notch: return "notch";
    case BandStage::skBandpass: return "sk";
  }
  return "unknown";
}

std::size_t opAmpCount(const std::vector<BandStage>& sections) {
  std::size_t count = 0;
  for (const BandStage kind : sections) count += kind == BandStage::mfbBandpass || kind == BandStage::skBandpass ? 1 : 3;
  return count;
}

std::vector<BandStage> commandLineSections(const std::string& fclass, const std::string& topology,
                                           const std::string& order, const std::string& lower,
                                           const std::string& upper) {
  const auto indexOf = [](const std::vector<std::string>& words, const std::string& word) {
    const auto at = std::find(words.begin(), words.end(), word);
    if (at == words.end()) throw std::invalid_argument("no option word " + word);
    return static_cast<int>(at - words.begin());
  };
  DesignRequest request;
  request.fclass = indexOf({"lowpass", "highpass", "bandpass", "bandstop"}, fclass);
  request.ftopo = indexOf({"sallen-key", "mfb", "lumped"}, topology);
  request.order = order;
  request.lcorner = lower;
  request.ucorner = upper;
  return bandStages(request);
}

TextTable sectionTable(const std::vector<SectionSpec>& sections, double resistor) {
  TextTable table;
  for (std::size_t k = 0; k < sections.size(); ++k) {
    const SectionSpec& s = sections[k];
    const auto values = s.kind == BandStage::mfbBandpass    ? feedbackBandpass(s, resistor)
                        : s.kind == BandStage::loopBandpass ? loopBandpass(s, resistor)
                        : s.kind == BandStage::skBandpass   ? sallenKeyBandpass(s, resistor)
                                                            : notch(s, resistor);
    table.emplace_back(1, EngValue(static_cast<double>(k)));
    for (const double v : values) table.back().emplace_back(EngValue(v));
  }
  return table;
}

Complex sectionResponse(BandStage kind, const std::vector<double>& v, Complex s) {
  const auto need = [&](std::size_t n) {
    if (v.size() != n) throw std::invalid_argument("a row of the wrong length for its kind");
  };
  switch (kind) {
    case BandStage::mfbBandpass: {
      need(5);
      const double r1 = v[0], c1 = v[1], r2 = v[2], r3 = v[3], c2 = v[4];
      return -(s * c1 * r2 / r1) / (s * s * c1 * c2 * r2 + s * (c1 + c2) + 1 / r1 + 1 / r3);
    }
    case BandStage::loopBandpass: {
      need(8);
      const double rin = v[0], c1 = v[1], rq = v[2], ra = v[3], rb = v[4], r2 = v[5], c2 = v[6],
                   r3 = v[7];
      return -(s / rin) / (s * s * c1 + s / rq + rb / (ra * r2 * c2 * r3));
    }
    case BandStage::notch: {
      need(9);
      const double cf = v[0], c1 = v[1], rq = v[2], ra = v[3], rb = v[4], rm = v[5], r2 = v[6],
                   c2 = v[7], r3 = v[8];
      return -(s * s * cf + rb / (rm * r2 * c2 * r3)) /
             (s * s * c1 + s / rq + rb / (ra * r2 * c2 * r3));
    }
    case BandStage::skBandpass: {
      need(8);
      const double r1 = v[0], c1 = v[1], r2 = v[2], r3 = v[3], r4 = v[4], c2 = v[5], ra = v[6],
                   rb = v[7];
      const double k = 1 + rb / ra, g = 1 / r1 + 1 / r3 + 1 / r4;
      return k * s * c1 * r2 / r1 /
             (s * s * c1 * c2 * r2 + s * (c1 + c2 + c1 * r2 * (g - k / r3)) + g);
    }
  }
  throw std::invalid_argument("an unknown band section kind");
}

}  // namespace korvelin::testing
