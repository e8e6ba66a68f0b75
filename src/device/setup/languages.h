// The languages of the program folder: languages/<code>.mui files, the code being what a
// locale names ("de" for de_DE.UTF-8, "pt-BR" for pt_BR.UTF-8, which falls back to "pt"). The
// user's choice is a copy of one of them as current.mui in the user's own folder (a portable
// copy's user/ folder beside the program); nothing is ever written anywhere else.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "device/host/output.h"
#include "device/setup/program_folder.h"
#include "device/types.h"

namespace device {

struct LanguageEntry {
    std::string code;      // from the file name: "de", "pt-BR" (the language lower case)
    std::string name;      // the file's MAIN Name, in UTF-8; the code when it has none
    std::string hostPath;  // the user's file when there is one, else the skin's
};

// The code page a language file's texts are written in: its MAIN CodePage when the device
// has that code page, else 1252.
UINT LanguageCodePage(const std::string& bytes);

// The MAIN Name of a language file's bytes, read in its code page, in UTF-8 (at most 60
// bytes of it); empty without one.
std::string LanguageName(const std::string& bytes);

// Every language of the folder's layers, sorted by code.
std::vector<LanguageEntry> FindLanguages(const ProgramFolder& folder);

// The index of the language whose file is the current.mui in use; -1 for none.
int LanguageInUse(const ProgramFolder& folder, const std::vector<LanguageEntry>& languages);

// Makes folder and every missing folder above it, private to the user (0700) as the XDG
// rules ask. False, with failure.reason naming the path in the way (a file where a folder
// should be) or the system's reason, when it cannot.
bool MakePrivateFolders(const std::string& folder, OutputFailure& failure);

// --language: one line per language, the one in use marked with "*"; the exit code.
int ListLanguages(const ProgramFolder& folder, std::FILE* out);

// --language NAME (a code or a name, either case) or auto; the exit code: 0 done, 2 for an
// unknown name (the known ones are listed), 1 when the choice cannot be kept.
int ChooseLanguage(const ProgramFolder& folder, const std::string& name, std::FILE* out,
                   std::FILE* err);

}  // namespace device
