/*
 * Load walks the sections of an INI file and turns each one whose picture loads into an entry: an
 * index into bitmaps plus rectangles by key. LoadResource asks LoadBitmap for the index, which
 * answers a path seen before from loadedFiles and hands a new one to LoadNewBitmap to convert and
 * append. Nothing is removed or reordered in bitmaps, so an index stays good once given out, and
 * shares grows in step with it. The Find methods look names up and tell the observer, if one is
 * set, of hits and misses alike.
 */
#include "skin/resources.h"

#include "device/gdi.h"
#include "device/system.h"
#include "skin/ini_file.h"
#include "skin/pixels.h"
#include "skin/skin_trace.h"

namespace {

// Device paths hold at most 259 characters and the terminating zero.
constexpr std::int32_t kRegionNumbers = 4;

// Reads the stored rows as bottom-up: with a height of 3, stored row 0 lands in row 2 of the
// result and stored row 2 in row 0. Null when the layout is refused or the buffer cannot be
// allocated.
std::unique_ptr<HBitmap> ConvertToRgb565(const BITMAP& info) {
    const std::int32_t bytesPerPixel = info.bmBitsPixel / 8;
    // The row length is compared in 64 bits so that a huge width cannot wrap and pass. Ten pixels
    // of 24 bits need 30 bytes, and a longer, padded row of 32 is accepted.
    if ((info.bmBitsPixel != 24 && info.bmBitsPixel != 32) || info.bmBits == nullptr ||
        info.bmWidth < 1 || info.bmHeight < 1 ||
        std::int64_t{info.bmWidthBytes} < std::int64_t{info.bmWidth} * bytesPerPixel) {
        return nullptr;
    }
    auto bitmap = std::make_unique<HBitmap>();
    bitmap->width = info.bmWidth;
    bitmap->height = info.bmHeight;
    bitmap->pitch = info.bmWidth * 2;
    bitmap->planes = info.bmPlanes;
    if (!bitmap->pixels.Allocate(static_cast<std::size_t>(info.bmWidth) *
                                 static_cast<std::size_t>(info.bmHeight))) {
        return nullptr;
    }
    const auto* stored = static_cast<const std::uint8_t*>(info.bmBits);
    const Rgb565Channels& channels = Rgb565ChannelTable();
    for (std::int32_t i = 0; i < info.bmHeight; ++i) {
        const std::uint8_t* source = stored + static_cast<std::size_t>(i) * info.bmWidthBytes;
        std::uint16_t* target =
            &bitmap->pixels[static_cast<std::size_t>(info.bmHeight - 1 - i) * info.bmWidth];
        // Stepping by bytesPerPixel passes over the fourth byte of a 32-bit pixel, which is not
        // used.
        for (std::int32_t j = 0; j < info.bmWidth; ++j, source += bytesPerPixel) {
            // Stored blue, green, red: ToRgb565 of 0xRRGGBB.
            target[j] = static_cast<std::uint16_t>(
                channels.red[source[2]] | channels.green[source[1]] | channels.blue[source[0]]);
        }
    }
    return bitmap;
}

// Device paths name the same file whatever the letter case.
std::string FileKey(const char* path) {
    std::string key(path);
    for (char& c : key) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return key;
}

}  // namespace

bool HResources::Load(const char* path) {
    HIniFile ini;
    if (!ini.Load(path)) {
        return false;
    }
    const std::string prefix = folder + ini.GetString("", "", "");
    const std::int32_t sectionCount = ini.SectionCount();
    for (std::int32_t index = 0; index < sectionCount; ++index) {
        const std::string name = ini.SectionName(index);
        if (name.empty()) {
            continue;
        }
        LoadResource(ini, name, prefix);
    }
    return true;
}

