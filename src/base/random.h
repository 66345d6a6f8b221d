#pragma once

#include "base/clock.h"

#include <array>
#include <cstdint>

// The game's pseudo-random numbers: xoshiro256** with a reseed that mixes the time of day into the
// running state. Restarting from the time alone would make a pick in the same second as the drop
// before it repeat the drop's numbers; mixing keeps the sequence moving on.
class Random {
public:
    explicit Random(const Clock& clock, std::uint64_t seed = 0x9E3779B97F4A7C15ull);

    // Restarts the generator from a fixed seed (tests use this for repeatable games).
    void Seed(std::uint64_t seed);

    // Mixes the current time of day, in whole seconds, into the state.
    void Reseed();

    // A uniform number u with 0 <= u < 1.
    double Next();

    // R(m): u * m rounded to the nearest integer, a half going to the even neighbour; 0..m.
    int R(int m);

private:
    std::uint64_t NextBits();

    const Clock& clock_;
    std::array<std::uint64_t, 4> state_{};
};

// x rounded to the nearest integer, a half going to the even neighbour, whatever the FPU mode.
long long RoundHalfEven(double x);
