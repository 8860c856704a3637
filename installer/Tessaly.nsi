; The setup program. It puts TSY.dll and TSYEx.pkg into the IDE subfolder of the IDE's
; folder (the one that holds the IDE's program: /D=, else the folder the IDE recorded for
; itself, else what the directory page is given), registers the add-in through its own
; DllRegisterServer, writes the uninstall entry and puts "Uninstall Tessaly.exe" beside the
; modules. The uninstaller keeps the user's options unless "Remove my settings" is ticked.
;
; Nothing is left half done: the new files are written under other names first, the earlier
; files are kept aside until the new ones are in place and registered, and every failure
; puts the earlier install back as it was. The exit codes are listed in Usage below and in
; the README.
; Defined by the build: VERSION, VERSION_MAJOR, VERSION_MINOR, VERSION4, LIBID, TSY_DLL,
; TSYEX_PKG, ICON, WEB, OUTFILE.
Unicode true
!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"
!include "Sections.nsh"
!include "WordFunc.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tessaly"
!define UNINSTALLER "Uninstall Tessaly.exe"
; The IDE: its program, which the folder must hold, and the class of its main window.
!define IDE_PROGRAM "idehost.exe"
!define IDE_WINDOW_CLASS "IdeHost_MainFrame"
; Where the IDE records its own folder at every start.
!define HOST_KEY "Software\idehost"
!define ADDIN_KEY "Software\Microsoft\DevStudio\6.0\AddIns\TSY.TSY.1"
!define PRODUCT_KEY "Software\Tessaly"
!define PUBLISHER "The Tessaly developers"

; Exit codes of the setup program and the uninstaller.
!define EXIT_CANCELLED 1     ; the user cancelled; nothing was changed
!define EXIT_FAILED 2        ; a step failed; the earlier install was put back as it was
!define EXIT_IDE_RUNNING 3   ; the IDE runs or Tessaly's files are in use; nothing was changed
!define EXIT_NEWER 4         ; a newer version is installed (/DOWNGRADE replaces it)
!define EXIT_NOT_IDE 5       ; the folder does not hold the IDE's program
!define EXIT_NOT_ANSI 6      ; the folder's name does not fit the ANSI code page
!define EXIT_REBOOT 3010     ; done; a file in use goes at the next restart of Windows

!define USAGE "Tessaly ${VERSION} setup$\r$\n$\r$\n\
Tessaly-${VERSION}-setup.exe [/S] [/LOG=file] [/DOWNGRADE] [/D=folder]$\r$\n\
  /S  silent: no pages, no questions$\r$\n\
  /LOG=file  write each step and its result to the file$\r$\n\
  /DOWNGRADE  replace a newer installed version$\r$\n\
  /D=folder  the IDE's folder (the one with ${IDE_PROGRAM}); last, unquoted, or quoted whole$\r$\n\
Uninstall Tessaly.exe [/S] [/LOG=file] [/REMOVESETTINGS]$\r$\n\
  /REMOVESETTINGS  remove the options too$\r$\n$\r$\n\
Exit codes: 0 done, ${EXIT_CANCELLED} cancelled, ${EXIT_FAILED} failed (the earlier install is kept), \
${EXIT_IDE_RUNNING} the IDE is running, ${EXIT_NEWER} a newer version is installed, \
${EXIT_NOT_IDE} not the IDE's folder, ${EXIT_NOT_ANSI} folder name outside the ANSI code page, \
${EXIT_REBOOT} done, restart Windows to finish."

Name "Tessaly ${VERSION}"
OutFile "${OUTFILE}"
RequestExecutionLevel admin
InstallDirRegKey HKCU "${HOST_KEY}" "Folder"
SetCompressor /SOLID lzma
BrandingText "Tessaly ${VERSION}"
ShowInstDetails show
ShowUninstDetails show
; A file that cannot be written is a failure to roll back, never a question.
AllowSkipFiles off
SetOverwrite try

