// oraculix-skin: the skin author's kit. It runs the program's own code on the headless
// device, so what it reports and pictures is what the program does.
#include <iostream>
#include <new>

#include "skin/pixel_dispatch.h"
#include "skintool/commands/commands.h"

int main(int argc, char** argv) {
    // The program's own pixel loops say who is warning about ORACULIX_CPU.
    SetProgramName("oraculix-skin");
    const skintool::Args args(argv + 1, argv + argc);
    // Every size a command makes is checked against its budget before it is allocated;
    // memory that still runs out ends the command here, with one line, after the
    // destructors on the way have removed every temporary file it made.
    try {
        return skintool::RunKit(args, skintool::Io{std::cout, std::cerr});
    } catch (const std::bad_alloc&) {
        std::cerr << "oraculix-skin: out of memory; nothing was written\n";
        return skintool::kFailed;
    }
}
