// Everything the program read while it loaded a skin, as its own readers reported it: each
// INI document with its lines and the look-ups made in it, each look-up of a bitmap, region
// or font by name, and every file the device was asked for.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "device/setup/file_trace.h"
#include "skin/skin_trace.h"

namespace skintool {

// A reference to one look-up: the document and its place in that document's list.
struct LookupRef {
    std::int32_t document = -1;
    std::int32_t index = -1;
};

struct IniDocument {
    std::string hostPath;
    bool opened = false;
    std::vector<IniLine> lines;
    std::vector<IniLookup> lookups;
    LookupRef after;                  // the string look-up just before the load (a path)
    std::size_t firstFileAccess = 0;  // the document's own access in the device's record
};

struct NameUse {
    NameKind kind;
    std::string name;
    std::string region;
    bool found;
    LookupRef source;  // the string look-up that gave the name; document -1 when none did
};

class SkinRecord : public HSkinObserver {
  public:
    std::int32_t OnIniLoad(const std::u16string& devicePath, bool opened) override;
    void OnIniLine(std::int32_t document, const IniLine& line) override;
    void OnIniLookup(std::int32_t document, const IniLookup& lookup) override;
    void OnNameLookup(NameKind kind, const std::string& name, const std::string& region,
                      bool found) override;

    std::vector<IniDocument> documents;
    std::vector<NameUse> names;
    std::vector<device::FileAccess> files;  // filled when the load ends

    const IniLookup* Lookup(const LookupRef& ref) const;
    // The document whose keys of one section name the fonts ("fonts.ini"): the one from
    // which font description files were loaded. Null when none was.
    const IniDocument* FontList() const;
    static bool IsFontList(const IniDocument& document);
    // The keys of that section.
    std::vector<std::string> FontNames() const;
    // The document loaded from a path the program had just looked up (a font's description
    // file, named in fonts.ini): that look-up; null for the fixed names.
    const IniLookup* SourceOf(const IniDocument& document) const;
    // Whether the host path ends with a name the skin wrote (backslashes as folder
    // separators), letter case aside as the device matches names.
    static bool PathEndsWith(const std::string& hostPath, const std::string& skinName);
    // The files the device opened for the font of that name after its description file.
    std::vector<device::FileAccess> FontFiles(const std::string& name) const;

  private:
    std::vector<LookupRef> strings;  // every string look-up, in order
};

}  // namespace skintool
