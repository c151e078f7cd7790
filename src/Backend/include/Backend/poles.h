#pragma once
// Poles of the normalised lowpass prototypes in the form the design engine
// uses: a PoleSet (one |sigma| + j*omega per conjugate pair) and the magnitude
// of the real pole of an odd order (0 for an even order), which places the
// first-order section. Frequency 1 is the design frequency.
//
// Every operation traps its own failures: it writes one CRITICAL log record
// with its context phrase ("failed in butter_poles", ...) and yields no result.
#include <complex>
#include <optional>
#include <string>
#include <vector>

#include "korvelin/model.h"

namespace korvelin {

// Butterworth: 3 dB down at 1. Pairs in order of rising Q.
std::optional<PoleResult> butter_poles(int n);

// Chebyshev I: down by the ripple at 1. Pairs in order of rising Q.
// A ripple of 0 or below yields no result.
std::optional<PoleResult> chebI_poles(int n, double ripple_db);

// Chebyshev II: 3 dB down at 1, `Satt` reached at cosh(acosh(E)/n),
// E = sqrt(10^(Satt/10) - 1). Pairs in order of rising Q. An attenuation
// below 10 log10(2) dB yields no result (logged as "failed in chebI_poles").
std::optional<PoleResult> chebII_poles(int n, double Satt);

// Elliptic: down by `rip` at 1, at least `Satt` in the stop band. Pairs in
// order of rising Q.
std::optional<PoleResult> ellip_poles(int n, double rip, double Satt);

// Bessel, normalised by `opt`: "delay" (unit group delay at DC), "phase"
// (product of pole magnitudes 1) or "mag" (3 dB down at 1). Pairs in order
// of rising Q. Any other name yields no result.
std::optional<PoleResult> bessel_poles(int n, const std::string& opt);

// Legendre (optimum-L): 3 dB down at 1, pairs in the order the optimum-L
// module returns them. Orders above 25 yield no result.
std::optional<PoleResult> legendre_poles(int n);

// The entries whose imaginary part is greater than 0, in their order.
PoleSet select_stable_poles(const std::vector<std::complex<double>>& poles);

// Q = |scale / (2 Re p)| and scale = |p| of every entry, in the set's order;
// no result (and a log record) when there is no set.
std::optional<Sections> getQs(const std::optional<PoleSet>& s);

}  // namespace korvelin
