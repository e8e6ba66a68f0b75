/*
 * Collects the problems a check meets and writes them out, as lines of text or as one JSON array.
 * Findings are appended in the order they come in and stay so; sorting and dropping repeats work
 * on a copy made when output is asked for. The text output then folds what follows from a cause,
 * while the JSON output lists the lot, with the advice drawn from each message. File names and
 * messages pass through one escaping step on their way out. The remaining helpers guess which name
 * was meant and word that guess in the form the advice reader looks for.
 */
#include "skintool/check/findings.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <tuple>

namespace skintool {
namespace {

// "1 error", "2 errors": the count line reads as compilers print theirs.
std::string Counted(int count, const char* noun) {
    // Zero takes the plural, as in "0 warnings".
    return std::to_string(count) + ' ' + noun + (count == 1 ? "" : "s");
}

// Levenshtein distance kept in one row instead of a full table: after pass i, row[j] is the least
// number of single-byte changes, additions and removals between the first i bytes of a and the
// first j of b. "colr" and "color" give 1. It counts bytes, so a letter that UTF-8 writes in two
// bytes can cost 2.
std::size_t EditDistance(const std::string& a, const std::string& b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) {
        row[j] = j;
    }
    for (std::size_t i = 1; i <= a.size(); ++i) {
        // Holds the previous pass's value at j - 1, which the write to row[j - 1] has by then
        // replaced.
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            const std::size_t change = diagonal + (a[i - 1] == b[j - 1] ? 0 : 1);
            row[j] = std::min({above + 1, row[j - 1] + 1, change});
            diagonal = above;
        }
    }
    return row[b.size()];
}

std::string Lower(std::string text) {
    for (char& c : text) {
        // tolower is undefined for negative values, which a plain char can hold for bytes from
        // 0x80 up, hence the cast.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

const char* SeverityName(Severity severity) {
    switch (severity) {
        case Severity::Error:
            return "error";
        case Severity::Warning:
            return "warning";
        case Severity::Note:
            break;
    }
    return "note";
}

std::string Hex(unsigned code) {
    const char* digits = "0123456789ABCDEF";
    return std::string("\\x") + digits[(code >> 4) & 0xF] + digits[code & 0xF];
}

// The length of the valid UTF-8 sequence at text[at] (1 for ASCII), 0 when none starts there.
std::size_t Utf8Length(const std::string& text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    // Bytes 0x80 to 0xC1 and 0xF5 upwards cannot lead: they are continuation bytes, leads of
    // overlong forms, or leads of codes past U+10FFFF.
    const std::size_t length = lead < 0x80                   ? 1
                               : lead >= 0xC2 && lead < 0xE0 ? 2
                               : lead >= 0xE0 && lead < 0xF0 ? 3
                               : lead >= 0xF0 && lead < 0xF5 ? 4
                                                             : 0;
    // Tested before the loop reads on, so a sequence cut off by the end of text gives 0 instead of
    // a read past it.
    if (length == 0 || at + length > text.size()) {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if ((static_cast<unsigned char>(text[at + k]) & 0xC0) != 0x80) {
            return 0;
        }
    }
    return length;
}

// The code of the valid UTF-8 sequence of length at text[at].
char32_t CodeAt(const std::string& text, std::size_t at, std::size_t length) {
    const auto lead = static_cast<unsigned char>(text[at]);
    // The shift leaves the payload bits of the lead: 0x1F for two bytes, 0x0F for three, 0x07 for
    // four. E2 80 8B starts as 0x2, becomes 0x80 and ends as 0x200B.
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        code = code << 6 | (static_cast<unsigned char>(text[at + k]) & 0x3F);
    }
    return code;
}

// A tuple of references into f, so no string is copied, but it must not outlive f. On the same
// line and column, errors come before warnings and warnings before notes, by the order of the
// enumerators.
auto SortKey(const Finding& f) {
    return std::tie(f.file, f.line, f.column, f.severity, f.message);
}

// The words an instruction starts with in the kit's messages.
const char* const kAdviceVerbs[] = {
    "add",  "break", "convert", "delete",  "give",  "indent", "keep",   "leave",
    "make", "move",  "name",    "pick",    "put",   "remove", "rename", "run",
    "save", "set",   "shift",   "shorten", "split", "use",    "write",
};

bool StartsWithAdvice(const std::string& clause) {
    for (const char* verb : kAdviceVerbs) {
        const std::size_t length = std::char_traits<char>::length(verb);
        // The verb must be a whole word in lower case: "add a line" counts, "address" does not. A
        // clause shorter than the verb simply compares unequal.
        if (clause.compare(0, length, verb) == 0 &&
            (clause.size() == length || clause[length] == ' ')) {
            return true;
        }
    }
    return false;
}

// The text as a JSON string: quotes, backslashes and what Printable leaves escaped.
std::string JsonString(const std::string& text) {
    std::string quoted = "\"";
    // Printable goes first and leaves no raw control character, so two characters are left to
    // escape here. A byte 0x1B becomes \x1B and then \\x1B, which a JSON reader turns back into
    // the visible text \x1B.
    for (const char c : Printable(text)) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
        }
        quoted += c;
    }
    return quoted + '"';
}

