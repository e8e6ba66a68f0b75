// The tests' temporary folder: it lies where TMPDIR says, and a folder that cannot be made
// stops the test instead of letting it write elsewhere.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "support/skin_files.h"

namespace {

using testing_support::TempFolder;

// The variable naming the temporary folder: TMP on Windows, TMPDIR elsewhere.
#ifdef _WIN32
constexpr const char* kTemporaryVariable = "TMP";
void Set(const char* name, const std::string& value) {
    _putenv_s(name, value.c_str());
}
void Unset(const char* name) {
    _putenv_s(name, "");
}
#else
constexpr const char* kTemporaryVariable = "TMPDIR";
void Set(const char* name, const std::string& value) {
    setenv(name, value.c_str(), 1);
}
void Unset(const char* name) {
    unsetenv(name);
}
#endif

// Sets the temporary folder for the life of the object, then puts back what was there.
class TemporaryDirectorySetting {
  public:
    explicit TemporaryDirectorySetting(const std::string& value) {
        if (const char* old = std::getenv(kTemporaryVariable)) {
            old_ = old;
        }
        Set(kTemporaryVariable, value);
    }
    ~TemporaryDirectorySetting() {
        if (old_) {
            Set(kTemporaryVariable, *old_);
        } else {
            Unset(kTemporaryVariable);
        }
    }

  private:
    std::optional<std::string> old_;
};

TEST(TempFolder, LiesInTmpdirAndGoesWithEverythingInIt) {
    const TempFolder outer;
    std::string inner;
    {
        const TemporaryDirectorySetting setting(outer.Host());
        const TempFolder folder;
        inner = folder.Host();
        EXPECT_EQ(std::filesystem::path(inner).parent_path(), outer.Host());
        folder.Write("a/b.ini", "[x]\n");
        EXPECT_TRUE(std::filesystem::is_regular_file(folder.HostPath("a/b.ini")));
    }
    EXPECT_FALSE(std::filesystem::exists(inner));
}

TEST(TempFolder, OneThatCannotBeMadeStopsTheTest) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the browser build has no exceptions, and the failure is one";
#endif
    const TempFolder outer;
    outer.Write("plain-file", "");
    const TemporaryDirectorySetting setting(outer.HostPath("plain-file"));
    EXPECT_ANY_THROW(TempFolder());
}

}  // namespace