VIProductVersion "${VERSION4}"
VIAddVersionKey /LANG=1033 "ProductName" "Tessaly"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileDescription" "Tessaly ${VERSION} setup"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright (C) ${PUBLISHER}"

Var LogFile        ; the /LOG= file's handle, or empty
Var AllowDowngrade
Var OldIde         ; the folder holding the earlier install's files, or empty
Var OldVersion
Var Placed         ; the files put in place so far, for the rollback
Var Reboot
Var Failed         ; what a step could not do, or empty

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_ABORTWARNING_TEXT "Quit the setup of Tessaly ${VERSION}? Nothing has been changed yet."
!define MUI_UNABORTWARNING
!define MUI_UNABORTWARNING_TEXT "Quit without removing Tessaly? Nothing has been changed yet."

!define MUI_WELCOMEPAGE_TEXT "Setup installs Tessaly ${VERSION}, tabs for the IDE's windows and documents, for every user of this computer.$\r$\n$\r$\nClose the IDE before you go on: Tessaly's files cannot be replaced while it runs.$\r$\n$\r$\n$_CLICK"
!insertmacro MUI_PAGE_WELCOME
!define MUI_DIRECTORYPAGE_TEXT_TOP "Setup installs Tessaly ${VERSION} in the IDE subfolder of the IDE's folder. Choose the folder that holds the IDE's program, ${IDE_PROGRAM}."
!define MUI_DIRECTORYPAGE_TEXT_DESTINATION "The IDE's folder"
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE DirectoryLeave
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_TITLE "Tessaly ${VERSION} is installed"
!define MUI_FINISHPAGE_TEXT "Start the IDE: Tessaly's tabs appear at its next start, for every user of this computer.$\r$\n$\r$\nTo remove Tessaly, use the installed programs list or $\"${UNINSTALLER}$\" in the IDE subfolder."
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!define MUI_COMPONENTSPAGE_TEXT_TOP "Your options (tab order, sides, fonts, tips) stay for a later install unless you tick the box."
!define MUI_PAGE_CUSTOMFUNCTION_SHOW un.ComponentsShow
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"
; The directory page's Browse dialog.
LangString ^DirBrowseText ${LANG_ENGLISH} "Select the IDE's folder, the one that holds ${IDE_PROGRAM}:"

; Log "text": shown on the progress page and written to the /LOG= file.
!macro Log TEXT
  DetailPrint "${TEXT}"
  ${If} $LogFile != ""
    FileWrite $LogFile "${TEXT}$\r$\n"
  ${EndIf}
!macroend
!define Log "!insertmacro Log"

; Quits with the exit code after logging why.
!macro QuitWith CODE TEXT
  ${Log} "${TEXT} (exit code ${CODE})"
  SetErrorLevel ${CODE}
  Quit
!macroend
!define QuitWith "!insertmacro QuitWith"

; The functions both programs share, once with the "un." prefix.
!macro SharedFunctions UN
; Pops an option's name ("/LOG="), pushes its value from the command line, "" when it is
; not there: "/LOG=a b", /LOG="a b" and /LOG=ab all read as the file.
Function ${UN}OptionValue
  Exch $0
  Push $1
  Push $2
  System::Call 'kernel32::GetCommandLineW() w .r1'
  ClearErrors
  ${WordFind} $1 ' "$0' "E+1}" $2
  ${If} ${Errors}
    ClearErrors
    ${WordFind} $1 " $0" "E+1}" $2
    ${If} ${Errors}
      StrCpy $2 ""
    ${ElseIf} $2 != ""
      StrCpy $1 $2 1
      ${If} $1 == '"'
        StrCpy $2 $2 "" 1
        ${WordFind} $2 '"' "+1{" $2
      ${Else}
        ${WordFind} $2 " " "+1{" $2
      ${EndIf}
    ${EndIf}
  ${Else}
    ${WordFind} $2 '"' "+1{" $2
  ${EndIf}
  ClearErrors
  StrCpy $0 $2
  Pop $2
  Pop $1
  Exch $0
