#include "design_table.h"

#include <stdexcept>

#include "Backend/poles.h"
#include "ideal_response.h"

namespace simulation {
namespace {

const char* const kTopologyNames[] = {"sk", "mfb"};

// Number of stage drawings, whose last output label is the filter's output.
int drawnStages(int fclass, int order) {
  if (fclass == 2) return order;      // a lowpass and a highpass stage per section
  if (fclass == 3) return order + 1;  // two chains and the summing stage
  return (order + 1) / 2;
}

}  // namespace

const char* className(int fclass) {
  static const char* const names[] = {"lp", "hp", "bp", "bs"};
  return names[fclass];
}

Shape shapeOf(int fclass) {
  static const Shape shapes[] = {Shape::lowpass, Shape::highpass, Shape::bandpass,
                                 Shape::bandstop};
  return shapes[fclass];
}

const std::vector<ResponseKind>& responseKinds() {
  static const std::vector<ResponseKind> kinds = {
      {"but", 0, 0, [](int n) { return korvelin::butter_poles(n); }},
      {"bes-phase", 1, 0, [](int n) { return korvelin::bessel_poles(n, "phase"); }},
      {"bes-mag", 1, 1, [](int n) { return korvelin::bessel_poles(n, "mag"); }},
      {"bes-delay", 1, 2, [](int n) { return korvelin::bessel_poles(n, "delay"); }},
      {"ch1", 2, 0, [](int n) { return korvelin::chebI_poles(n, 1.0); }},
      {"ch2", 3, 0, [](int n) { return korvelin::chebII_poles(n, 60.0); }},
      {"ell", 4, 0, [](int n) { return korvelin::ellip_poles(n, 1.0, 60.0); }},
      {"leg", 5, 0, [](int n) { return korvelin::legendre_poles(n); }},
  };
  return kinds;
}

const std::vector<DesignFrequency>& designFrequencies() {
  static const std::vector<DesignFrequency> f = {
      {"100", 100.0, "400"}, {"1k", 1e3, "4k"}, {"1Meg", 1e6, "4Meg"}};
  return f;
}

const std::vector<DesignFrequency>& bandStopCorners() {
  static const std::vector<DesignFrequency> f = {
      {"1k", 1e3, "10k", 1e4}, {"100", 100.0, "100k", 1e5}, {"1k", 1e3, "4k", 4e3}};
  return f;
}

const std::vector<ResistorValue>& resistorValues() {
  static const std::vector<ResistorValue> r = {{"1k", 1e3}, {"10k", 1e4}, {"100k", 1e5}};
  return r;
}

const char* formatName(Format format) {
  switch (format) {
    case Format::kicad: return "KiCad";
    case Format::ltspice: return "LTspice";
    case Format::netlist: return "netlist";
  }
  return "?";
}

SimCase baseCase(const ResponseKind& kind, int ftopo, int fclass, int order,
                 const DesignFrequency& frequency, Format format, const std::string& what) {
  const auto poles = kind.poles(order);
  if (!poles) throw std::runtime_error("no poles for " + kind.label);
  const bool band = fclass >= 2;
  const double upper = frequency.upper();

  SimCase c;
  c.name = kind.label + " " + what.substr(0, what.find(' ')) + " " + className(fclass) +
           " order " + std::to_string(order) + " f " + frequency.text +
           (band ? "/" + frequency.upperText : "") + what.substr(what.find(' ')) +
           " " + formatName(format);
  auto& r = c.request;
  r.fclass = fclass;
  r.ftype = kind.ftype;
  r.ftopo = ftopo;
  r.op = kind.op;
  r.order = std::to_string(order);
  r.fc = frequency.text;
  r.lcorner = frequency.text;
  r.ucorner = frequency.upperText;
  r.rip = kind.ripple;
  r.att = kAttenuation;
  // These tables hold band designs to their lowpass and highpass halves.
  if (band) r.bandForm = korvelin::BandForm::halves;
  c.format = format;
  c.order = order;
  c.fHz = frequency.hz;
  c.upperHz = upper;
  c.compareFrom = frequency.hz / 100;
  c.compareTo = (band ? upper : frequency.hz) * 100;
  const IdealResponse ideal{*poles, shapeOf(fclass), frequency.hz, band ? upper : frequency.hz};
  c.ideal = [ideal](double hz) { return ideal.at(hz); };
  return c;
}

std::string sliceName(const ::testing::TestParamInfo<TableSlice>& info) {
  const auto& f = designFrequencies().at(info.param.frequency).text;
  return std::string(formatName(info.param.format)) + "_" + f + "Hz";
}

SimCase activeCase(const ResponseKind& kind, int ftopo, int fclass, int order,
                   const DesignFrequency& frequency, const ResistorValue& resistor, Format format) {
  SimCase c = baseCase(kind, ftopo, fclass, order, frequency, format,
                       std::string(kTopologyNames[ftopo]) + " R " + resistor.text);
  c.request.CV = resistor.text;
  c.resistorOhm = resistor.ohm;
  c.outputNet = "OutStage" + std::to_string(drawnStages(fclass, order) - 1);
  return c;
}

std::vector<SimCase> activeCases(const DesignFrequency& frequency, Format format) {
  std::vector<SimCase> cases;
  for (const auto& kind : responseKinds())
    for (int ftopo = 0; ftopo < 2; ++ftopo)
      for (int fclass = 0; fclass < 3; ++fclass)
        for (int order = 1; order <= 8; ++order)
          for (const auto& resistor : resistorValues())
            if (fclass < 2 || order % 2 == 0)
              cases.push_back(activeCase(kind, ftopo, fclass, order, frequency, resistor, format));
  return cases;
}

std::vector<SimCase> activeBandStopCases(const DesignFrequency& frequency, Format format) {
  std::vector<SimCase> cases;
  for (const auto& kind : responseKinds())
    for (int ftopo = 0; ftopo < 2; ++ftopo)
      for (int order = 2; order <= 8; order += 2)
        for (const auto& resistor : resistorValues())
          cases.push_back(activeCase(kind, ftopo, 3, order, frequency, resistor, format));
  return cases;
}

}  // namespace simulation
