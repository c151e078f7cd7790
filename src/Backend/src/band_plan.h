#pragma once
// Which realisation an active band design gets, and the sections when it is
// the band transform's: the halves only where they meet the band transform
// of the prototype (or where the user forces them), the sections otherwise.
#include <optional>
#include <string>
#include <vector>

#include "Backend/Backend.h"
#include "band_sections.h"

namespace korvelin {

// How far the lowpass and highpass halves lie from the band transform: the
// worst magnitude difference where the transform is above -40 dB, and for
// Chebyshev II and elliptic designs the worst shortfall of attenuation over
// the transform's stop band.
struct HalvesMiss {
  double passDb = 0, passHz = 0;
  double stopShortDb = 0, stopHz = 0;
};

// The halves meet the transform within this much where it is above -40 dB.
inline constexpr double kHalvesToleranceDb = 0.1;

HalvesMiss halvesMiss(const ConvertedRequest& r, const PoleResult& prototype,
                      const std::vector<BandSection>& sections);

bool halvesMeetTarget(const HalvesMiss& miss);

// The one warning of a design forced into halves that miss the transform,
// or empty where they meet it.
std::string halvesWarning(const HalvesMiss& miss);

// Whether the design is an active band-pass or band-stop design.
bool activeBand(const ConvertedRequest& r);

// An active band design's sections and their stages, with its form resolved:
// no value when the design is realised as halves (or is no active band
// design).
struct SectionPlan {
  std::vector<BandSection> sections;
  std::vector<BandStage> stages;
};
std::optional<SectionPlan> sectionPlan(const ConvertedRequest& r, const PoleResult& prototype);

// The refusal of sections whose Q exceeds what the values can carry (a band
// too narrow, or a prototype of very high Q), or empty.
std::string tooNarrowBand(const std::vector<BandSection>& sections);

}  // namespace korvelin