FunctionEnd

; /LOG=file opens the log; /? shows the usage.
Function ${UN}ReadOptions
  ${${UN}GetParameters} $0
  ClearErrors
  ${${UN}GetOptions} $0 "/?" $1
  ${IfNot} ${Errors}
    MessageBox MB_ICONINFORMATION "${USAGE}"
    Quit
  ${EndIf}
  Push "/LOG="
  Call ${UN}OptionValue
  Pop $1
  ${If} $1 != ""
    FileOpen $LogFile $1 a
    ${If} $LogFile != ""
      FileSeek $LogFile 0 END
    ${EndIf}
  ${EndIf}
FunctionEnd

; Pops a path, pushes 1 when another process holds the file open (the IDE holds the modules
; it loaded), else 0. A file nobody holds opens for reading without sharing.
Function ${UN}InUse
  Exch $0
  Push $1
  Push $2
  System::Call 'kernel32::CreateFileW(w r0, i 0x80000000, i 0, p 0, i 3, i 0x80, p 0) p .r1 ?e'
  Pop $2
  ${If} $1 = -1
    ${If} $2 = 32     ; ERROR_SHARING_VIOLATION
    ${OrIf} $2 = 33   ; ERROR_LOCK_VIOLATION
      StrCpy $0 1
    ${Else}
      StrCpy $0 0
    ${EndIf}
  ${Else}
    System::Call 'kernel32::CloseHandle(p r1)'
    StrCpy $0 0
  ${EndIf}
  Pop $2
  Pop $1
  Exch $0
FunctionEnd

; Pops a folder, pushes what keeps Tessaly's modules there from being changed ("" when
; nothing): the IDE's window, or another program holding a module (the IDE holds those it
; loaded, a virus scanner or backup tool what it reads).
Function ${UN}WhatHoldsFiles
  Exch $3
  Push $4
  FindWindow $4 "${IDE_WINDOW_CLASS}"
  ${If} $4 <> 0
    StrCpy $3 "The IDE is running."
  ${Else}
    Push "$3\TSY.dll"
    Call ${UN}InUse
    Pop $4
    ${If} $4 = 1
      StrCpy $3 "$3\TSY.dll is in use by another program (the IDE?)."
    ${Else}
      Push "$3\TSYEx.pkg"
      Call ${UN}InUse
      Pop $4
      ${If} $4 = 1
        StrCpy $3 "$3\TSYEx.pkg is in use by another program (the IDE?)."
      ${Else}
        StrCpy $3 ""
      ${EndIf}
    ${EndIf}
  ${EndIf}
  Pop $4
  Exch $3
FunctionEnd
!macroend
!insertmacro SharedFunctions ""
!insertmacro SharedFunctions "un."

; Pops a folder; returns once neither the IDE nor another program holds Tessaly's files
; there: interactively after the user closed it (Retry), silently at once. Cancel, or a
; silent run, quits with EXIT_IDE_RUNNING before anything changed.
!macro WaitForIdeClosed UN
Function ${UN}WaitForIdeClosed
  Exch $6
  ${Do}
    Push $6
    Call ${UN}WhatHoldsFiles
    Pop $7
    ${If} $7 == ""
      ${Break}
    ${EndIf}
    ${Log} "$7"
    ${IfNot} ${Cmd} `MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$7$\r$\n$\r$\nClose the IDE (and any program that holds Tessaly's files), then click Retry." /SD IDCANCEL IDRETRY`
      ${QuitWith} ${EXIT_IDE_RUNNING} "Stopped: the IDE must be closed first; nothing was changed"
    ${EndIf}
  ${Loop}
  Pop $6
