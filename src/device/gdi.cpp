/*
 * Turns .bmp files into bitmap handles and shares one picture among handles whose files have the
 * same identity. Loading takes a living picture from PictureOf, or a freshly read one, and
 * registers it in LiveBitmaps under the handle. The other calls look the handle up there before
 * using it, so an unknown one is refused without being dereferenced. The handles own the pictures;
 * SharedPictures holds weak references only, and DeleteObject removes an entry once its last owner
 * is gone.
 */
#include "device/gdi.h"

#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "device/backends/core.h"
#include "device/bmp_file.h"
#include "device/host/file.h"
#include "device/setup/file_trace.h"
#include "device/setup/paths.h"

namespace {

// A handle's picture; handles of the same unchanged file share one, which nobody writes to.
struct DeviceBitmap {
    std::shared_ptr<const device::Picture> picture;
    // The key in SharedPictures, kept so that DeleteObject can find the entry after the picture is
    // gone.
    device::FileIdentity file;
};

struct IdentityHash {
    std::size_t operator()(const device::FileIdentity& id) const {
        // Shifts bind tighter than ^: inode 12, device 3 and time 5 give 12 ^ 6 ^ 20 = 30. The
        // size is left out, but equality still compares it.
        return std::hash<std::uint64_t>()(id.inode ^ id.device << 1 ^
                                          static_cast<std::uint64_t>(id.modifiedNs) << 2);
    }
};

std::unordered_map<HGDIOBJ, std::unique_ptr<DeviceBitmap>>& LiveBitmaps() {
    static std::unordered_map<HGDIOBJ, std::unique_ptr<DeviceBitmap>> bitmaps;
    return bitmaps;
}

// The pictures that live handles hold, by the file they came from.
std::unordered_map<device::FileIdentity, std::weak_ptr<const device::Picture>, IdentityHash>&
SharedPictures() {
    static std::unordered_map<device::FileIdentity, std::weak_ptr<const device::Picture>,
                              IdentityHash>
        pictures;
    return pictures;
}

DeviceBitmap* FindBitmap(HGDIOBJ object) {
    auto& bitmaps = LiveBitmaps();
    auto found = bitmaps.find(object);
    return found == bitmaps.end() ? nullptr : found->second.get();
}

std::shared_ptr<const device::Picture> PictureOf(const device::HostFile& file) {
    auto& shared = SharedPictures();
    const auto known = shared.find(file.Identity());
    if (known != shared.end()) {
        if (auto picture = known->second.lock()) {
            return picture;
        }
        // Dropped first, so that a failed read below leaves no dead entry.
        shared.erase(known);
    }
    std::shared_ptr<const device::Picture> picture = device::ReadBmp(file);
    if (picture) {
        shared[file.Identity()] = picture;
    }
    return picture;
}

}  // namespace

namespace {

HBITMAP LoadDeviceBitmap(const std::string& hostPath) {
    const device::HostFile file(hostPath);
    if (!file.IsOpen()) {
        return nullptr;
    }
    // A picture that does not fit the memory is a picture that does not load.
    std::shared_ptr<const device::Picture> picture = PictureOf(file);
    if (!picture) {
        return nullptr;
    }
    auto bitmap = std::make_unique<DeviceBitmap>(DeviceBitmap{std::move(picture), file.Identity()});
    // The handle is the address of the heap object, taken before the move; moving the unique_ptr
    // into the map does not move the object.
    auto handle = reinterpret_cast<HBITMAP>(bitmap.get());
    LiveBitmaps().emplace(handle, std::move(bitmap));
    return handle;
}

}  // namespace

HBITMAP SHLoadDIBitmap(LPCWSTR fileName) {
    if (fileName == nullptr) {
        return nullptr;
    }
    const std::string hostPath = device::HostPath(fileName);
    HBITMAP bitmap = LoadDeviceBitmap(hostPath);
    device::TraceFileAccess(device::FileRequest::Bitmap, hostPath, bitmap != nullptr);
    return bitmap;
}

int GetObjectW(HGDIOBJ object, int size, void* buffer) {
    DeviceBitmap* bitmap = FindBitmap(object);
    if (bitmap == nullptr) {
        return 0;
    }
    if (buffer == nullptr) {
        return sizeof(BITMAP);
    }
    // The cast keeps the comparison signed; otherwise a negative size would turn into a huge one
    // and pass.
    if (size < static_cast<int>(sizeof(BITMAP))) {
        return 0;
    }
    const device::Picture& picture = *bitmap->picture;
    // bmBits points into the shared picture without a copy. The cast drops const only to fit the
    // struct; a write through it would show in every handle of that picture.
    const BITMAP description = {0,
                                picture.width,
                                picture.height,
                                picture.stride,
                                1,
                                picture.bitsPerPixel,
                                const_cast<std::uint8_t*>(picture.bits.data())};
    std::memcpy(buffer, &description, sizeof description);
    return sizeof(BITMAP);
}

BOOL DeleteObject(HGDIOBJ object) {
    auto& bitmaps = LiveBitmaps();
    const auto found = bitmaps.find(object);
    if (found == bitmaps.end()) {
        return FALSE;
    }
    // A copy, since the erase below destroys the DeviceBitmap.
    const device::FileIdentity file = found->second->file;
    bitmaps.erase(found);
    auto& shared = SharedPictures();
    const auto picture = shared.find(file);
    // Must follow the erase, because the handle itself owns the picture. With two handles of one
    // file, the first deletion leaves the entry and the second removes it.
    if (picture != shared.end() && picture->second.expired()) {
        shared.erase(picture);
    }
    return TRUE;
}

namespace device {

int BitmapColorTable(HBITMAP bitmap, std::uint32_t* entries, int capacity) {
    DeviceBitmap* found = FindBitmap(bitmap);
    if (found == nullptr || entries == nullptr || capacity < 1) {
        return 0;
    }
    int count = 0;
    for (std::uint32_t color : found->picture->colors) {
        // Extra colours are cut off: 256 colours with a capacity of 16 store and return 16.
        if (count == capacity) {
            break;
        }
        entries[count++] = color;
    }
    return count;
}

}  // namespace device
