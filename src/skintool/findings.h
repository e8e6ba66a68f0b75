// What check reports: findings as compilers print them, FILE:LINE: error|warning: message,
// FILE relative to the skin folder, sorted by file and line, then a count.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace skintool {

enum class Severity { Error, Warning };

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

    // Sorted, without repeats, then "N errors, M warnings" ("1 error" in the singular).
    void Print(std::ostream& out) const;
    int ErrorCount() const;
    int WarningCount() const;
    const std::vector<Finding>& All() const { return findings; }

  private:
    std::vector<Finding> findings;
};

// The closest of candidates to name, or "" when none is close: same letters but for case,
// or at most a third of the letters changed, added or removed.
std::string NearestName(const std::string& name, const std::vector<std::string>& candidates);

// " (did you mean X?)" with X quoted as given, or "" without a near candidate.
std::string DidYouMean(const std::string& name, const std::vector<std::string>& candidates,
                       const std::string& open, const std::string& close);

}  // namespace skintool