FunctionEnd
!macroend
!insertmacro WaitForIdeClosed ""
!insertmacro WaitForIdeClosed "un."

; The earlier install: the folder of the uninstaller its entry names.
Function FindEarlierInstall
  StrCpy $OldIde ""
  ReadRegStr $OldVersion HKLM "${UNINSTALL_KEY}" "DisplayVersion"
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "UninstallString"
  ; '"folder\Uninstall Tessaly.exe"' and whatever follows
  StrCpy $1 $0 1
  ${If} $1 == '"'
    StrCpy $0 $0 "" 1
    ${WordFind} $0 '"' "+1" $0
  ${EndIf}
  ${GetParent} $0 $1
  ${If} $1 != ""
  ${AndIf} ${FileExists} "$1\${UNINSTALLER}"
    StrCpy $OldIde $1
  ${EndIf}
FunctionEnd

; A quoted /D= ("/D=C:\My Tools\IDE", as Windows programs quote an argument with blanks)
; is the folder asked for; setup's own reading takes only an unquoted one.
Function ReadQuotedFolder
  System::Call 'kernel32::GetCommandLineW() w .r0'
  ClearErrors
  ${WordFind} $0 '"/D=' "E+1}" $1
  ${IfNot} ${Errors}
    ClearErrors
    ${WordFind} $1 '"' "E+1{" $2
    ${If} ${Errors}
      StrCpy $2 $1   ; no closing quote: the rest of the line
    ${EndIf}
    StrCpy $INSTDIR $2
  ${EndIf}
  ClearErrors
FunctionEnd

; Pushes why $INSTDIR cannot be the IDE's folder ("" when it can), and the exit code.
Function CheckFolder
  StrCpy $1 ""
  StrCpy $2 0
  ; The add-in and the IDE are ANSI programs: every path they read must fit the code page.
  StrCpy $5 $INSTDIR
  System::Call 'kernel32::WideCharToMultiByte(i 0, i 0x400, w r5, i -1, p 0, i 0, p 0, *i .r3) i .r4'
  ${If} $3 <> 0
  ${OrIf} $4 = 0
    StrCpy $1 "The folder $INSTDIR has characters outside this system's ANSI code page, which the IDE and Tessaly cannot read. Choose a folder whose name has none."
    StrCpy $2 ${EXIT_NOT_ANSI}
  ${ElseIfNot} ${FileExists} "$INSTDIR\${IDE_PROGRAM}"
    StrCpy $1 "The folder $INSTDIR does not hold the IDE's program, ${IDE_PROGRAM}. Choose the IDE's folder."
    StrCpy $2 ${EXIT_NOT_IDE}
  ${EndIf}
  Push $2
  Push $1
FunctionEnd

; Pushes 1 when the user (or /DOWNGRADE) lets an older version replace the installed one.
Function DowngradeAllowed
  StrCpy $0 1
  ${If} $OldVersion != ""
    ${VersionCompare} $OldVersion ${VERSION} $1
    ${If} $1 = 1
    ${AndIf} $AllowDowngrade != 1
      ${IfNot} ${Cmd} `MessageBox MB_YESNO|MB_ICONQUESTION "Tessaly $OldVersion is installed, a newer version than this setup's ${VERSION}.$\r$\n$\r$\nReplace it with the older version?" /SD IDNO IDYES`
        StrCpy $0 0
      ${EndIf}
    ${EndIf}
  ${EndIf}
  Push $0
FunctionEnd

Function .onInit
  Call ReadOptions
  ${Log} "Tessaly ${VERSION} setup: $CMDLINE"
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/DOWNGRADE" $1
  ${IfNot} ${Errors}
    StrCpy $AllowDowngrade 1
  ${EndIf}
  Call ReadQuotedFolder
  Call FindEarlierInstall
  Call DowngradeAllowed
  Pop $0
  ${If} $0 != 1
    ${QuitWith} ${EXIT_NEWER} "Stopped: Tessaly $OldVersion is installed, newer than ${VERSION}; nothing was changed"
  ${EndIf}
  ${If} ${Silent}
    Call CheckFolder
    Pop $0
    Pop $1
    ${If} $0 != ""
      ${QuitWith} $1 "Stopped: $0"
    ${EndIf}
  ${EndIf}
