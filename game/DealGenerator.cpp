#include "game/DealGenerator.h"

namespace game {

DealGenerator::DealGenerator() {
    Step();
}

std::int32_t DealGenerator::DealRandom() {
    ++draws_;
    return Step();
}

std::int32_t DealGenerator::Step() {
    // Unsigned arithmetic wraps modulo 2^32 by definition.
    state_ = state_ * 22695477u + 1u;
    return static_cast<std::int32_t>((state_ >> 16) & 0x7FFFu);
}

} // namespace game
