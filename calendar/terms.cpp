// The 24 solar terms: the moments the sun's apparent longitude reaches a
// multiple of 15°, from the abridged VSOP87 series for the Earth (Meeus,
// Astronomical Algorithms, 2nd ed., chapters 25 and 32 and Appendix III), with
// nutation in longitude and aberration, in Korean standard time.
#include <cmath>
#include <cstddef>

#include "calendar/korean.h"

namespace korean {
namespace {

struct Term3 {
    double a, b, c;
};

// Earth's heliocentric longitude, in 1e-8 radians (Meeus, Appendix III).
constexpr Term3 kL0[] = {
    {175347046, 0, 0},         {3341656, 4.6692568, 6283.07585}, {34894, 4.6261, 12566.1517},
    {3497, 2.7441, 5753.3849}, {3418, 2.8289, 3.5231},           {3136, 3.6277, 77713.7715},
    {2676, 4.4181, 7860.4194}, {2343, 6.1352, 3930.2097},        {1324, 0.7425, 11506.7698},
    {1273, 2.0371, 529.6910},  {1199, 1.1096, 1577.3435},        {990, 5.233, 5884.927},
    {902, 2.045, 26.298},      {857, 3.508, 398.149},            {780, 1.179, 5223.694},
    {753, 2.533, 5507.553},    {505, 4.583, 18849.228},          {492, 4.205, 775.523},
    {357, 2.920, 0.067},       {317, 5.849, 11790.629},          {284, 1.899, 796.298},
    {271, 0.315, 10977.079},   {243, 0.345, 5486.778},           {206, 4.806, 2544.314},
    {205, 1.869, 5573.143},    {202, 2.458, 6069.777},           {156, 0.833, 213.299},
    {132, 3.411, 2942.463},    {126, 1.083, 20.775},             {115, 0.645, 0.980},
    {103, 0.636, 4694.003},    {102, 0.976, 15720.839},          {102, 4.267, 7.114},
    {99, 6.21, 2146.17},       {98, 0.68, 155.42},               {86, 5.98, 161000.69},
    {85, 1.30, 6275.96},       {85, 3.67, 71430.70},             {80, 1.81, 17260.15},
    {79, 3.04, 12036.46},      {75, 1.76, 5088.63},              {74, 3.50, 3154.69},
    {74, 4.68, 801.82},        {70, 0.83, 9437.76},              {62, 3.98, 8827.39},
    {61, 1.82, 7084.90},       {57, 2.78, 6286.60},              {56, 4.39, 14143.50},
    {56, 3.47, 6279.55},       {52, 0.19, 12139.55},             {52, 1.33, 1748.02},
    {51, 0.28, 5856.48},       {49, 0.49, 1194.45},              {41, 5.37, 8429.24},
    {41, 2.40, 19651.05},      {39, 6.17, 10447.39},             {37, 6.04, 10213.29},
    {37, 2.57, 1059.38},       {36, 1.71, 2352.87},              {36, 1.78, 6812.77},
    {33, 0.59, 17789.85},      {30, 0.44, 83996.85},             {30, 2.74, 1349.87},
    {25, 3.16, 4690.48},
};
constexpr Term3 kL1[] = {
    {628331966747, 0, 0},   {206059, 2.678235, 6283.07585}, {4303, 2.6351, 12566.1517}, {425, 1.590, 3.523},
    {119, 5.796, 26.298},   {109, 2.966, 1577.344},         {93, 2.59, 18849.23},       {72, 1.14, 529.69},
    {68, 1.87, 398.15},     {67, 4.41, 5507.55},            {59, 2.89, 5223.69},        {56, 2.17, 155.42},
    {45, 0.40, 796.30},     {36, 0.47, 775.52},             {29, 2.65, 7.11},           {21, 5.34, 0.98},
    {19, 1.85, 5486.78},    {19, 4.97, 213.30},             {17, 2.99, 6275.96},        {16, 0.03, 2544.31},
    {16, 1.43, 2146.17},    {15, 1.21, 10977.08},           {12, 2.83, 1748.02},        {12, 3.26, 5088.63},
    {12, 5.27, 1194.45},    {12, 2.08, 4694.00},            {11, 0.77, 553.57},         {10, 1.30, 6286.60},
    {10, 4.24, 1349.87},    {9, 2.70, 242.73},              {9, 5.64, 951.72},          {8, 5.30, 2352.87},
    {6, 2.65, 9437.76},     {6, 4.67, 4690.48},
};
constexpr Term3 kL2[] = {
    {52919, 0, 0},       {8720, 1.0721, 6283.0758}, {309, 0.867, 12566.152}, {27, 0.05, 3.52},
    {16, 5.19, 26.30},   {16, 3.68, 155.42},        {10, 0.76, 18849.23},    {9, 2.06, 77713.77},
    {7, 0.83, 775.52},   {5, 4.66, 1577.34},        {4, 1.03, 7.11},         {4, 3.44, 5573.14},
    {3, 5.14, 796.30},   {3, 6.05, 5507.55},        {3, 1.19, 242.73},       {3, 6.12, 529.69},
    {3, 0.31, 398.15},   {3, 2.28, 553.57},         {2, 4.38, 5223.69},      {2, 3.75, 0.98},
};
constexpr Term3 kL3[] = {
    {289, 5.844, 6283.076}, {35, 0, 0},           {17, 5.49, 12566.15},   {3, 5.20, 155.42},
    {1, 4.72, 3.52},        {1, 5.30, 18849.23},  {1, 5.97, 242.73},
};
constexpr Term3 kL4[] = {{114, 3.142, 0}, {8, 4.13, 6283.08}, {1, 3.84, 12566.15}};
constexpr Term3 kL5[] = {{1, 3.14, 0}};

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;

template <std::size_t N>
double series(const Term3 (&t)[N], double tau) {
    double s = 0;
    for (const Term3& x : t) s += x.a * std::cos(x.b + x.c * tau);
    return s;
}

// The sun's apparent longitude in degrees at a Julian ephemeris day.
double sun_longitude(double jde) {
    const double tau = (jde - 2451545.0) / 365250.0;
    double l = series(kL0, tau) +
               tau * (series(kL1, tau) + tau * (series(kL2, tau) + tau * (series(kL3, tau) +
               tau * (series(kL4, tau) + tau * series(kL5, tau)))));
    l = l / 1e8 / kDeg + 180.0;  // geocentric: the Earth's longitude turned round
    const double t = tau * 10;   // Julian centuries
    // FK5 frame, nutation in longitude and aberration (arc-seconds)
    const double omega = (125.04452 - 1934.136261 * t) * kDeg;
    const double ls = (280.4665 + 36000.7698 * t) * kDeg;
    const double lm = (218.3165 + 481267.8813 * t) * kDeg;
    const double dpsi = -17.20 * std::sin(omega) - 1.32 * std::sin(2 * ls) - 0.23 * std::sin(2 * lm) +
                        0.21 * std::sin(2 * omega);
    const double m = (357.52911 + 35999.05029 * t) * kDeg;
    const double r = 1.00014 - 0.01671 * std::cos(m) - 0.00014 * std::cos(2 * m);
    l += (-0.09033 + dpsi - 20.4898 / r) / 3600.0;
    l = std::fmod(l, 360.0);
    return l < 0 ? l + 360.0 : l;
}

// ΔT = TT − UT in seconds: Espenak and Meeus' expressions near our time, the
// long-term parabola of Morrison and Stephenson elsewhere.
double delta_t(double year) {
    if (year >= 2005 && year < 2050) {
        double t = year - 2000;
        return 62.92 + 0.32217 * t + 0.005589 * t * t;
    }
    if (year >= 1986 && year < 2005) {
        double t = year - 2000;
        return 63.86 + 0.3345 * t - 0.060374 * t * t + 0.0017275 * t * t * t + 0.000651814 * t * t * t * t +
               0.00002373599 * t * t * t * t * t;
    }
    if (year >= 1961 && year < 1986) {
        double t = year - 1975;
        return 45.45 + 1.067 * t - t * t / 260 - t * t * t / 718;
    }
    double u = (year - 1820) / 100;
    if (year >= 2050 && year < 2150) return -20 + 32 * u * u - 0.5628 * (2150 - year);
    return -20 + 32 * u * u;
}

// Korea's standard time at a moment (a Julian day, UT): UTC+8:30 from April 1908
// to 1911 and from 21 March 1954 to 9 August 1961, UTC+9 at every other time
// (summer times left out, as calendars leave them).
double korea_offset_hours(double jd) {
    const bool half = (jd >= double(day_number(1908, 4, 1)) - 0.5 && jd < double(day_number(1912, 1, 1)) - 0.5) ||
                      (jd >= double(day_number(1954, 3, 21)) - 0.5 && jd < double(day_number(1961, 8, 10)) - 0.5);
    return half ? 8.5 : 9.0;
}

constexpr const char* kNames[kTermCount] = {
    "소한", "대한", "입춘", "우수", "경칩", "춘분", "청명", "곡우", "입하", "소만", "망종", "하지",
    "소서", "대서", "입추", "처서", "백로", "추분", "한로", "상강", "입동", "소설", "대설", "동지",
};

}  // namespace

const char* term_name(int term) { return term >= 0 && term < kTermCount ? kNames[term] : ""; }

TermTime term_time(int year, int term) {
    TermTime out;
    if (term < 0 || term >= kTermCount) return out;
    const double target = std::fmod(285.0 + 15.0 * term, 360.0);
    // the first term of a month comes near its 6th, the second near its 21st
    double jde = double(day_number(year, term / 2 + 1, term % 2 ? 21 : 6));
    for (int i = 0; i < 20; ++i) {
        double diff = std::remainder(target - sun_longitude(jde), 360.0);
        jde += diff / 0.98564736;  // the sun's mean motion, degrees a day
        if (std::fabs(diff) < 1e-7) break;
    }
    // ephemeris time to universal time to Korean standard time
    double ut = jde - delta_t(year + (term + 0.5) / 24.0) / 86400.0;
    double jd = ut + korea_offset_hours(ut) / 24.0;
    // Julian days begin at noon
    double shifted = jd + 0.5;
    long day = long(std::floor(shifted));
    long minutes = long(std::floor((shifted - double(day)) * 1440.0));
    out.term = term;
    civil_date(day, out.year, out.month, out.day);
    out.hour = int(minutes / 60);
    out.minute = int(minutes % 60);
    return out;
}

int month_terms(int year, int month, TermTime out[2]) {
    if (month < 1 || month > 12) return 0;
    int n = 0;
    for (int term = 2 * (month - 1); term < 2 * month; ++term) {
        TermTime t = term_time(year, term);
        if (t.year == year && t.month == month) out[n++] = t;
    }
    return n;
}

int solar_term(int year, int month, int day) {
    TermTime t[2];
    int n = month_terms(year, month, t);
    for (int i = 0; i < n; ++i)
        if (t[i].day == day) return t[i].term;
    return -1;
}

}  // namespace korean
