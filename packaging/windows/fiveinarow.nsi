; The Windows installer: the program under Program Files, a Start-menu
; shortcut, an entry in the list of installed programs, and an uninstaller
; that takes all of it away again. Silent with /S. Made by tools/release.sh:
;   makensis -DVERSION=1.2.3 -DFILES=folder -DICON=file.ico -DOUTFILE=setup.exe fiveinarow.nsi
; FILES holds what is installed: fiveinarow.exe, README.txt and LICENSE.txt.
; Their times go into the installer, so the release gives them one fixed time.
; While the game runs, Windows keeps its program from being replaced or
; deleted: the installer and the uninstaller ask the person to close it first,
; and a silent run (/S) stops with error level 2 before it changes anything.
; The silent uninstall that the entry registers runs the uninstaller in place
; (_?=), so that its error level is the uninstall's own: 0 once everything is
; removed, 2 when the game runs and nothing is, 1 when something is left, and
; 3010 when a restart finishes it.
; Given FINALIZE_UNINSTALLER, a command, makensis hands it the uninstaller it
; has made before storing it in the installer: the release signs it so.
Unicode true
Target amd64-unicode  ; a 64-bit installer for a 64-bit program: no WOW64 redirection
SetCompressor /SOLID lzma

!ifdef FINALIZE_UNINSTALLER
  !uninstfinalize `${FINALIZE_UNINSTALLER} "%1"` = 0
!endif

!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh

!define NAME "Five in a row"
!define PUBLISHER "Seed 7c6d6a79 maintainers"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\fiveinarow"
!define SHORTCUT "$SMPROGRAMS\${NAME}.lnk"
; The game's window: its class, and its caption for a game that registers another class.
!define GAME_CLASS "FiveInARowGraphWindow"
!define GAME_CAPTION "Graph window application"

Name "${NAME} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${NAME}"
; An install over an earlier one goes where that one is.
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
RequestExecutionLevel admin
ShowInstDetails nevershow
ShowUninstDetails nevershow

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "${NAME}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileDescription" "${NAME} ${VERSION} installer"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright (c) 2026 ${PUBLISHER}, MIT License"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!insertmacro MUI_PAGE_LICENSE "${FILES}\LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; Returns once no window of the game is open; ends the run otherwise.
!macro CLOSE_GAME_FIRST UN
Function ${UN}CloseGameFirst
  retry:
    FindWindow $0 "${GAME_CLASS}"
    ${If} $0 = 0
      FindWindow $0 "" "${GAME_CAPTION}"
    ${EndIf}
    ${If} $0 <> 0
      ${If} ${Silent}
        SetErrorLevel 2
        Quit
      ${EndIf}
      MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
        "${NAME} is running. Close the game, then choose Retry to go on, or Cancel to stop." IDRETRY retry
      SetErrorLevel 1  ; stopped by the person
      Quit
    ${EndIf}
FunctionEnd
!macroend
!insertmacro CLOSE_GAME_FIRST ""
!insertmacro CLOSE_GAME_FIRST "un."

Function .onInit
  SetShellVarContext all  ; the shortcut is for every user of the machine
  Call CloseGameFirst
FunctionEnd

Function un.onInit
  SetShellVarContext all
  Call un.CloseGameFirst
FunctionEnd

Section "Install"
  ; Again: the game may have been started while the pages were shown.
  Call CloseGameFirst
  ; An earlier version goes first, by its own uninstaller, so that nothing of
  ; it is left beside this one. It runs from a copy, told the folder with _?=,
  ; so that this installer waits for it and gets its error level, and its own
  ; file is free to go.
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 != ""
  ${AndIf} ${FileExists} "$0\uninstall.exe"
    InitPluginsDir
    CopyFiles /SILENT "$0\uninstall.exe" "$PLUGINSDIR\uninstall.exe"
    ExecWait '"$PLUGINSDIR\uninstall.exe" /S _?=$0' $1
    ${If} $1 <> 0
      MessageBox MB_OK|MB_ICONSTOP "The installed version of ${NAME} could not be removed." /SD IDOK
      SetErrorLevel 2
      Quit
    ${EndIf}
    Delete "$0\uninstall.exe"
    RMDir "$0"
  ${EndIf}

  SetOutPath "$INSTDIR"
  File "${FILES}\fiveinarow.exe"
  File "${FILES}\README.txt"
  File "${FILES}\LICENSE.txt"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  ; A console program: the shortcut opens its console, where the result line shows.
  CreateShortcut "${SHORTCUT}" "$INSTDIR\fiveinarow.exe" "" "$INSTDIR\fiveinarow.exe" 0

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${NAME}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\fiveinarow.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S _?=$INSTDIR'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2  ; in KiB, as Windows reads it
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
  Call un.CloseGameFirst
  ClearErrors
  Delete "$INSTDIR\fiveinarow.exe"
  ${If} ${Errors}  ; started after all: nothing is removed
    MessageBox MB_OK|MB_ICONSTOP "${NAME} is running. Close the game, then uninstall it again." /SD IDOK
    SetErrorLevel 2
    Quit
  ${EndIf}
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "${SHORTCUT}"
  ${If} ${FileExists} "$INSTDIR\README.txt"
  ${OrIf} ${FileExists} "$INSTDIR\LICENSE.txt"
  ${OrIf} ${FileExists} "${SHORTCUT}"
    MessageBox MB_OK|MB_ICONSTOP "Some files of ${NAME} could not be removed. Uninstall it again." /SD IDOK
    SetErrorLevel 1  ; the entry stays, for another try
    Quit
  ${EndIf}
  ; Run in place (_?=), this uninstaller's own file is in use: Windows lets it
  ; move, not go. It moves to the temporary folder, to be deleted at the next
  ; start; where it cannot move, the next start deletes it where it is.
  Delete "$INSTDIR\uninstall.exe"
  ${If} ${FileExists} "$INSTDIR\uninstall.exe"
    GetTempFileName $0
    Delete $0
    ClearErrors
    Rename "$INSTDIR\uninstall.exe" $0
    ${If} ${Errors}
      Delete /REBOOTOK "$INSTDIR\uninstall.exe"
      RMDir /REBOOTOK "$INSTDIR"
      SetErrorLevel 3010  ; as Windows Installer says that a restart finishes it
    ${Else}
      Delete /REBOOTOK $0
    ${EndIf}
  ${EndIf}
  RMDir "$INSTDIR"  ; only when empty: files the person put there stay
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
