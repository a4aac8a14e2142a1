#pragma once

// Large exchange files for the benchmarks: thousands of solids of every kind scattered over a sheet, with some
// lines and texts in the selection, in the form Jw_cad writes (CP932-compatible ASCII, CR LF).

#include <cstdint>
#include <numbers>
#include <string>

#include "util/text_number.h"

namespace hatsol::bench {

struct DrawingParams {
    int32_t solids = 2000;
    double width = 400.0;  // sheet area the solids are scattered over, in paper millimetres
    double height = 300.0;
    uint64_t seed = 1;
};

// A small deterministic generator (xorshift64*), so every platform makes the same drawing for the same seed.
class Random {
public:
    explicit Random(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    double Uniform(double low, double high) {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        const uint64_t bits = (state_ * 0x2545F4914F6CDD1Dull) >> 11;
        return low + (high - low) * (static_cast<double>(bits) / 9007199254740992.0);
    }
    int32_t Below(int32_t n) { return static_cast<int32_t>(Uniform(0.0, static_cast<double>(n))); }

private:
    uint64_t state_;
};

inline std::string Num(double value) { return util::RealToText(value); }

// The exchange file text: header, then per solid its layer and colour records and the solid; one line or text per
// ten solids. Sizes are a few millimetres, so that a spacing of 1 gives each solid a handful of hatch pieces.
inline std::string GenerateDrawing(const DrawingParams& params) {
    Random random(params.seed);
    std::string text = "hq\r\nbz\r\nlg0\r\nly0\r\nlc2\r\nlt1\r\nlw0\r\nhp1 0 0\r\n";
    const auto line = [&text](const std::string& record) { text += record + "\r\n"; };
    constexpr double kPi = std::numbers::pi;
    for (int32_t i = 0; i < params.solids; ++i) {
        const double x = random.Uniform(0.0, params.width);
        const double y = random.Uniform(0.0, params.height);
        const double r = random.Uniform(1.0, 6.0);
        line("ly" + std::string(1, "0123456789ABCDEF"[i % 16]));
        const int32_t colour = 1 + random.Below(8);
        line(random.Below(10) == 0 ? "lc10 " + util::IntToText(random.Below(16777216))
                                   : "lc" + util::IntToText(colour));
        const double sa = random.Uniform(0.0, 2.0 * kPi);
        const double da = random.Uniform(0.3, 1.9 * kPi);
        switch (i % 9) {
            case 0:
            case 1:
                line("sl " + Num(x) + " " + Num(y) + " " + Num(x + r) + " " + Num(y + random.Uniform(-r, r)) + " " +
                     Num(x + random.Uniform(-r, r)) + " " + Num(y + r));
                break;
            case 2:
            case 3:
                line("sl " + Num(x) + " " + Num(y) + " " + Num(x + r) + " " + Num(y) + " " + Num(x + r) + " " +
                     Num(y + r * 0.7) + " " + Num(x + random.Uniform(0.0, r)) + " " + Num(y + r));
                break;
            case 4:
                line("sc " + Num(x) + " " + Num(y) + " " + Num(r) + " 1 0 0 0 1");
                break;
            case 5:
                line("sc " + Num(x) + " " + Num(y) + " " + Num(r) + " " + Num(random.Uniform(0.4, 0.9)) + " " +
                     Num(sa) + " 0 0 1");
                break;
            case 6: {
                const char* forms[] = {"0", "5", "-1"};
                const int32_t form = random.Below(3);
                // The tangents of a corner region meet far away as the arc nears a half turn; drawings keep them
                // small.
                const double sweep = form == 2 ? random.Uniform(0.3, 0.7 * kPi) : da;
                line("sc " + Num(x) + " " + Num(y) + " " + Num(r) + " 1 0 " + Num(sa) + " " + Num(sweep) + " " +
                     forms[form]);
                break;
            }
            case 7:
                line("so " + Num(x) + " " + Num(y) + " " + Num(r) + " 1 0 " + Num(sa) + " " +
                     (random.Below(2) == 0 ? std::string("0") : Num(da)) + " " + Num(r * 0.5));
                break;
            default:
                line("sg " + Num(x) + " " + Num(y) + " " + Num(r) + " 0.8 " + Num(sa) + " " + Num(sa) + " " + Num(da) +
                     " " + Num(r * 0.6));
                break;
        }
        if (i % 10 == 0) {
            line(Num(x) + " " + Num(y) + " " + Num(x + 2 * r) + " " + Num(y));
            line("ch " + Num(x) + " " + Num(y - 2) + " 1 0 \"S" + util::IntToText(i));
        }
    }
    return text;
}

}  // namespace hatsol::bench
