// The skin as the program lays it out: widgets on the screen, regions inside their bitmaps,
// answers inside the answer area, characters the fonts draw, colour keys and timing.
#include <algorithm>

#include "skin/pixels.h"
#include "skintool/check/context.h"

namespace skintool {
namespace {

// Compares the loaded form, its bitmaps and the recorded INI lookups with the screen, and reports
// what is cut off, left undrawn or blended out of range. CheckLayout starts with the bitmap
// regions, which need no form file, then has Widgets pair four widgets with the section their
// numbers came from. That section gives the position, colour key and background findings their
// line. Everything reads the form and record held by the CheckContext, so the skin must be loaded
// first. Rectangles include their right and bottom edges throughout, so a width of 240 allows a
// right edge of 239 at most.
constexpr int kLongestEffectMs = 10000;

using Expected = std::vector<std::pair<std::string, std::int32_t>>;

// The section of the form file whose numbers the widget took: every expected key was read
// there and gave the widget's value. "" when none matches.
std::string SectionWith(const IniDocument& document, const Expected& expected, bool withX) {
    // Collects the sections in the order they were first read, each once. When two sections hold
    // the same numbers, the one read first is therefore returned.
    std::vector<std::string> sections;
    for (const IniLookup& lookup : document.lookups) {
        if (std::find(sections.begin(), sections.end(), lookup.section) == sections.end()) {
            sections.push_back(lookup.section);
        }
    }
    for (const std::string& section : sections) {
        bool matches = true;
        bool readsX = false;
        // The lookups are compared by value, because a Placed widget carries no section name of
        // its own. With x 10 and y 20 expected, a section that gave x 10 and y 21 fails on y
        // alone.
        for (const auto& [key, value] : expected) {
            bool seen = false;
            for (const IniLookup& lookup : document.lookups) {
                if (lookup.section == section && lookup.kind == IniLookupKind::Int &&
                    lookup.key == key) {
                    // This assigns rather than accumulates, so when a key was read several times
                    // the last reading decides. A key that was not read as an Int leaves seen
                    // false and rules the section out.
                    seen = lookup.result == value;
                }
            }
            matches = matches && seen;
        }
        for (const IniLookup& lookup : document.lookups) {
            // Tells sections of positioned widgets from the others. The form is matched by its
            // colour key alone, which a label may share, so a section in which x was read must not
            // pass for it.
            readsX = readsX || (lookup.section == section && lookup.key == "x");
        }
        if (matches && readsX == withX) {
            return section;
        }
    }
    return "";
}

// A widget with the words that name it in messages and the form section it was matched to. The
// widget pointer is borrowed from the form and must not outlive it; section is empty when nothing
// matched.
struct Placed {
    std::string what;
    const HWidget* widget;
    std::string section;
};

std::vector<Placed> Widgets(CheckContext& context, const IniDocument& form) {
    OraculixMainForm& main = context.Form();
    // The three numbers that the version label and the Cancel button are recognised by. The colour
    // is cast to a signed number because lookup results are signed; the bits stay the same.
    auto at = [](const HWidget* w) {
        return Expected{{"x", w->GetScreenX()},
                        {"y", w->GetScreenY()},
                        {"transparentColor", static_cast<std::int32_t>(w->transparentColor)}};
    };
    // The answer area is matched by left and top from messageRect, not by x and y, so it asks for
    // a section without x. CheckOnScreen makes the same distinction when it picks the key to point
    // at.
    return {
        {"the form", &main,
         SectionWith(form, {{"transparentColor", static_cast<std::int32_t>(main.transparentColor)}},
                     false)},
        {"the version label", main.versionLabel.get(),
         SectionWith(form, at(main.versionLabel.get()), true)},
        {"the answer area", main.answerLabel.get(),
         SectionWith(form, {{"left", main.messageRect.left}, {"top", main.messageRect.top}},
                     false)},
        {"the Cancel button", main.cancelButton.get(),
         SectionWith(form, at(main.cancelButton.get()), true)},
    };
}

std::string RectText(const Rect& r) {
    return std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) +
           ", " + std::to_string(r.bottom);
}

// Reports a widget that leaves the screen. The order of the tests matters: an empty widget and a
// wrapped rectangle must be dealt with before the edges are compared, since the comparisons assume
// left <= right and top <= bottom.
void CheckOnScreen(CheckContext& context, const IniDocument& form, const Placed& placed) {
    if (placed.widget == &context.Form()) {
        return;
    }
    const ScreenSize screen = context.session.Screen();
    const Rect r = placed.widget->GetScreenRect();
    const Rect own = placed.widget->GetLocalRect();
    const std::string inside = "move it inside 0, 0, " + std::to_string(screen.width - 1) + ", " +
                               std::to_string(screen.height - 1);
    // The finding points at the horizontal key only, even when the widget leaves the screen at the
    // top or bottom.
    const std::int32_t line = CheckContext::KeyLine(
        form, placed.section, placed.widget == context.Form().answerLabel.get() ? "left" : "x");
    // The local rectangle is tested because the screen rectangle of an empty widget still depends
    // on its position. With inclusive edges a width of 0 gives a right edge of -1.
    if (own.right < 0 || own.bottom < 0) {
        return;  // nothing to place
    }
    if (r.right < r.left || r.bottom < r.top) {
        // The far edge passed the largest 32-bit number and wrapped round, as on the device.
        context.findings.Error(context.FileOf(form), line,
                               placed.what + " at " + std::to_string(r.left) + ", " +
                                   std::to_string(r.top) +
                                   " ends past the largest number the program computes with, "
                                   "so none of it is drawn, seen or tapped; " +
                                   inside);
        return;
    }
    // On a 240x320 screen a right edge of 239 passes and 240 does not, because the edge names the
    // last column drawn and not the one after it.
    if (r.left >= 0 && r.top >= 0 && r.right < screen.width && r.bottom < screen.height) {
        return;
    }
    // It is enough to lie past one side. On a screen 240 wide, left 240 is wholly off, while left
    // 239 with right 260 still shows one column and counts as partly off.
    const bool wholly =
        r.right < 0 || r.bottom < 0 || r.left >= screen.width || r.top >= screen.height;
    const std::string size = std::to_string(screen.width) + "x" + std::to_string(screen.height);
    context.findings.Error(
        context.FileOf(form), line,
        placed.what + " (" + RectText(r) + ") lies " + (wholly ? "wholly" : "partly") +
            " off the " + size + " screen, so " +
            (wholly ? "none of it is" : "what lies off it is not") + " seen or tapped; " + inside);
}

// --- bitmaps and colour keys -----------------------------------------------------------------

bool RegionInside(const Rect& r, const HBitmap& bitmap) {
    // For a 100x50 bitmap the region 0, 0, 99, 49 is inside and 0, 0, 100, 50 is not. A region
    // whose edges are swapped fails too, even if all four numbers lie within the picture.
    return r.left >= 0 && r.top >= 0 && r.right < bitmap.width && r.bottom < bitmap.height &&
           r.left <= r.right && r.top <= r.bottom;
}

void CheckRegions(CheckContext& context) {
    HResources& resources = context.Form().bitmapList;
    for (const IniDocument& document : context.Record().documents) {
        for (const IniLookup& lookup : document.lookups) {
            // Only lists that filled every place asked for are judged. A list that gave fewer
            // numbers than its capacity does not describe a whole rectangle, so its edges would
            // mean nothing here.
            if (lookup.kind != IniLookupKind::IntList || lookup.result != lookup.capacity) {
                continue;
            }
            // The section name of the lookup doubles as the resource name. Without a bitmap there
            // is no size to compare with, so the region is passed over below.
            const HBitmap* bitmap = resources.GetBitmap(resources.FindBitmap(lookup.section));
            const Rect region = resources.FindRegion(lookup.section, lookup.key);
            if (bitmap == nullptr || RegionInside(region, *bitmap)) {
                continue;
            }
            context.findings.Error(
                context.FileOf(document),
                CheckContext::KeyLine(document, lookup.section, lookup.key),
                "region `" + lookup.key + "` (" + RectText(region) + ") is not inside the " +
                    std::to_string(bitmap->width) + "x" + std::to_string(bitmap->height) +
                    " bitmap of [" + lookup.section +
                    "]; what lies outside is not drawn (right and bottom are inclusive: at most " +
                    std::to_string(bitmap->width - 1) + ", " + std::to_string(bitmap->height - 1) +
                    ")");
        }
    }
}

// Counts the pixels of one 565 value in an area with inclusive edges. The area is cut to the
// picture first, so callers may pass one that is far too large, and one that misses the picture
// gives 0.
int PixelsOf(const HBitmap& bitmap, const Rect& area, std::uint16_t value) {
    int count = 0;
    for (int y = std::max(0, area.top); y <= std::min(bitmap.height - 1, area.bottom); ++y) {
        for (int x = std::max(0, area.left); x <= std::min(bitmap.width - 1, area.right); ++x) {
            // Rows lie one after another with no padding. The widening before the multiplication
            // keeps the index from being computed as an int.
            count += bitmap.pixels[static_cast<std::size_t>(y) * bitmap.width + x] == value;
        }
    }
    return count;
}

void CheckColourKey(CheckContext& context, const IniDocument& form, const Placed& placed,
                    const HBitmap& bitmap, const Rect& area) {
    // The comparison is made in the 16 bits of the bitmap, so colours that differ only in their
    // low bits are the same key. 0x000001 becomes 0 like true black, for example.
    const std::uint16_t key = ToRgb565(placed.widget->transparentColor);
    const int keyed = PixelsOf(bitmap, area, key);
    if (keyed == 0) {
        return;
    }
    const std::int32_t line = CheckContext::KeyLine(form, placed.section, "transparentColor");
    // For the form a single keyed pixel is worth a warning. For the other widgets keyed pixels are
    // the usual way to get a see-through shape, so only a key of 0 is reported, where black parts
    // of the picture disappear.
    if (placed.widget == &context.Form()) {
        context.findings.Warning(context.FileOf(form), line,
                                 "the form's colour key is in its background (" +
                                     std::to_string(keyed) +
                                     " pixels): those pixels are never drawn, so earlier "
                                     "answers show through there; pick a colour the "
                                     "background does not use");
    } else if (key == 0) {
        context.findings.Warning(context.FileOf(form), line,
                                 "the colour key of " + placed.what + " is 0 (black) and its " +
                                     "bitmap has " + std::to_string(keyed) +
                                     " black pixels, which are not drawn; set transparentColor "
                                     "to a colour the picture does not use, such as 0xFF00FF");
    }
}

std::string SizeText(int width, int height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

// What the program shows of a background of another size: it draws the picture at the top
// left corner of the screen, whatever its size.
void CheckBackgroundSize(CheckContext& context, const IniDocument& form, const Placed& placed) {
    OraculixMainForm& main = context.Form();
    const HBitmap* background = main.GetBitmap(main.background);
    const ScreenSize screen = context.session.Screen();
    // Only an exact match of both sides needs no word; a missing bitmap has no size to compare.
    if (background == nullptr ||
        (background->width == screen.width && background->height == screen.height)) {
        return;
    }
    const bool wider = background->width > screen.width;
    const bool taller = background->height > screen.height;
    const bool narrower = background->width < screen.width;
    const bool shorter = background->height < screen.height;
    // The sentence is built from two independent parts, since a picture can be too large one way
    // and too small the other. A 320x240 picture on a 240x320 screen gives "what lies past x 239
    // is cut off" and then "and the rest of the screen stays black".
    std::string shown = "the program draws it at the top left corner";
    if (wider || taller) {
        shown += ", so what lies past " +
                 (wider && taller ? SizeText(screen.width, screen.height)
                  : wider         ? "x " + std::to_string(screen.width - 1)
                                  : "y " + std::to_string(screen.height - 1)) +
                 " is cut off";
    }
    if (narrower || shorter) {
        // The joining word depends on whether the cut-off part was written before: "and" continues
        // it, ", so" starts the reason afresh.
        shown +=
            std::string(wider || taller ? " and" : ", so") + " the rest of the screen stays black";
    }
    context.findings.Warning(
        context.FileOf(form), CheckContext::KeyLine(form, placed.section, "resource"),
        "the background is " + SizeText(background->width, background->height) + ", the screen " +
            SizeText(screen.width, screen.height) + ": " + shown + "; make the picture " +
            SizeText(screen.width, screen.height) + " (or check the skin with --screen " +
            SizeText(background->width, background->height) + " if it is made for that screen)");
}

void CheckBitmapsOf(CheckContext& context, const IniDocument& form, const Placed& placed) {
    OraculixMainForm& main = context.Form();
    // Pairs of bitmap index and the area drawn from it. The answer area adds none, so nothing is
    // checked for it here.
    std::vector<std::pair<std::int32_t, Rect>> drawn;
    if (placed.widget == &main) {
        // 1 << 30 stands for the whole picture: PixelsOf cuts it down to the real width and
        // height.
        drawn.push_back({main.background, {0, 0, 1 << 30, 1 << 30}});
    } else if (placed.widget == main.versionLabel.get()) {
        drawn.push_back({main.versionLabel->background, {0, 0, 1 << 30, 1 << 30}});
    } else if (placed.widget == main.cancelButton.get()) {
        // Frames are counted one by one, so that pixels of the picture outside every frame do not
        // matter and each message gives the count of a single frame.
        for (const Rect& frame : main.cancelButton->frames) {
            drawn.push_back({main.cancelButton->bitmapIndex, frame});
        }
    }
    for (const auto& [index, area] : drawn) {
        // An index without a bitmap is skipped, which leaves CheckColourKey free to rely on a real
        // one.
        if (const HBitmap* bitmap = main.GetBitmap(index)) {
            CheckColourKey(context, form, placed, *bitmap, area);
        }
    }
    if (placed.widget == &main) {
        CheckBackgroundSize(context, form, placed);
    }
}

// The program takes transparency as the percent of what lies behind that shows through; past
// 0 to 100 the blend overshoots, and a negative number is taken as a huge unsigned one.
void CheckTransparency(CheckContext& context, const IniDocument& form) {
    for (const IniLookup& lookup : form.lookups) {
        // Applies to the key in any section of the form file. A value that was not found is left
        // alone, because the skin did not write it.
        if (lookup.key != "transparency" || lookup.kind != IniLookupKind::Int || !lookup.found ||
            (lookup.result >= 0 && lookup.result <= 100)) {
            continue;
        }
        // The same conversion to unsigned as in the blend, so the message names the number really
        // used: -1 is reported as 4294967295.
        const std::uint32_t taken = static_cast<std::uint32_t>(lookup.result);
        context.findings.Warning(
            context.FileOf(form), CheckContext::KeyLine(form, lookup.section, lookup.key),
            "`transparency` in " + SectionLabel(lookup.section) + ": " +
                std::to_string(lookup.result) +
                " is outside 0 to 100, the percent of the background that shows through; the "
                "program blends with " +
                std::to_string(taken) +
                " percent all the same, so the colours overshoot and come out wrong; write a "
                "number from 0 (opaque) to 100");
    }
}

void CheckEffectTime(CheckContext& context, const IniDocument& form) {
    const std::int32_t ms = context.Form().answerEffectTime;
    // 1 to 10000 pass, while 0, negative numbers and 10001 go on to the warning.
    if (ms > 0 && ms <= kLongestEffectMs) {
        return;
    }
    for (const IniLookup& lookup : form.lookups) {
        // The value must agree with the one the form took, and the first lookup that does gets the
        // only warning. If none agrees, nothing is reported.
        if (lookup.key == "answerEffectTime" && lookup.result == ms) {
            context.findings.Warning(
                context.FileOf(form), CheckContext::KeyLine(form, lookup.section, lookup.key),
                "answerEffectTime " + std::to_string(ms) +
                    (ms <= 0 ? ": answers show at once, without fading in"
                             : ": an answer takes over 10 seconds to fade in") +
                    "; the shipped skins use 800");
            return;
        }
    }
}

}  // namespace

void NoteScreen(CheckContext& context, bool requested) {
    const std::string note =
        ScreenNote(context.session.Folder(), context.session.Screen(), requested);
    if (note.empty()) {
        return;
    }
    const IniDocument* form = context.Document("OraculixMainForm.ini");
    context.findings.Note(form ? context.FileOf(*form) : "OraculixMainForm.ini", 0, note);
}

void CheckLayout(CheckContext& context) {
    CheckRegions(context);
    const IniDocument* form = context.Document("OraculixMainForm.ini");
    // Without the form file no section could be matched to a widget and no finding could be given
    // a line, so only the regions are checked.
    if (form == nullptr) {
        return;
    }
    for (const Placed& placed : Widgets(context, *form)) {
        CheckOnScreen(context, *form, placed);
        CheckBitmapsOf(context, *form, placed);
    }
    CheckEffectTime(context, *form);
    CheckTransparency(context, *form);
}

}  // namespace skintool
