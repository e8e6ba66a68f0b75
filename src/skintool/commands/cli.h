// The command line of the kit: subcommands as git has them, options with values, --help on
// every level, usage errors on standard error with status 2.
#pragma once

#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "device/host/output.h"

namespace skintool {

// Exit statuses, as compilers and linters use them.
inline constexpr int kClean = 0;
inline constexpr int kFailed = 1;  // findings with errors, or a conversion that could not be done
inline constexpr int kUsage = 2;   // a usage error or an unreadable input
inline constexpr int kGoOn = -1;   // not an exit status: the command goes on

struct Io {
    std::ostream& out;
    std::ostream& err;
};

class Arguments {
  public:
    // Options in valued take the next argument (or --name=value); flags take none. False,
    // with a message on io.err, for an unknown option or a missing value.
    bool Parse(const std::vector<std::string>& args, const std::set<std::string>& valued,
               const std::set<std::string>& flags, const std::string& command, const Io& io);

    // Parse for a command that also takes --help: kGoOn when the command goes on; kClean
    // after printing help on io.out; kUsage after a usage error.
    int ParseCommand(const std::vector<std::string>& args, const std::set<std::string>& valued,
                     std::set<std::string> flags, const std::string& command, const char* help,
                     const Io& io);

    bool Has(const std::string& option) const { return options.count(option) != 0; }
    std::string Value(const std::string& option) const;
    std::vector<std::string> positional;

  private:
    std::map<std::string, std::string> options;
};

// One line "oraculix-skin COMMAND: message" and a hint at --help; returns kUsage.
int UsageError(const Io& io, const std::string& command, const std::string& message);

// "oraculix-skin COMMAND: cannot write FILE: REASON" on io.err; returns kFailed.
int SayCannotWrite(const Io& io, const std::string& command, const device::OutputFailure& failure);

// "WxH" with both at least 1; false otherwise.
bool ParseSize(const std::string& text, int& width, int& height);
// A whole number in [low, high]; false otherwise.
bool ParseWhole(const std::string& text, long low, long high, long& value);

}  // namespace skintool
