// Where device paths live on the host. The program's own folder, as GetModuleFileNameW
// reports it, is \Program Files\Oraculix\ and maps to the host folders program_folder.h
// chooses, whatever characters their names hold. Any other device path maps to the host path
// with its backslashes turned into slashes. Names are matched without regard to case, as on
// the handheld.
#pragma once

#include <string>
#include <string_view>

#include "device/program_folder.h"

namespace device {

std::u16string ModuleFileName();
std::string HostPath(std::u16string_view devicePath);
// The same for a path in the ANSI code page.
std::string HostPathFromAnsi(std::string_view devicePath);

// Moves the program (tests): deviceFile is what GetModuleFileNameW reports, hostFolder
// is where its folder lies on the host.
void SetProgramLocation(std::u16string deviceFile, std::string hostFolder);
// The same with every layer of a program folder.
void SetProgramFolder(std::u16string deviceFile, ProgramFolder folder);
// The program folder of this run, chosen on first use.
const ProgramFolder& CurrentProgramFolder();

std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

}  // namespace device
