// Device-independent bitmaps of the handheld: loaded from .bmp files, kept exactly as the
// file stores them, described by GetObjectW and freed by DeleteObject.
#pragma once

#include <cstdint>

#include "device/types.h"

struct BITMAP {
    LONG bmType;        // always 0
    LONG bmWidth;       // pixels
    LONG bmHeight;      // pixels, always positive: rows are stored bottom-up
    LONG bmWidthBytes;  // bytes per stored row, a multiple of 4
    WORD bmPlanes;      // always 1
    WORD bmBitsPixel;   // 1, 4, 8, 16, 24 or 32
    LPVOID bmBits;      // the first stored row, that is the bottom row of the picture
};

// Loads an uncompressed .bmp file of 1, 4, 8, 16 (5-5-5), 24 or 32 bits per pixel. The
// pixel bytes are kept as stored: rows bottom-up, each padded to a multiple of 4 bytes;
// a file stored top-down has its rows put in bottom-up order. A file of 8 bits or fewer
// keeps its colour table. A 32-bit file with bit-field masks (compression 3, or 6 with an
// alpha mask; masks in the 52-, 56-, 108- or 124-byte info header or after the 40-byte one)
// is stored as blue, green, red and a zero byte per pixel, each channel scaled to 8 bits,
// alpha dropped. Null for a missing file, one that is not a regular file, and for any file
// that cannot be loaded faithfully: RLE compression, bit fields at another bit count or with
// a mask whose bits are not side by side, an unknown header size, width below 1, height 0,
// more than 16 Mi pixels, more colour table entries than the bit count allows, a colour
// table that overlaps the pixels or the header, pixels that reach past the end of the file,
// or too little memory. Sizes are checked from the header before anything is allocated.
// Handles of the same unchanged file share its pixels while any of them lives.
HBITMAP SHLoadDIBitmap(LPCWSTR fileName);

// For a bitmap of SHLoadDIBitmap: with a null buffer returns sizeof(BITMAP); with a
// buffer of at least sizeof(BITMAP) bytes fills it and returns sizeof(BITMAP). 0 for any
// other handle or a smaller buffer. bmBits stays valid until DeleteObject.
int GetObjectW(HGDIOBJ object, int size, void* buffer);

// Frees a bitmap of SHLoadDIBitmap and returns TRUE; FALSE (nothing done) for any other
// handle, null included.
BOOL DeleteObject(HGDIOBJ object);
