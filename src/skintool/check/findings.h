// What check reports: findings as compilers print them, FILE:LINE: error|warning|note:
// message, FILE relative to the skin folder, sorted by file and line, then a count of the
// errors and warnings. No control character is ever printed: one that a skin file holds is
// shown as \xNN, so a terminal never takes it as an escape.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace skintool {

enum class Severity { Error, Warning, Note };

struct Finding {
    std::string file;
    std::int32_t line = 0;  // 0: the finding is about the file as a whole
    Severity severity = Severity::Error;
    std::string message;
};

class Findings {
  public:
    void Error(const std::string& file, std::int32_t line, const std::string& message);
    void Warning(const std::string& file, std::int32_t line, const std::string& message);
    // Not a problem: what check assumed (the screen it laid the skin out on); not counted.
    void Note(const std::string& file, std::int32_t line, const std::string& message);

    // Sorted, without repeats, then "N errors, M warnings" ("1 error" in the singular).
    void Print(std::ostream& out) const;
    int ErrorCount() const;
    int WarningCount() const;
    const std::vector<Finding>& All() const { return findings; }

  private:
    std::vector<Finding> findings;
};

// text with every control character (C0, DEL, and C1 as UTF-8 or as a lone byte) and every
// byte that is not part of valid UTF-8 written as \xNN.
std::string Printable(const std::string& text);

// The closest of candidates to name, or "" when none is close: same letters but for case,
// or at most a third of the letters changed, added or removed.
std::string NearestName(const std::string& name, const std::vector<std::string>& candidates);

// " (did you mean X?)" with X quoted as given, or "" without a near candidate.
std::string DidYouMean(const std::string& name, const std::vector<std::string>& candidates,
                       const std::string& open, const std::string& close);

}  // namespace skintool
