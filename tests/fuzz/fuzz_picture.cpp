// The kit's picture import: the fuzzed bytes as a picture file (named .png, so that the format
// is told from the bytes), described as check describes it and converted by `picture` as an
// author would, colour key included: the format detection, the device's own .bmp loader, the
// readers of PNG, GIF, JPEG, WebP and TIFF, SDL_image for the rest, and the .bmp written and
// read back. Bytes of no format the kit reads are converted a second time named
// .tga, the one format told by its name. A picture that is refused leaves the .bmp of the
// input before as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <SDL.h>

#include "fuzz/fuzz_files.h"
#include "fuzz/fuzz_kit.h"
#include "skintool/formats/picture_format.h"

// SDL keeps the text of its last error in memory it allocates once, on the first error; made
// here, before any input, it is not taken for memory an input leaked.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SDL_SetError("none yet");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    fuzz::WriteFile("in.png", bytes);
    const std::string in = fuzz::Folder() + "/in.png";
    const std::string out = fuzz::Folder() + "/out.bmp";
    const skintool::PictureFormat format = skintool::DescribePicture(in);
    // No size is negative, in the numbers or in the words.
    const std::string& said = format.description;
    for (std::size_t at = said.find('-'); at != std::string::npos; at = said.find('-', at + 1)) {
        if (at + 1 < said.size() && said[at + 1] >= '0' && said[at + 1] <= '9') {
            std::abort();
        }
    }
    if (format.width < 0 || format.height < 0) {
        std::abort();
    }
    fuzz::RunWriterQuietly({"picture", in, out, "--key", "0xFF00FF"}, out);
    if (format.kind == skintool::PictureKind::Unknown ||
        format.kind == skintool::PictureKind::Other) {
        fuzz::WriteFile("in.tga", bytes);
        fuzz::RunWriterQuietly({"picture", fuzz::Folder() + "/in.tga", out}, out);
    }
    return 0;
}
