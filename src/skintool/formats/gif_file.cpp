/*
 * Walks the records of a GIF in file order until the first image, and paints that image onto a
 * cleared RGBA screen. DecodeGif asks giflib for each record's type and must then have the record
 * read to its end, by ReadExtension or ReadFirstImage, before it asks for the next. The
 * transparent index passes from the extensions to the image through DecodeGif's local variable.
 * giflib draws its input from ReadFromMemory, and failures come back as false with the reason in
 * why.
 */
#include "skintool/formats/gif_file.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>

namespace skintool {
namespace {

// Blocks before the first image are a few (comments, application data); a file that has not
// come to it after this many is not looked through further.
constexpr int kMostRecords = 4096;

// Borrows the bytes. The position never passes their end, so the subtraction in ReadFromMemory
// cannot wrap.
struct Source {
    const std::vector<std::uint8_t>* bytes;
    std::size_t at;
};

// Near the end this hands over fewer bytes than asked, which giflib takes as a read error; that is
// how a truncated file is noticed.
int ReadFromMemory(GifFileType* gif, GifByteType* out, int count) {
    auto* source = static_cast<Source*>(gif->UserData);
    const std::size_t left = source->bytes->size() - source->at;
    const std::size_t taken = std::min(left, static_cast<std::size_t>(std::max(count, 0)));
    std::memcpy(out, source->bytes->data() + source->at, taken);
    source->at += taken;
    return static_cast<int>(taken);
}

// Closes the handle on every way out of DecodeGif; the handle is null when opening failed.
struct OpenGif {
    GifFileType* gif;
    ~OpenGif() {
        if (gif != nullptr) {
            DGifCloseFile(gif, nullptr);
        }
    }
};

// Reads the code that the last failed call left in gif->Error. The result is false in every case,
// so that callers can return it directly.
bool Fail(GifFileType* gif, std::string& why) {
    const char* reason = GifErrorString(gif->Error);
    why = reason != nullptr ? reason : "the file is damaged";
    return false;
}

// The rows of an interlaced image come in four passes.
std::vector<int> RowOrder(int height, bool interlaced) {
    std::vector<int> rows;
    rows.reserve(static_cast<std::size_t>(height));
    if (!interlaced) {
        for (int y = 0; y < height; ++y) {
            rows.push_back(y);
        }
        return rows;
    }
    // For 10 rows the passes give 0 8, then 4, then 2 6, then 1 3 5 7 9: each row once.
    const int starts[] = {0, 4, 2, 1};
    const int steps[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
        for (int y = starts[pass]; y < height; y += steps[pass]) {
            rows.push_back(y);
        }
    }
    return rows;
}

// To be called just after an image record was announced. When a line fails to decode, the image
// already has its size and the earlier rows, so it is only meaningful on true.
bool ReadFirstImage(GifFileType* gif, int transparent, long long mostPixels, RgbaImage& image,
                    std::string& why) {
    if (DGifGetImageDesc(gif) == GIF_ERROR) {
        return Fail(gif, why);
    }
    const GifImageDesc& desc = gif->Image;
    // The screen grows to hold an image that sticks out of it: a screen 10 wide with an image 8
    // wide at column 4 becomes 12 wide. The row writes below rely on this to stay inside the
    // buffer.
    const long long width = std::max<long long>(gif->SWidth, desc.Left + desc.Width);
    const long long height = std::max<long long>(gif->SHeight, desc.Top + desc.Height);
    if (desc.Width <= 0 || desc.Height <= 0 || width * height > mostPixels) {
        why = desc.Width <= 0 || desc.Height <= 0
                  ? std::to_string(width) + "x" + std::to_string(height) + " with an empty image"
                  : LargerThanLoaded(static_cast<unsigned long long>(width),
                                     static_cast<unsigned long long>(height));
        return false;
    }
    // The image's own table goes before the one shared by the file.
    const ColorMapObject* colours = desc.ColorMap != nullptr ? desc.ColorMap : gif->SColorMap;
    if (colours == nullptr) {
        why = "the image has no colour table";
        return false;
    }
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    // Zero is also alpha 0, so pixels that are never written stay transparent.
    image.rgba.assign(static_cast<std::size_t>(width * height) * 4, 0);
    std::vector<GifPixelType> line(static_cast<std::size_t>(desc.Width));
    // giflib returns lines in stored order, so y says where on the image the next line belongs.
    for (int y : RowOrder(desc.Height, desc.Interlace)) {
        if (DGifGetLine(gif, line.data(), desc.Width) == GIF_ERROR) {
            return Fail(gif, why);
        }
        std::uint8_t* row =
            &image.rgba[(static_cast<std::size_t>(desc.Top + y) * static_cast<std::size_t>(width) +
                         static_cast<std::size_t>(desc.Left)) *
                        4];
        for (std::size_t x = 0; x < line.size(); ++x) {
            const int index = line[x];
            // With no transparent colour this is -1, which no index equals.
            if (index == transparent) {
                continue;
            }
            // An index beyond the table, such as 7 with 4 colours, becomes opaque black instead of
            // a read past the table.
            const GifColorType colour =
                index < colours->ColorCount ? colours->Colors[index] : GifColorType{0, 0, 0};
            row[x * 4] = colour.Red;
            row[x * 4 + 1] = colour.Green;
            row[x * 4 + 2] = colour.Blue;
            row[x * 4 + 3] = 255;
        }
    }
    return true;
}

// The transparent colour a graphic control extension names, or -1; the extension's
// remaining blocks are read past.
bool ReadExtension(GifFileType* gif, int& transparent, std::string& why) {
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) {
        return Fail(gif, why);
    }
    GraphicsControlBlock control{};
    // The first byte of a block is its length, the data follows. A control extension without
    // transparency gives -1, so it cancels an earlier one's colour.
    if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr &&
        DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK) {
        transparent = control.TransparentColor;
    }
    // giflib sets block to null at the end of the extension. Stopping earlier would leave data to
    // be mistaken for the next record type.
    for (int blocks = 0; block != nullptr; ++blocks) {
        if (blocks == kMostRecords * 16) {
            why = "an extension without end";
            return false;
        }
        if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) {
            return Fail(gif, why);
        }
    }
    return true;
}

}  // namespace

bool DecodeGif(const std::vector<std::uint8_t>& bytes, long long mostPixels, RgbaImage& image,
               std::string& why) {
    // Declared before the handle, so that it outlives it.
    Source source{&bytes, 0};
    int error = 0;
    const OpenGif open{DGifOpen(&source, ReadFromMemory, &error)};
    if (open.gif == nullptr) {
        const char* reason = GifErrorString(error);
        why = reason != nullptr ? reason : "not a GIF";
        return false;
    }
    int transparent = -1;
    for (int records = 0; records < kMostRecords; ++records) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(open.gif, &type) == GIF_ERROR) {
            return Fail(open.gif, why);
        }
        if (type == IMAGE_DESC_RECORD_TYPE) {
            return ReadFirstImage(open.gif, transparent, mostPixels, image, why);
        }
        if (type == TERMINATE_RECORD_TYPE) {
            break;
        }
        if (type == EXTENSION_RECORD_TYPE && !ReadExtension(open.gif, transparent, why)) {
            return false;
        }
    }
    why = "the file holds no image";
    return false;
}

}  // namespace skintool
