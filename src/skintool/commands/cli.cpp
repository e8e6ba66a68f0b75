/*
 * Turns a command's arguments into positionals and options, and words the errors that commands
 * share. ParseCommand adds --help to the flags and hands over to Parse, which fills the object's
 * two containers for Has and Value to answer from. ParseWhole and ParseSize turn option values
 * into range-checked numbers. The helpers that report an error also return the status, so a caller
 * can do both in one statement.
 */
#include "skintool/commands/cli.h"

#include <cstdlib>

namespace skintool {

bool Arguments::Parse(const std::vector<std::string>& args, const std::set<std::string>& valued,
                      const std::set<std::string>& flags, const std::string& command,
                      const Io& io) {
    bool onlyPositional = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        // A lone - and an empty argument are positionals, as is everything after --.
        if (onlyPositional || arg.size() < 2 || arg[0] != '-') {
            positional.push_back(arg);
            continue;
        }
        if (arg == "--") {
            onlyPositional = true;
            continue;
        }
        std::string value;
        bool inlineValue = false;
        // The first = splits, so --name=a=b has the value a=b.
        if (const std::size_t equals = arg.find('='); equals != std::string::npos) {
            value = arg.substr(equals + 1);
            arg = arg.substr(0, equals);
            inlineValue = true;
        }
        // A flag given a value, such as --force=yes, falls through and is reported as an unknown
        // option.
        if (flags.count(arg) != 0 && !inlineValue) {
            options[arg] = "";
        } else if (valued.count(arg) != 0) {
            if (!inlineValue) {
                if (i + 1 == args.size()) {
                    UsageError(io, command, "option " + arg + " needs a value");
                    return false;
                }
                // The next argument is taken whatever it looks like: --size --fixed makes --fixed
                // the size.
                value = args[++i];
            }
            options[arg] = value;
        } else {
            UsageError(io, command, "unknown option " + arg);
            return false;
        }
    }
    return true;
}

int Arguments::ParseCommand(const std::vector<std::string>& args,
                            const std::set<std::string>& valued, std::set<std::string> flags,
                            const std::string& command, const char* help, const Io& io) {
    flags.insert("--help");
    if (!Parse(args, valued, flags, command, io)) {
        return kUsage;
    }
    // Looked at after the whole line has parsed, so an unknown option beside --help is still a
    // usage error.
    if (Has("--help")) {
        io.out << help;
        return kClean;
    }
    return kGoOn;
}

std::string Arguments::Value(const std::string& option) const {
    auto found = options.find(option);
    return found == options.end() ? "" : found->second;
}

int UsageError(const Io& io, const std::string& command, const std::string& message) {
    const std::string who = command.empty() ? "oraculix-skin" : "oraculix-skin " + command;
    io.err << who << ": " << message << "\n"
           << "Try '" << who << " --help' for more information.\n";
    return kUsage;
}

int SayCannotWrite(const Io& io, const std::string& command, const device::OutputFailure& failure) {
    io.err << "oraculix-skin " << command << ": cannot write " << failure.file << ": "
           << failure.reason << (failure.readOnly ? " (--force replaces it)" : "") << "\n";
    return kFailed;
}

bool ParseWhole(const std::string& text, long low, long high, long& value) {
    // Nine digits reach 999999999 at most, which fits a 32-bit long, so strtol cannot overflow.
    if (text.empty() || text.size() > 9) {
        return false;
    }
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    value = std::strtol(text.c_str(), nullptr, 10);
    // value is already overwritten when the range test fails, so callers must go by the result.
    return value >= low && value <= high;
}

bool ParseSize(const std::string& text, int& width, int& height) {
    const std::size_t x = text.find('x');
    long w = 0;
    long h = 0;
    // 240x320x2 fails because its second half, 320x2, holds a non-digit; width and height stay
    // untouched on failure.
    if (x == std::string::npos || !ParseWhole(text.substr(0, x), 1, 8192, w) ||
        !ParseWhole(text.substr(x + 1), 1, 8192, h)) {
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

}  // namespace skintool
