// Runs a command of the skin kit as its user would, with its messages dropped: the fuzz
// targets of the kit's own readers.
#pragma once

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "skintool/commands/commands.h"

namespace fuzz {

// The command's status, which is the kit's 0 (done), 1 (failed, or findings) or 2 (a usage
// error) whatever the input: any other ends the run as a finding.
inline int RunKitQuietly(const std::vector<std::string>& args) {
    std::ostream nowhere(nullptr);
    const int status = skintool::RunKit(args, skintool::Io{nowhere, nowhere});
    if (status < 0 || status > 2) {
        std::abort();
    }
    return status;
}

// The bytes of the file at hostPath, or "(none)" when there is no file to read.
inline std::string BytesOrNone(const std::string& hostPath) {
    std::ifstream file(hostPath, std::ios::binary);
    return file
               ? std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>())
               : std::string("(none)");
}

// Runs a writer of the kit whose output is out: a run that does not succeed must leave the
// file there as it was, byte for byte (or none where there was none).
inline int RunWriterQuietly(const std::vector<std::string>& args, const std::string& out) {
    const std::string before = BytesOrNone(out);
    const int status = RunKitQuietly(args);
    if (status != 0 && BytesOrNone(out) != before) {
        std::abort();
    }
    return status;
}

}  // namespace fuzz
