// oraculix-skin: the skin author's kit. It runs the program's own code on the headless
// device, so what it reports and pictures is what the program does.
#include <iostream>

#include "skintool/commands.h"

int main(int argc, char** argv) {
    const skintool::Args args(argv + 1, argv + argc);
    return skintool::RunKit(args, skintool::Io{std::cout, std::cerr});
}
