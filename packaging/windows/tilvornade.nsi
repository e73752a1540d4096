; The per-user installer of the Windows game, built with Debian's makensis
; by package.sh:
;   makensis -DPRODUCT=NAME -DVERSION=1.0.0 -DSTAGE=DIR -DICON=FILE.ico -DNAMES=FILE.h
;     -DLICENCE=FILE.txt -DPICTURE=FILE.bmp -DINSTALLED_KIB=N -DUNINSTALLER_COPY=FILE
;     -DOUTFILE=FILE.exe tilvornade.nsi
; PRODUCT is the game's name (view/facts.txt, read by CMake); STAGE holds
; tilvornade.exe, README.txt and LICENSE.txt; NAMES is
; platform/win32/resource.h, where the game's window class and the mutex it
; holds while it runs are named. LICENCE is the licence with each paragraph
; on one line, for the licence page to wrap; PICTURE the Welcome and Finish
; pages' picture (packaging/artwork). INSTALLED_KIB is what the installed
; files take, the uninstaller included, shown as the space required; the
; uninstaller's size is known only once makensis has made it, so package.sh
; runs makensis twice, and each time UNINSTALLER_COPY gets a copy of it.
; No administrator rights: everything goes into the user's own programs
; folder, Start menu and registry hive, and the uninstaller removes each of
; them again, with every folder the installer made.
; A 64-bit installer for a 64-bit game; it also runs under a Wine that has
; no 32-bit half.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!ifndef PRODUCT | VERSION | STAGE | ICON | NAMES | LICENCE | PICTURE | INSTALLED_KIB | UNINSTALLER_COPY | OUTFILE
  !error "PRODUCT, VERSION, STAGE, ICON, NAMES, LICENCE, PICTURE, INSTALLED_KIB, UNINSTALLER_COPY and OUTFILE must be given with -D"
!endif
!uninstfinalize 'cp "%1" "${UNINSTALLER_COPY}"' = 0

!define PUBLISHER "The ${PRODUCT} developers"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
!searchparse /file "${NAMES}" '#define TILVORNADE_WINDOW_CLASS L"' WINDOW_CLASS '"'
!searchparse /file "${NAMES}" '#define TILVORNADE_RUNNING_MUTEX L"' RUNNING_MUTEX '"'
; How long a silent run waits for the game to end before it gives up.
!define SILENT_WAIT_STEPS 10
!define SILENT_WAIT_MS 500
; The Start-menu entries: the game, and its controls (README.txt).
!define GAME_LINK "$SMPROGRAMS\${PRODUCT}.lnk"
!define CONTROLS_LINK "$SMPROGRAMS\${PRODUCT} controls.lnk"
; The controls are in README.txt, written for Notepad (a byte order mark,
; CR LF); every Windows has it here, and .txt may have no program at all
; (Wine gives it none).
!define NOTEPAD "$WINDIR\notepad.exe"
; How long the step that removes the uninstaller once it has ended keeps
; trying, in seconds.
!define CLEANUP_TRIES 20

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
!define MUI_WELCOMEFINISHPAGE_BITMAP "${PICTURE}"
; The picture at its own size: its squares stay whole where the page's
; dialog units come out at another width (other fonts, other densities).
!define MUI_WELCOMEFINISHPAGE_BITMAP_STRETCH NoStretchNoCrop
!insertmacro MUI_PAGE_LICENSE "${LICENCE}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
; The last page offers to start the game and to show its controls; a
; silent install shows no page, and starts and shows nothing.
!define MUI_FINISHPAGE_RUN "$INSTDIR\tilvornade.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Start ${PRODUCT}"
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\README.txt"
!define MUI_FINISHPAGE_SHOWREADME_TEXT "Show the controls"
!define MUI_FINISHPAGE_SHOWREADME_FUNCTION ShowControls
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Function ShowControls
  Exec '"${NOTEPAD}" "$INSTDIR\README.txt"'
FunctionEnd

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

; The outermost folder the install made for $INSTDIR ($INSTDIR itself or
; one of its parents), or empty when $INSTDIR was there before. The
; installer keeps it in the entry as CreatedFolder, and the uninstaller
; removes that folder and those inside it on the way to $INSTDIR, each once
; it is empty; a folder that was there before stays.
Var CreatedFolder

; Sets $CreatedFolder to the outermost folder of $INSTDIR's path that is
; not there yet, before SetOutPath makes them all.
Function FindFoldersToMake
  Push $0
  StrCpy $CreatedFolder ""
  StrCpy $0 "$INSTDIR"
  ${DoUntil} ${FileExists} "$0\*.*"
    StrCpy $CreatedFolder "$0"
    ${GetParent} "$0" $0
    ${IfThen} "$0" == "" ${|} ${Break} ${|}
  ${Loop}
  Pop $0
FunctionEnd

; Removes $INSTDIR and its parents up to $CreatedFolder, each only if it is
; empty.
!macro REMOVE_MADE_FOLDERS un
Function ${un}RemoveMadeFolders
  Push $0
  ${If} "$CreatedFolder" != ""
    StrCpy $0 "$INSTDIR"
    ${Do}
      RMDir "$0"
      ${IfThen} "$0" == "$CreatedFolder" ${|} ${Break} ${|}
      ${GetParent} "$0" $0
    ${LoopUntil} "$0" == ""
  ${EndIf}
  Pop $0
FunctionEnd
!macroend
!insertmacro REMOVE_MADE_FOLDERS ""

; An install that stops leaves no empty folder it made.
Function .onInstFailed
  Call RemoveMadeFolders
FunctionEnd

Section "${PRODUCT}" GameSection
  Call WaitForGame
  Call FindFoldersToMake
  SetOutPath "$INSTDIR"
  ; The game first: if it cannot be written, nothing else has changed yet.
  File "${STAGE}\tilvornade.exe"
  File "${STAGE}\README.txt"
  File "${STAGE}\LICENSE.txt"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "${GAME_LINK}" "$INSTDIR\tilvornade.exe" "" "$INSTDIR\tilvornade.exe" 0
  ; The controls where a Windows player looks for them.
  CreateShortcut "${CONTROLS_LINK}" "${NOTEPAD}" '"$INSTDIR\README.txt"'

  ; A reinstall into the same folder made no folder now; the first install
  ; did, and its record stays.
  ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ${If} "$CreatedFolder" != ""
    WriteRegStr HKCU "${UNINSTALL_KEY}" "CreatedFolder" "$CreatedFolder"
  ${ElseIf} "$0" != "$INSTDIR"
    DeleteRegValue HKCU "${UNINSTALL_KEY}" "CreatedFolder"
  ${EndIf}
  ; The entry in the list of installed programs, once every file is there.
  ; The uninstaller runs where it lies (_?=), so that whoever runs these
  ; commands waits for it and gets its exit code; it has itself removed
  ; once it has ended.
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tilvornade.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe" _?=$INSTDIR'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S _?=$INSTDIR'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ; Every file in the folder, the uninstaller included, in KiB.
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Function .onInit
  ; The current user's folders, never all users'.
  SetShellVarContext current
  ; What the files take once installed, not only those the section holds.
  SectionSetSize ${GameSection} ${INSTALLED_KIB}
FunctionEnd

!insertmacro REMOVE_MADE_FOLDERS "un."

Function un.onInit
  SetShellVarContext current
  ; Only a folder on $INSTDIR's own path, whatever the entry says.
  ReadRegStr $CreatedFolder HKCU "${UNINSTALL_KEY}" "CreatedFolder"
  ${If} "$CreatedFolder" != ""
    StrLen $0 "$CreatedFolder"
    StrCpy $1 "$INSTDIR" $0
    StrCpy $2 "$INSTDIR" 1 $0
    ${If} "$1" != "$CreatedFolder"
      StrCpy $CreatedFolder ""
    ${ElseIf} "$2" != ""
    ${AndIf} "$2" != "\"
      StrCpy $CreatedFolder ""
    ${EndIf}
  ${EndIf}
FunctionEnd

Section "Uninstall"
  Call un.WaitForGame
  ; The game first, and the entry and the shortcuts only once it is gone:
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
  ; The uninstaller goes here when it runs from a copy; when it runs where
  ; it lies, un.onUninstSuccess has it removed after it has ended.
  Delete "$INSTDIR\uninstall.exe"
  Call un.RemoveMadeFolders
  Delete "${GAME_LINK}"
  Delete "${CONTROLS_LINK}"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd

; No program can remove its own running file: once this one has ended, a
; hidden cmd removes the uninstaller, the copy of it NSIS may have made in
; %TEMP% with that copy's folder, and the folders the install made, trying
; once a second for a while.
Function un.onUninstSuccess
  Push $0
  Push $1
  Push $2
  Push $3
  ; This process and the cmd stand outside every folder that is to go.
  SetOutPath "$TEMP"
  StrCpy $0 '"$INSTDIR\uninstall.exe"'  ; the files to delete
  StrCpy $1 'if not exist "$INSTDIR\uninstall.exe"'  ; true once they are gone
  StrCpy $2 ''  ; then the folders to remove, each only if empty
  ${GetFileName} "$EXEDIR" $3
  StrCpy $3 "$3" 4
  ${If} "$3" == "~nsu"
    ${GetParent} "$EXEDIR" $3
    ${If} "$3" == "$TEMP"
      StrCpy $0 '$0 "$EXEPATH"'
      StrCpy $1 '$1 if not exist "$EXEPATH"'
      StrCpy $2 'rmdir "$EXEDIR" 2>nul & '
    ${EndIf}
  ${EndIf}
  ${If} "$CreatedFolder" != ""
    StrCpy $3 "$INSTDIR"
    ${Do}
      StrCpy $2 '$2rmdir "$3" 2>nul & '
      ${IfThen} "$3" == "$CreatedFolder" ${|} ${Break} ${|}
      ${GetParent} "$3" $3
    ${LoopUntil} "$3" == ""
  ${EndIf}
  ; A command NSIS would cut short (1024 characters) could name a folder
  ; cut short: then only the files go.
  StrCpy $3 "$0$1$2"
  StrLen $3 "$3"
  ${IfThen} $3 > 900 ${|} StrCpy $2 "" ${|}
  ; A second's wait first (ping's pause between two echoes), so the
  ; condition ends the line; no @ before the block, which Wine's cmd takes
  ; for part of it.
  ExecShell "open" "$SYSDIR\cmd.exe" '/c for /l %i in (1,1,${CLEANUP_TRIES}) do ("$SYSDIR\ping.exe" -n 2 127.0.0.1 >nul & del /f /q $0 >nul 2>&1 & $1 ($2exit))' SW_HIDE
  Pop $3
  Pop $2
  Pop $1
  Pop $0
FunctionEnd
