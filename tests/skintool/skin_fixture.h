// A tiny complete skin written by the test: a 40x60 background, a button face, a fixed font
// of 2x2 cells and two answers, clean for check. Cases change one file of it.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "skintool/commands/commands.h"
#include "support/skin_files.h"

namespace skintool_test {

using testing_support::TempFolder;

// Builds a 48-byte file: a 44-byte header and two silent 16-bit samples. The RIFF size is 40
// because it leaves out the first 8 bytes, and the byte rate is 8000 frames of 2 bytes, 16000.
inline std::string WaveFile() {
    std::string wave =
        "RIFF" + testing_support::U32(36 + 4) + "WAVEfmt " + testing_support::U32(16);
    // The explicit length 4 keeps the zero bytes; without it the string would end at the first of
    // them.
    wave += std::string("\x01\x00\x01\x00", 4) + testing_support::U32(8000) +
            testing_support::U32(16000) + std::string("\x02\x00\x10\x00", 4);
    return wave + "data" + testing_support::U32(4) + std::string(4, '\0');
}

inline const char* const kFormFile =
    "[Form]\n"
    "resource=background\n"
    "transparentColor=0xFF00FF\n"
    "font=font_default\n"
    "[LabelVersion]\n"
    "x=0\n"
    "y=0\n"
    "width=40\n"
    "height=4\n"
    "color=0xFFFFFF\n"
    "transparentColor=0xFF00FF\n"
    "[MessageRect]\n"
    "left=0\n"
    "top=10\n"
    "right=39\n"
    "bottom=39\n"
    "[MAIN]\n"
    "answerTextColor=0xFFE7A6\n"
    "answerEffectTime=400\n"
    "[CancelButton]\n"
    "x=10\n"
    "y=48\n"
    "text=OK\n"
    "resource=button\n"
    "color=0x101010\n"
    "transparentColor=0xFF00FF\n";

// Writes the files straight into folder; a test that wants a variant writes or removes a single
// file afterwards.
inline void WriteSkin(const TempFolder& folder) {
    // The button's rectangle has inclusive corners: 0,0,19,9 covers the whole 20x10 picture.
    folder.Write("resources.ini",
                 "[background]\nfileName=background.bmp\n"
                 "[button]\nfileName=button.bmp\nnormal=0,0,19,9\n");
    folder.Write("background.bmp", testing_support::BmpTrueColor(
                                       40, 60, std::vector<std::uint32_t>(40 * 60, 0x203080)));
    folder.Write("button.bmp", testing_support::BmpTrueColor(
                                   20, 10, std::vector<std::uint32_t>(20 * 10, 0xC0C0C0)));
    folder.Write("fonts.ini", "[fonts]\nfont_default=font_default.ini\nfont_main=font_main.ini\n");
    const std::string fixed = "[GENERAL]\nfontType=fixed\nwidth=2\nheight=2\nbackgroundColor=0\n";
    folder.Write("font_default.ini", fixed);
    folder.Write("font_main.ini", fixed);
    // A 32x32 picture holds 16 by 16 cells of 2x2, enough for 256 characters. All its pixels have
    // index 1 and none the background's 0, so a character is a solid block and a test can check
    // the text colour at a single pixel.
    const std::string picture =
        testing_support::BmpIndexed(32, 32, std::vector<std::uint8_t>(32 * 32, 1));
    folder.Write("font_default.bmp", picture);
    folder.Write("font_main.bmp", picture);
    folder.Write("OraculixMainForm.ini", kFormFile);
    folder.Write("current.mui", "[MAIN]\nName=Test\n[ANSWERS]\na1=Yes\na2=No&way\n");
    folder.Write("answer.wav", WaveFile());
}

struct Result {
    int status;
    std::string out;
    std::string err;
};

// One PNG chunk: its length, type, data and CRC.
inline std::string PngChunk(const std::string& type, const std::string& data) {
    // The length comes first, high byte first, and counts the data alone: 13 bytes of data give 0,
    // 0, 0, 13.
    std::string chunk(4, '\0');
    for (int i = 0; i < 4; ++i) {
        chunk[static_cast<std::size_t>(i)] = static_cast<char>(data.size() >> (24 - 8 * i));
    }
    // The CRC covers the type as well as the data but not the length, so those two are joined
    // before it is computed.
    const std::string body = type + data;
    const auto crc =
        crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
    chunk += body;
    for (int i = 0; i < 4; ++i) {
        chunk += static_cast<char>(crc >> (24 - 8 * i));
    }
    return chunk;
}

// Runs a command inside the test process, with both output streams caught in strings. The
// arguments begin with the command's name, not with a program name.
inline Result Kit(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = skintool::RunKit(args, skintool::Io{out, err});
    return {status, out.str(), err.str()};
}

// The bytes of a host file; empty when there is none.
inline std::string ReadHostFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The little-endian 32-bit number at bytes[at].
inline std::uint32_t U32At(const std::string& bytes, std::size_t at) {
    // Going through unsigned char keeps bytes from 0x80 up from being sign-extended over the
    // higher ones. The bytes 40 1F 00 00 give 0x1F40, or 8000; at() throws if fewer than four
    // bytes remain.
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        value |= std::uint32_t{static_cast<unsigned char>(bytes.at(at + i))} << (8 * i);
    }
    return value;
}

}  // namespace skintool_test
