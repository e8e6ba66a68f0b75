/*
 * Loads skin fonts and measures text with them. A font list reads its ini file and builds one font
 * per named entry; each font takes its description first, then the picture beside it, then for a
 * floating font the rectangle file, and last derives the ink from the picture and the glyph
 * rectangles. That order matters, because the ink needs the rectangles and these depend on the
 * font type. Measuring goes through the same glyph rectangles and wraps at 32 bits.
 */
#include "skin/font.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <utility>

#include "device/files.h"
#include "device/little_endian.h"
#include "device/system.h"
#include "skin/skin_trace.h"

namespace {

constexpr std::size_t kExtensionLength = 4;
constexpr std::size_t kRecordBytes = 16;

// The handheld's integers wrap at 32 bits; so do cell positions and extent sums here.
std::int32_t Signed(std::uint32_t value) {
    return static_cast<std::int32_t>(value);
}
std::uint32_t Unsigned(std::int32_t value) {
    return static_cast<std::uint32_t>(value);
}

std::int32_t ReadLittleEndian(const std::uint8_t* bytes) {
    return static_cast<std::int32_t>(device::ReadU32(bytes));
}

std::u16string WithExtension(const std::u16string& path, const char16_t* extension) {
    // Drops the last four characters whatever they are: "a.ini" gives "a.bmp", but "a.font" gives
    // "a..bmp". The path must have at least four, which Load checks first.
    return path.substr(0, path.size() - kExtensionLength) + extension;
}

}  // namespace

// --- HFont -----------------------------------------------------------------------------------

HFont::~HFont() {
    if (bitmap != nullptr) {
        DeleteObject(bitmap);
    }
}

std::int32_t HFont::Load(const char* path) {
    char16_t buffer[MAX_PATH];
    // The conversion also returns 0 when the path and its terminator do not fit the buffer, so an
    // overlong path fails here.
    if (path == nullptr || MultiByteToWideChar(CP_ACP, 0, path, -1, buffer, MAX_PATH) == 0) {
        return -1;
    }
    // Ink and its budget go first, so a load that fails further down leaves none from an earlier
    // font.
    ink.Clear();
    inkShare = PixelShare();
    const std::u16string widePath(buffer);
    if (widePath.size() < kExtensionLength || !description.Load(widePath.c_str())) {
        return -1;
    }
    // Codes that the metrics file does not reach keep this zero rectangle.
    std::fill(std::begin(glyphs), std::end(glyphs), Rect{0, 0, 0, 0});
    const std::string kind = description.GetString("GENERAL", "fontType", "fixed");
    if (kind == "fixed") {
        fontType = FontType::Fixed;
        width = description.GetInt("GENERAL", "width", 8);
        height = description.GetInt("GENERAL", "height", 13);
        // The cast keeps the low eight bits: 256 becomes 0.
        backgroundColor =
            static_cast<std::uint8_t>(description.GetInt("GENERAL", "backgroundColor", 0));
    } else if (kind == "floating") {
        fontType = FontType::Floating;
        backgroundColor =
            static_cast<std::uint8_t>(description.GetInt("GENERAL", "backgroundColor", 255));
    } else {
        fontType = FontType::Invalid;
        return -1;
    }
    if (!LoadPicture(WithExtension(widePath, u".bmp"))) {
        return -1;
    }
    if (fontType == FontType::Floating && !LoadMetrics(WithExtension(widePath, u".rcs"))) {
        return -1;
    }
    // Runs after the metrics, since a floating font's rectangles come from them. Its failure does
    // not change the result of the load.
    MakeInk();
    return 0;
}

// Without memory or budget for the ink the font still draws, byte by byte.
void HFont::MakeInk() {
    Rect rects[kCodes];
    for (std::int32_t code = 0; code < kCodes; ++code) {
        rects[code] = GlyphRect(code);
    }
    if (!ink.Make(info, backgroundColor, rects)) {
        return;
    }
    // The size is known only once the ink is made, so the budget is asked for afterwards and the
    // ink dropped if it is refused.
    PixelShare share(ink.Bytes());
    if (!share.Held()) {
        ink.DropInk();
        return;
    }
    inkShare = std::move(share);
}

// Glyphs are read one byte per pixel, so any other bit count would read past the picture.
bool HFont::LoadPicture(const std::u16string& picturePath) {
    if (bitmap != nullptr) {
        DeleteObject(bitmap);
        bitmap = nullptr;
    }
    info = {};
    HBITMAP loaded = SHLoadDIBitmap(picturePath.c_str());
    if (loaded == nullptr) {
        return false;
    }
    BITMAP picture = {};
    if (GetObjectW(loaded, sizeof picture, &picture) != static_cast<int>(sizeof picture) ||
        picture.bmBitsPixel != 8) {
        DeleteObject(loaded);
        return false;
    }
    // A font holds its picture and its own record: tiny pictures must not let a skin
    // make fonts without end.
    PixelShare share(static_cast<std::size_t>(picture.bmWidthBytes) *
                         static_cast<std::size_t>(picture.bmHeight) +
                     sizeof(HFont));
    if (!share.Held()) {
        DeleteObject(loaded);
        return false;
    }
    // The members are set only after every check has passed; until then each failure deletes the
    // local handle itself, and the font stays without a picture.
    bitmap = loaded;
    info = picture;
    pictureShare = std::move(share);
    return true;
}

