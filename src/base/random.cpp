/*
 * Produces repeatable pseudo-random numbers from four 64-bit words. Seed fills them through
 * SplitMix64, Reseed mixes the time of day into them, and NextBits advances them; Next and R both
 * draw through it, so each call moves the one shared sequence.
 */
#include "base/random.h"

#include <cmath>

namespace {

std::uint64_t SplitMix64(std::uint64_t& x)
{
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

constexpr std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

long long RoundHalfEven(double x)
{
    const double floor = std::floor(x);
    const double diff = x - floor;
    auto n = static_cast<long long>(floor);
    // 2.5 stays 2 because 2 is even, and 3.5 becomes 4.
    if (diff > 0.5 || (diff == 0.5 && (n & 1) != 0)) ++n;
    return n;
}

Random::Random(const Clock& clock, std::uint64_t seed) : clock_(clock) { Seed(seed); }

void Random::Seed(std::uint64_t seed)
{
    for (auto& word : state_) word = SplitMix64(seed);
}

void Random::Reseed()
{
    std::uint64_t t = static_cast<std::uint64_t>(SecondsOfDay(clock_.Now()));
    // Fold the time into every word, then let the state run on, so that equal times in a row
    // still give fresh numbers.
    for (auto& word : state_) word ^= SplitMix64(t);
    // From an all-zero state NextBits would return 0 for ever.
    if ((state_[0] | state_[1] | state_[2] | state_[3]) == 0) state_[0] = 1;
    NextBits();
}

std::uint64_t Random::NextBits()
{
    const std::uint64_t result = Rotl(state_[1] * 5, 7) * 9;
    const std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = Rotl(state_[3], 45);
    return result;
}

// The top 53 bits fit a double exactly, so the result cannot round up to 1.
double Random::Next() { return static_cast<double>(NextBits() >> 11) * 0x1.0p-53; }

int Random::R(int m) { return static_cast<int>(RoundHalfEven(Next() * m)); }
