; The setup program. It puts TSY.dll and TSYEx.pkg into the IDE subfolder of the IDE's
; folder (the one that holds the IDE's executable: /D=, else the folder the IDE recorded for
; itself, else what the directory page is given), registers the add-in through its own
; DllRegisterServer, writes the uninstall entry and puts "Uninstall Tessaly.exe" beside the
; modules. Silent with /S. The uninstaller keeps the user's options unless "Remove my
; settings" is ticked (silent: /REMOVESETTINGS).
; Defined by the build: VERSION, VERSION4, LIBID, TSY_DLL, TSYEX_PKG, OUTFILE.
Unicode true
!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"
!include "Sections.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tessaly"
!define UNINSTALLER "Uninstall Tessaly.exe"
; Where idehost records its own folder at every start.
!define HOST_KEY "Software\idehost"
!define ADDIN_KEY "Software\Microsoft\DevStudio\6.0\AddIns\TSY.TSY.1"
!define PRODUCT_KEY "Software\Tessaly"
!define PUBLISHER "The Tessaly developers"

Name "Tessaly ${VERSION}"
OutFile "${OUTFILE}"
RequestExecutionLevel admin
InstallDirRegKey HKCU "${HOST_KEY}" "Folder"
SetCompressor /SOLID lzma
BrandingText "Tessaly ${VERSION}"
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${VERSION4}"
VIAddVersionKey /LANG=1033 "ProductName" "Tessaly"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileDescription" "Tessaly ${VERSION} setup"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright (C) ${PUBLISHER}"

!define MUI_DIRECTORYPAGE_TEXT_TOP "Setup installs Tessaly ${VERSION} in the IDE subfolder of the IDE's folder. Choose the folder that holds the IDE's program."
!define MUI_DIRECTORYPAGE_TEXT_DESTINATION "The IDE's folder"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!define MUI_COMPONENTSPAGE_TEXT_TOP "Your options (tab order, sides, fonts, tips) stay for a later install unless you tick the box."
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Function .onVerifyInstDir
  StrCmp $INSTDIR "" 0 +2
    Abort
FunctionEnd

; An install in another folder is removed first (keeping the options), so one copy is
; registered and one uninstall entry names it.
Function RemoveOtherInstall
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  StrCmp $0 "" done
  StrCmp $0 $INSTDIR done
  IfFileExists "$0\IDE\${UNINSTALLER}" 0 done
    DetailPrint "Removing the install in $0"
    ExecWait '"$0\IDE\${UNINSTALLER}" /S _?=$0\IDE'
    Delete "$0\IDE\${UNINSTALLER}"
    RMDir "$0\IDE"
done:
FunctionEnd

; A running IDE keeps the modules it loaded: an earlier file is moved aside and deleted (at
; the next restart while it is in use), so the new one is a new file that the IDE loads at
; its next start. Written over in place, a loaded module breaks the running IDE.
!macro PutModule NAME SOURCE
  ${If} ${FileExists} "$INSTDIR\IDE\${NAME}"
    Delete "$INSTDIR\IDE\${NAME}.old"
    Rename "$INSTDIR\IDE\${NAME}" "$INSTDIR\IDE\${NAME}.old"
    Delete /REBOOTOK "$INSTDIR\IDE\${NAME}.old"
  ${EndIf}
  File "/oname=${NAME}" "${SOURCE}"
!macroend

Section "Tessaly" SecMain
  SectionIn RO
  Call RemoveOtherInstall
  SetOutPath "$INSTDIR\IDE"
  !insertmacro PutModule "TSY.dll" "${TSY_DLL}"
  !insertmacro PutModule "TSYEx.pkg" "${TSYEX_PKG}"
  ClearErrors
  RegDLL "$INSTDIR\IDE\TSY.dll"
  ${If} ${Errors}
    DetailPrint "TSY.dll could not be registered"
    Delete "$INSTDIR\IDE\TSY.dll"
    Delete "$INSTDIR\IDE\TSYEx.pkg"
    RMDir "$INSTDIR\IDE"
    MessageBox MB_ICONSTOP "The add-in TSY.dll could not be registered; Tessaly is not installed." /SD IDOK
    SetErrorLevel 2
    Abort
  ${EndIf}
  WriteUninstaller "$INSTDIR\IDE\${UNINSTALLER}"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Tessaly"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\IDE\${UNINSTALLER},0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\IDE\${UNINSTALLER}"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\IDE\${UNINSTALLER}" /S'
  SectionGetSize ${SecMain} $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; The uninstaller lies in the IDE subfolder: there $INSTDIR is that folder.
Section /o "un.Remove my settings" UnSecSettings
SectionEnd

Section "-un.Tessaly"
  ; The type library first: its unregistration reads it from the module.
  System::Call 'oleaut32::UnRegisterTypeLib(g "${LIBID}", i 1, i 0, i 0, i 1) i .r0'
  UnRegDLL "$INSTDIR\TSY.dll"
  ; (a module the running IDE holds goes at the next restart)
  Delete /REBOOTOK "$INSTDIR\TSY.dll"
  Delete /REBOOTOK "$INSTDIR\TSYEx.pkg"

  DeleteRegKey HKCU "${ADDIN_KEY}"
  ; What describes the install goes; the options stay unless asked.
  DeleteRegKey HKCU "${PRODUCT_KEY}\Flag"
  DeleteRegValue HKCU "${PRODUCT_KEY}" "Path"
  ${If} ${SectionIsSelected} ${UnSecSettings}
    DeleteRegKey HKCU "${PRODUCT_KEY}"
  ${EndIf}
  DeleteRegKey /ifempty HKCU "${PRODUCT_KEY}"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"

  ; Started from the folder, this runs from a copy, and the uninstaller there may not have
  ; ended yet: its file is deleted once it can be (for up to 10 s). Run in place (_?=), the
  ; caller deletes it.
  StrCpy $1 0
  ${DoUntil} $EXEDIR == $INSTDIR
    ClearErrors
    Delete "$INSTDIR\${UNINSTALLER}"
    ${IfNot} ${Errors}
      ${Break}
    ${EndIf}
    IntOp $1 $1 + 1
    ${If} $1 >= 100
      Delete /REBOOTOK "$INSTDIR\${UNINSTALLER}"
      ${Break}
    ${EndIf}
    Sleep 100
  ${Loop}
  RMDir "$INSTDIR"
SectionEnd

Function un.onInit
  ${un.GetParameters} $0
  ClearErrors
  ${un.GetOptions} $0 "/REMOVESETTINGS" $1
  ${IfNot} ${Errors}
    !insertmacro SelectSection ${UnSecSettings}
  ${EndIf}
FunctionEnd