bool HFont::LoadMetrics(const std::u16string& metricsPath) {
    crt::FILE* file = crt::_wfopen(metricsPath.c_str(), u"rb");
    if (file == nullptr) {
        return false;
    }
    std::uint8_t countBytes[4];
    // A file too short for its count is read as having no records, and the load still succeeds.
    const std::int32_t count =
        crt::fread(countBytes, sizeof countBytes, 1, file) == 1 ? ReadLittleEndian(countBytes) : 0;
    // At most 255 records, so that k + 1 stays within the 256 glyphs. A negative count runs no
    // loop.
    const std::int32_t records = std::min(count, kCodes - 1);
    for (std::int32_t k = 0; k < records; ++k) {
        std::uint8_t record[kRecordBytes];
        // A truncated file keeps the records read so far.
        if (crt::fread(record, sizeof record, 1, file) != 1) {
            break;
        }
        // The first record belongs to code 1; code 0 has none.
        glyphs[k + 1] = {ReadLittleEndian(record), ReadLittleEndian(record + 4),
                         ReadLittleEndian(record + 8), ReadLittleEndian(record + 12)};
    }
    crt::fclose(file);
    return true;
}

TextSize HFont::TextExtent(const char* text) const {
    const std::size_t length = text == nullptr ? 0 : std::strlen(text);
    if (fontType == FontType::Fixed) {
        return {Signed(static_cast<std::uint32_t>(length) * Unsigned(width)), height};
    }
    std::uint32_t totalWidth = 0;
    // The tallest glyph's height, also when every height is negative; 0 only for "".
    std::int32_t tallest = length == 0 ? 0 : INT32_MIN;
    for (std::size_t i = 0; i < length; ++i) {
        // Through unsigned char, byte 0xE9 is code 233; as a negative char it would get the zero
        // rectangle.
        const Rect glyph = GlyphRect(static_cast<unsigned char>(text[i]));
        // Edges are inclusive: left 10 and right 14 make 5 pixels. A zero rectangle therefore
        // still counts as 1 by 1.
        totalWidth += Unsigned(glyph.right) - Unsigned(glyph.left) + 1;
        tallest = std::max(tallest, Signed(Unsigned(glyph.bottom) - Unsigned(glyph.top) + 1));
    }
    return {Signed(totalWidth), tallest};
}

TextSize TextExtentOf(const HFont* font, const char* text) {
    return font == nullptr ? TextSize{0, 0} : font->TextExtent(text);
}

// --- HFontList -------------------------------------------------------------------------------

bool HFontList::Load(const char* path, UINT codePage) {
    HIniFile ini;
    if (!ini.Load(path)) {
        return false;
    }
    // Code page 1251 reads "fonts.1251"; an empty name means that no such section is consulted.
    const std::string own = codePage == device::kWesternCodePage || codePage == CP_ACP
                                ? std::string()
                                : "fonts." + std::to_string(codePage);
    const auto loadFont = [&](const std::string& name, const std::string& description) {
        auto font = std::make_unique<HFont>();
        if (font->Load((folder + description).c_str()) == 0) {
            // A name already in the map keeps its first font, as emplace does not replace.
            fonts.emplace(name, std::move(font));
        }
    };
    std::set<std::string> named;
    const std::int32_t keyCount = ini.KeyCount("fonts");
    for (std::int32_t index = 0; index < keyCount; ++index) {
        const std::string name = ini.KeyName("fonts", index);
        // Recorded even if the font then fails to load, so the second pass does not try the same
        // name again.
        named.insert(name);
        const std::string western = ini.GetString("fonts", name, "");
        loadFont(name, own.empty() ? western : ini.GetString(own, name, western));
    }
    if (!own.empty()) {
        const std::int32_t ownCount = ini.KeyCount(own);
        for (std::int32_t index = 0; index < ownCount; ++index) {
            const std::string name = ini.KeyName(own, index);
            if (named.count(name) == 0) {
                loadFont(name, ini.GetString(own, name, ""));
            }
        }
    }
    return true;
}

const HFont* HFontList::FindFont(const std::string& name) const {
    auto found = fonts.find(name);
    // The observer hears of misses as well as hits. The returned pointer stays owned by the list.
    if (HSkinObserver* observer = SkinObserver()) {
        observer->OnNameLookup(NameKind::Font, name, "", found != fonts.end());
    }
    return found == fonts.end() ? nullptr : found->second.get();
}
