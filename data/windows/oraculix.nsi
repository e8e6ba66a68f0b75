; The Windows installer: the program and both skins, a Start menu entry, and an uninstaller
; registered in the list of programs, for all users (Program Files, HKLM) or for the user
; alone (%LOCALAPPDATA%\Programs\Oraculix, HKCU, no administrator rights). Built by
; `make windows-installer` (cmake/WindowsInstaller.cmake), which defines VERSION, PROGRAM
; (the program to install), SKINS (the skins folder), ICON, LICENSE and OUTFILE.
;
; One install per user and one for the machine: a start finds the existing one by its
; Uninstall key and installs over it, in its folder, after taking away what the old version
; put there. A running copy is found by the mutex the program holds and asked to close; a
; newer version is not replaced by an older one unless asked (/FORCE when silent). What the
; installer and the uninstaller refuse is written, a line each, to %TEMP%\oraculix-setup.log,
; and they end with a code other than 0, having changed nothing.
;
; setup.exe [/S] [/CurrentUser | /AllUsers] [/FORCE] [/D=FOLDER]
Unicode true
; A 64-bit program, installed by a 64-bit installer into the 64-bit Program Files.
Target amd64-unicode
SetCompressor /SOLID lzma
; Administrators are asked to elevate (an install for all users needs it); other users run
; as they are and may install for themselves.
RequestExecutionLevel highest

!include "FileFunc.nsh"
!include "LogicLib.nsh"
!include "nsDialogs.nsh"
!include "WordFunc.nsh"
!include "x64.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Oraculix"
; The running copy's mutex: "Local\oraculix-copy/" and its window's class and title.
!define RUNNING_MUTEX "Local\oraculix-copy/TOraculix/Oraculix"
!define SYNCHRONIZE 0x00100000
!define CLOSE_WAIT_TENTHS 50

Name "Oraculix ${VERSION}"
OutFile "${OUTFILE}"
Icon "${ICON}"
UninstallIcon "${ICON}"
InstallDir "$PROGRAMFILES64\Oraculix"
LicenseData "${LICENSE}"
ShowInstDetails nevershow
ShowUninstDetails nevershow

Var Mode        ; AllUsers or CurrentUser
Var ModeGiven   ; 1 when the command line or an existing install chose the mode
Var OldFolder   ; the folder of the install found, empty when there is none
Var OldVersion
Var Force
Var AllUsersButton

Page license
Page custom ChooseModePage LeaveModePage
Page directory SkipWhenInstalled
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

; Appends the line on the stack to %TEMP%\oraculix-setup.log.
!macro LogFunctions PREFIX
Function ${PREFIX}WriteLogLine
  Exch $0
  Push $1
  ClearErrors
  FileOpen $1 "$TEMP\oraculix-setup.log" a
  ${IfNot} ${Errors}
    FileSeek $1 0 END
    FileWrite $1 "$0$\r$\n"
    FileClose $1
  ${EndIf}
  Pop $1
  Pop $0
FunctionEnd

; Asks a running copy to close and waits a few seconds for it; $0 is 1 when none runs then.
Function ${PREFIX}CloseRunningCopy
  Push $1
  Push $2
  StrCpy $0 0
  StrCpy $2 0
  ${Do}
    System::Call 'kernel32::OpenMutexW(i ${SYNCHRONIZE}, i 0, w "${RUNNING_MUTEX}") p .r1'
    ${If} $1 P= 0
      StrCpy $0 1
      ${Break}
    ${EndIf}
    System::Call 'kernel32::CloseHandle(p r1)'
    ${If} $2 >= ${CLOSE_WAIT_TENTHS}
      ${Break}
    ${EndIf}
    ; As its close button asks it; a copy that does not answer must not hold this up.
    FindWindow $1 "TOraculix" "Oraculix"
    ${If} $1 P<> 0
      System::Call 'user32::PostMessageW(p r1, i ${WM_CLOSE}, p 0, p 0)'
    ${EndIf}
    Sleep 100
    IntOp $2 $2 + 1
  ${Loop}
  Pop $2
  Pop $1
FunctionEnd

