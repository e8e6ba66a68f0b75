/*
 * Keeps a log of what the skin readers report and answers questions about it afterwards. OnIniLoad
 * hands out a document's index, which the readers pass back with each line and look-up. String
 * look-ups are also listed in one sequence across the documents, and that sequence links a name or
 * a loaded path back to the entry that gave it. The font queries rest on these links and on the
 * device's file trace, which is filled in only when the load has ended.
 */
#include "skintool/session/skin_record.h"

#include <cctype>

#include "device/setup/paths.h"

namespace skintool {

// The index returned stays valid because documents are only appended, never removed or reordered,
// during a load.
std::int32_t SkinRecord::OnIniLoad(const std::u16string& devicePath, bool opened) {
    IniDocument document;
    document.hostPath = device::HostPath(devicePath);
    document.opened = opened;
    document.after = strings.empty() ? LookupRef{} : strings.back();
    // The device has just recorded this document's own open.
    const std::size_t accesses = device::FileTrace().size();
    // The trace already ends with this open, so with 5 accesses recorded the document's own is
    // number 4.
    document.firstFileAccess = accesses > 0 ? accesses - 1 : 0;
    documents.push_back(std::move(document));
    return static_cast<std::int32_t>(documents.size()) - 1;
}

// The index is used unchecked, so it must be one that OnIniLoad returned for this record.
void SkinRecord::OnIniLine(std::int32_t document, const IniLine& line) {
    documents[static_cast<std::size_t>(document)].lines.push_back(line);
}

void SkinRecord::OnIniLookup(std::int32_t document, const IniLookup& lookup) {
    auto& lookups = documents[static_cast<std::size_t>(document)].lookups;
    lookups.push_back(lookup);
    if (lookup.kind == IniLookupKind::String) {
        // An index pair is kept instead of a pointer, since both vectors may move their elements
        // as they grow.
        strings.push_back({document, static_cast<std::int32_t>(lookups.size()) - 1});
    }
}

void SkinRecord::OnNameLookup(NameKind kind, const std::string& name, const std::string& region,
                              bool found) {
    NameUse use{kind, name, region, found, {}};
    const std::string& wanted = kind == NameKind::Region ? region : name;
    // The search runs backwards so that the latest look-up wins when several entries hold the same
    // value.
    for (auto it = strings.rbegin(); it != strings.rend(); ++it) {
        if (Lookup(*it)->value == wanted) {
            use.source = *it;
            break;
        }
    }
    names.push_back(std::move(use));
}

// The pointer returned is good only until another look-up or document is recorded; a default
// LookupRef, with -1 in both places, gives null.
const IniLookup* SkinRecord::Lookup(const LookupRef& ref) const {
    if (ref.document < 0 || static_cast<std::size_t>(ref.document) >= documents.size()) {
        return nullptr;
    }
    const auto& lookups = documents[static_cast<std::size_t>(ref.document)].lookups;
    return ref.index >= 0 && static_cast<std::size_t>(ref.index) < lookups.size()
               ? &lookups[static_cast<std::size_t>(ref.index)]
               : nullptr;
}

const IniDocument* SkinRecord::FontList() const {
    for (const IniDocument& document : documents) {
        if (IsFontList(document)) {
            return &document;
        }
    }
    return nullptr;
}

// The font list is read by enumerating one section's keys and taking each value as a path.
bool SkinRecord::IsFontList(const IniDocument& document) {
    // The first look-up must be for keys, and one listing of sections anywhere rules the document
    // out; a document without look-ups is no font list either.
    bool enumerates = false;
    for (const IniLookup& lookup : document.lookups) {
        enumerates = enumerates || lookup.kind == IniLookupKind::Keys;
        if (lookup.kind == IniLookupKind::Sections) {
            return false;
        }
    }
    return enumerates && document.lookups.size() > 0 &&
           document.lookups.front().kind == IniLookupKind::Keys;
}

std::vector<std::string> SkinRecord::FontNames() const {
    std::vector<std::string> fonts;
    if (const IniDocument* list = FontList()) {
        for (const IniLookup& lookup : list->lookups) {
            if (lookup.kind == IniLookupKind::String) {
                fonts.push_back(lookup.key);
            }
        }
    }
    return fonts;
}

// The look-up before the load is only a candidate: it counts as the source when the document's
// path ends with its value, which sorts out documents opened by a fixed name.
const IniLookup* SkinRecord::SourceOf(const IniDocument& document) const {
    const IniLookup* lookup = Lookup(document.after);
    if (lookup == nullptr || lookup->value.empty()) {
        return nullptr;
    }
    const bool ends = PathEndsWith(document.hostPath, lookup->value);
    return ends ? lookup : nullptr;
}

bool SkinRecord::PathEndsWith(const std::string& hostPath, const std::string& skinName) {
    if (skinName.empty() || hostPath.size() < skinName.size()) {
        return false;
    }
    // The name is compared with the tail of the path: `fonts\a.ini` matches
    // `/skins/x/Fonts/A.ini`, as the backslash becomes a slash and case is ignored.
    const std::size_t start = hostPath.size() - skinName.size();
    for (std::size_t i = 0; i < skinName.size(); ++i) {
        const char written = skinName[i] == '\\' ? '/' : skinName[i];
        // The casts matter because tolower is undefined for negative values, which a plain char
        // above 127 can have.
        if (std::tolower(static_cast<unsigned char>(hostPath[start + i])) !=
            std::tolower(static_cast<unsigned char>(written))) {
            return false;
        }
    }
    return true;
}

std::vector<device::FileAccess> SkinRecord::FontFiles(const std::string& name) const {
    for (std::size_t i = 0; i < documents.size(); ++i) {
        const IniLookup* source = SourceOf(documents[i]);
        if (source == nullptr || source->key != name) {
            continue;
        }
        // A font's files lie between its document's own access and that of the next document: with
        // those at 4 and 7 the result is accesses 5 and 6. The last document's range runs to the
        // end of the trace.
        const std::size_t end =
            i + 1 < documents.size() ? documents[i + 1].firstFileAccess : files.size();
        return std::vector<device::FileAccess>(
            files.begin() +
                static_cast<std::ptrdiff_t>(std::min(documents[i].firstFileAccess + 1, end)),
            files.begin() + static_cast<std::ptrdiff_t>(std::min(end, files.size())));
    }
    return {};
}

}  // namespace skintool
