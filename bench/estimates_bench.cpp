// The two estimates at the orders the program accepts. getSatt: one design
// of the given order; getN: the search over orders, up to the whole range
// where the attenuation is out of reach. Bessel and optimum-L prototypes are
// kept once computed (Chebyshev and elliptic ones per ripple and attenuation),
// so after the first iteration these measure the search and the response
// evaluation; BM_getN_freshSettings and the *_firstUse cases measure first
// requests.
#include <benchmark/benchmark.h>

#include <iterator>
#include <string>

#include "Backend/Backend.h"
#include "prototype_cache.h"

namespace {

// The stop-band attenuation typed: 60 dB, but 700 dB for elliptic designs,
// whose transition at 60 dB is too narrow to compute beyond order 40 and is
// refused at once; at 700 dB order 300 is a design.
const char* attFor(int type) { return type == 4 ? "700" : "60"; }

// type index, order, class index (0 lowpass at 10 times the cutoff, 3 band-stop
// inside its band); Bessel in the delay normalisation.
void BM_getSatt(benchmark::State& state) {
  const int type = static_cast<int>(state.range(0));
  const std::string order = std::to_string(state.range(1));
  const int fclass = static_cast<int>(state.range(2));
  const char* fs = fclass == 3 ? "1.5k" : "10k";
  for (auto _ : state)
    benchmark::DoNotOptimize(
        korvelin::getSatt("1k", fs, order, type, fclass, "1", "1k", "2k", attFor(type), 2));
}

struct Search {
  const char* fc;
  const char* fs;
  const char* att;
  int type, fclass, bessel;
};

// 0: Butterworth lowpass, order 4; 1: Bessel delay out of reach (orders 1..100);
// 2: Chebyshev I, stop edge 1 % above the cutoff (order 21); 3: elliptic, the
// same edge; 4: Chebyshev II band-stop, out of reach (even orders to 100);
// 5: Legendre out of reach (orders 1..25).
const Search kSearches[] = {
    {"1k", "10k", "60", 0, 0, 0},    {"1k", "10k", "60", 1, 0, 2},
    {"1k", "1.01k", "80", 2, 0, 0},  {"1k", "1.01k", "80", 4, 0, 0},
    {"1k", "1k", "200", 3, 3, 0},     {"1k", "1.001k", "200", 5, 0, 0},
};

void BM_getN(benchmark::State& state) {
  const Search& s = kSearches[state.range(0)];
  for (auto _ : state)
    benchmark::DoNotOptimize(
        korvelin::getN(s.fc, s.fs, s.att, s.type, s.fclass, "1", "999", "1.001k", s.bessel));
}

// The same searches with a ripple (and for Chebyshev II an attenuation) never
// asked before: every prototype is computed afresh, as on the first request.
void BM_getN_freshSettings(benchmark::State& state) {
  const Search& s = kSearches[state.range(0)];
  long i = 0;
  for (auto _ : state) {
    ++i;
    const std::string rip = "1." + std::to_string(i);
    const std::string att = std::string(s.att) + "." + std::to_string(i);
    benchmark::DoNotOptimize(
        korvelin::getN(s.fc, s.fs, att, s.type, s.fclass, rip, "999", "1.001k", s.bessel));
  }
}

}  // namespace

BENCHMARK(BM_getSatt)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {1, 25, 100, 300}, {0}})
    ->ArgsProduct({{0, 1, 2, 3}, {2, 100, 300}, {3}})
    ->Args({5, 1, 0})
    ->Args({5, 25, 0})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_getN)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_getN_freshSettings)->Arg(2)->Arg(3)->Arg(4)->Unit(benchmark::kMicrosecond);

namespace {

// First requests: every kept prototype is dropped before each one, so each
// iteration pays what the first click on a button pays. Type index (0 but,
// 1 bes delay, 2 ch1, 3 ch2, 4 ell, 5 leg; Bessel normalisation in the third
// argument for type 1), order 10, 100, 300 (Legendre 10, 24), lowpass at 10
// times the cutoff and band-stop at 1.5 kHz inside 1 kHz to 2 kHz.
void BM_getSatt_firstUse(benchmark::State& state) {
  const int type = static_cast<int>(state.range(0));
  const std::string order = std::to_string(state.range(1));
  const int fclass = static_cast<int>(state.range(2));
  const int bessel = static_cast<int>(state.range(3));
  const char* fs = fclass == 3 ? "1.5k" : "10k";
  for (auto _ : state) {
    korvelin::estimates::dropKeptPrototypes();
    benchmark::DoNotOptimize(
        korvelin::getSatt("1k", fs, order, type, fclass, "1", "1k", "2k", attFor(type), bessel));
  }
}

// The searches of BM_getN as first requests, and further searches out of
// reach: 6, 7 Bessel lowpass in the phase and mag normalisations (orders
// 1..100); 8 elliptic band-stop (even orders to 100).
const Search kFirstSearches[] = {
    {"1k", "1.001k", "60", 1, 0, 0},
    {"1k", "1.001k", "60", 1, 0, 1},
    {"1k", "1k", "200", 4, 3, 0},
};

void BM_getN_firstUse(benchmark::State& state) {
  const auto i = static_cast<std::size_t>(state.range(0));
  const Search& s = i < std::size(kSearches) ? kSearches[i] : kFirstSearches[i - std::size(kSearches)];
  for (auto _ : state) {
    korvelin::estimates::dropKeptPrototypes();
    benchmark::DoNotOptimize(
        korvelin::getN(s.fc, s.fs, s.att, s.type, s.fclass, "1", "999", "1.001k", s.bessel));
  }
}

}  // namespace

BENCHMARK(BM_getSatt_firstUse)
    ->ArgsProduct({{0, 2, 3, 4}, {10, 100, 300}, {0, 3}, {0}})
    ->ArgsProduct({{1}, {10, 100, 300}, {0, 3}, {0, 1, 2}})
    ->ArgsProduct({{5}, {10, 24}, {0, 3}, {0}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_getN_firstUse)->DenseRange(0, 8)->Unit(benchmark::kMicrosecond);