; Ends with code 3, having changed nothing, when a copy still runs after it was asked to
; close: a running program can be neither replaced nor removed.
Function ${PREFIX}RefuseWhileRunning
  Call ${PREFIX}CloseRunningCopy
  ${If} $0 != 1
  ${AndIfNot} ${Silent}
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "Oraculix is running and did not close. Close it, then retry." IDCANCEL +2
    Call ${PREFIX}CloseRunningCopy
  ${EndIf}
  ${If} $0 != 1
    Push "oraculix-setup: refused: Oraculix is running and did not close; nothing was changed"
    Call ${PREFIX}WriteLogLine
    SetErrorLevel 3
    Quit
  ${EndIf}
FunctionEnd
!macroend
!insertmacro LogFunctions ""
!insertmacro LogFunctions "un."

; Ends with code 2 after the line on the stack went to the log (and, not silent, to a box).
Function Refuse
  Exch $0
  Push $0
  Call WriteLogLine
  ${IfNot} ${Silent}
    MessageBox MB_ICONSTOP "$0"
  ${EndIf}
  SetErrorLevel 2
  Quit
FunctionEnd

Function .onInit
  SetRegView 64
  StrCpy $Force 0
  StrCpy $ModeGiven 0
  StrCpy $Mode ""
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/FORCE" $R1
  ${IfNot} ${Errors}
    StrCpy $Force 1
  ${EndIf}
  ClearErrors
  ${GetOptions} $R0 "/CurrentUser" $R1
  ${IfNot} ${Errors}
    StrCpy $Mode CurrentUser
  ${EndIf}
  ClearErrors
  ${GetOptions} $R0 "/AllUsers" $R1
  ${IfNot} ${Errors}
    ${If} $Mode != ""
      Push "oraculix-setup: /AllUsers and /CurrentUser both given; give one"
      Call Refuse
    ${EndIf}
    StrCpy $Mode AllUsers
  ${EndIf}
  ; For whom: the command line, else the install found (the user's own first), else all
  ; users when the user may install for them (the choice page asks when not silent).
  ${If} $Mode != ""
    StrCpy $ModeGiven 1
  ${Else}
    ReadRegStr $R1 HKCU "${UNINSTALL_KEY}" "InstallLocation"
    ReadRegStr $R2 HKLM "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $R1 != ""
      StrCpy $Mode CurrentUser
      StrCpy $ModeGiven 1
    ${ElseIf} $R2 != ""
      StrCpy $Mode AllUsers
      StrCpy $ModeGiven 1
    ${Else}
      UserInfo::GetAccountType
      Pop $R3
      ${If} $R3 == "Admin"
        StrCpy $Mode AllUsers
      ${Else}
        StrCpy $Mode CurrentUser
      ${EndIf}
    ${EndIf}
  ${EndIf}
  Call UseMode
FunctionEnd

; The shell's folders and registry root (SHCTX) for $Mode, the install found there, and
; $INSTDIR: the install's own folder when there is one, else /D= or the mode's usual folder.
Function UseMode
  ${If} $Mode == AllUsers
    SetShellVarContext all
  ${Else}
    SetShellVarContext current
  ${EndIf}
  ReadRegStr $OldFolder SHCTX "${UNINSTALL_KEY}" "InstallLocation"
  ReadRegStr $OldVersion SHCTX "${UNINSTALL_KEY}" "DisplayVersion"
  ${If} $OldFolder != ""
    StrCpy $INSTDIR $OldFolder
  ${ElseIf} $Mode == CurrentUser
  ${AndIf} $INSTDIR == "$PROGRAMFILES64\Oraculix"
    StrCpy $INSTDIR "$LOCALAPPDATA\Programs\Oraculix"
  ${ElseIf} $Mode == AllUsers
  ${AndIf} $INSTDIR == "$LOCALAPPDATA\Programs\Oraculix"
    StrCpy $INSTDIR "$PROGRAMFILES64\Oraculix"
  ${EndIf}
FunctionEnd

Function ChooseModePage
  ${If} $ModeGiven == 1
    Abort
  ${EndIf}
  nsDialogs::Create 1018
  Pop $R0
  ${NSD_CreateLabel} 0 0 100% 24u "Install Oraculix for:"
  Pop $R0
  ${NSD_CreateRadioButton} 10u 30u 100% 12u "everyone who uses this computer (needs administrator rights)"
  Pop $AllUsersButton
  ${NSD_CreateRadioButton} 10u 46u 100% 12u "only me"
  Pop $R1
  ${If} $Mode == AllUsers
    ${NSD_Check} $AllUsersButton
  ${Else}
    ${NSD_Check} $R1
  ${EndIf}
  nsDialogs::Show
FunctionEnd

Function LeaveModePage
  ${NSD_GetState} $AllUsersButton $R0
  ${If} $R0 == ${BST_CHECKED}
    StrCpy $Mode AllUsers
  ${Else}
    StrCpy $Mode CurrentUser
  ${EndIf}
  Call UseMode
FunctionEnd

Function SkipWhenInstalled
  ${If} $OldFolder != ""
    Abort
  ${EndIf}
FunctionEnd

; What may stop the install, looked at before anything changes: the rights, the version
; found, a running copy.
Function CheckBeforeInstalling
  ${If} $Mode == AllUsers
    UserInfo::GetAccountType
    Pop $R0
    ${If} $R0 != "Admin"
      Push "oraculix-setup: installing for all users needs administrator rights; /CurrentUser installs for you alone"
      Call Refuse
    ${EndIf}
  ${EndIf}
  ${If} $OldVersion != ""
    ${VersionCompare} "${VERSION}" "$OldVersion" $R0
    ${If} $R0 == 2
    ${AndIf} $Force != 1
      ${If} ${Silent}
        Push "oraculix-setup: Oraculix $OldVersion is installed in $OldFolder; the older ${VERSION} does not replace it without /FORCE"
        Call WriteLogLine
        SetErrorLevel 4
        Quit
      ${EndIf}
      MessageBox MB_YESNO|MB_ICONQUESTION "Oraculix $OldVersion, a newer version, is installed. Replace it with the older ${VERSION}?" IDYES +3
      SetErrorLevel 4
      Quit
    ${EndIf}
  ${EndIf}
  Call RefuseWhileRunning
FunctionEnd

; What every version of the installer puts into its folder, but the uninstaller itself.
!macro RemoveProgramFiles FOLDER
  Delete "${FOLDER}\oraculix.exe"
  Delete "${FOLDER}\LICENSE.txt"
  RMDir /r "${FOLDER}\skins\default"
  RMDir /r "${FOLDER}\skins\vga"
  RMDir "${FOLDER}\skins"
!macroend

Section "Oraculix"
  Call CheckBeforeInstalling
  ; What the old version installed and this one does not ship goes with the old version.
  ${If} $OldFolder != ""
  ${AndIf} ${FileExists} "$OldFolder\oraculix.exe"
    !insertmacro RemoveProgramFiles "$OldFolder"
  ${EndIf}
  SetOutPath "$INSTDIR"
  File "/oname=oraculix.exe" "${PROGRAM}"
  File "/oname=LICENSE.txt" "${LICENSE}"
  SetOutPath "$INSTDIR\skins"
  File /r "${SKINS}/default"
  File /r "${SKINS}/vga"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\Oraculix.lnk" "$INSTDIR\oraculix.exe" "" "$INSTDIR\oraculix.exe" 0

  ${GetSize} "$INSTDIR" "/S=0K" $R0 $R1 $R2
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "Oraculix"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "The Oraculix developers"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\oraculix.exe"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $R0
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Var UninstallKeyIsOurs

; The uninstaller serves the install its folder holds: it takes the Uninstall key and the
; Start menu entry only when the key names this folder, so that an older copy elsewhere
; never takes another install's.
Function un.onInit
  SetRegView 64
  StrCpy $UninstallKeyIsOurs 0
  ReadRegStr $R0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ReadRegStr $R1 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $R0 == $INSTDIR
    SetShellVarContext all
    StrCpy $UninstallKeyIsOurs 1
  ${ElseIf} $R1 == $INSTDIR
    SetShellVarContext current
    StrCpy $UninstallKeyIsOurs 1
  ${Else}
    SetShellVarContext current
  ${EndIf}
FunctionEnd

; Removes what the installer put there, and the folders it made when they are empty then;
; the user's own folder (%APPDATA%\Oraculix) is the user's and stays.
Section "Uninstall"
  Call un.RefuseWhileRunning
  ${If} $UninstallKeyIsOurs == 1
    Delete "$SMPROGRAMS\Oraculix.lnk"
    DeleteRegKey SHCTX "${UNINSTALL_KEY}"
  ${EndIf}
  !insertmacro RemoveProgramFiles "$INSTDIR"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
SectionEnd
