// Where device paths live on the host. The program's own folder, as GetModuleFileNameW
// reports it, is \Program Files\Oraculix\ and maps to the host folders program_folder.h
// chooses, whatever characters their names hold. Any other device path maps to the host path
// with its backslashes turned into slashes. Names are matched without regard to case, as on
// the handheld.
#pragma once

#include <string>
#include <string_view>

#include "device/setup/program_folder.h"

namespace device {

std::u16string ModuleFileName();
std::string HostPath(std::u16string_view devicePath);
// The same for a path in the ANSI code page.
std::string HostPathFromAnsi(std::string_view devicePath);

// The program folder of this run, chosen on first use.
const ProgramFolder& CurrentProgramFolder();

}  // namespace device
