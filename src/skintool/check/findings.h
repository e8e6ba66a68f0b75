// What check reports: findings as compilers print them, FILE:LINE:COLUMN: error|warning|note:
// message (FILE:LINE: where the column is not known, FILE: for the file as a whole), FILE
// relative to the skin folder, sorted by file and line, then a count of the errors and
// warnings; or the same findings as one JSON array (docs/check-findings.schema.json). No control
// character is ever printed: one that a skin file holds is shown as \xNN, so a terminal never takes
// it as an escape.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace skintool {

enum class Severity { Error, Warning, Note };

struct Finding {
    std::string file;
    std::int32_t line = 0;    // 0: the finding is about the file as a whole
    std::int32_t column = 0;  // 1-based byte of the line where its entry starts; 0: not known
    Severity severity = Severity::Error;
    std::string message;
    bool cause = false;  // an error that spoils how the program reads what follows (Cause)
};

class Findings {
  public:
    void Error(const std::string& file, std::int32_t line, const std::string& message);
    void Warning(const std::string& file, std::int32_t line, const std::string& message);
    // Not a problem: what check assumed (the screen it laid the skin out on); not counted.
    void Note(const std::string& file, std::int32_t line, const std::string& message);
    // An error that spoils the reading of a whole file (a byte-order mark that swallows its
    // first line, CR-only line ends), so that most other findings follow from it.
    void Cause(const std::string& file, std::int32_t line, const std::string& message);

    // What Print shows: sorted, without repeats; with a cause, the causes and notes alone,
    // and folded the number of errors and warnings left out, which follow from them.
    std::vector<Finding> Shown(int& foldedErrors, int& foldedWarnings) const;
    // Shown, then "N errors, M warnings" ("1 error" in the singular), and with causes what
    // was folded into them.
    void Print(std::ostream& out) const;
    // The same findings, sorted and without repeats, as a JSON array of objects {file, line,
    // column, severity, message, fix}; line, column and fix are null where there is none.
    void PrintJson(std::ostream& out) const;
    // The findings in the order Print prints them, without repeats.
    std::vector<Finding> Sorted() const;
    // The line Print prints for one finding, without its line end.
    static std::string Line(const Finding& finding);
    // Sets the column of every finding on a line that text gives for its file: lines(file,
    // line) is that line's text, or null when it is not known.
    template <typename LineText>
    void PlaceColumns(const LineText& lines);
    int ErrorCount() const;
    int WarningCount() const;
    const std::vector<Finding>& All() const { return findings; }

  private:
    std::vector<Finding> findings;
};

// The 1-based byte where the entry of a line starts (after its leading blanks); 1 for a
// line of blanks.
std::int32_t EntryColumn(const std::string& line);

template <typename LineText>
void Findings::PlaceColumns(const LineText& lines) {
    for (Finding& finding : findings) {
        if (finding.line > 0 && finding.column == 0) {
            if (const std::string* text = lines(finding.file, finding.line)) {
                finding.column = EntryColumn(*text);
            }
        }
    }
}

// The advice a message ends with, as an instruction ("write 0xFFE7A6", "split it"), or ""
// when it gives none; a closing "(did you mean X?)" is the advice "write X".
std::string FixOf(const std::string& message);

// text with every control character (C0, DEL, and C1 as UTF-8 or as a lone byte) and every
// byte that is not part of valid UTF-8 written as \xNN, and every character that prints as
// nothing (IsInvisible) as <U+XXXX>, so that a reader sees what a name holds.
std::string Printable(const std::string& text);

// Characters a terminal shows as nothing or as a plain space: format characters such as
// U+200B and U+FEFF, joiners, bidirectional marks, variation selectors, the soft hyphen.
bool IsInvisible(char32_t character);
// "U+200B": the character by its code, for one that cannot be shown between backticks.
std::string UnicodeName(char32_t character);

// The closest of candidates to name, or "" when none is close: same letters but for case,
// or at most a third of the letters changed, added or removed.
std::string NearestName(const std::string& name, const std::vector<std::string>& candidates);

// " (did you mean X?)" with X quoted as given, or "" without a near candidate.
std::string DidYouMean(const std::string& name, const std::vector<std::string>& candidates,
                       const std::string& open, const std::string& close);

}  // namespace skintool