void HResources::LoadResource(const HIniFile& ini, const std::string& name,
                              const std::string& prefix) {
    const std::string file = ini.GetString(name, "fileName", "");
    if (file.empty()) {
        return;
    }
    const std::int32_t bitmapIndex = LoadBitmap((prefix + file).c_str());
    if (bitmapIndex < 0) {
        return;
    }
    ResourceEntry entry{bitmapIndex, {}};
    const std::int32_t keyCount = ini.KeyCount(name);
    // A single key can only be the fileName found above, so such a section has no regions to read.
    for (std::int32_t index = 0; keyCount > 1 && index < keyCount; ++index) {
        const std::string key = ini.KeyName(name, index);
        if (key == "fileName") {
            continue;
        }
        std::int32_t values[kRegionNumbers] = {};
        Rect region = {0, 0, 0, 0};
        // A value with fewer than four numbers still gets its entry, as 0, 0, 0, 0; FindRegion
        // then reports it as existing, unlike a missing one.
        if (ini.GetIntList(name, key, values, kRegionNumbers) == kRegionNumbers) {
            region = {values[0], values[1], values[2], values[3]};
        }
        entry.regions.emplace(key, region);
    }
    // emplace keeps an entry already there, so after a second Load a name still stands for its
    // first bitmap.
    entries.emplace(name, std::move(entry));
}

std::int32_t HResources::LoadBitmap(const char* path) {
    char16_t widePath[MAX_PATH];
    // The length of -1 converts the terminating zero too, and a path that does not fit in MAX_PATH
    // units with it gives 0.
    if (path == nullptr || MultiByteToWideChar(CP_ACP, 0, path, -1, widePath, MAX_PATH) == 0) {
        return -1;
    }
    const std::string key = FileKey(path);
    const auto known = loadedFiles.find(key);
    if (known != loadedFiles.end()) {
        return known->second;
    }
    const std::int32_t index = LoadNewBitmap(widePath);
    if (index >= 0) {
        // Failures are not remembered: asking for the same path again tries the file again.
        loadedFiles.emplace(key, index);
    }
    return index;
}

std::int32_t HResources::LoadNewBitmap(const char16_t* path) {
    if (PixelShare::Left() == 0) {
        return -1;  // not even worth reading the file
    }
    HBITMAP handle = SHLoadDIBitmap(path);
    if (handle == nullptr) {
        return -1;
    }
    BITMAP info = {};
    std::unique_ptr<HBitmap> bitmap;
    PixelShare share;
    // Both sizes must be positive before they are cast, since a negative one would become a huge
    // unsigned number. The share is counted in converted bytes, 2 a pixel: 100 x 50 asks for
    // 10000.
    if (GetObjectW(handle, sizeof info, &info) == static_cast<int>(sizeof info) &&
        info.bmWidth > 0 && info.bmHeight > 0) {
        share = PixelShare(static_cast<std::size_t>(info.bmWidth) *
                           static_cast<std::size_t>(info.bmHeight) * sizeof(std::uint16_t));
    }
    if (share.Held()) {
        bitmap = ConvertToRgb565(info);
    }
    // info.bmBits points into the handle's own memory, so the handle may go only after the
    // conversion; it is deleted here whether or not that worked.
    DeleteObject(handle);
    if (!bitmap) {
        return -1;
    }
    // Making room first means the later push of the share needs no memory, so it cannot fail and
    // leave bitmaps one longer than shares.
    shares.reserve(shares.size() + 1);
    bitmaps.push_back(std::move(bitmap));
    shares.push_back(std::move(share));
    return static_cast<std::int32_t>(bitmaps.size()) - 1;
}

std::int32_t HResources::FindBitmap(const std::string& name) const {
    auto found = entries.find(name);
    if (HSkinObserver* observer = SkinObserver()) {
        observer->OnNameLookup(NameKind::Bitmap, name, "", found != entries.end());
    }
    return found == entries.end() ? -1 : found->second.bitmapIndex;
}

Rect HResources::FindRegion(const std::string& name, const std::string& region) const {
    constexpr Rect kMissing = {1, 1, 0, 0};
    auto found = entries.find(name);
    const bool exists = found != entries.end() && found->second.regions.count(region) != 0;
    if (HSkinObserver* observer = SkinObserver()) {
        observer->OnNameLookup(NameKind::Region, name, region, exists);
    }
    if (found == entries.end()) {
        return kMissing;
    }
    auto area = found->second.regions.find(region);
    return area == found->second.regions.end() ? kMissing : area->second;
}

const HBitmap* HResources::GetBitmap(std::int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= bitmaps.size()) {
        return nullptr;
    }
    // Each bitmap is an allocation of its own, so the pointer survives growth of the list and
    // lasts as long as this object.
    return bitmaps[static_cast<std::size_t>(index)].get();
}