FunctionEnd

Function .onVerifyInstDir
  StrCmp $INSTDIR "" 0 +2
    Abort
FunctionEnd

Function DirectoryLeave
  Call CheckFolder
  Pop $0
  Pop $1
  ${If} $0 != ""
    MessageBox MB_ICONEXCLAMATION $0
    Abort
  ${EndIf}
FunctionEnd

; The files setup puts in place, in order: index 1-3 -> $0.
!macro FileName INDEX
  ${If} ${INDEX} = 1
    StrCpy $0 "TSY.dll"
  ${ElseIf} ${INDEX} = 2
    StrCpy $0 "TSYEx.pkg"
  ${Else}
    StrCpy $0 "${UNINSTALLER}"
  ${EndIf}
!macroend

; The new files beside where they go, as NAME.new; an earlier NAME.bak (from a run that
; could not delete it) goes first. $Failed says what could not be written.
Function WriteNewFiles
  StrCpy $Failed ""
  CreateDirectory "$INSTDIR\IDE"
  ${For} $1 1 3
    !insertmacro FileName $1
    Delete "$INSTDIR\IDE\$0.new"
    Delete "$INSTDIR\IDE\$0.bak"
    ${If} ${FileExists} "$INSTDIR\IDE\$0.new"
    ${OrIf} ${FileExists} "$INSTDIR\IDE\$0.bak"
      StrCpy $Failed "$INSTDIR\IDE\$0.new or .bak cannot be deleted"
      Return
    ${EndIf}
  ${Next}
  SetOutPath "$INSTDIR\IDE"
  File "/oname=TSY.dll.new" "${TSY_DLL}"
  File "/oname=TSYEx.pkg.new" "${TSYEX_PKG}"
  WriteUninstaller "$INSTDIR\IDE\${UNINSTALLER}.new"
  SetOutPath $TEMP
  ${For} $1 1 3
    !insertmacro FileName $1
    ${IfNot} ${FileExists} "$INSTDIR\IDE\$0.new"
      StrCpy $Failed "$INSTDIR\IDE\$0.new cannot be written"
      Return
    ${EndIf}
  ${Next}
FunctionEnd

; Each NAME to NAME.bak, then NAME.new to NAME. $Failed says which could not be moved;
; $Placed counts the steps done (two a file), for the rollback.
Function PutNewFilesInPlace
  StrCpy $Failed ""
  StrCpy $Placed 0
  ${For} $1 1 3
    !insertmacro FileName $1
    ${If} ${FileExists} "$INSTDIR\IDE\$0"
      ClearErrors
      Rename "$INSTDIR\IDE\$0" "$INSTDIR\IDE\$0.bak"
      ${If} ${Errors}
        StrCpy $Failed "$INSTDIR\IDE\$0 cannot be replaced"
        Return
      ${EndIf}
    ${EndIf}
    IntOp $Placed $Placed + 1
    ClearErrors
    Rename "$INSTDIR\IDE\$0.new" "$INSTDIR\IDE\$0"
    ${If} ${Errors}
      StrCpy $Failed "$INSTDIR\IDE\$0 cannot be written"
      Return
    ${EndIf}
    IntOp $Placed $Placed + 1
  ${Next}
FunctionEnd

