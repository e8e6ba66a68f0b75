// Names the skin refers to that do not exist: resources, regions and fonts.
#include "skintool/check/context.h"

namespace skintool {
namespace {

// Reports names the program looked up without success, each at the line of the skin that asked for
// it. CheckNames goes through the recorded name uses and drops those that were found, those that
// ListedButNotLoaded leaves to other checks, and regions whose whole resource is absent.
// ReportName words the rest, and ResourceNames, RegionNames or the font names of the record supply
// the candidates for its suggestion. All of it reads the record of lookups made while the skin
// loaded, so only what the program asked for can be reported.
std::vector<std::string> ResourceNames(const SkinRecord& record) {
    std::vector<std::string> names;
    for (const IniDocument& document : record.documents) {
        for (const IniLookup& lookup : document.lookups) {
            if (lookup.kind == IniLookupKind::String && lookup.key == "fileName" && lookup.found) {
                names.push_back(lookup.section);
            }
        }
    }
    return names;
}

// Names whose own reading is reported elsewhere: resources and fonts the skin lists but
// whose files did not load.
bool ListedButNotLoaded(const SkinRecord& record, const NameUse& use) {
    for (const IniDocument& document : record.documents) {
        for (const IniLookup& lookup : document.lookups) {
            // A resource without its fileName is reported at its section of resources.ini.
            if (use.kind == NameKind::Bitmap && lookup.kind == IniLookupKind::String &&
                lookup.key == "fileName" && lookup.section == use.name) {
                return true;
            }
            if (lookup.kind != IniLookupKind::String || !lookup.found) {
                continue;
            }
            // Any key called like the font would match without the second test, which limits the
            // search to the document that lists the fonts.
            if (use.kind == NameKind::Font && lookup.key == use.name &&
                SkinRecord::IsFontList(document)) {
                return true;
            }
        }
    }
    return false;
}

std::vector<std::string> RegionNames(const CheckContext& context, const std::string& resource) {
    for (const IniDocument& document : context.Record().documents) {
        for (const IniLookup& lookup : document.lookups) {
            // A lookup of kind Keys marks a section whose keys were all asked for. The first
            // document with one for this resource supplies the names.
            if (lookup.kind == IniLookupKind::Keys && lookup.section == resource) {
                std::vector<std::string> keys = CheckContext::Keys(document, resource);
                // fileName sits among the regions in the section but names the picture, so it must
                // not be suggested as a region.
                std::erase(keys, "fileName");
                return keys;
            }
        }
    }
    return {};
}

void ReportName(CheckContext& context, const NameUse& use) {
    const SkinRecord& record = context.Record();
    // The lookup that supplied the name, or null when the name came from the program itself and no
    // key of the skin stands behind it.
    const IniLookup* source = record.Lookup(use.source);
    std::vector<std::string> candidates;
    std::string message;
    if (use.kind == NameKind::Bitmap) {
        candidates = ResourceNames(record);
        message = "no resource `" + use.name + "` in resources.ini, so nothing is drawn from it";
    } else if (use.kind == NameKind::Region) {
        candidates = RegionNames(context, use.name);
        message = "the resource `" + use.name + "` has no region `" + use.region +
                  "`, so nothing is drawn from it";
    } else {
        candidates = record.FontNames();
        message = "no font `" + use.name + "` in fonts.ini, so the text in it is not drawn";
    }
    // For a region the misspelt word is use.region, since use.name holds the resource, which does
    // exist by the time this is reached.
    message +=
        DidYouMean(use.kind == NameKind::Region ? use.region : use.name, candidates, "`", "`");
    if (source == nullptr) {
        const IniDocument* fonts = record.FontList();
        if (use.kind == NameKind::Font && fonts != nullptr) {
            context.findings.Error(context.FileOf(*fonts), 0,
                                   "the program asks for the font `" + use.name +
                                       "`, but fonts.ini names none" +
                                       DidYouMean(use.name, candidates, "`", "`"));
        }
        return;
    }
    // The index may be used here because Lookup has already resolved the same source; moving this
    // above the null test would lose that guarantee.
    const IniDocument& document = record.documents[static_cast<std::size_t>(use.source.document)];
    const std::int32_t line = CheckContext::KeyLine(document, source->section, source->key);
    if (!source->found) {
        // A default name: the skin did not ask for it. A missing default region is the
        // normal way to leave a face out.
        if (use.kind == NameKind::Font && context.Record().FontList() != nullptr) {
            context.findings.Warning(context.FileOf(document), line,
                                     SectionLabel(source->section) + " takes the default `" +
                                         source->key + "` " + use.name + ": " + message);
        }
        return;
    }
    context.findings.Error(
        context.FileOf(document), line,
        "`" + source->key + "` in " + SectionLabel(source->section) + ": " + message);
}

}  // namespace

void CheckNames(CheckContext& context) {
    for (const NameUse& use : context.Record().names) {
        if (use.found || ListedButNotLoaded(context.Record(), use)) {
            continue;
        }
        // Stopping here keeps a missing resource from being reported again for every region asked
        // of it.
        if (use.kind == NameKind::Region && context.Form().bitmapList.FindBitmap(use.name) < 0) {
            continue;  // the resource itself is missing, reported as such
        }
        ReportName(context, use);
    }
}

}  // namespace skintool
