#pragma once
// A 128-bit integer whose every operation is checked: the first result that
// would not fit throws NarrowOverflow, and the caller starts again with GMP
// integers. Small constructions then run at machine speed without any risk
// of a silently wrapped coefficient.
#include <gmpxx.h>

namespace optimum_l::detail {

__extension__ using Int128 = __int128;
__extension__ using UInt128 = unsigned __int128;

struct NarrowOverflow {};

class Narrow {
public:
    Narrow(long value = 0) : value_(value) {}

    friend Narrow operator+(Narrow a, Narrow b) { return checked(__builtin_add_overflow(a.value_, b.value_, &a.value_), a); }
    friend Narrow operator-(Narrow a, Narrow b) { return checked(__builtin_sub_overflow(a.value_, b.value_, &a.value_), a); }
    friend Narrow operator*(Narrow a, Narrow b) { return checked(__builtin_mul_overflow(a.value_, b.value_, &a.value_), a); }
    // Divisors here are positive, so neither can overflow.
    friend Narrow operator/(Narrow a, Narrow b) { return fromRaw(a.value_ / b.value_); }
    friend Narrow operator%(Narrow a, Narrow b) { return fromRaw(a.value_ % b.value_); }
    Narrow& operator+=(Narrow b) { return *this = *this + b; }
    Narrow operator-() const { return Narrow() - *this; }
    friend bool operator==(Narrow a, Narrow b) { return a.value_ == b.value_; }

    mpz_class toMpz() const {
        const bool negative = value_ < 0;
        const UInt128 magnitude = negative ? -static_cast<UInt128>(value_) : static_cast<UInt128>(value_);
        mpz_class result(static_cast<unsigned long>(magnitude >> 64));
        result <<= 64;
        result += static_cast<unsigned long>(magnitude);
        return negative ? mpz_class(-result) : result;
    }

private:
    static Narrow fromRaw(Int128 raw) {
        Narrow n;
        n.value_ = raw;
        return n;
    }
    static Narrow checked(bool overflowed, Narrow result) {
        if (overflowed) throw NarrowOverflow{};
        return result;
    }
    Int128 value_;
};

inline mpz_class toMpz(Narrow n) { return n.toMpz(); }
inline mpz_class toMpz(const mpz_class& n) { return n; }

}  // namespace optimum_l::detail
