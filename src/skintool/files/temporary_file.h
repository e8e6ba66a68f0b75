// A file the kit makes for the program to read for a moment (a language made from text that
// is not written anywhere yet), removed when it goes.
#pragma once

#include <string>
#include <string_view>

namespace skintool {

class TemporaryFile {
  public:
    // Writes bytes to a new private file in the system's folder for temporary files; Path()
    // is empty when that fails.
    explicit TemporaryFile(std::string_view bytes);
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const std::string& Path() const { return path; }

  private:
    std::string path;
};

}  // namespace skintool