; Undoes WriteNewFiles and PutNewFilesInPlace: every earlier file back under its name.
Function PutEarlierFilesBack
  ${For} $1 1 3
    !insertmacro FileName $1
    IntOp $2 $1 * 2
    ${If} $Placed >= $2
      Delete "$INSTDIR\IDE\$0"
    ${EndIf}
    IntOp $2 $2 - 1
    ${If} $Placed >= $2
    ${AndIf} ${FileExists} "$INSTDIR\IDE\$0.bak"
      Rename "$INSTDIR\IDE\$0.bak" "$INSTDIR\IDE\$0"
    ${EndIf}
    Delete "$INSTDIR\IDE\$0.new"
  ${Next}
  RMDir "$INSTDIR\IDE"
FunctionEnd

; Registers the add-in, and checks that the registration names the file just put in place.
; $Failed says what went wrong.
Function RegisterAddIn
  StrCpy $Failed ""
  ClearErrors
  RegDLL "$INSTDIR\IDE\TSY.dll"
  ${If} ${Errors}
    StrCpy $Failed "TSY.dll could not be registered (DllRegisterServer failed)"
    Return
  ${EndIf}
  ReadRegStr $0 HKCR "TSY.TSY.1\CLSID" ""
  ReadRegStr $1 HKCR "CLSID\$0\InprocServer32" ""
  ${If} $1 != "$INSTDIR\IDE\TSY.dll"
    StrCpy $Failed "TSY.dll could not be registered (the registration names $1)"
  ${EndIf}
FunctionEnd

; After a failure: the earlier files and their registration back, then EXIT_FAILED.
!macro RollBack TEXT
  ${Log} "$Failed"
  ${If} $Placed >= 2
    ; What the failed registration wrote goes with the new module.
    System::Call 'oleaut32::UnRegisterTypeLib(g "${LIBID}", i 1, i 0, i 0, i 1) i .r0'
    UnRegDLL "$INSTDIR\IDE\TSY.dll"
  ${EndIf}
  Call PutEarlierFilesBack
  ${If} $OldIde != ""
    ClearErrors
    RegDLL "$OldIde\TSY.dll"
    ${If} ${Errors}
      ${Log} "The earlier install in $OldIde could not be registered again"
    ${EndIf}
  ${EndIf}
  MessageBox MB_ICONSTOP "${TEXT}$\r$\n$\r$\nTessaly ${VERSION} is not installed; the earlier install (if any) is as it was." /SD IDOK
  ${QuitWith} ${EXIT_FAILED} "Failed: ${TEXT}; the earlier install is as it was"
!macroend

; Deletes a file now, or at the next restart of Windows when it is in use.
!macro DeleteNowOrAtRestart PATH
  ${If} ${FileExists} "${PATH}"
    ClearErrors
    Delete "${PATH}"
    ${If} ${Errors}
      Delete /REBOOTOK "${PATH}"
      StrCpy $Reboot 1
      ${Log} "${PATH} is in use: it goes at the next restart of Windows"
    ${EndIf}
  ${EndIf}
!macroend

; The copy of an install in another folder, once the new one works: its files and its
; folder (when empty). Its uninstaller is not run: it would remove the registration and the
; entry that now name the new copy.
Function RemoveEarlierCopy
  ${If} $OldIde == ""
  ${OrIf} $OldIde == "$INSTDIR\IDE"
    Return
  ${EndIf}
  ${Log} "Removing the earlier copy in $OldIde"
  !insertmacro DeleteNowOrAtRestart "$OldIde\TSY.dll"
  !insertmacro DeleteNowOrAtRestart "$OldIde\TSYEx.pkg"
  !insertmacro DeleteNowOrAtRestart "$OldIde\${UNINSTALLER}"
  ClearErrors
  RMDir "$OldIde"
  ${If} ${Errors}
  ${AndIf} $Reboot == 1
    RMDir /REBOOTOK "$OldIde"
  ${EndIf}
FunctionEnd

; What the installed files take, in KB.
Function InstalledSize
  StrCpy $2 0
  ${For} $1 1 3
    !insertmacro FileName $1
    FileOpen $3 "$INSTDIR\IDE\$0" r
    FileSeek $3 0 END $4
    FileClose $3
    IntOp $2 $2 + $4
  ${Next}
  IntOp $2 $2 + 1023
  IntOp $2 $2 / 1024
  Push $2
