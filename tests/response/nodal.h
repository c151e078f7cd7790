#pragma once
// A small nodal analysis for the tests: resistors, capacitors and ideal
// op-amps between numbered nodes, driven by a unit voltage at the input node.
// It solves Kirchhoff's current law numerically, so the stage transfer
// functions it gives owe nothing to the closed forms under test.
#include <complex>
#include <cmath>
#include <stdexcept>
#include <utility>
#include <vector>

namespace responsetest {

using Complex = std::complex<double>;

class Netlist {
 public:
  static constexpr int kGround = 0, kInput = 1;

  // A new node's number.
  int node() { return nodes_++; }
  void resistor(int a, int b, double ohms) { elements_.push_back({a, b, 1.0 / ohms, false}); }
  void capacitor(int a, int b, double farads) { elements_.push_back({a, b, farads, true}); }
  // Ideal: no input current, the output holds plus and minus at one voltage.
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
    for (std::size_t k = 0; k < opAmps_.size(); ++k) {
      const auto& o = opAmps_[k];
      const int column = free + static_cast<int>(k);
      if (isFree(o.out)) a[index(o.out)][column] -= 1.0;  // the op-amp feeds its output node
      auto& row = a[column];
      for (const auto& [n, sign] : {std::pair{o.plus, 1.0}, std::pair{o.minus, -1.0}}) {
        if (isFree(n)) {
          row[index(n)] += sign;
        } else {
          row[size] -= sign * known(n);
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

  int nodes_ = 2;  // ground and the input
  std::vector<Element> elements_;
  std::vector<OpAmp> opAmps_;
};

}  // namespace responsetest
