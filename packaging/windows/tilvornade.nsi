; The per-user installer of the Windows game, built with Debian's makensis
; by package.sh:
; makensis -DPRODUCT=NAME -DVERSION=1.0.0 -DSTAGE=DIR -DICON=FILE.ico -DNAMES=FILE.h -DOUTFILE=FILE.exe tilvornade.nsi
; PRODUCT is the game's name (view/facts.h, read by CMake); STAGE holds tilvornade.exe, README.txt and LICENSE.txt; NAMES is
; platform/win32/resource.h, where the game's window class and the mutex it
; holds while it runs are named. No administrator rights: everything goes
; into the user's own programs folder, Start menu and registry hive, and the
; uninstaller removes each of them again.
; A 64-bit installer for a 64-bit game; it also runs under a Wine that has
; no 32-bit half.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!ifndef PRODUCT | VERSION | STAGE | ICON | NAMES | OUTFILE
  !error "PRODUCT, VERSION, STAGE, ICON, NAMES and OUTFILE must be given with -D"
!endif

!define PUBLISHER "The ${PRODUCT} developers"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
!searchparse /file "${NAMES}" '#define TILVORNADE_WINDOW_CLASS L"' WINDOW_CLASS '"'
!searchparse /file "${NAMES}" '#define TILVORNADE_RUNNING_MUTEX L"' RUNNING_MUTEX '"'
; How long a silent run waits for the game to end before it gives up.
!define SILENT_WAIT_STEPS 10
!define SILENT_WAIT_MS 500

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
ShowInstDetails show
ShowUninstDetails show
; The game's name and version where NSIS would put its own.
BrandingText "${PRODUCT} ${VERSION}"
; A file that cannot be written stops the installer; it is never skipped,
; which would leave an old file beside a new entry.
AllowSkipFiles off

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT} installer"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright (c) ${PUBLISHER}, MIT licence"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_LICENSE "${STAGE}\LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
; The last page offers to start the game; a silent install shows no page
; and starts nothing.
!define MUI_FINISHPAGE_RUN "$INSTDIR\tilvornade.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Start ${PRODUCT}"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; Sets $0 to 1 while a copy of the game runs (installed, from the zip, or
; anywhere else), else 0: by the mutex it holds for its whole run, and by
; its window.
!macro GAME_RUNNING un
Function ${un}GameRunning
  Push $1
  StrCpy $0 0
  ; SYNCHRONIZE access is enough to find the mutex.
  System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "${RUNNING_MUTEX}") p .r1'
  ${If} $1 P<> 0
    System::Call 'kernel32::CloseHandle(p r1)'
    StrCpy $0 1
  ${Else}
    FindWindow $1 "${WINDOW_CLASS}"
    ${If} $1 <> 0
      StrCpy $0 1
    ${EndIf}
  ${EndIf}
  Pop $1
FunctionEnd

; Returns once no copy of the game runs. Interactively the player is asked
; to close it (Retry) or to stop (Cancel); a silent run waits a few seconds.
; Either way, giving up stops the run with exit code 2 before anything has
; changed.
Function ${un}WaitForGame
  Push $0
  Push $2
  StrCpy $2 0
  ${Do}
    Call ${un}GameRunning
    ${IfThen} $0 = 0 ${|} ${Break} ${|}
    ${If} ${Silent}
      ${IfThen} $2 >= ${SILENT_WAIT_STEPS} ${|} Goto give_up ${|}
      IntOp $2 $2 + 1
      Sleep ${SILENT_WAIT_MS}
    ${Else}
      MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
        "${PRODUCT} is running. Close the game, then choose Retry.$\n$\nCancel stops here and changes nothing." \
        /SD IDCANCEL IDRETRY retry
      Goto give_up
      retry:
    ${EndIf}
  ${Loop}
  Pop $2
  Pop $0
  Return
  give_up:
    DetailPrint "${PRODUCT} is running: nothing was changed."
    SetErrorLevel 2
    Abort
FunctionEnd
!macroend
!insertmacro GAME_RUNNING ""
!insertmacro GAME_RUNNING "un."

Function .onInit
  ; The current user's folders, never all users'.
  SetShellVarContext current
FunctionEnd

Function un.onInit
  SetShellVarContext current
FunctionEnd

Section "${PRODUCT}"
  Call WaitForGame
  SetOutPath "$INSTDIR"
  ; The game first: if it cannot be written, nothing else has changed yet.
  File "${STAGE}\tilvornade.exe"
  File "${STAGE}\README.txt"
  File "${STAGE}\LICENSE.txt"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\tilvornade.exe" "" "$INSTDIR\tilvornade.exe" 0

  ; The entry in the list of installed programs, once every file is there.
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tilvornade.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ; Every file in the folder, the uninstaller included, in KiB.
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
  Call un.WaitForGame
  ; The game first, and the entry and the shortcut only once it is gone:
  ; a game that cannot be removed keeps its entry, so it can be uninstalled
  ; again later.
  ClearErrors
  Delete "$INSTDIR\tilvornade.exe"
  ${If} ${Errors}
  ${OrIf} ${FileExists} "$INSTDIR\tilvornade.exe"
    DetailPrint "$INSTDIR\tilvornade.exe cannot be removed: nothing else was."
    MessageBox MB_OK|MB_ICONSTOP "$INSTDIR\tilvornade.exe cannot be removed; nothing else was." /SD IDOK
    SetErrorLevel 2
    Abort
  ${EndIf}
  ; Only what the installer put there, so nothing of the user's goes.
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
