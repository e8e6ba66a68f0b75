/*
 * Keeps one process-wide count of the bytes held by live shares; the count has no lock, so shares
 * must not change on two threads at once.
 */
#include "skin/pixel_budget.h"

#include <utility>

namespace {

std::size_t& Taken() {
    static std::size_t taken = 0;
    return taken;
}

}  // namespace

PixelShare::PixelShare(std::size_t bytes) {
    if (bytes <= Left()) {
        Taken() += bytes;
        bytes_ = bytes;
        held_ = true;
    }
}

PixelShare::~PixelShare() {
    // A refused or moved-from share has bytes_ at 0, so nothing is given back twice.
    Taken() -= bytes_;
}

PixelShare::PixelShare(PixelShare&& other) noexcept
    : bytes_(std::exchange(other.bytes_, 0)), held_(std::exchange(other.held_, false)) {}

PixelShare& PixelShare::operator=(PixelShare&& other) noexcept {
    if (this != &other) {
        Taken() -= bytes_;
        bytes_ = std::exchange(other.bytes_, 0);
        held_ = std::exchange(other.held_, false);
    }
    return *this;
}

std::size_t PixelShare::Left() {
    return kSkinPixelBudget - Taken();
}