FunctionEnd

Function WriteEntry
  ${GetTime} "" "L" $0 $1 $2 $3 $4 $5 $6
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Tessaly"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "VersionMajor" ${VERSION_MAJOR}
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "VersionMinor" ${VERSION_MINOR}
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "URLInfoAbout" "${WEB}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallDate" "$2$1$0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\IDE\${UNINSTALLER},0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR\IDE"
  ; Run in place (_?=) so that whoever starts it sees it end when its work is done.
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\IDE\${UNINSTALLER}" _?=$INSTDIR\IDE'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\IDE\${UNINSTALLER}" /S _?=$INSTDIR\IDE'
  Call InstalledSize
  Pop $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
FunctionEnd

Section "Tessaly" SecMain
  SectionIn RO
  StrCpy $Placed 0
  StrCpy $Reboot 0
  ${Log} "Installing Tessaly ${VERSION} into $INSTDIR\IDE"
  ${If} $OldIde != ""
    ${Log} "Earlier install: Tessaly $OldVersion in $OldIde"
    Push $OldIde
    Call WaitForIdeClosed
  ${EndIf}
  Push "$INSTDIR\IDE"
  Call WaitForIdeClosed

  Call WriteNewFiles
  ${If} $Failed != ""
    !insertmacro RollBack "The new files could not be written to $INSTDIR\IDE"
  ${EndIf}
  Call PutNewFilesInPlace
  ${If} $Failed != ""
    !insertmacro RollBack "A file in $INSTDIR\IDE could not be replaced (in use by another program?)"
  ${EndIf}
  ${Log} "Files put in place"
  Call RegisterAddIn
  ${If} $Failed != ""
    !insertmacro RollBack "The add-in TSY.dll could not be registered"
  ${EndIf}
  ${Log} "Add-in registered"

  ${For} $1 1 3
    !insertmacro FileName $1
    !insertmacro DeleteNowOrAtRestart "$INSTDIR\IDE\$0.bak"
  ${Next}
  Call WriteEntry
  ${Log} "Uninstall entry written"
  Call RemoveEarlierCopy
  ${If} $Reboot == 1
    ${Log} "Done; restart Windows to finish (exit code ${EXIT_REBOOT})"
    SetErrorLevel ${EXIT_REBOOT}
  ${Else}
    ${Log} "Done (exit code 0)"
  ${EndIf}
SectionEnd

; The uninstaller lies in the IDE subfolder: there $INSTDIR is that folder.
Section /o "un.Remove my settings" UnSecSettings
SectionEnd

Section "-un.Tessaly"
  StrCpy $Reboot 0
  ${Log} "Removing Tessaly from $INSTDIR"
  Push $INSTDIR
  Call un.WaitForIdeClosed
  ; The type library first: its unregistration reads it from the module.
  System::Call 'oleaut32::UnRegisterTypeLib(g "${LIBID}", i 1, i 0, i 0, i 1) i .r0'
  UnRegDLL "$INSTDIR\TSY.dll"
  ${Log} "Add-in unregistered"
  !insertmacro DeleteNowOrAtRestart "$INSTDIR\TSY.dll"
  !insertmacro DeleteNowOrAtRestart "$INSTDIR\TSYEx.pkg"

  DeleteRegKey HKCU "${ADDIN_KEY}"
  Call un.ForgetOtherUsersEntries
  ; What describes the install goes; the options stay unless asked.
  DeleteRegKey HKCU "${PRODUCT_KEY}\Flag"
  DeleteRegValue HKCU "${PRODUCT_KEY}" "Path"
  ${If} ${SectionIsSelected} ${UnSecSettings}
    DeleteRegKey HKCU "${PRODUCT_KEY}"
    ${Log} "Options removed"
  ${EndIf}
  DeleteRegKey /ifempty HKCU "${PRODUCT_KEY}"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  ${Log} "Uninstall entry removed"

  ${If} $EXEDIR == $INSTDIR
    ; Run in place (as the uninstall entry runs it, so that its caller waits for the work):
    ; a running program's file cannot be deleted, nor moved while the setup runtime holds
    ; it. A copy of this uninstaller deletes it and the folder the moment this one ends.
    Exec '"$EXEPATH" /S /CLEANUP'
    ${Log} "The uninstaller's own file and the folder go as it ends"
  ${Else}
    Call un.DeleteUninstallerAndFolder
  ${EndIf}
  ${If} $Reboot == 1
    ${Log} "Done; restart Windows to finish (exit code ${EXIT_REBOOT})"
    SetErrorLevel ${EXIT_REBOOT}
  ${Else}
    ${Log} "Done (exit code 0)"
  ${EndIf}
