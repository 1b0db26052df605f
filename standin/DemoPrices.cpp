/*
 * Produces the demo market's prices from a stock code and a time, with no stored state. A few
 * listed codes have fixed previous closes. Any other code gets a close derived from a hash of its
 * text, so it is the same on every run. The live price adds two sine waves driven by the 15-second
 * step index and a one-cent swing chosen by the look count, then is clamped to the ±10 % band
 * around the close.
 */
#include "standin/DemoPrices.h"

#include <cmath>
#include <cstdint>
#include <utility>

namespace standin {
namespace {

using kit::Decimal;

// Stocks a newcomer knows, at the level they trade at; today's orders are placed near these.
constexpr std::pair<const char*, const char*> kKnown[] = {
    {"600036", "35.62"},  {"000001", "11.08"},  {"600519", "1688.00"}, {"000858", "142.35"},
    {"601318", "44.90"},  {"600000", "9.60"},   {"000333", "63.47"},   {"002415", "31.15"},
    {"300750", "186.20"}, {"601398", "5.43"},   {"600030", "21.36"},   {"600837", "10.52"},
    {"000725", "3.86"},   {"000002", "7.95"},   {"600028", "6.12"},    {"601988", "4.37"},
};

// Mixes each byte in by XOR and then multiplies, with 64-bit wraparound. The result depends only
// on the string, so it is the same on every run.
std::uint64_t hashOf(const std::string& code) {
    std::uint64_t h = 1469598103934665603ULL;
    for (char ch : code) h = (h ^ static_cast<unsigned char>(ch)) * 1099511628211ULL;
    return h;
}

}  // namespace

Decimal demoPreviousClose(const std::string& code) {
    for (const auto& [known, price] : kKnown)
        if (code == known) return Decimal::parse(price);
    // Spread evenly on a log scale: nine in ten between 3 and 60 yuan, the rest up to 180.
    const std::uint64_t h = hashOf(code);
    // The hash's last four decimal digits give u in [0, 1), in steps of 0.0001.
    const double u = static_cast<double>(h % 10000) / 10000.0;
    // The lower branch runs from 3 at u = 0 up to 60 at u = 0.9. For example, u = 0.45 gives 3 ×
    // √20 ≈ 13.42. The upper branch then runs from 60 up toward 180.
    const double price = u < 0.9 ? 3.0 * std::pow(20.0, u / 0.9) : 60.0 * std::pow(3.0, (u - 0.9) / 0.1);
    // Rounds to whole cents. For example, 13.416 becomes 1342 units at scale 2, which is 13.42.
    return Decimal::fromUnits(static_cast<long long>(std::llround(price * 100)), 2);
}

Decimal demoLimitUp(const std::string& code) {
    // For example, a close of 35.62 × 1.1 = 39.182, which rounds to 39.18.
    return (demoPreviousClose(code) * Decimal::parse("1.1")).rounded(2, kit::Rounding::HalfUp);
}

Decimal demoLimitDown(const std::string& code) {
    // For example, a close of 35.62 × 0.9 = 32.058, which rounds to 32.06.
    return (demoPreviousClose(code) * Decimal::parse("0.9")).rounded(2, kit::Rounding::HalfUp);
}

bool demoSuspended(const std::string& code) { return code == "600837" || code == "000725"; }

Decimal demoPrice(const std::string& code, long long atMs, long long looks) {
    if (demoSuspended(code)) return demoPreviousClose(code);
    // Two slow waves of the stock's own periods and phases: up to about 3 % either way.
    const std::uint64_t h = hashOf(code + "/wave");
    // Integer division makes the price constant within each 15-second step.
    const double step = static_cast<double>(atMs / kDemoPriceStepMs);
    // The slow period is 40 to 119 steps, the fast period is 7 to 15 steps, and the phase offset
    // is 0 to 999 steps, each taken from different bits of the hash.
    const double slow = 40.0 + static_cast<double>(h % 80);
    const double fast = 7.0 + static_cast<double>((h >> 16) % 9);
    const double phase = static_cast<double>((h >> 32) % 1000);
    const double drift = 0.022 * std::sin((step + phase) * 6.283185307179586 / slow) +
                         0.008 * std::sin((step + phase) * 6.283185307179586 / fast);
    const Decimal close = demoPreviousClose(code);
    // Look counts 0, 1, 2 and 3 add 0, +0.01, 0 and −0.01, then the cycle repeats. For example, a
    // close of 10.00 with a drift of 0.015 gives 10.15, and one look makes it 10.16.
    constexpr int kSwing[] = {0, 1, 0, -1};
    Decimal price = (close * Decimal::fromDouble(1.0 + drift)).rounded(2, kit::Rounding::HalfUp) +
                    Decimal::fromUnits(kSwing[looks % 4], 2);
    // Clamping keeps the drift and swing from ever leaving the day's band.
    if (price > demoLimitUp(code)) price = demoLimitUp(code);
    if (price < demoLimitDown(code)) price = demoLimitDown(code);
    return price;
}

}  // namespace standin
