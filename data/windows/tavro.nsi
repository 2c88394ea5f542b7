; The Windows installer, tavro-VERSION-setup.exe, built on Linux with makensis. The build passes
; VERSION, SCR (the stripped tavro.scr), HELP, LICENSE, ICON and OUTFILE with -D.
;
; It puts tavro.scr and its help into the 64-bit system folder, where the Screen Saver Settings
; list every screen saver, and the uninstaller with the licence into Program Files.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin
ManifestDPIAware true

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh

!define PRODUCT "Tavro Screen Saver"
!define PUBLISHER "The Tavro developers"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tavro"
!define SETTINGS_KEY "Software\VB and VBA Program Settings\Orvanel Tavro SS"
!define DESKTOP_KEY "Control Panel\Desktop"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Tavro"
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey ProductName "${PRODUCT}"
VIAddVersionKey ProductVersion "${VERSION}"
VIAddVersionKey FileVersion "${VERSION}"
VIAddVersionKey CompanyName "${PUBLISHER}"
VIAddVersionKey LegalCopyright "Copyright (c) 2026 ${PUBLISHER}, MIT licence"
VIAddVersionKey FileDescription "${PRODUCT} ${VERSION} setup"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC
!define MUI_WELCOMEPAGE_TEXT "This installs ${PRODUCT} ${VERSION}, a screen saver that shows \
short messages as solid, turning, three-dimensional text.$\r$\n$\r$\nIt puts tavro.scr and its \
help into the Windows system folder, where the Screen Saver Settings find it. Administrator \
rights are needed.$\r$\n$\r$\nClick Next to continue."
!define MUI_FINISHPAGE_TEXT "${PRODUCT} is installed.$\r$\n$\r$\nChoose it, or change its \
settings, in the Screen Saver Settings: Settings > Personalisation > Lock screen > Screen saver."

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

Section "Tavro screen saver and its help" SecProgram
  SectionIn RO
  SetOutPath "$SYSDIR"
  File "/oname=tavro.scr" "${SCR}"
  File "/oname=tavroscr.html" "${HELP}"
  SetOutPath "$INSTDIR"
  File "/oname=LICENSE.txt" "${LICENSE}"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  WriteRegStr HKLM "${UNINSTALL_KEY}" DisplayName "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" DisplayVersion "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" Publisher "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" DisplayIcon "$SYSDIR\tavro.scr,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" InstallLocation "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" UninstallString '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" QuietUninstallString '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" NoModify 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" NoRepair 1
  ; Add/Remove Programs shows EstimatedSize in KiB: the files of this section and the uninstaller.
  SectionGetSize ${SecProgram} $0
  ${GetSize} "$INSTDIR" "/M=uninstall.exe /S=0K /G=0" $1 $2 $3
  IntOp $0 $0 + $1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" EstimatedSize $0
SectionEnd

Section "Make Tavro the current screen saver" SecCurrent
  WriteRegStr HKCU "${DESKTOP_KEY}" SCRNSAVE.EXE "$SYSDIR\tavro.scr"
SectionEnd

Section "Uninstall"
  Delete "$SYSDIR\tavro.scr"
  Delete "$SYSDIR\tavroscr.html"

  ; The desktop would go on starting a screen saver that is gone.
  ReadRegStr $0 HKCU "${DESKTOP_KEY}" SCRNSAVE.EXE
  GetFullPathName /SHORT $1 "$SYSDIR\tavro.scr"
  ${If} $0 == "$SYSDIR\tavro.scr"
  ${OrIf} $0 == $1
    DeleteRegValue HKCU "${DESKTOP_KEY}" SCRNSAVE.EXE
  ${EndIf}

  ; A silent uninstall keeps the settings: they are the user's, not the program's.
  MessageBox MB_YESNO|MB_ICONQUESTION "Remove your Tavro settings too?$\r$\n$\r$\nThey are kept \
in the registry under HKEY_CURRENT_USER\${SETTINGS_KEY}." /SD IDNO IDNO keep_settings
    DeleteRegKey HKCU "${SETTINGS_KEY}"
  keep_settings:

  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
SectionEnd
