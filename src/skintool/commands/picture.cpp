// oraculix-skin picture IN OUT.bmp: any picture (PNG, JPEG, every kind of .bmp, GIF, TGA, WebP,
// TIFF) as an uncompressed bottom-up 24-bit .bmp, the format the program loads. A .bmp is read
// by the device's own loader where it can, so it reads as the program reads it, a PNG by
// libpng, a GIF by giflib, a JPEG by libjpeg, a WebP by libwebp, a TIFF by libtiff, a TGA and
// the .bmp forms the device does not read by SDL_image. Every one is refused before decoding
// when its size is above what the program loads, so that no header makes the kit allocate
// more than such a picture takes.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>

#include "device/bmp_file.h"
#include "device/little_endian.h"
#include "skintool/commands/commands.h"
#include "skintool/files/input_file.h"
#include "skintool/files/output_file.h"
#include "skintool/formats/bmp_writer.h"
#include "skintool/formats/gif_file.h"
#include "skintool/formats/jpeg_file.h"
#include "skintool/formats/picture_format.h"
#include "skintool/formats/png_file.h"
#include "skintool/formats/tiff_file.h"
#include "skintool/formats/webp_file.h"

namespace skintool {
namespace {

constexpr char kHelp[] =
    "Usage: oraculix-skin picture IN OUT.bmp [--key COLOR] [--force]\n"
    "\n"
    "Converts a picture (PNG, JPEG, GIF, TGA, WebP, TIFF, any .bmp: OS/2, 32-bit with\n"
    "bit-field masks, palette, RLE) to an uncompressed bottom-up 24-bit .bmp, which the\n"
    "program loads. Other formats (SVG, icons, HEIF ...) are converted to PNG first.\n"
    "The program draws every pixel of a bitmap but those of the colour key of the widget\n"
    "that draws it (transparentColor): a picture's transparent pixels keep their colour\n"
    "and show, unless --key turns them into the key.\n"
    "\n"
    "  --key COLOR  pixels less than half opaque become COLOR (0xRRGGBB), the skin's\n"
    "               colour key\n"
    "  --force      replace OUT.bmp even when it is read-only\n"
    "  --help       show this help\n";

constexpr char kReadFormats[] = "PNG, JPEG, GIF, TGA, WebP, TIFF and .bmp";
// No picture file the program could use is larger: 16 Mi pixels of 4 bytes, with room for
// headers and a PNG or TGA that did not compress.
constexpr std::int64_t kLargestPictureFile = 128LL * 1024 * 1024;

struct Surface {
    SDL_Surface* surface = nullptr;
    ~Surface() { SDL_FreeSurface(surface); }
};

// The picture and, for one read with an alpha channel, what shows through it.
struct Decoded {
    Picture24 picture;
    std::vector<std::uint8_t> alpha;  // empty when every pixel is opaque
};

Rgb8 FromColorRef(std::uint32_t color) {
    return Rgb8{static_cast<std::uint8_t>(color >> 16), static_cast<std::uint8_t>(color >> 8),
                static_cast<std::uint8_t>(color)};
}

std::uint8_t Widen5(unsigned value) {
    return static_cast<std::uint8_t>(value << 3 | value >> 2);
}

// One pixel of a row as the device keeps it (bottom-up rows of 1 to 32 bits a pixel).
Rgb8 DevicePixel(const device::Picture& bmp, const std::uint8_t* row, int x) {
    const auto at = static_cast<std::size_t>(x);
    switch (bmp.bitsPerPixel) {
        case 1:
        case 4:
        case 8: {
            const unsigned bits = bmp.bitsPerPixel;
            const std::size_t bit = at * bits;
            const unsigned index = (row[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
            return index < bmp.colors.size() ? FromColorRef(bmp.colors[index]) : Rgb8{0, 0, 0};
        }
        case 16: {
            const unsigned value = device::ReadU16(row + at * 2);
            return Rgb8{Widen5(value >> 10 & 31), Widen5(value >> 5 & 31), Widen5(value & 31)};
        }
        default: {
            const std::uint8_t* pixel = row + at * (bmp.bitsPerPixel / 8u);
            return Rgb8{pixel[2], pixel[1], pixel[0]};
        }
    }
}

Picture24 FromDevice(const device::Picture& bmp) {
    Picture24 picture =
        MakePicture24(static_cast<int>(bmp.width), static_cast<int>(bmp.height), Rgb8{0, 0, 0});
    for (int y = 0; y < picture.height; ++y) {
        const std::uint8_t* row = &bmp.bits[static_cast<std::size_t>(picture.height - 1 - y) *
                                            static_cast<std::size_t>(bmp.stride)];
        for (int x = 0; x < picture.width; ++x) {
            picture.At(x, y) = DevicePixel(bmp, row, x);
        }
    }
    return picture;
}

// The picture and its alpha from 8-bit RGBA rows.
void FromRgba(const std::uint8_t* pixels, int width, int height, std::ptrdiff_t pitch,
              Decoded& decoded) {
    decoded.picture = MakePicture24(width, height, Rgb8{0, 0, 0});
    decoded.alpha.assign(decoded.picture.pixels.size(), 255);
    bool opaque = true;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = pixels + static_cast<std::ptrdiff_t>(y) * pitch;
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* p = row + static_cast<std::ptrdiff_t>(x) * 4;
            decoded.picture.At(x, y) = Rgb8{p[0], p[1], p[2]};
            decoded.alpha[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                          static_cast<std::size_t>(x)] = p[3];
            opaque = opaque && p[3] == 255;
        }
    }
    if (opaque) {
        decoded.alpha.clear();
    }
}

// The readers for the formats the kit reads through a library of its own: the picture's size
// is read and checked by the reader before anything is allocated for its pixels.
PictureReader ReaderFor(PictureKind kind) {
    switch (kind) {
        case PictureKind::Png:
            return DecodePng;
        case PictureKind::Gif:
            return DecodeGif;
        case PictureKind::Jpeg:
            return DecodeJpeg;
        case PictureKind::Webp:
            return DecodeWebp;
        case PictureKind::Tiff:
            return DecodeTiff;
        default:
            return nullptr;
    }
}

int CannotRead(const std::string& in, const std::string& why, const Io& io) {
    io.err << "oraculix-skin picture: " << in << ": not a picture that can be read (" << why
           << ")\n";
    return kFailed;
}

// Through one of the kit's readers; their complaints come back as the reason instead of
// being printed.
int DecodeWith(PictureReader reader, const std::string& in, const Io& io, Decoded& decoded) {
    std::vector<std::uint8_t> bytes;
    std::string why;
    RgbaImage image;
    if (!ReadInputFile(in, kLargestPictureFile, "a picture the program loads takes", bytes, why) ||
        !reader(bytes, kMostPicturePixels, image, why)) {
        return CannotRead(in, why, io);
    }
    FromRgba(image.rgba.data(), image.width, image.height,
             static_cast<std::ptrdiff_t>(image.width) * 4, decoded);
    return kGoOn;
}

// A TGA's size, bytes 12 to 15 of its header, as SDL_image reads it; 0 x 0 when the header is
// cut short.
void TgaSize(const std::string& in, long long& width, long long& height) {
    std::uint8_t header[18] = {};
    if (device::HostFile(in).ReadExactly(0, header, sizeof header)) {
        width = device::ReadU16(header + 12);
        height = device::ReadU16(header + 14);
    }
}

// Through SDL_image (a .bmp the device does not read, a TGA) as 8-bit RGBA, once the size its
// header gives, the one SDL_image allocates for, is known to be one the program loads.
int DecodeWithSdl(const std::string& in, const char* type, long long width, long long height,
                  const Io& io, Decoded& decoded) {
    if (width == 0 || height == 0) {
        return CannotRead(in, "its size cannot be read from its header", io);
    }
    if (width * height > kMostPicturePixels) {
        io.err << "oraculix-skin picture: " << in << ": "
               << LargerThanLoaded(static_cast<unsigned long long>(width),
                                   static_cast<unsigned long long>(height))
               << "\n";
        return kFailed;
    }
    SDL_RWops* file = SDL_RWFromFile(in.c_str(), "rb");
    if (file == nullptr) {
        io.err << "oraculix-skin picture: " << in << ": " << WhyUnreadable(in, false) << "\n";
        return kFailed;
    }
    Surface loaded{IMG_LoadTyped_RW(file, 1, type)};
    if (loaded.surface == nullptr) {
        return CannotRead(in, SDL_GetError(), io);
    }
    Surface rgba{SDL_ConvertSurfaceFormat(loaded.surface, SDL_PIXELFORMAT_RGBA32, 0)};
    if (rgba.surface == nullptr) {
        io.err << "oraculix-skin picture: " << in << ": cannot convert (" << SDL_GetError()
               << ")\n";
        return kFailed;
    }
    FromRgba(static_cast<const std::uint8_t*>(rgba.surface->pixels), rgba.surface->w,
             rgba.surface->h, rgba.surface->pitch, decoded);
    return kGoOn;
}

// The name with its extension, if it has one, replaced by extension.
std::string WithExtension(const std::string& name, const std::string& extension) {
    const std::size_t dot = name.rfind('.');
    const std::size_t slash = name.rfind('/');
    const bool hasExtension =
        dot != std::string::npos && dot > 0 && (slash == std::string::npos || dot > slash + 1);
    return (hasExtension ? name.substr(0, dot) : name) + extension;
}

// A file of a format the kit does not read: what it is, and how to make one it reads.
int Refuse(const std::string& in, const PictureFormat& format, const Io& io) {
    io.err << "oraculix-skin picture: " << in << ": ";
    if (format.empty) {
        io.err << "not a picture that can be read (an empty file)\n";
        return kFailed;
    }
    if (format.kind == PictureKind::Other) {
        io.err << format.description << ", which the kit does not read (it reads " << kReadFormats
               << ")";
    } else {
        io.err << "not a picture that can be read (none the kit knows: it reads " << kReadFormats
               << ")";
    }
    // The PNG made never takes the input's own name.
    const std::string png = WithExtension(in, ".png") != in ? WithExtension(in, ".png")
                                                            : WithExtension(in, "-converted.png");
    io.err << "; convert it to PNG first, for example with ImageMagick: `convert " << in << " "
           << png << "`\n";
    return kFailed;
}

int Decode(const std::string& in, const Io& io, Decoded& decoded) {
    std::string why;
    if (!CheckInputFile(in, kLargestPictureFile, "a picture the program loads takes", why)) {
        io.err << "oraculix-skin picture: " << in << ": " << why << "\n";
        return kUsage;
    }
    const PictureFormat format = DescribePicture(in);
    if (format.kind == PictureKind::Bmp) {
        // The size when it is the fault, else what is wrong with the header.
        if (!format.fault.empty()) {
            io.err << "oraculix-skin picture: " << in << ": "
                   << (format.width > 0 && format.height > 0 ? format.fault : format.description)
                   << "\n";
            return kFailed;
        }
        if (const auto bmp = device::ReadBmp(device::HostFile(in))) {
            decoded.picture = FromDevice(*bmp);
            return kGoOn;
        }
        return DecodeWithSdl(in, "BMP", format.width, format.height, io, decoded);
    }
    if (const PictureReader reader = ReaderFor(format.kind)) {
        return DecodeWith(reader, in, io, decoded);
    }
    // A TGA has no mark of its own: its first bytes may look like another format's (a Windows
    // icon's), so its name decides.
    if ((format.kind == PictureKind::Unknown || format.kind == PictureKind::Other) &&
        HasExtension(in, ".tga")) {
        long long width = 0;
        long long height = 0;
        TgaSize(in, width, height);
        return DecodeWithSdl(in, "TGA", width, height, io, decoded);
    }
    return Refuse(in, format, io);
}

// "0xRRGGBB" in either case; false for anything else. text becomes the colour as check
// accepts it in transparentColor: a lowercase x and uppercase digits.
bool ParseColour(std::string& text, Rgb8& colour) {
    if (text.size() != 8 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) {
        return false;
    }
    std::uint32_t value = 0;
    for (std::size_t i = 2; i < text.size(); ++i) {
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
        const bool digit = c >= '0' && c <= '9';
        if (!digit && (c < 'A' || c > 'F')) {
            return false;
        }
        value = value << 4 | static_cast<std::uint32_t>(digit ? c - '0' : c - 'A' + 10);
        text[i] = c;
    }
    text[1] = 'x';
    colour = FromColorRef(value);
    return true;
}

// With a key, turns the pixels less than half opaque into it. The line that says which pixels
// show through and what became of them (empty when none do); warning tells whether it is a
// warning or a note of what was made.
std::string TreatTransparent(const std::string& in, const std::string& out, const Rgb8* key,
                             const std::string& keyText, Decoded& decoded, bool& warning) {
    long long clear = 0;
    long long partly = 0;
    std::size_t first = decoded.alpha.size();
    for (std::size_t i = 0; i < decoded.alpha.size(); ++i) {
        if (decoded.alpha[i] == 255) {
            continue;
        }
        first = std::min(first, i);
        if (decoded.alpha[i] < 128) {
            ++clear;
            if (key != nullptr) {
                decoded.picture.pixels[i] = *key;
            }
        } else {
            ++partly;
        }
    }
    warning = key == nullptr;
    if (clear + partly == 0) {
        return {};
    }
    if (key != nullptr) {
        return "made " + out + ": " + std::to_string(clear) + " pixels of " + in +
               " less than half opaque are now the colour key " + keyText +
               " (set transparentColor=" + keyText + " where it is drawn)" +
               (partly > 0
                    ? "; " + std::to_string(partly) + " partly transparent ones keep their colour"
                    : "");
    }
    const auto width = static_cast<std::size_t>(decoded.picture.width);
    return "oraculix-skin picture: warning: " + std::to_string(clear + partly) + " pixels of " +
           in + " are transparent or partly so (the first at " + std::to_string(first % width) +
           "," + std::to_string(first / width) + "; " + std::to_string(clear) +
           " less than half opaque); the .bmp keeps their own colours, which the program draws: "
           "--key 0xRRGGBB turns those less than half opaque into the skin's colour key";
}

// The .bmp made, read back by the device's loader as the program reads it.
bool ProgramLoads(const std::string& hostPath, const Picture24& picture) {
    const auto bmp = device::ReadBmp(device::HostFile(hostPath));
    return bmp != nullptr && bmp->bitsPerPixel == 24 && bmp->width == picture.width &&
           bmp->height == picture.height;
}

int Write(const std::string& in, const std::string& out, const Picture24& picture, bool force,
          const Io& io) {
    device::HostOutput output(force);
    const int handle = output.Begin(out);
    const std::vector<std::uint8_t> bytes = EncodeBmp24(picture);
    if (handle < 0 || !output.Write(handle, bytes.data(), bytes.size())) {
        return SayCannotWrite(io, "picture", output.Failure());
    }
    if (!ProgramLoads(output.StagedPath(handle), picture)) {
        io.err << "oraculix-skin picture: the .bmp made of " << in
               << " does not load in the program; " << out << " is left as it was\n";
        return kFailed;
    }
    return output.Commit() ? kClean : SayCannotWrite(io, "picture", output.Failure());
}

}  // namespace

int RunPicture(const Args& args, const Io& io) {
    Arguments parsed;
    if (const int status = parsed.ParseCommand(args, {"--key"}, {"--force"}, "picture", kHelp, io);
        status != kGoOn) {
        return status;
    }
    if (parsed.positional.size() != 2) {
        return UsageError(io, "picture", "expects a picture and an output .bmp");
    }
    Rgb8 key{};
    std::string keyText = parsed.Value("--key");
    if (parsed.Has("--key") && !ParseColour(keyText, key)) {
        return UsageError(io, "picture", "--key takes a colour as 0xRRGGBB, such as 0xFF00FF");
    }
    const std::string& in = parsed.positional[0];
    const std::string& out = parsed.positional[1];
    if (!HasExtension(out, ".bmp")) {
        io.err << "oraculix-skin picture: " << out
               << ": the program loads .bmp pictures only; name the output NAME.bmp\n";
        return kUsage;
    }
    Decoded decoded;
    if (const int status = Decode(in, io, decoded); status != kGoOn) {
        return status;
    }
    bool warning = false;
    const std::string said =
        TreatTransparent(in, out, parsed.Has("--key") ? &key : nullptr, keyText, decoded, warning);
    if (const int status = Write(in, out, decoded.picture, parsed.Has("--force"), io);
        status != kClean) {
        return status;
    }
    if (!said.empty()) {
        (warning ? io.err : io.out) << said << "\n";
    }
    return kClean;
}

}  // namespace skintool
