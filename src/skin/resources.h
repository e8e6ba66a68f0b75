// HResources: the skin's bitmaps, named in "resources.ini", converted once to RGB565 and
// kept in an indexed list for the whole run, with named regions inside them.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "device/buffer.h"
#include "device/rect.h"
#include "skin/pixel_budget.h"

class HIniFile;

// One converted picture; pixels are row by row from the top row, left to right.
class HBitmap {
  public:
    std::int32_t type = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t pitch = 0;  // width * 2: rows follow each other with no gap
    std::uint16_t planes = 0;
    std::uint16_t bitsPerPixel = 16;
    device::Buffer<std::uint16_t> pixels;
};

struct ResourceEntry {
    std::int32_t bitmapIndex;
    std::map<std::string, Rect> regions;
};

class HResources {
  public:
    HResources() = default;
    HResources(const HResources&) = delete;
    HResources& operator=(const HResources&) = delete;

    // Put in front of every file name; the program passes its folder with a trailing
    // backslash.
    void SetFolder(std::string newFolder) { folder = std::move(newFolder); }

    // Reads "resources.ini" (ANSI path) and loads every resource it names, in sorted order
    // of the section names; a resource whose bitmap does not load is left out. False, with
    // nothing loaded, when the file cannot be opened; otherwise true.
    bool Load(const char* path);

    // Loads one .bmp file of 24 or 32 bits per pixel (ANSI path of at most 259 characters),
    // converts it and appends it, and returns its index. A path loaded before (letter case
    // aside, as device paths go) gives the index of that bitmap again: bitmaps are never
    // written to, so resources naming one file share it. -1 (nothing appended) for a file
    // that does not load, another bit count, a longer path, a bitmap past the skin's pixel
    // budget, or too little memory.
    std::int32_t LoadBitmap(const char* path);

    // The resource's bitmap index; -1 when there is no such resource.
    std::int32_t FindBitmap(const std::string& name) const;
    // The named region of the resource; 1, 1, 0, 0 when the resource or the region is
    // missing.
    Rect FindRegion(const std::string& name, const std::string& region) const;
    // Null when index is negative or not below the number of bitmaps.
    const HBitmap* GetBitmap(std::int32_t index) const;

  private:
    void LoadResource(const HIniFile& ini, const std::string& name, const std::string& prefix);
    std::int32_t LoadNewBitmap(const char16_t* path);

    std::vector<std::unique_ptr<HBitmap>> bitmaps;
    std::map<std::string, ResourceEntry> entries;
    std::string folder;
    std::vector<PixelShare> shares;                   // the budget the bitmaps hold
    std::map<std::string, std::int32_t> loadedFiles;  // bitmap index by path, in lower case
};
