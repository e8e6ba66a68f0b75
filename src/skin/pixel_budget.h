// The pixels a skin may hold at once, its converted bitmaps and its fonts (picture and record)
// together. Past the budget further pictures are left out as missing ones are, so that no
// skin, however many sections or fonts it names, can fill the memory.
#pragma once

#include <cstddef>

inline constexpr std::size_t kSkinPixelBudget = std::size_t{256} * 1024 * 1024;

// A share of the budget, given back when the share goes.
class PixelShare {
  public:
    PixelShare() = default;
    // Takes bytes from the budget, or nothing when fewer are left (Held() tells).
    explicit PixelShare(std::size_t bytes);
    ~PixelShare();
    PixelShare(PixelShare&& other) noexcept;
    PixelShare& operator=(PixelShare&& other) noexcept;
    PixelShare(const PixelShare&) = delete;
    PixelShare& operator=(const PixelShare&) = delete;

    bool Held() const { return held_; }

    // What is left of the budget now.
    static std::size_t Left();

  private:
    std::size_t bytes_ = 0;
    bool held_ = false;
};
