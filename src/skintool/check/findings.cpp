#include "skintool/check/findings.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <tuple>

namespace skintool {
namespace {

// "1 error", "2 errors": the count line reads as compilers print theirs.
std::string Counted(int count, const char* noun) {
    return std::to_string(count) + ' ' + noun + (count == 1 ? "" : "s");
}

std::size_t EditDistance(const std::string& a, const std::string& b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) {
        row[j] = j;
    }
    for (std::size_t i = 1; i <= a.size(); ++i) {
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
    const std::size_t length = lead < 0x80                   ? 1
                               : lead >= 0xC2 && lead < 0xE0 ? 2
                               : lead >= 0xE0 && lead < 0xF0 ? 3
                               : lead >= 0xF0 && lead < 0xF5 ? 4
                                                             : 0;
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

auto SortKey(const Finding& f) {
    return std::tie(f.file, f.line, f.severity, f.message);
}

}  // namespace

void Findings::Error(const std::string& file, std::int32_t line, const std::string& message) {
    findings.push_back({file, line, Severity::Error, message});
}

void Findings::Warning(const std::string& file, std::int32_t line, const std::string& message) {
    findings.push_back({file, line, Severity::Warning, message});
}

void Findings::Note(const std::string& file, std::int32_t line, const std::string& message) {
    findings.push_back({file, line, Severity::Note, message});
}

void Findings::Print(std::ostream& out) const {
    std::vector<Finding> sorted = findings;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Finding& a, const Finding& b) { return SortKey(a) < SortKey(b); });
    sorted.erase(
        std::unique(sorted.begin(), sorted.end(),
                    [](const Finding& a, const Finding& b) { return SortKey(a) == SortKey(b); }),
        sorted.end());
    int errors = 0;
    int warnings = 0;
    for (const Finding& f : sorted) {
        out << Printable(f.file);
        if (f.line > 0) {
            out << ':' << f.line;
        }
        out << ": " << SeverityName(f.severity) << ": " << Printable(f.message) << '\n';
        errors += f.severity == Severity::Error;
        warnings += f.severity == Severity::Warning;
    }
    out << Counted(errors, "error") << ", " << Counted(warnings, "warning") << '\n';
}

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
        const bool c1 =
            length == 2 && byte == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0;
        if (length == 0 || byte < 0x20 || byte == 0x7F || c1) {
            const unsigned code = c1 ? static_cast<unsigned char>(text[i + 1]) : byte;
            shown += Hex(code);
            i += c1 ? 2 : 1;
            continue;
        }
        shown.append(text, i, length);
        i += length;
    }
    return shown;
}

std::string NearestName(const std::string& name, const std::vector<std::string>& candidates) {
    std::string best;
    std::size_t bestDistance = std::max<std::size_t>(1, name.size() / 3) + 1;
    for (const std::string& candidate : candidates) {
        if (candidate == name || candidate.empty()) {
            continue;
        }
        const std::size_t distance =
            Lower(candidate) == Lower(name) ? 0 : EditDistance(Lower(candidate), Lower(name));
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
    return nearest.empty() ? "" : " (did you mean " + open + nearest + close + "?)";
}

}  // namespace skintool