SectionEnd

; Every other signed-in user's AddIns entry that names this copy (their profiles are loaded
; under HKEY_USERS): their IDE would otherwise fail to load it at every start. The entries of
; users not signed in stay until their IDE starts a package that removes them.
Function un.ForgetOtherUsersEntries
  StrCpy $1 0
  ${Do}
    EnumRegKey $2 HKU "" $1
    ${If} $2 == ""
      ${Break}
    ${EndIf}
    IntOp $1 $1 + 1
    ReadRegStr $3 HKU "$2\${ADDIN_KEY}" "Filename"
    ${If} $3 == "$INSTDIR\TSY.dll"
      DeleteRegKey HKU "$2\${ADDIN_KEY}"
      ${Log} "Removed the add-in entry of user $2"
    ${EndIf}
  ${Loop}
FunctionEnd

; Run from the copy in the temporary folder: the uninstaller that started it may not have
; ended yet; its file is deleted once it can be (for up to 10 s), then the folder.
Function un.DeleteUninstallerAndFolder
  StrCpy $1 0
  ${Do}
    ClearErrors
    Delete "$INSTDIR\${UNINSTALLER}"
    ${IfNot} ${Errors}
      ${Break}
    ${EndIf}
    IntOp $1 $1 + 1
    ${If} $1 >= 100
      Delete /REBOOTOK "$INSTDIR\${UNINSTALLER}"
      StrCpy $Reboot 1
      ${Break}
    ${EndIf}
    Sleep 100
  ${Loop}
  ${If} $Reboot == 1
    RMDir /REBOOTOK "$INSTDIR"
  ${Else}
    RMDir "$INSTDIR"
  ${EndIf}
FunctionEnd

!insertmacro MUI_UNFUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${UnSecSettings} "Also removes your Tessaly options (tab order, sides, fonts, colours, tips) for your user account. Without it they stay for a later install."
!insertmacro MUI_UNFUNCTION_DESCRIPTION_END

Function un.ComponentsShow
  ; Removing takes no room: no "Space required" line.
  FindWindow $0 "#32770" "" $HWNDPARENT
  GetDlgItem $1 $0 1023
  ShowWindow $1 ${SW_HIDE}
FunctionEnd

Function un.onInit
  ${un.GetParameters} $0
  ClearErrors
  ${un.GetOptions} $0 "/CLEANUP" $1
  ${IfNot} ${Errors}
    StrCpy $Reboot 0
    Call un.DeleteUninstallerAndFolder
    Quit
  ${EndIf}
  Call un.ReadOptions
  ${Log} "Tessaly ${VERSION} uninstaller: $CMDLINE"
  ${un.GetParameters} $0
  ClearErrors
  ${un.GetOptions} $0 "/REMOVESETTINGS" $1
  ${IfNot} ${Errors}
    !insertmacro SelectSection ${UnSecSettings}
  ${EndIf}
FunctionEnd
