// Runs a command of the skin kit as its user would, with its messages dropped: the fuzz
// targets of the kit's own readers.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "skintool/commands.h"

namespace fuzz {

inline int RunKitQuietly(const std::vector<std::string>& args) {
    std::ostream nowhere(nullptr);
    return skintool::RunKit(args, skintool::Io{nowhere, nowhere});
}

}  // namespace fuzz
