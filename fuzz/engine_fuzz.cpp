// Feeds arbitrary bytes to the engine's entry points: the first byte picks
// the entry point and the choices, the rest is split at NUL bytes into the
// field texts, as a user could type them. Designs are written into a
// scratch folder, emptied after every unit, so the file writers run too.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Backend/Backend.h"
#include "Backend/notation.h"
#include "korvelin/log.h"
#include "fuzz_scratch.h"

namespace {

std::vector<std::string> fieldsOf(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> fields(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0)
      fields.emplace_back();
    else
      fields.back() += static_cast<char>(data[i]);
  }
  return fields;
}

// The field at `i`, or a default when the input has fewer.
std::string field(const std::vector<std::string>& f, std::size_t i, const char* otherwise) {
  return i < f.size() ? f[i] : otherwise;
}

// The log's name in the scratch folder (log::configure adds ".log").
constexpr const char* kLogName = "fuzz";

const fuzz::ScratchFolder& scratch() {
  static const fuzz::ScratchFolder folder;
  return folder;
}

// Empties the scratch folder when the unit returns.
struct UnitFiles {
  UnitFiles() = default;
  UnitFiles(const UnitFiles&) = delete;
  UnitFiles& operator=(const UnitFiles&) = delete;
  ~UnitFiles() { scratch().clear(std::string(kLogName) + ".log"); }
};

korvelin::DesignRequest requestOf(std::uint8_t choice, std::uint8_t extra,
                                  const std::vector<std::string>& f) {
  korvelin::DesignRequest r;
  r.fclass = choice % 4;
  r.ftype = (choice / 4) % 6;
  r.ftopo = (choice / 24) % 3;
  r.op = extra % 3;
  r.order = field(f, 0, "2");
  r.fc = field(f, 1, "1k");
  r.fs = field(f, 2, "10k");
  r.att = field(f, 3, "60");
  r.rip = field(f, 4, "1");
  r.CV = field(f, 5, "10k");
  r.lcorner = field(f, 6, "1k");
  r.ucorner = field(f, 7, "2k");
  r.timp = field(f, 8, "50");
  r.tname = field(f, 9, "F");
  r.gbw = field(f, 10, "");
  r.aol = field(f, 11, "100");
  r.kicad = extra & 4;
  r.spice = extra & 8;
  r.ptxt = extra & 16;
  r.bom = extra & 32;
  r.tpath = scratch().path();
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  korvelin::log::configure(scratch().path() + "/" + kLogName);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const UnitFiles unitFiles;
  const std::uint8_t entry = data[0], choice = data[1], extra = data[2];
  const auto f = fieldsOf(data + 3, size - 3);
  switch (entry % 6) {
    case 0:
      korvelin::designValues(requestOf(choice, extra, f));
      break;
    case 1:
      korvelin::netlists(requestOf(choice, extra, f));
      break;
    case 2:
      korvelin::cEEn(f[0]);
      break;
    case 3: {
      double value = 0;
      std::memcpy(&value, data + 3, std::min(size - 3, sizeof value));
      korvelin::ctEE(value, extra % 40);
      break;
    }
    case 4:
      korvelin::getN(field(f, 1, "1k"), field(f, 2, "10k"), field(f, 3, "60"), choice % 6,
                     (choice / 6) % 4, field(f, 4, "1"), field(f, 6, "1k"), field(f, 7, "2k"),
                     extra % 3);
      break;
    case 5:
      korvelin::getSatt(field(f, 1, "1k"), field(f, 2, "10k"), field(f, 0, "4"), choice % 6,
                        (choice / 6) % 4, field(f, 4, "1"), field(f, 6, "1k"), field(f, 7, "2k"),
                        field(f, 3, "60"), extra % 3);
      break;
  }
  return 0;
}
