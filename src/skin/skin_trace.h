// What the skin readers did, for a tool that checks a skin against the program: every INI
// file loaded, each of its lines as the reader took it, every look-up the program made in
// it, and every look-up of a bitmap, region or font by name. The program sets no observer,
// and without one the readers do no extra work.
#pragma once

#include <cstdint>
#include <string>

enum class IniLineKind { Blank, Section, Key, Ignored };

// One read of the INI reader: a whole line, or a piece of a line longer than one read.
struct IniLine {
    std::int32_t number = 0;  // 1-based line of the file; the pieces of a cut line share it
    bool continued = false;   // a later piece of a cut line
    bool cut = false;         // the read ended inside the line: more of it follows
    std::string text;         // the bytes as read, the line end removed
    IniLineKind kind = IniLineKind::Blank;
    std::string name;   // Section: the section; Key: the key
    std::string value;  // Key: the value
    bool kept = false;  // Key: false when the section already held the key
};

enum class IniLookupKind { String, Int, IntList, Keys, Sections };

struct IniLookup {
    IniLookupKind kind = IniLookupKind::String;
    std::string section;        // all but Sections
    std::string key;            // String, Int and IntList
    bool found = false;         // the key (Keys: the section) is there
    std::string value;          // the value text when found; String: else the default
    std::int32_t result = 0;    // Int: the number given; IntList: the items stored
    std::int32_t capacity = 0;  // IntList
};

enum class NameKind { Bitmap, Region, Font };

class HSkinObserver {
  public:
    virtual ~HSkinObserver() = default;
    // An INI document is loaded from devicePath; the number returned names it in the calls
    // that follow.
    virtual std::int32_t OnIniLoad(const std::u16string& devicePath, bool opened) = 0;
    virtual void OnIniLine(std::int32_t document, const IniLine& line) = 0;
    virtual void OnIniLookup(std::int32_t document, const IniLookup& lookup) = 0;
    // FindBitmap (region empty), FindRegion and FindFont.
    virtual void OnNameLookup(NameKind kind, const std::string& name, const std::string& region,
                              bool found) = 0;
};

// Null (the default) turns observing off.
void SetSkinObserver(HSkinObserver* observer);
HSkinObserver* SkinObserver();
