// What a blend path makes per transparency, kept for the last few transparencies: every
// double (by its bits) has its own, made when first asked for.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

template <typename Made, std::size_t kKept>
class TransparencyCache {
  public:
    // What transparency has made already, or null.
    Made* Find(double transparency) {
        const std::uint64_t bits = BitsOf(transparency);
        for (Entry& entry : entries_) {
            if (entry.made && entry.bits == bits) {
                return &entry.value;
            }
        }
        return nullptr;
    }

    // What transparency has made, made by make(value, transparency) in the oldest slot when
    // it is not kept.
    template <typename Make>
    Made& For(double transparency, Make make) {
        if (Made* kept = Find(transparency)) {
            return *kept;
        }
        Entry& entry = entries_[next_];
        next_ = (next_ + 1) % kKept;
        make(entry.value, transparency);
        entry.bits = BitsOf(transparency);
        entry.made = true;
        return entry.value;
    }

  private:
    static std::uint64_t BitsOf(double value) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        return bits;
    }

    struct Entry {
        std::uint64_t bits = 0;
        bool made = false;
        Made value{};
    };
    std::array<Entry, kKept> entries_{};
    std::size_t next_ = 0;  // the slot the next new transparency takes
};