std::string JsonNumberOrNull(std::int32_t value) {
    return value > 0 ? std::to_string(value) : "null";
}

}  // namespace

void Findings::Error(const std::string& file, std::int32_t line, const std::string& message) {
    // Column 0 means not known yet; PlaceColumns fills it in later from the text of the line.
    findings.push_back({file, line, 0, Severity::Error, message});
}

void Findings::Warning(const std::string& file, std::int32_t line, const std::string& message) {
    findings.push_back({file, line, 0, Severity::Warning, message});
}

void Findings::Note(const std::string& file, std::int32_t line, const std::string& message) {
    findings.push_back({file, line, 0, Severity::Note, message});
}

void Findings::Cause(const std::string& file, std::int32_t line, const std::string& message) {
    // Has the severity of an error, so it counts as one; the last field is what makes Shown fold
    // the others.
    findings.push_back({file, line, 0, Severity::Error, message, true});
}

std::vector<Finding> Findings::Sorted() const {
    // Works on a copy, so findings keeps the order in which they were reported.
    std::vector<Finding> sorted = findings;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Finding& a, const Finding& b) { return SortKey(a) < SortKey(b); });
    // unique drops equal neighbours only, so it relies on the sort above having used the same key.
    sorted.erase(
        std::unique(sorted.begin(), sorted.end(),
                    [](const Finding& a, const Finding& b) { return SortKey(a) == SortKey(b); }),
        sorted.end());
    return sorted;
}

std::vector<Finding> Findings::Shown(int& foldedErrors, int& foldedWarnings) const {
    std::vector<Finding> sorted = Sorted();
    foldedErrors = 0;
    foldedWarnings = 0;
    // Without a cause nothing is folded, and both counts stay 0.
    if (std::none_of(sorted.begin(), sorted.end(), [](const Finding& f) { return f.cause; })) {
        return sorted;
    }
    std::vector<Finding> shown;
    for (const Finding& f : sorted) {
        if (f.cause || f.severity == Severity::Note) {
            shown.push_back(f);
        } else {
            // Each comparison adds 1 or 0, so one of the two counts goes up.
            foldedErrors += f.severity == Severity::Error;
            foldedWarnings += f.severity == Severity::Warning;
        }
    }
    return shown;
}

std::string Findings::Line(const Finding& f) {
    std::string line = Printable(f.file);
    // A column means nothing without its line, so it is printed only inside this test.
    if (f.line > 0) {
        line += ':' + std::to_string(f.line);
        if (f.column > 0) {
            line += ':' + std::to_string(f.column);
        }
    }
    return line + ": " + SeverityName(f.severity) + ": " + Printable(f.message);
}

void Findings::Print(std::ostream& out) const {
    int foldedErrors = 0;
    int foldedWarnings = 0;
    int errors = 0;
    int warnings = 0;
    // The totals are taken from what is shown, after repeats are dropped and followers folded, so
    // they can be lower than ErrorCount and WarningCount.
    for (const Finding& f : Shown(foldedErrors, foldedWarnings)) {
        out << Line(f) << '\n';
        errors += f.severity == Severity::Error;
        warnings += f.severity == Severity::Warning;
    }
    out << Counted(errors, "error") << ", " << Counted(warnings, "warning");
    // Something is folded only when there is a cause, and then the errors shown are the causes
    // alone, so errors picks "it" or "them". One cause with three errors and a warning behind it
    // ends in "1 error, 0 warnings; 3 errors and 1 warning more follow from it and are left out:
    // mend it and check again".
    if (foldedErrors + foldedWarnings > 0) {
        out << "; " << Counted(foldedErrors, "error") << " and "
            << Counted(foldedWarnings, "warning") << " more follow from "
            << (errors == 1 ? "it" : "them") << " and are left out: mend "
            << (errors == 1 ? "it" : "them") << " and check again";
    }
    out << '\n';
}

void Findings::PrintJson(std::ostream& out) const {
    // Takes Sorted and not Shown: nothing is folded here, even when there is a cause.
    const std::vector<Finding> sorted = Sorted();
    out << '[';
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        const Finding& f = sorted[i];
        const std::string fix = FixOf(f.message);
        // The separator goes before each object, so no comma trails the last one; an empty list
        // comes out as "[]". A column is written only together with a line.
        out << (i == 0 ? "\n" : ",\n") << "  {\"file\": " << JsonString(f.file)
            << ", \"line\": " << JsonNumberOrNull(f.line)
            << ", \"column\": " << JsonNumberOrNull(f.line > 0 ? f.column : 0)
            << ", \"severity\": \"" << SeverityName(f.severity)
            << "\", \"message\": " << JsonString(f.message)
            << ", \"fix\": " << (fix.empty() ? "null" : JsonString(fix)) << '}';
    }
    out << (sorted.empty() ? "]\n" : "\n]\n");
}

// Counts the findings as reported, repeats and folded ones included.
int Findings::ErrorCount() const {
    return static_cast<int>(std::count_if(findings.begin(), findings.end(), [](const Finding& f) {
        return f.severity == Severity::Error;
    }));
}

