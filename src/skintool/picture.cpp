// oraculix-skin picture IN OUT.bmp: any picture SDL_image reads (PNG, JPEG, every kind of
// .bmp, GIF, TGA ...) as an uncompressed bottom-up 24-bit .bmp, the format the program loads.
#include <SDL.h>
#include <SDL_image.h>

#include "device/gdi.h"
#include "device/paths.h"
#include "device/utf.h"
#include "skintool/bmp_file.h"
#include "skintool/commands.h"
#include "skintool/output_file.h"
#include "skintool/picture_format.h"

namespace skintool {
namespace {

constexpr char kHelp[] =
    "Usage: oraculix-skin picture IN OUT.bmp\n"
    "\n"
    "Converts any picture (PNG, JPEG, GIF, TGA, any .bmp: 32-bit with bit-field masks,\n"
    "palette, RLE) to an uncompressed bottom-up 24-bit .bmp, which the program loads.\n"
    "An alpha channel is dropped: pixels keep their colour; use a colour key\n"
    "(transparentColor) for what must not be drawn.\n"
    "\n"
    "  --help  show this help\n";

// The program does not load larger pictures.
constexpr long long kMostPixels = 16LL * 1024 * 1024;

// Owns one SDL surface and frees it on every way out of Decode; SDL_FreeSurface accepts null, so a
// failed load needs no special case. It must not be copied, as both copies would free the same
// surface.
struct Surface {
    SDL_Surface* surface = nullptr;
    ~Surface() { SDL_FreeSurface(surface); }
};

// A picture that SHLoadDIBitmap loads and the bitmap list takes: what the program does with
// the file written.
bool ProgramLoads(const std::string& path) {
    HBITMAP bitmap = SHLoadDIBitmap(device::Utf8ToUtf16(path).c_str());
    BITMAP info = {};
    // GetObjectW gives the number of bytes it filled in, so a full BITMAP proves that info can be
    // read. A null bitmap ends the test before that call.
    const bool loads = bitmap != nullptr && GetObjectW(bitmap, sizeof info, &info) == sizeof info &&
                       info.bmBitsPixel == 24;
    DeleteObject(bitmap);
    return loads;
}

// Reads the picture through SDL_image as 8-bit RGB, counting the pixels that are not opaque;
// kGoOn when it could, else kFailed after saying why.
int Decode(const std::string& in, const Io& io, Picture24& picture, long long& seeThrough) {
    // Reads the size from the file's header alone, so an oversized PNG, JPEG, GIF or .bmp is
    // turned away before SDL_image spends memory on its pixels.
    const PictureFormat format = DescribePicture(in);
    // 4096x4096 is exactly the limit and passes, while 5000x4000 makes 20,000,000 pixels and
    // fails. The limit on each side catches long thin pictures, such as 70000x10, whose pixel
    // count is small.
    if (format.width * format.height > kMostPixels || format.width > 65535 ||
        format.height > 65535) {
        io.err << "oraculix-skin picture: " << in << ": " << format.width << "x" << format.height
               << " is larger than the program loads (16 Mi pixels)\n";
        return kFailed;
    }
    Surface loaded{IMG_Load(in.c_str())};
    if (loaded.surface == nullptr) {
        io.err << "oraculix-skin picture: " << in << ": not a picture that can be read ("
               << SDL_GetError() << ")\n";
        return kFailed;
    }
    // Counted again from the decoded surface, because the header check finds no size for kinds it
    // does not know, such as TGA. The cast comes first so that the product is made in 64 bits.
    const long long pixels = static_cast<long long>(loaded.surface->w) * loaded.surface->h;
    if (pixels > kMostPixels) {
        io.err << "oraculix-skin picture: " << in << ": " << loaded.surface->w << "x"
               << loaded.surface->h << " is larger than the program loads (16 Mi pixels)\n";
        return kFailed;
    }
    // RGBA32 means the bytes R, G, B, A in that order in memory on any machine. Palette, grey and
    // 16-bit pictures all come to this one form, so the loop below needs no cases.
    Surface rgba{SDL_ConvertSurfaceFormat(loaded.surface, SDL_PIXELFORMAT_RGBA32, 0)};
    if (rgba.surface == nullptr) {
        io.err << "oraculix-skin picture: " << in << ": cannot convert (" << SDL_GetError()
               << ")\n";
        return kFailed;
    }
    picture = MakePicture24(rgba.surface->w, rgba.surface->h, Rgb8{0, 0, 0});
    seeThrough = 0;
    for (int y = 0; y < rgba.surface->h; ++y) {
        // Steps by pitch, not by width * 4, because SDL may pad the end of a row.
        const auto* row = static_cast<const std::uint8_t*>(rgba.surface->pixels) +
                          static_cast<std::ptrdiff_t>(y) * rgba.surface->pitch;
        for (int x = 0; x < rgba.surface->w; ++x) {
            const std::uint8_t* p = row + static_cast<std::ptrdiff_t>(x) * 4;
            picture.At(x, y) = Rgb8{p[0], p[1], p[2]};
            // The comparison adds 1 for any alpha below 255, so half-transparent pixels count as
            // well as invisible ones.
            seeThrough += p[3] != 255;
        }
    }
    return kGoOn;
}

}  // namespace

int RunPicture(const Args& args, const Io& io) {
    Arguments parsed;
    if (const int status = parsed.ParseCommand(args, {}, {}, "picture", kHelp, io);
        status != kGoOn) {
        return status;
    }
    if (parsed.positional.size() != 2) {
        return UsageError(io, "picture", "expects a picture and an output .bmp");
    }
    const std::string& in = parsed.positional[0];
    const std::string& out = parsed.positional[1];
    // A path that cannot be opened is a mistake in the command and gives kUsage; a file that opens
    // but does not decode gives kFailed from Decode.
    if (!IsReadableFile(in)) {
        io.err << "oraculix-skin picture: " << in << ": not a file that can be read\n";
        return kUsage;
    }
    Picture24 picture;
    long long seeThrough = 0;
    if (const int status = Decode(in, io, picture, seeThrough); status != kGoOn) {
        return status;
    }
    std::string error;
    if (!WriteWhole(out, EncodeBmp24(picture), error)) {
        io.err << "oraculix-skin picture: cannot write " << out << ": " << error << "\n";
        return kFailed;
    }
    // Loads the finished file back from disk, so this must follow the write. A file the loader
    // refuses is removed, so that none is left to be put into a skin; any earlier file of that
    // name has already been replaced.
    if (!ProgramLoads(out)) {
        io.err << "oraculix-skin picture: " << out << " was written but the program does not "
               << "load it\n";
        std::remove(out.c_str());
        return kFailed;
    }
    // Only a warning: the file has been written and the command still returns kClean.
    if (seeThrough > 0) {
        io.err << "oraculix-skin picture: warning: " << seeThrough << " pixels of " << in
               << " are transparent; the .bmp keeps their colour "
               << "(set transparentColor to a colour key for what must not be drawn)\n";
    }
    return kClean;
}

}  // namespace skintool
