// Two doubles in the lanes of an SSE2 register, with the arithmetic and the
// comparisons written as for one double, so that a rule written once as a
// template over the value type serves one value (double, its tests bool) and
// two at once (DoubleLanes, LaneMask), each lane taking the same operations
// in the same order as the one value: the same bits. Such a rule takes its
// constants from a struct of them, one instance for each value type: the
// lanes' defined out of line, since seen as values the compiler builds each
// from one half at every use instead of reading it whole.
#pragma once

#include <cmath>
#include <cstdint>

#include "base/simd.h"

// The one value's forms of what the lanes have below.
inline double magnitude_of(double v, double /*sign_bit*/) { return std::fabs(v); }

// v truncated toward zero, as a double and, in `whole`, as an integer, where
// v lies in (-2^31, 2^31); 0 elsewhere (NaN included), where the caller's
// own tests of v refuse it.
inline double truncated(double v, std::int64_t& whole)
{
    whole = v > -0x1p31 && v < 0x1p31 ? static_cast<std::int64_t>(v) : 0;
    return static_cast<double>(whole);
}

#ifdef NC2CL_SSE2
struct LaneMask {
    __m128d bits;
};

struct DoubleLanes {
    __m128d v;
};

// The same value in both lanes.
inline DoubleLanes both_lanes(double v) { return {_mm_set1_pd(v)}; }
// The same, for the definition of a rule's constants.
constexpr DoubleLanes both_lanes_constant(double v) { return {__m128d{v, v}}; }

inline DoubleLanes operator+(DoubleLanes a, DoubleLanes b) { return {_mm_add_pd(a.v, b.v)}; }
inline DoubleLanes operator-(DoubleLanes a, DoubleLanes b) { return {_mm_sub_pd(a.v, b.v)}; }
inline DoubleLanes operator*(DoubleLanes a, DoubleLanes b) { return {_mm_mul_pd(a.v, b.v)}; }
inline LaneMask operator<(DoubleLanes a, DoubleLanes b) { return {_mm_cmplt_pd(a.v, b.v)}; }
inline LaneMask operator>(DoubleLanes a, DoubleLanes b) { return {_mm_cmpgt_pd(a.v, b.v)}; }
inline LaneMask operator>=(DoubleLanes a, DoubleLanes b) { return {_mm_cmpge_pd(a.v, b.v)}; }
inline LaneMask operator&(LaneMask a, LaneMask b) { return {_mm_and_pd(a.bits, b.bits)}; }
inline bool all_lanes(LaneMask m) { return _mm_movemask_pd(m.bits) == 3; }

// `sign_bit` holds -0.0 in both lanes.
inline DoubleLanes magnitude_of(DoubleLanes v, DoubleLanes sign_bit) { return {_mm_andnot_pd(sign_bit.v, v.v)}; }

// As the one value's truncated, in each lane, the two integers in the low
// word of `whole`; outside [-2^31, 2^31) a lane's integer is -2^31.
inline DoubleLanes truncated(DoubleLanes v, __m128i& whole)
{
    whole = _mm_cvttpd_epi32(v.v);
    return {_mm_cvtepi32_pd(whole)};
}
#endif
