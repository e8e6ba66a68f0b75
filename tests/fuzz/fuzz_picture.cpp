// The kit's picture import: the fuzzed bytes as a picture file (named .png, so that SDL_image
// tells the format from the bytes), described as check describes it and converted by
// `picture` as an author would, colour key included: the format detection, the device's own
// .bmp loader, SDL_image for the rest, and the .bmp written and read back. A picture that is
// refused leaves the .bmp of the input before as it was.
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
    fuzz::WriteFile("in.png", std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string in = fuzz::Folder() + "/in.png";
    const std::string out = fuzz::Folder() + "/out.bmp";
    const skintool::PictureFormat format = skintool::DescribePicture(in);
    if (format.width < 0 || format.height < 0) {
        std::abort();
    }
    fuzz::RunWriterQuietly({"picture", in, out, "--key", "0xFF00FF"}, out);
    return 0;
}
