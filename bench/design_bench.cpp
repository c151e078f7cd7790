// From the window's texts to the converted value table, no file written.
//
// The default request is the yardstick: every other request, designed or
// refused, should take well under ten times as long. The ladders with
// transmission zeros at the highest order they accept (30) are the
// slowest requests the engine answers: their poles crowd towards the band
// edge, where root finding loses the most digits.
#include <benchmark/benchmark.h>

#include <iostream>
#include <string>

#include "Backend/Backend.h"

namespace {

void designTable(benchmark::State& state, korvelin::DesignRequest request) {
  // A ladder design lists its poles on the standard output.
  std::cout.setstate(std::ios::failbit);
  for (auto _ : state) {
    auto outcome = korvelin::designValues(request);
    benchmark::DoNotOptimize(outcome);
  }
  std::cout.clear();
}

korvelin::DesignRequest defaultDesign() {
  korvelin::DesignRequest r;
  r.ptxt = true;
  return r;
}

korvelin::DesignRequest sallenKeyLowpass4() {
  korvelin::DesignRequest r = defaultDesign();
  r.order = "4";
  return r;
}

korvelin::DesignRequest ellipticMfbBandpass10() {
  korvelin::DesignRequest r = defaultDesign();
  r.fclass = 2;
  r.ftype = 4;
  r.ftopo = 1;
  r.order = "10";
  return r;
}

BENCHMARK_CAPTURE(designTable, DefaultDesign, defaultDesign())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(designTable, SallenKeyLowpassOrder4, sallenKeyLowpass4());
BENCHMARK_CAPTURE(designTable, EllipticMfbBandpassOrder10, ellipticMfbBandpass10());

// LC ladders (type 3 Chebyshev II, 4 elliptic; class 0 lowpass to 3
// band-stop) at their highest orders.
struct LadderCase {
  const char* name;
  int ftype, fclass;
  const char* order;
  const char* att;
  const char* rip;
};

constexpr LadderCase kLadders[] = {
    // At the window's 1 dB and 60 dB: the root finding once spun for
    // seconds on these and gave up.
    {"EllipticLadderLowpassOrder30", 4, 0, "30", "60", "1"},
    {"EllipticLadderLowpassOrder29", 4, 0, "29", "60", "1"},
    {"EllipticLadderHighpassOrder30", 4, 1, "30", "60", "1"},
    {"EllipticLadderBandpassOrder30", 4, 2, "30", "60", "1"},
    {"EllipticLadderBandstopOrder29", 4, 3, "29", "60", "1"},
    // Once half a minute: 0.1 dB at 50 dB.
    {"EllipticLadderLowpassOrder29Narrow", 4, 0, "29", "50", "0.1"},
    // Refused: no ladder of this form realises odd orders at 0.01 dB and 20 dB.
    {"EllipticLadderRefusedOrder23", 4, 0, "23", "20", "0.01"},
    // Refused at 60 dB (an element comes out negative), designed at 200 dB.
    {"ChebyshevIILadderRefusedOrder30", 3, 0, "30", "60", "1"},
    {"ChebyshevIILadderLowpassOrder30", 3, 0, "30", "200", "1"},
    {"ChebyshevIILadderBandstopOrder30", 3, 3, "30", "200", "1"},
};

korvelin::DesignRequest ladder(const LadderCase& c) {
  korvelin::DesignRequest r = defaultDesign();
  r.ftopo = 2;
  r.ftype = c.ftype;
  r.fclass = c.fclass;
  r.order = c.order;
  r.att = c.att;
  r.rip = c.rip;
  return r;
}

const bool kLaddersRegistered = [] {
  for (const LadderCase& c : kLadders)
    benchmark::RegisterBenchmark((std::string("designTable/") + c.name).c_str(), designTable, ladder(c))
        ->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace
