; pagoda.nsi -- the Windows installer, made by tools/windows with
;   makensis -DVERSION=<version> -DFILES=<folder of pagoda.exe, SDL.dll, data>
;            -DPICTURES=<pictures.nsh> -DICON=<pagoda.ico> -DCOPYRIGHT=<the licence's line>
;            -DOUTFILE=<setup.exe> pagoda.nsi
; where pictures.nsh defines the macros PICTURES_INSTALL and PICTURES_DELETE,
; one File or Delete line for each picture of data\, and LAYOUTS_INSTALL and
; LAYOUTS_DELETE, the same for each layout of data\layouts\.
; A 64-bit installer for one player, which needs no administrator: the game
; goes under the player's own programs folder, with a Start menu shortcut
; that starts it in its own folder, where it reads data/, and an uninstaller
; that takes away everything the installer put there.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user

!include "MUI2.nsh"
!include "${PICTURES}"

Name "Pagoda"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Pagoda"
InstallDirRegKey HKCU "Software\Pagoda" "InstallDir"
BrandingText "Pagoda ${VERSION}"
VIProductVersion "${VERSION}.0.0"
VIAddVersionKey "ProductName" "Pagoda"
VIAddVersionKey "FileDescription" "Pagoda ${VERSION} setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "${COPYRIGHT}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\pagoda.exe"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

!define UNINSTKEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Pagoda"

Section "Pagoda"
  SetOutPath "$INSTDIR"
  File "${FILES}\pagoda.exe"
  File "${FILES}\SDL.dll"
  SetOutPath "$INSTDIR\data"
  !insertmacro PICTURES_INSTALL
  SetOutPath "$INSTDIR\data\layouts"
  !insertmacro LAYOUTS_INSTALL
  WriteUninstaller "$INSTDIR\uninstall.exe"
  ; The shortcut's working folder is the game's own, which holds data\; it
  ; starts the game as large as the desktop allows, as the installed command
  ; does elsewhere.
  SetOutPath "$INSTDIR"
  CreateShortCut "$SMPROGRAMS\Pagoda.lnk" "$INSTDIR\pagoda.exe" "--scale fill --keep" "$INSTDIR\pagoda.exe" 0
  WriteRegStr HKCU "Software\Pagoda" "InstallDir" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTKEY}" "DisplayName" "Pagoda"
  WriteRegStr HKCU "${UNINSTKEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTKEY}" "Publisher" "The Pagoda developers"
  WriteRegStr HKCU "${UNINSTKEY}" "DisplayIcon" "$INSTDIR\pagoda.exe"
  WriteRegStr HKCU "${UNINSTKEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTKEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTKEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTKEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTKEY}" "NoRepair" 1
SectionEnd

; Only the files the installer wrote, then the folders if they are empty, so
; that nothing a player put there is lost. A running game holds pagoda.exe
; and SDL.dll, which Windows then will not delete: the rest would go, with
; the entry among the installed programs, and nothing would be left to
; remove those two. So the game goes first, and while it runs the player is
; asked to close it; cancelled (or silent, where no one can be asked), the
; uninstaller ends with nothing removed, status 2 and the entry kept.
Section "Uninstall"
  running:
  ClearErrors
  Delete "$INSTDIR\pagoda.exe"
  IfErrors 0 closed
  MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "Pagoda is running. Close the game, then choose Retry to remove it." \
    /SD IDCANCEL IDRETRY running
  Abort "Pagoda is still running, so nothing was removed. Close the game and uninstall it again."
  closed:
  Delete "$SMPROGRAMS\Pagoda.lnk"
  !insertmacro PICTURES_DELETE
  !insertmacro LAYOUTS_DELETE
  RMDir "$INSTDIR\data\layouts"
  RMDir "$INSTDIR\data"
  Delete "$INSTDIR\SDL.dll"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTKEY}"
  DeleteRegKey HKCU "Software\Pagoda"
SectionEnd
