/*
 * Does the divisions once, in WideValues, and lets MakeWidePixelTable shift the results into
 * place, so that WidePixel needs just three lookups and two ORs.
 */
#include "device/backends/rgb565_widening.h"

namespace device {

const WideChannelValues& WideValues() {
    static const WideChannelValues values = [] {
        WideChannelValues made{};
        for (unsigned v = 0; v < 64; ++v) {
            // The array five has 32 entries, so a larger v would write past its end. Division
            // drops the fraction: 16 * 255 / 31 gives 131.
            if (v < 32) {
                made.five[v] = static_cast<std::uint8_t>(v * 255 / 31);
            }
            made.six[v] = static_cast<std::uint8_t>(v * 255 / 63);
        }
        return made;
    }();
    return values;
}

WidePixelTable MakeWidePixelTable(int redShift, int greenShift, int blueShift,
                                  std::uint32_t alpha) {
    const WideChannelValues& wide = WideValues();
    WidePixelTable table{};
    for (unsigned v = 0; v < 64; ++v) {
        if (v < 32) {
            table.red[v] = std::uint32_t{wide.five[v]} << redShift | alpha;
            table.blue[v] = std::uint32_t{wide.five[v]} << blueShift;
        }
        table.green[v] = std::uint32_t{wide.six[v]} << greenShift;
    }
    return table;
}

}  // namespace device
