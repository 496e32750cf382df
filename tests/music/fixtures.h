// Song and bank files built in the IMS and BNK layouts, and a spectrum peak finder.
#pragma once

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <string>
#include <vector>

namespace music_fixtures {
using Bytes = std::vector<uint8_t>;

inline std::string str(const Bytes& b) { return std::string(b.begin(), b.end()); }

inline void put16(Bytes& b, size_t at, int v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
inline void put32(Bytes& b, size_t at, uint32_t v) {
    put16(b, at, int(v & 0xFFFF));
    put16(b, at + 2, int(v >> 16));
}

struct Song {
    int mode = 0;
    int tempo = 120;
    Bytes events;
    std::vector<std::string> names;
};

inline Bytes ims_file(const Song& s) {
    Bytes b(71, 0);
    const char* title = "fixture";
    std::copy(title, title + 7, b.begin() + 6);
    put32(b, 42, uint32_t(s.events.size()));
    b[58] = uint8_t(s.mode);
    put16(b, 60, s.tempo);
    b.reserve(b.size() + s.events.size() + 3);
    for (uint8_t e : s.events) b.push_back(e);
    b.push_back(0);
    size_t at = b.size();
    b.resize(at + 2);
    put16(b, at, int(s.names.size()));
    for (const auto& n : s.names) {
        Bytes name(9, 0);
        std::copy(n.begin(), n.begin() + std::min<size_t>(n.size(), 8), name.begin());
        b.insert(b.end(), name.begin(), name.end());
    }
    return b;
}

struct Instrument {
    std::string name;
    std::vector<int> timbre;  // 28 values
};

// Names are sorted here, upper case, as the bank's search needs.
inline Bytes bnk_file(std::vector<Instrument> ins) {
    auto up = [](std::string s) {
        for (auto& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
        return s;
    };
    std::sort(ins.begin(), ins.end(), [&](const Instrument& a, const Instrument& b) { return up(a.name) < up(b.name); });
    const uint32_t list = 28, data = list + 12 * uint32_t(ins.size());
    Bytes b(data + 30 * ins.size(), 0);
    b[0] = 1;
    put16(b, 8, int(ins.size()));
    put16(b, 10, int(ins.size()));
    put32(b, 12, list);
    put32(b, 16, data);
    for (size_t i = 0; i < ins.size(); ++i) {
        // data stored in reverse order, so that the index is really used
        size_t idx = ins.size() - 1 - i;
        put16(b, list + 12 * i, int(idx));
        b[list + 12 * i + 2] = 1;
        std::string n = ins[i].name.substr(0, 8);
        std::copy(n.begin(), n.end(), b.begin() + list + 12 * i + 3);
        for (int k = 0; k < 28; ++k) b[data + 30 * idx + 2 + k] = uint8_t(ins[i].timbre[size_t(k)]);
    }
    return b;
}

// A pure tone: a silent modulator under a sustaining sine carrier.
inline std::vector<int> organ() {
    //        ksl mul fb ar sl eg dr rr ol am vib ksr con
    std::vector<int> t = {0, 1, 0, 15, 0, 1, 0, 8, 63, 0, 0, 0, 1,
                          0, 1, 0, 15, 0, 1, 0, 8, 0, 0, 0, 0, 0,
                          0, 0};
    return t;
}
// A decaying, bright tone with feedback (a plucked sound).
inline std::vector<int> pluck() {
    std::vector<int> t = {0, 1, 5, 15, 4, 0, 3, 5, 20, 0, 0, 0, 1,
                          0, 1, 0, 15, 6, 0, 4, 5, 0, 0, 0, 0, 0,
                          0, 0};
    return t;
}
inline std::vector<int16_t> as16(const std::vector<int>& t) { return std::vector<int16_t>(t.begin(), t.end()); }

// The frequency of the strongest spectral line of `x` (a power-of-two length),
// refined between bins.
inline double peak_hz(const std::vector<int16_t>& x, double rate) {
    size_t n = 1;
    while (n * 2 <= x.size()) n *= 2;
    std::vector<std::complex<double>> a(n);
    for (size_t i = 0; i < n; ++i) a[i] = double(x[i]) * (0.5 - 0.5 * std::cos(2 * M_PI * double(i) / double(n)));
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        std::complex<double> w = std::polar(1.0, -2 * M_PI / double(len));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> u = 1;
            for (size_t k = 0; k < len / 2; ++k, u *= w) {
                auto p = a[i + k], q = a[i + k + len / 2] * u;
                a[i + k] = p + q;
                a[i + k + len / 2] = p - q;
            }
        }
    }
    size_t best = 1;
    for (size_t i = 1; i < n / 2; ++i)
        if (std::abs(a[i]) > std::abs(a[best])) best = i;
    double l = std::abs(a[best - 1]), c = std::abs(a[best]), r = std::abs(a[best + 1]);
    double off = (l - 2 * c + r) != 0 ? 0.5 * (l - r) / (l - 2 * c + r) : 0;
    return (double(best) + off) * rate / double(n);
}

inline double rms(const std::vector<int16_t>& x, size_t from, size_t to) {
    double s = 0;
    for (size_t i = from; i < to; ++i) s += double(x[i]) * x[i];
    return to > from ? std::sqrt(s / double(to - from)) : 0;
}
}  // namespace music_fixtures
