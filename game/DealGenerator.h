#pragma once
// The deal's own pseudo-random generator: a linear congruential generator seeded once per run of the
// program, never from the clock, so the deals of a run follow one fixed sequence of values.

#include <cstdint>

namespace game {

class DealGenerator {
public:
    // State 1, with the first value drawn and thrown away: the first value a deal draws is 130.
    DealGenerator();

    // The next value, 0 … 32767.
    std::int32_t DealRandom();

    std::uint32_t State() const { return state_; }
    // Values handed out since construction (the thrown-away one not counted).
    std::uint64_t Draws() const { return draws_; }

private:
    std::int32_t Step();

    std::uint32_t state_ = 1;
    std::uint64_t draws_ = 0;
};

} // namespace game
