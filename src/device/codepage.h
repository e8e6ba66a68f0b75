// The single-byte code pages the device converts: Windows-1252 (CP_ACP, the code page of a
// Western handheld and of every file name) and the five of the handheld's other European
// editions, in which a language's texts may be written. Bytes 0x00 to 0x7F are ASCII in all
// of them; a byte a code page leaves undefined stands for the control or Latin-1 character
// of its own value, so that every byte converts both ways in every code page.
#pragma once

#include <array>
#include <cstdint>

#include "device/types.h"

namespace device {

constexpr UINT kWesternCodePage = 1252;

// In the order the skin kit tries them for a text: the first that holds every character wins.
constexpr std::array<UINT, 6> kCodePages = {1252, 1250, 1251, 1253, 1254, 1257};

// 1252 for CP_ACP; the number itself for a supported code page; 0 for any other.
UINT SupportedCodePage(UINT codePage);

// The character of the byte in a supported code page (CP_ACP included); 0 for any other.
char16_t CodePageCharacter(UINT codePage, std::uint8_t byte);

// False for the bytes the code page leaves undefined and for an unsupported code page.
bool IsDefinedInCodePage(UINT codePage, std::uint8_t byte);

}  // namespace device
