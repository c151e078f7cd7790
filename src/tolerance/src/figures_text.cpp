// The Monte-Carlo figures as the report and the command line state them.
#include <cmath>
#include <cstdio>
#include <sstream>

#include "response/plot.h"
#include "tolerance/tolerance.h"

namespace korvelin::tolerance {
namespace {

std::string number(double value, const char* format = "%.2f") {
  // A figure that rounds to zero is written without a sign.
  if (std::abs(value) < 0.005) value = 0;
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

std::string triple(const Percentiles& p, const char* unit) {
  return number(p.p5) + " / " + number(p.p50) + " / " + number(p.p95) + " " + unit;
}

std::string hz(double value) { return response::engineering(value) + "Hz"; }

}  // namespace

std::string figuresText(const Figures& f, const Settings& s) {
  std::string text = "Tolerances: R " + number(s.resistorPct, "%g") + " %, C " +
                     number(s.capacitorPct, "%g") + " %, L " + number(s.inductorPct, "%g") +
                     " %, " + (s.distribution == Distribution::uniform ? "uniform" : "gaussian") +
                     ", " + std::to_string(f.runs) + " runs, seed " + std::to_string(s.seed) +
                     " (5 % / 50 % / 95 %)\n";
  for (std::size_t i = 0; i < f.edgeHz.size(); ++i)
    text += "  Gain at " + hz(f.edgeHz[i]) + ": " + triple(f.edgeGainDb[i], "dB") + "\n";
  for (std::size_t i = 0; i < f.edgeCrossingHz.size(); ++i) {
    const auto& c = f.edgeCrossingHz[i];
    if (c.p50 == 0) continue;
    text += "  Crosses " + number(f.edgeValueDb[i]) + " dB near " + hz(f.edgeHz[i]) + " at: " +
            hz(c.p5) + " / " + hz(c.p50) + " / " + hz(c.p95) + "\n";
  }
  text += "  Worst pass-band deviation: " + triple(f.passDeviationDb, "dB") + "\n";
  if (f.stopAttenuationDb)
    text += "  Attenuation at " + hz(f.stopHz) + ": " + triple(*f.stopAttenuationDb, "dB") + "\n";
  text += "  Yield: " + number(100 * f.yield, "%.1f") + " % of " + std::to_string(f.runs) + " runs\n";
  return text;
}

std::string withSpreadColumns(const std::string& csv, const Spread& spread) {
  std::istringstream rows(csv);
  std::ostringstream out;
  out.precision(10);
  std::string row;
  if (std::getline(rows, row)) out << row << ",p5_db,p50_db,p95_db\n";
  for (std::size_t i = 0; std::getline(rows, row); ++i) {
    out << row << ",";
    if (i < spread.hz.size()) out << spread.p5[i] << "," << spread.p50[i] << "," << spread.p95[i];
    else out << ",,";
    out << "\n";
  }
  return out.str();
}

std::string figuresNote(const DesignRequest& request, const TextTable& table, const Settings& settings) {
  const auto result = monteCarloOf(request, table, settings);
  return result ? figuresText(result->figures, settings) : "";
}

}  // namespace korvelin::tolerance
