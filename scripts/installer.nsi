; The Windows installer, made by scripts/windows with NSIS's makensis from the
; folder that is zipped. It installs for the current user, without
; administrator rights, into the user's own folder of programs, with a
; Start-menu entry and an entry in the list of installed programs; a newer
; version installs over an older one; /S installs and uninstalls silently.
;
;   makensis -DVERSION=0.1.0 -DSTAGE=folder -DFILES=files.nsh -DICON=icon.ico
;            -DOUT=setup.exe installer.nsi
; FILES is the list of the folder's files and folders (written by
; scripts/windows), which the uninstaller removes, and nothing else.

; A 64-bit installer for the 64-bit program: it runs where the program runs
; (under a 64-bit Wine too, which has no 32-bit half) and sees the registry
; and folders the program sees.
Target amd64-unicode
SetCompressor /SOLID lzma
; The files keep the times they have in the folder (the last commit's).
SetDateSave on

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"

!define PRODUCT "Selvorin"
!define DISPLAY_NAME "Selvorin 地基承载力"
!define PUBLISHER "Selvorin 开发组"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Selvorin"

Name "${DISPLAY_NAME}"
OutFile "${OUT}"
RequestExecutionLevel user
; The usual place of a program installed for one user.
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
ManifestDPIAware true
BrandingText "${DISPLAY_NAME} ${VERSION}"

; The installer and the uninstaller carry the program's icon and version.
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=2052 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=2052 "FileDescription" "${DISPLAY_NAME} 安装程序"
VIAddVersionKey /LANG=2052 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=2052 "LegalCopyright" "MIT License"
VIAddVersionKey /LANG=2052 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=2052 "ProductVersion" "${VERSION}"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\selvorin.exe"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "SimpChinese"

Section
    ; A version installed before goes first, by its own uninstaller: what it
    ; installed is what it knows to remove. The user's remembered project
    ; names stay.
    ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $0 != ""
    ${AndIf} ${FileExists} "$0\uninstall.exe"
        ExecWait '"$0\uninstall.exe" /S /KEEPSETTINGS _?=$0'
        Delete "$0\uninstall.exe"
        RMDir "$0"
    ${EndIf}

    SetOutPath "$INSTDIR"
    File /r "${STAGE}/*"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    CreateShortcut "$SMPROGRAMS\${DISPLAY_NAME}.lnk" "$INSTDIR\selvorin.exe" "" "$INSTDIR\selvorin.exe" 0

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${DISPLAY_NAME}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\selvorin.exe,0"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $1 $2 $3
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $1
SectionEnd

Section "Uninstall"
    !include "${FILES}"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    ; Windows' folder of the user's programs, if this program made it.
    RMDir "$LOCALAPPDATA\Programs"
    Delete "$SMPROGRAMS\${DISPLAY_NAME}.lnk"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
    DeleteRegKey /ifempty HKCU "Software\Microsoft\Windows\CurrentVersion\Uninstall"
    ; The project names the calculation sheet remembers, unless a newer
    ; version is being installed.
    ${GetParameters} $0
    ClearErrors
    ${GetOptions} $0 "/KEEPSETTINGS" $1
    ${If} ${Errors}
        Delete "$APPDATA\${PRODUCT}\${PRODUCT}.ini"
        RMDir "$APPDATA\${PRODUCT}"
    ${EndIf}
    ; The uninstaller runs as a copy of itself in a temporary folder, which
    ; it cannot delete while it runs (and Windows deletes at the next
    ; restart only for administrators): a hidden shell removes the folder
    ; once this copy has ended, trying once a second for 20 seconds.
    ${If} $EXEDIR != $INSTDIR
    ${AndIf} $EXEFILE != "uninstall.exe"
        SetOutPath "$TEMP"
        ExecShell "" "$SYSDIR\cmd.exe" '/c for /l %i in (1,1,20) do @if exist "$EXEDIR" rmdir /s /q "$EXEDIR" 2>nul || ping -n 2 127.0.0.1 >nul' SW_HIDE
    ${EndIf}
SectionEnd
