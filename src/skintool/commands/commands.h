// The kit's subcommands. Each takes the arguments after its name and returns the exit
// status (kClean, kFailed or kUsage).
#pragma once

#include <string>
#include <vector>

#include "skintool/commands/cli.h"

namespace skintool {

using Args = std::vector<std::string>;

// The whole command line after the program's name.
int RunKit(const Args& args, const Io& io);

int RunCheck(const Args& args, const Io& io);
int RunPreview(const Args& args, const Io& io);
int RunReveal(const Args& args, const Io& io);
int RunPicture(const Args& args, const Io& io);
int RunFont(const Args& args, const Io& io);
int RunAnswers(const Args& args, const Io& io);
int RunNew(const Args& args, const Io& io);
int RunLanguage(const Args& args, const Io& io);
int RunSound(const Args& args, const Io& io);
int RunWatch(const Args& args, const Io& io);

}  // namespace skintool
