; The Windows setup program: installs jpeg-to-pdf.exe (and jpeg-to-pdf-cli.exe
; when it was built) for all users under Program Files, or for the current user
; without elevation, with a Start-menu entry and an uninstaller registered in
; Apps & features. Silent with /S (/AllUsers or /CurrentUser choose the mode).
; The uninstaller removes all of it again, with the folders and registry keys
; the setup had to create on the way (a first per-user install creates
; %LOCALAPPDATA%\Programs and the current user's Uninstall key).
; Built by scripts/windows.sh:
;   makensis -DVERSION=1.0 -DPUBLISHER=... -DCOPYRIGHT=... -DBUILD_DIR=... -DICON=... -DLICENSE_FILE=...
;            -DOUT_FILE=... jpeg-to-pdf.nsi
; (PUBLISHER and COPYRIGHT are the makers' name and copyright line, which the
; build says once: project_facts.sh.)
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma

!define PRODUCT_NAME "Convert JPEG to PDF"
!ifndef PUBLISHER
  !error "PUBLISHER is given by scripts/windows.sh"
!endif
!ifndef COPYRIGHT
  !error "COPYRIGHT is given by scripts/windows.sh"
!endif
!define UNINSTALLS_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall"
!define UNINSTALL_KEY "${UNINSTALLS_KEY}\jpeg-to-pdf"

Name "${PRODUCT_NAME}"
BrandingText "${PRODUCT_NAME} ${VERSION}"
OutFile "${OUT_FILE}"
Icon "${ICON}"
UninstallIcon "${ICON}"

!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_INSTALLMODE_INSTDIR "jpeg-to-pdf"
!define MULTIUSER_USE_PROGRAMFILES64
!include MultiUser.nsh
!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!insertmacro MUI_PAGE_LICENSE "${LICENSE_FILE}"
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; The setup program's own version information.
VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "${PRODUCT_NAME}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "${PRODUCT_NAME} setup"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "${COPYRIGHT}"

Function .onInit
  !insertmacro MULTIUSER_INIT
FunctionEnd

Function un.onInit
  !insertmacro MULTIUSER_UNINIT
FunctionEnd

Section "Install"
  ; What exists before anything is written: the list of uninstall keys, the
  ; folder above the installation folder and the Start-menu folder.
  ClearErrors
  EnumRegKey $0 SHCTX "${UNINSTALLS_KEY}" 0
  ${If} ${Errors}
    StrCpy $R7 1
  ${Else}
    StrCpy $R7 0
  ${EndIf}
  ${GetParent} "$INSTDIR" $R6
  StrCpy $R5 0
  StrCpy $R4 0
  ${IfNot} ${FileExists} "$R6\*.*"
    StrCpy $R5 1
  ${EndIf}
  ${IfNot} ${FileExists} "$SMPROGRAMS\*.*"
    StrCpy $R4 1
  ${EndIf}

  SetOutPath "$INSTDIR"
  File "${BUILD_DIR}\app\win32\jpeg-to-pdf.exe"
  !if /FileExists "${BUILD_DIR}\cli\jpeg-to-pdf-cli.exe"
    File "${BUILD_DIR}\cli\jpeg-to-pdf-cli.exe"
  !endif
  File "/oname=LICENSE.txt" "${LICENSE_FILE}"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\${PRODUCT_NAME}.lnk" "$INSTDIR\jpeg-to-pdf.exe"

  ; Apps & features: SHCTX is HKLM for all users, HKCU for the current user.
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT_NAME}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\jpeg-to-pdf.exe,0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  SectionGetSize 0 $0
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0
  ; What the uninstaller is to remove again once empty. An install over an
  ; earlier one keeps the earlier one's notes.
  ${If} $R7 = 1
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "CreatedUninstallKeys" 1
  ${EndIf}
  ${If} $R5 = 1
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "CreatedParentFolder" "$R6"
  ${EndIf}
  ${If} $R4 = 1
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "CreatedStartMenuFolder" "$SMPROGRAMS"
  ${EndIf}
SectionEnd

Section "Uninstall"
  Delete "$SMPROGRAMS\${PRODUCT_NAME}.lnk"
  Delete "$INSTDIR\jpeg-to-pdf.exe"
  Delete "$INSTDIR\jpeg-to-pdf-cli.exe"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  ; The folders and keys the install made on its way, when nothing else has
  ; come into them since (RMDir and /ifempty leave them otherwise).
  ReadRegStr $0 SHCTX "${UNINSTALL_KEY}" "CreatedParentFolder"
  ${If} $0 != ""
    RMDir "$0"
  ${EndIf}
  ReadRegStr $0 SHCTX "${UNINSTALL_KEY}" "CreatedStartMenuFolder"
  ${If} $0 != ""
    RMDir "$0"
  ${EndIf}
  ReadRegDWORD $1 SHCTX "${UNINSTALL_KEY}" "CreatedUninstallKeys"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
  ${If} $1 = 1
    DeleteRegKey /ifempty SHCTX "${UNINSTALLS_KEY}"
  ${EndIf}
SectionEnd
