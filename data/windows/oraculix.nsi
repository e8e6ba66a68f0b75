; The Windows installer: the program and both skins into Program Files\Oraculix, a Start
; menu entry, and an uninstaller registered in the system's list of programs. Built by
; `make windows-installer` (cmake/WindowsInstaller.cmake), which defines VERSION, PROGRAM
; (the program to install), SKINS (the skins folder), ICON, LICENSE and OUTFILE.
Unicode true
; A 64-bit program, installed by a 64-bit installer into the 64-bit Program Files.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!include "LogicLib.nsh"
!include "x64.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Oraculix"

Name "Oraculix ${VERSION}"
OutFile "${OUTFILE}"
Icon "${ICON}"
UninstallIcon "${ICON}"
InstallDir "$PROGRAMFILES64\Oraculix"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
LicenseData "${LICENSE}"
ShowInstDetails nevershow
ShowUninstDetails nevershow

Page license
Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey "ProductName" "Oraculix"
VIAddVersionKey "FileDescription" "Oraculix installer"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "CompanyName" "The Oraculix developers"
VIAddVersionKey "LegalCopyright" "The Oraculix developers"

Function .onInit
  SetRegView 64
FunctionEnd

Function un.onInit
  SetRegView 64
FunctionEnd

Section "Oraculix"
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  File "/oname=oraculix.exe" "${PROGRAM}"
  File "/oname=LICENSE.txt" "${LICENSE}"
  SetOutPath "$INSTDIR\skins"
  File /r "${SKINS}/default"
  File /r "${SKINS}/vga"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\Oraculix.lnk" "$INSTDIR\oraculix.exe" "" "$INSTDIR\oraculix.exe" 0

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Oraculix"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "The Oraculix developers"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\oraculix.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Removes what the installer put there, and the folders it made when they are empty then;
; the user's own folder (%APPDATA%\Oraculix) is the user's and stays.
Section "Uninstall"
  SetShellVarContext all
  Delete "$SMPROGRAMS\Oraculix.lnk"
  Delete "$INSTDIR\oraculix.exe"
  Delete "$INSTDIR\LICENSE.txt"
  RMDir /r "$INSTDIR\skins\default"
  RMDir /r "$INSTDIR\skins\vga"
  RMDir "$INSTDIR\skins"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