int Findings::WarningCount() const {
    return static_cast<int>(std::count_if(findings.begin(), findings.end(), [](const Finding& f) {
        return f.severity == Severity::Warning;
    }));
}

std::string Printable(const std::string& text) {
    std::string shown;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = Utf8Length(text, i);
        const auto byte = static_cast<unsigned char>(text[i]);
        // A C1 control in UTF-8 is 0xC2 followed by 0x80 to 0x9F. The length test comes first, so
        // text[i + 1] exists.
        const bool c1 =
            length == 2 && byte == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0;
        if (length == 0 || byte < 0x20 || byte == 0x7F || c1) {
            const unsigned code = c1 ? static_cast<unsigned char>(text[i + 1]) : byte;
            shown += Hex(code);
            // A C1 pair is one character and gets one escape, so both bytes are passed. A stray
            // byte is passed alone, and the next byte is tried as a fresh start.
            i += c1 ? 2 : 1;
            continue;
        }
        if (const char32_t code = CodeAt(text, i, length); IsInvisible(code)) {
            shown += "<" + UnicodeName(code) + ">";
        } else {
            shown.append(text, i, length);
        }
        i += length;
    }
    return shown;
}

std::int32_t EntryColumn(const std::string& line) {
    const std::size_t start = line.find_first_not_of(" \t");
    return start == std::string::npos ? 1 : static_cast<std::int32_t>(start + 1);
}

std::string FixOf(const std::string& message) {
    std::string text = message;
    std::string named;
    const std::string open = " (did you mean ";
    // The hint must close the message; one in the middle is left alone. The size test keeps the
    // length computed for substr from wrapping below zero.
    if (const std::size_t at = text.rfind(open); at != std::string::npos &&
                                                 text.size() >= at + open.size() + 2 &&
                                                 text.compare(text.size() - 2, 2, "?)") == 0) {
        // Keeps the quoting: "(did you mean `color`?)" gives "`color`", and the advice becomes
        // "write `color`". The hint is then cut off so that the clause before it is the last one.
        named = text.substr(at + open.size(), text.size() - 2 - at - open.size());
        text.erase(at);
    }
    // The last clause, after "; " or ": ", when it is an instruction.
    std::string advice;
    const std::size_t semicolon = text.rfind("; ");
    const std::size_t colon = text.rfind(": ");
    const std::size_t last = semicolon == std::string::npos ? colon
                             : colon == std::string::npos   ? semicolon
                                                            : std::max(semicolon, colon);
    // Both separators are two characters long, so last + 2 is where the clause starts. "line too
    // long: split it" gives "split it"; a clause that states a fact gives nothing.
    if (last != std::string::npos && StartsWithAdvice(text.substr(last + 2))) {
        advice = text.substr(last + 2);
    }
    if (!named.empty()) {
        advice += (advice.empty() ? "write " : "; or write ") + named;
    }
    return advice;
}

bool IsInvisible(char32_t c) {
    return c == 0xAD || c == 0x34F || c == 0x61C || c == 0x115F || c == 0x1160 || c == 0x180E ||
           (c >= 0x200B && c <= 0x200F) || (c >= 0x2028 && c <= 0x202E) ||
           (c >= 0x2060 && c <= 0x206F) || c == 0x3164 || (c >= 0xFE00 && c <= 0xFE0F) ||
           c == 0xFEFF || (c >= 0xFFF9 && c <= 0xFFFB) || (c >= 0xE0000 && c <= 0xE0FFF);
}

std::string UnicodeName(char32_t character) {
    const char* digits = "0123456789ABCDEF";
    std::string hex;
    // Digits come out lowest first and are put in front. At least four are written: 0xAD gives
    // U+00AD, 0xE0001 gives U+E0001.
    for (char32_t rest = character; rest != 0 || hex.size() < 4; rest >>= 4) {
        hex.insert(hex.begin(), digits[rest & 0xF]);
    }
    return "U+" + hex;
}

std::string NearestName(const std::string& name, const std::vector<std::string>& candidates) {
    std::string best;
    // One more than the distance allowed, as the test below is strict: a name of 4 bytes allows 1
    // edit, one of 9 allows 3.
    std::size_t bestDistance = std::max<std::size_t>(1, name.size() / 3) + 1;
    for (const std::string& candidate : candidates) {
        if (candidate == name || candidate.empty()) {
            continue;
        }
        const std::size_t distance =
            Lower(candidate) == Lower(name) ? 0 : EditDistance(Lower(candidate), Lower(name));
        // A tie keeps the earlier candidate, so the order of candidates matters.
        if (distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    }
    return best;
}

std::string DidYouMean(const std::string& name, const std::vector<std::string>& candidates,
                       const std::string& open, const std::string& close) {
    const std::string nearest = NearestName(name, candidates);
    // FixOf searches for this exact opening and for "?)" at the end; change the wording in both
    // places together.
    return nearest.empty() ? "" : " (did you mean " + open + nearest + close + "?)";
}

}  // namespace skintool
