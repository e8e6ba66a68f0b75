// The files the program opens: missing, unreadable or empty ones, pictures of a format it
// does not load, fonts it leaves out and a sound SDL cannot play.
#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "device/gdi.h"
#include "device/host/file.h"
#include "device/host/host.h"
#include "device/host/names.h"
#include "device/host/text.h"
#include "device/setup/paths.h"
#include "device/wave.h"
#include "skintool/check/context.h"
#include "skintool/files/input_file.h"
#include "skintool/formats/picture_format.h"

namespace skintool {
namespace {

using device::host::PathKind;

// Why a host file could not be had.
std::string WhyMissing(const std::string& hostPath) {
    switch (device::host::KindOf(hostPath)) {
        case PathKind::Missing:
            return "no such file";
        case PathKind::Folder:
            return "a folder, not a file";
        case PathKind::Other:
            return "not a regular file";
        case PathKind::File:
            // A regular file that still could not be had falls through to the last answer.
            break;
    }
    return "the file cannot be read";
}

bool IsRegularFile(const std::string& hostPath) {
    return device::host::KindOf(hostPath) == PathKind::File;
}

// A dot counts as the start of an extension only after the last slash: "pics/face.png" gives
// "pics/face.bmp", but "pics.old/face" gives "pics.old/face.bmp".
std::string BmpName(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    const std::size_t slash = name.rfind('/');
    const bool hasExtension =
        dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? name.substr(0, dot) : name) + ".bmp";
}

std::string PictureMend(const std::string& relative) {
    const std::string out = BmpName(relative);
    std::string mend = "convert it with `oraculix-skin picture " + relative + " " + out + "`";
    // A picture that already ends in .bmp is converted onto its own name, so the skin's text can
    // stay as it is.
    if (out != relative) {
        mend += " and name " + out + " instead";
    }
    return mend;
}

// What a skin without current.mui shows, and the mend: a file of languages/ copied over.
std::string WithoutLanguage(const CheckContext& context) {
    // Stays the advice when languages/ holds no .mui file.
    std::string mend = "write one with `oraculix-skin answers`";
    const std::string languages = context.session.Folder() + "/languages";
    for (const std::string& name : device::host::FolderEntries(languages)) {
        // The length test keeps size() - 4 from wrapping round on a short name, and leaves out a
        // file called just ".mui".
        if (IsRegularFile(languages + "/" + name) && name.size() > 4 &&
            name.compare(name.size() - 4, 4, ".mui") == 0) {
            mend = "copy a file of languages/ over it, such as `cp languages/" + name +
                   " current.mui`";
            // en.mui ends the search wherever it comes; without it the last .mui file listed is
            // the one suggested.
            if (name == "en.mui") {
                break;
            }
        }
    }
    return "the version label reads \"v." ORACULIX_VERSION
           " Damaged\" and the oracle answers only Yes or No; " +
           mend;
}

void CheckDocuments(CheckContext& context) {
    const SkinRecord& record = context.Record();
    for (const IniDocument& document : record.documents) {
        if (record.SourceOf(document) != nullptr) {
            continue;  // reported with the font it belongs to
        }
        const std::string file = context.FileOf(document);
        // Tested before the general case, which would match this file too but could not say what
        // is lost with the language.
        if (!document.opened && SkinRecord::PathEndsWith(document.hostPath, "current.mui")) {
            context.findings.Error(file, 0,
                                   WhyMissing(document.hostPath) + "; " + WithoutLanguage(context));
        } else if (!document.opened) {
            context.findings.Error(file, 0,
                                   WhyMissing(document.hostPath) +
                                       "; the program reads this file at start and goes on "
                                       "without it, every setting in it taking its default "
                                       "(oraculix-skin new makes a complete skin to copy from)");
        } else if (document.lines.empty()) {
            context.findings.Error(file, 0, "empty file; every setting in it takes its default");
        }
    }
}

// --- bitmaps ---------------------------------------------------------------------------------

const device::FileAccess* BitmapAccess(const SkinRecord& record, const std::string& name,
                                       std::size_t from, std::size_t to) {
    // Looks through the accesses from `from` up to but not including `to`, in the order they were
    // recorded; an empty name takes the first bitmap request of that range. The pointer leads into
    // record.files and lasts only as long as that list is left unchanged.
    for (std::size_t i = from; i < to && i < record.files.size(); ++i) {
        const device::FileAccess& access = record.files[i];
        if (access.request == device::FileRequest::Bitmap &&
            (name.empty() || SkinRecord::PathEndsWith(access.hostPath, name))) {
            return &access;
        }
    }
    return nullptr;
}

// One finding for a picture that the program does not take: missing, or of another format.
void ReportPicture(CheckContext& context, const std::string& hostPath, const std::string& iniFile,
                   std::int32_t iniLine, const std::string& consequence, int neededBits) {
    // Without a regular file there is no format to describe, so the finding goes to the INI file
    // that names the picture.
    if (!IsRegularFile(hostPath)) {
        context.findings.Error(iniFile, iniLine,
                               "`" + context.session.Relative(hostPath) +
                                   "`: " + WhyMissing(hostPath) + "; " + consequence);
        return;
    }
    const std::string relative = context.session.Relative(hostPath);
    const PictureFormat format = DescribePicture(hostPath);
    // A picture no conversion can mend (cut short, too large) is made again from its source.
    std::string mend = neededBits == 8         ? "make the font with `oraculix-skin font`"
                       : !format.fault.empty() ? format.fault +
                                                     ": save it again, at most 16 Mi "
                                                     "pixels, from where it was made"
                                               : PictureMend(relative);
    const std::string problem =
        format.description + ", which the program does not load here; " + consequence + ": " + mend;
    // The line that names the picture, where there is one, is where the author looks.
    if (iniLine > 0) {
        context.findings.Error(iniFile, iniLine, "`" + relative + "` is " + problem);
    } else {
        context.findings.Error(relative, 0, problem);
    }
}

void CheckBitmaps(CheckContext& context) {
    const SkinRecord& record = context.Record();
    for (const IniDocument& document : record.documents) {
        for (const IniLookup& lookup : document.lookups) {
            // Each test drops look-ups that need no finding: other keys, a name that is absent or
            // empty, and resources that did load. The section is the resource's name, so
            // FindBitmap with it gives a negative index exactly for those left out.
            if (lookup.kind != IniLookupKind::String || lookup.key != "fileName" || !lookup.found ||
                lookup.value.empty() || context.Form().bitmapList.FindBitmap(lookup.section) >= 0) {
                continue;
            }
            // The look-up holds the name as the skin writes it and the access a host path, so they
            // are matched by the path's end, over the whole run.
            const device::FileAccess* access =
                BitmapAccess(record, lookup.value, 0, record.files.size());
            // The program never asked for such a bitmap, so there is no host path to report on.
            if (access == nullptr) {
                continue;
            }
            ReportPicture(
                context, access->hostPath, context.FileOf(document),
                CheckContext::KeyLine(document, lookup.section, "fileName"),
                "the resource [" + lookup.section + "] is left out and nothing is drawn for it",
                24);
        }
    }
}

// --- fonts -----------------------------------------------------------------------------------

int PictureBits(const std::string& hostPath) {
    // Loads the picture and asks the bitmap for its depth, so the answer is the depth as loaded. 0
    // means that it did not load or that its description could not be had in full.
    HBITMAP bitmap = SHLoadDIBitmap(device::Utf8ToUtf16(hostPath).c_str());
    BITMAP info = {};
    const int bits =
        bitmap && GetObjectW(bitmap, sizeof info, &info) == sizeof info ? info.bmBitsPixel : 0;
    DeleteObject(bitmap);
    return bits;
}

// What is not drawn without the font: the answers are in font_main, the labels and buttons
// in the font their section of the form file names.
std::string WithoutFont(const CheckContext& context, const std::string& name) {
    if (name == "font_main") {
        return " and no answer is drawn at all";
    }
    std::vector<std::string> texts;
    if (const IniDocument* form = context.Document("OraculixMainForm.ini")) {
        // A look-up that found no key carries the default it was given, so a label or button that
        // falls back on this font by default is counted as well.
        for (const IniLookup& lookup : form->lookups) {
            if (lookup.kind != IniLookupKind::String || lookup.key != "font" ||
                lookup.value != name) {
                continue;
            }
            if (lookup.section == "LabelVersion") {
                texts.push_back("the version label");
            } else if (lookup.section == "CancelButton") {
                texts.push_back("the Cancel button's text");
            }
        }
    }
    if (texts.empty()) {
        return "";
    }
    // With both texts this reads " and the version label and the Cancel button's text are not
    // drawn"; with one, the verb turns to "is".
    return " and " + texts.front() + (texts.size() > 1 ? " and " + texts.back() : "") +
           (texts.size() > 1 ? " are" : " is") + " not drawn";
}

void ReportFont(CheckContext& context, std::size_t index, const IniLookup& source,
                const IniDocument& from) {
    // Follows the font's files in turn: the description, its picture, then whatever else was read.
    // The first of these stages to fail ends the search, so later stages may rely on the earlier
    // ones. `source` is the look-up that names the font and `from` the document it was made in;
    // both serve to point at the line that asks for the font.
    const SkinRecord& record = context.Record();
    const IniDocument& description = record.documents[index];
    const std::string leftOut =
        "the font `" + source.key + "` is left out" + WithoutFont(context, source.key);
    const std::int32_t sourceLine = CheckContext::KeyLine(from, source.section, source.key);
    if (!description.opened) {
        context.findings.Error(context.FileOf(from), sourceLine,
                               "font `" + source.key + "`: `" + source.value +
                                   "`: " + WhyMissing(description.hostPath) + "; " + leftOut);
        return;
    }
    // The accesses between this document's first one and the next document's are taken as this
    // font's; the last document's run to the end of the record. With first accesses 5 and 9, the
    // picture is looked for among 6, 7 and 8.
    const std::size_t end = index + 1 < record.documents.size()
                                ? record.documents[index + 1].firstFileAccess
                                : record.files.size();
    const device::FileAccess* picture =
        BitmapAccess(record, "", description.firstFileAccess + 1, end);
    // No picture was asked for, which is put down to the fontType. The finding is made only when
    // that key was found in the description, and points at its line.
    if (picture == nullptr) {
        for (const IniLookup& lookup : description.lookups) {
            if (lookup.key == "fontType" && lookup.found) {
                context.findings.Error(
                    context.FileOf(description),
                    CheckContext::KeyLine(description, lookup.section, lookup.key),
                    "fontType `" + lookup.value + "` is not a kind of font the program knows, so " +
                        leftOut + DidYouMean(lookup.value, {"fixed", "floating"}, "`", "`"));
            }
        }
        return;
    }
    const std::string picturePath = picture->hostPath;
    // 0 covers both a picture the program failed to load and one that does not load here; any
    // other number but 8 is a picture that loads with the wrong depth for a font.
    const int bits = picture->succeeded ? PictureBits(picturePath) : 0;
    if (!picture->succeeded || bits != 8) {
        const std::string what = bits != 0 ? "a " + std::to_string(bits) +
                                                 "-bit picture; a font picture is an 8-bit "
                                                 "palette .bmp, so " +
                                                 leftOut
                                           : leftOut;
        if (bits != 0) {
            context.findings.Error(context.session.Relative(picturePath), 0,
                                   what + ": make the font with `oraculix-skin font`");
        } else {
            ReportPicture(context, picturePath, context.FileOf(description), 0, leftOut, 8);
        }
        return;
    }
    // The picture is in order by now, so what remains are the other files read for this font. Each
    // failed read gets its own finding.
    for (std::size_t i = description.firstFileAccess + 1; i < end; ++i) {
        const device::FileAccess& access = record.files[i];
        if (access.request == device::FileRequest::Read && !access.succeeded) {
            context.findings.Error(context.FileOf(description), 0,
                                   "`" + context.session.Relative(access.hostPath) +
                                       "`: " + WhyMissing(access.hostPath) + "; " + leftOut);
        }
    }
}

void CheckFonts(CheckContext& context) {
    const SkinRecord& record = context.Record();
    // Goes by index because ReportFont needs the following document to know where this font's
    // accesses end.
    for (std::size_t index = 0; index < record.documents.size(); ++index) {
        const IniLookup* source = record.SourceOf(record.documents[index]);
        // Documents without a source are no font descriptions and belong to CheckDocuments; a font
        // that FindFont knows has loaded.
        if (source == nullptr || context.Form().fontList.FindFont(source->key) != nullptr) {
            continue;
        }
        // after.document is the index of the document whose look-up led to this one; it is used
        // only after SourceOf has given a source.
        ReportFont(
            context, index, *source,
            record.documents[static_cast<std::size_t>(record.documents[index].after.document)]);
    }
}

// --- sound -----------------------------------------------------------------------------------

std::string Lowered(std::string text) {
    for (char& c : text) {
        // The cast keeps bytes above 127 from reaching tolower as negative numbers, for which it
        // is not defined.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

// A file beside the sound, of the same name but another sound format ("answer.mp3" for
// "answer.wav"), that `oraculix-skin sound` converts; "" when there is none.
std::string SoundOfAnotherFormat(const std::string& hostPath) {
    // "sounds/Answer.wav" gives the folder "sounds" and the stem "answer"; a path without a slash
    // is looked for in the current folder. A name without a dot is its own stem, as rfind then
    // gives npos and substr takes it all.
    const std::size_t slash = hostPath.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : hostPath.substr(0, slash);
    const std::string name = slash == std::string::npos ? hostPath : hostPath.substr(slash + 1);
    const std::string stem = Lowered(name.substr(0, name.rfind('.')));
    std::vector<std::string> entries;
    if (!device::host::ReadFolder(folder, entries)) {
        return "";
    }
    for (const std::string& entry : entries) {
        const std::size_t dot = entry.rfind('.');
        // The stem is compared in lower case, so "Answer.MP3" is found for "answer.wav". An entry
        // without a dot has no extension to judge by.
        if (dot == std::string::npos || Lowered(entry.substr(0, dot)) != stem) {
            continue;
        }
        const std::string extension = Lowered(entry.substr(dot + 1));
        for (const char* sound : {"mp3", "ogg", "oga", "opus", "flac", "aif", "aiff", "au"}) {
            // The file system is asked last, only for an entry whose name already fits.
            if (extension == sound && IsRegularFile(folder + "/" + entry)) {
                return entry;
            }
        }
    }
    return "";
}

void CheckSound(CheckContext& context) {
    // The sound must pass three tests in turn: it is a regular file, it is within the size limit
    // and can be read, and SDL can decode it. The first that fails makes the one finding and ends
    // the check.
    const std::string hostPath = device::HostPath(context.Form().soundPath);
    const std::string file = context.session.Relative(hostPath);
    if (!IsRegularFile(hostPath)) {
        const std::string other = SoundOfAnotherFormat(hostPath);
        // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is the
        // name.
        const std::string name = hostPath.substr(hostPath.rfind('/') + 1);
        context.findings.Error(
            file, 0,
            WhyMissing(hostPath) + "; no sound plays on an answer" +
                (other.empty() ? ""
                               : "; convert " + other + " with `oraculix-skin sound " + other +
                                     " " + name + "`"));
        return;
    }
    // The bytes PlaySoundW hands to the sound output, read as it reads them.
    const std::int64_t size = device::HostFile(hostPath).Size();
    std::vector<std::uint8_t> wave;
    // A size over the limit settles it without reading the file; the read has the same limit, so
    // it also holds if the file has grown since it was measured.
    if (size > static_cast<std::int64_t>(device::kLargestWaveFile) ||
        !device::ReadWholeHostFile(hostPath, device::kLargestWaveFile, wave)) {
        context.findings.Error(file, 0,
                               "the sound is " + SizeText(size) +
                                   "; the program refuses a sound file over " +
                                   SizeText(static_cast<std::int64_t>(device::kLargestWaveFile)) +
                                   ", so no sound plays on an answer; make it shorter, mono or "
                                   "of a lower rate");
        return;
    }
    // Only the length that WaveLength accepts goes on to SDL; a length of 0 empties the buffer,
    // which the next steps take as no WAVE file at all.
    wave.resize(device::WaveLength(wave.data(), wave.size()));
    SDL_AudioSpec spec;
    Uint8* samples = nullptr;
    Uint32 length = 0;
    // SDL reads straight from this memory and makes no copy, so wave must stay alive and unchanged
    // until the decoding is done.
    SDL_RWops* bytes =
        wave.empty() ? nullptr : SDL_RWFromConstMem(wave.data(), static_cast<int>(wave.size()));
    // The 1 hands the stream over: SDL closes it whether or not the decoding succeeds, so it must
    // not be closed here again.
    if (bytes == nullptr || SDL_LoadWAV_RW(bytes, 1, &spec, &samples, &length) == nullptr) {
        // With an empty buffer SDL was never called, and its last error would be about something
        // else.
        const std::string why =
            wave.empty() ? "it is no RIFF WAVE file whose chunks fit it" : SDL_GetError();
        context.findings.Warning(file, 0,
                                 "SDL cannot play it (" + why +
                                     "), so no sound plays on an answer; convert it with "
                                     "`oraculix-skin sound " +
                                     file + " " + file + "`");
        return;
    }
    // The decoding was only a trial, so the samples go back to SDL, which allocated them.
    SDL_FreeWAV(samples);
}

// --- names that differ only in case -----------------------------------------------------------

// Entries of one folder of the skin whose names differ only in letter case: the handheld's
// file system holds one of them, and the device here opens the name as written, else the
// first in byte order, so which one loads depends on how a name is written.
void CheckCaseTwins(CheckContext& context, const std::string& relativeFolder) {
    const std::string folder =
        context.session.Folder() + (relativeFolder.empty() ? "" : "/" + relativeFolder);
    std::vector<std::string> names = device::host::FolderEntries(folder);
    // Byte order puts capitals first and makes the groups and their messages the same whatever
    // order the folder is listed in.
    std::sort(names.begin(), names.end());
    // Marks names already gathered by an earlier one. For "Back.bmp" and "back.bmp" the first
    // gathers both and marks the second, whose own turn is then skipped, so a group is reported
    // once.
    std::vector<bool> told(names.size(), false);
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::vector<std::string> twins = {names[i]};
        for (std::size_t j = i + 1; j < names.size(); ++j) {
            if (!told[j] && device::SameNameIgnoringCase(names[i], names[j])) {
                twins.push_back(names[j]);
                told[j] = true;
            }
        }
        if (told[i] || twins.size() < 2) {
            continue;
        }
        std::string opened;
        // The accesses form the outer loop, so the twin named is the one the program asked for
        // first, not the first in byte order. The paths are compared exactly, since letter case is
        // all that tells the twins apart.
        for (const device::FileAccess& access : context.Record().files) {
            for (const std::string& twin : twins) {
                if (opened.empty() && access.hostPath == folder + "/" + twin) {
                    opened = twin;
                }
            }
        }
        std::string list;
        // Three names are joined as BACK.bmp, Back.bmp and back.bmp: a comma before those in the
        // middle, "and" before the last.
        for (std::size_t k = 0; k < twins.size(); ++k) {
            list += (k == 0 ? "`" : k + 1 < twins.size() ? ", `" : " and `") + twins[k] + "`";
        }
        const std::string prefix = relativeFolder.empty() ? "" : relativeFolder + "/";
        // The finding is filed under the twin the program uses, or under the first in byte order
        // when it uses none.
        context.findings.Warning(
            prefix + (opened.empty() ? twins.front() : opened), 0,
            list +
                " differ only in letter case, which the handheld's file names ignore, so it "
                "keeps one of them; " +
                (opened.empty() ? std::string("the program opens none of them")
                                : "the program opens `" + opened + "`") +
                ": remove or rename the others");
    }
}

}  // namespace

// The parts do not depend on each other's findings, but they divide the INI files between them:
// CheckDocuments passes over font descriptions, and CheckFonts takes up those whose font did not
// load. Names are compared only within the skin folder itself and within languages/.
void CheckSkinFiles(CheckContext& context) {
    CheckCaseTwins(context, "");
    CheckCaseTwins(context, "languages");
    CheckDocuments(context);
    CheckBitmaps(context);
    CheckFonts(context);
    CheckSound(context);
}

}  // namespace skintool
