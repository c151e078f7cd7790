#pragma once
// A small nodal analysis for the tests: resistors, capacitors and op-amps
// between numbered nodes, driven by a unit voltage at the input node. The
// op-amps are ideal, or all of them one-pole amplifiers of finite gain,
//   A(s) = a0 / (1 + s a0 / (2 pi gbw)),
// with no input current and no output resistance. It solves Kirchhoff's
// current law numerically, so the transfer functions it gives owe nothing to
// the closed forms and op-amp models under test.
#include <complex>
#include <cmath>
#include <numbers>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace responsetest {

using Complex = std::complex<double>;

// A one-pole op-amp: its open-loop DC gain (V/V) and gain-bandwidth product (Hz).
struct OnePole {
  double a0 = 0, gbwHz = 0;
};

class Netlist {
 public:
  static constexpr int kGround = 0, kInput = 1;

  Netlist() = default;
  // Every op-amp of the netlist the given one-pole amplifier; none: ideal.
  explicit Netlist(std::optional<OnePole> amp) : amp_(amp) {}

  // A new node's number.
  int node() { return nodes_++; }
  void resistor(int a, int b, double ohms) { elements_.push_back({a, b, 1.0 / ohms, false}); }
  void capacitor(int a, int b, double farads) { elements_.push_back({a, b, farads, true}); }
  // No input current. Ideal, the output holds plus and minus at one voltage;
  // one-pole, the output is A(s) times their difference.
  void opAmp(int plus, int minus, int out) { opAmps_.push_back({plus, minus, out}); }

  // The voltage of `node` at the complex frequency s, the input at 1 V.
  Complex voltage(int node, Complex s) const {
    // Unknowns: every node but ground and the input, then every op-amp's
    // output current. Rows: the current law at those nodes, then one
    // constraint per op-amp.
    const int free = nodes_ - 2, size = free + static_cast<int>(opAmps_.size());
    std::vector<std::vector<Complex>> a(size, std::vector<Complex>(size + 1, 0.0));
    const auto index = [](int n) { return n - 2; };
    const auto known = [](int n) { return n == kInput ? Complex(1.0) : Complex(0.0); };
    const auto isFree = [](int n) { return n >= 2; };
    for (const auto& e : elements_) {
      const Complex y = e.capacitive ? s * e.value : Complex(e.value);
      for (const auto& [here, there] : {std::pair{e.a, e.b}, std::pair{e.b, e.a}}) {
        if (!isFree(here)) continue;
        auto& row = a[index(here)];
        row[index(here)] += y;  // current leaving `here` through the element
        if (isFree(there)) {
          row[index(there)] -= y;
        } else {
          row[size] += y * known(there);
        }
      }
    }
    // Ideal: V+ - V- = 0. One-pole: A(s) (V+ - V-) - Vout = 0.
    const Complex gain = amp_ ? amp_->a0 / (1.0 + s * amp_->a0 / (2 * std::numbers::pi * amp_->gbwHz))
                              : Complex(1.0);
    for (std::size_t k = 0; k < opAmps_.size(); ++k) {
      const auto& o = opAmps_[k];
      const int column = free + static_cast<int>(k);
      if (isFree(o.out)) a[index(o.out)][column] -= 1.0;  // the op-amp feeds its output node
      auto& row = a[column];
      std::vector<std::pair<int, Complex>> terms{{o.plus, gain}, {o.minus, -gain}};
      if (amp_) terms.push_back({o.out, -1.0});
      for (const auto& [n, factor] : terms) {
        if (isFree(n)) {
          row[index(n)] += factor;
        } else {
          row[size] -= factor * known(n);
        }
      }
    }
    const auto x = solve(a);
    return isFree(node) ? x[index(node)] : known(node);
  }

 private:
  struct Element {
    int a, b;
    double value;  // conductance, or capacitance
    bool capacitive;
  };
  struct OpAmp {
    int plus, minus, out;
  };

  // Gaussian elimination with partial pivoting on the augmented matrix.
  static std::vector<Complex> solve(std::vector<std::vector<Complex>> a) {
    const std::size_t n = a.size();
    for (std::size_t c = 0; c < n; ++c) {
      std::size_t pivot = c;
      for (std::size_t r = c + 1; r < n; ++r)
        if (std::abs(a[r][c]) > std::abs(a[pivot][c])) pivot = r;
      if (std::abs(a[pivot][c]) == 0.0) throw std::runtime_error("singular circuit");
      std::swap(a[c], a[pivot]);
      for (std::size_t r = 0; r < n; ++r) {
        if (r == c) continue;
        const Complex f = a[r][c] / a[c][c];
        for (std::size_t k = c; k <= n; ++k) a[r][k] -= f * a[c][k];
      }
    }
    std::vector<Complex> x(n);
    for (std::size_t r = 0; r < n; ++r) x[r] = a[r][n] / a[r][r];
    return x;
  }

  std::optional<OnePole> amp_;
  int nodes_ = 2;  // ground and the input
  std::vector<Element> elements_;
  std::vector<OpAmp> opAmps_;
};

}  // namespace responsetest
