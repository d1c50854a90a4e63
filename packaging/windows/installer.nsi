; The Windows installer of one program (Tessaro or Tessane): the window, the command-line converter, the
; level table and the help pages go into the folder the person chooses, normally Horvane's own, because
; Horvane starts the converter from there and reads Horvane.ini beside it.
;
; makensis -DPRODUCT=Tessaro -DREGION=Rayuela -DVERSION=1.2 -DWINDOW=Tessaro.exe -DCLI=tessaro-cli.exe
;          -DLEVEL_TABLE=NIVELEX.DBF -DPUBLISHER=... -DICON=<.ico> -DSTAGE=<folder with those files and
;          ayuda-PRODUCT\> -DOUTFILE=<setup.exe> installer.nsi
; A 64-bit installer, as the programs it carries are: it also runs where Wine has no 32-bit support.
Target amd64-unicode
SetCompressor /SOLID lzma
!include "MUI2.nsh"
!include "LogicLib.nsh"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
; Where Horvane is usually installed. An earlier install's folder comes first (InstallDirRegKey), so an
; update lands where Horvane starts the program; without one, .onInit looks for Horvane itself.
!define DEFAULT_FOLDER "$PROGRAMFILES32\Horvane"
InstallDir "${DEFAULT_FOLDER}"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
RequestExecutionLevel admin
BrandingText "${PRODUCT} ${VERSION}"
ShowInstDetails show
ShowUninstDetails show

!define UNINSTALLER "Desinstalar ${PRODUCT}.exe"
!define MENU_FOLDER "$SMPROGRAMS\${PRODUCT}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_WELCOMEPAGE_TITLE "Instalación de ${PRODUCT} ${VERSION}"
!define MUI_WELCOMEPAGE_TEXT "${PRODUCT} pasa los datos del centro entre Horvane y ${REGION}.$\r$\n$\r$\nSe instala en la carpeta de Horvane, para que Horvane pueda abrirlo y leer su resultado.$\r$\n$\r$\nPresione Siguiente para continuar."
!insertmacro MUI_PAGE_WELCOME
!define MUI_DIRECTORYPAGE_TEXT_TOP "Elija la carpeta donde está instalado Horvane. ${PRODUCT} se instala junto a Horvane, que lo abre desde allí y lee el archivo Horvane.ini que ${PRODUCT} deja en esa carpeta."
!define MUI_DIRECTORYPAGE_TEXT_DESTINATION "Carpeta de Horvane"
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE CheckHorvaneFolder
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_TEXT "${PRODUCT} se ha instalado en $INSTDIR.$\r$\n$\r$\nHorvane lo abre desde su menú; también puede abrirlo desde el menú Inicio."
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "Spanish"

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=${LANG_SPANISH} "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=${LANG_SPANISH} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_SPANISH} "FileDescription" "Instalador de ${PRODUCT}"
VIAddVersionKey /LANG=${LANG_SPANISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_SPANISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_SPANISH} "LegalCopyright" "2026 ${PUBLISHER}"

; Horvane's folder from its own entry in the list of programs (its installer is 32-bit, so the entry is
; usually in the 32-bit view), else from Horvane.exe in the usual folders. $R0: the folder, or "".
!macro FIND_HORVANE_IN_VIEW VIEW
  SetRegView ${VIEW}
  StrCpy $R1 0
  ${Do}
    EnumRegKey $R2 HKLM "Software\Microsoft\Windows\CurrentVersion\Uninstall" $R1
    ${IfThen} $R2 == "" ${|} ${ExitDo} ${|}
    IntOp $R1 $R1 + 1
    ReadRegStr $R3 HKLM "Software\Microsoft\Windows\CurrentVersion\Uninstall\$R2" "DisplayName"
    StrCpy $R3 $R3 7
    ${If} $R3 == "Horvane"
      ReadRegStr $R3 HKLM "Software\Microsoft\Windows\CurrentVersion\Uninstall\$R2" "InstallLocation"
      ${If} $R3 != ""
      ${AndIf} ${FileExists} "$R3\Horvane.exe"
        StrCpy $R0 $R3
        ${ExitDo}
      ${EndIf}
    ${EndIf}
  ${Loop}
  SetRegView default
!macroend

Function FindHorvane
  StrCpy $R0 ""
  !insertmacro FIND_HORVANE_IN_VIEW 32
  ${If} $R0 == ""
    !insertmacro FIND_HORVANE_IN_VIEW 64
  ${EndIf}
  ${If} $R0 == ""
    ${If} ${FileExists} "$PROGRAMFILES32\Horvane\Horvane.exe"
      StrCpy $R0 "$PROGRAMFILES32\Horvane"
    ${ElseIf} ${FileExists} "$PROGRAMFILES64\Horvane\Horvane.exe"
      StrCpy $R0 "$PROGRAMFILES64\Horvane"
    ${ElseIf} ${FileExists} "C:\Horvane\Horvane.exe"
      StrCpy $R0 "C:\Horvane"
    ${EndIf}
  ${EndIf}
FunctionEnd

; Asks the person to close the program while one of its files is in use (Windows cannot replace a running
; program), so no half-replaced set is ever left; a silent install or uninstall closes the window itself
; and waits for a running command-line conversion. Checked before the first file is touched.
!macro WAIT_UNTIL_CLOSED UN
Function ${UN}WaitUntilClosed
  StrCpy $R5 0
  ${Do}
    StrCpy $R4 ""
    ${If} ${FileExists} "$INSTDIR\${WINDOW}"
      ClearErrors
      FileOpen $R3 "$INSTDIR\${WINDOW}" a
      ${If} ${Errors}
        StrCpy $R4 "${WINDOW}"
      ${Else}
        FileClose $R3
      ${EndIf}
    ${EndIf}
    ${If} $R4 == ""
    ${AndIf} ${FileExists} "$INSTDIR\${CLI}"
      ClearErrors
      FileOpen $R3 "$INSTDIR\${CLI}" a
      ${If} ${Errors}
        StrCpy $R4 "${CLI}"
      ${Else}
        FileClose $R3
      ${EndIf}
    ${EndIf}
    ${IfThen} $R4 == "" ${|} ${ExitDo} ${|}
    ${If} ${Silent}
      IntOp $R5 $R5 + 1
      ${If} $R5 > 60
        SetErrorLevel 2
        Quit
      ${EndIf}
      ${If} $R4 == "${WINDOW}"
        ; Asked to close first, as its close box would; forced only when it does not.
        ${If} $R5 < 5
          nsExec::Exec 'taskkill /IM "${WINDOW}"'
        ${Else}
          nsExec::Exec 'taskkill /F /IM "${WINDOW}"'
        ${EndIf}
        Pop $R3
      ${EndIf}
      Sleep 1000
    ${ElseIf} ${Cmd} `MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "${PRODUCT} está abierto ($INSTDIR\$R4). Ciérrelo y pulse Reintentar." IDCANCEL`
      SetErrorLevel 2
      Quit
    ${EndIf}
  ${Loop}
FunctionEnd
!macroend
!insertmacro WAIT_UNTIL_CLOSED ""
!insertmacro WAIT_UNTIL_CLOSED "un."

Function .onInit
  SetShellVarContext all
  ; InstallDirRegKey and /D= have spoken when the folder is no longer the default one.
  ${If} $INSTDIR == "${DEFAULT_FOLDER}"
    Call FindHorvane
    ${IfThen} $R0 != "" ${|} StrCpy $INSTDIR $R0 ${|}
  ${EndIf}
FunctionEnd

; A folder without Horvane.exe may be right (Horvane installed later, a copy for trying): a warning only.
Function CheckHorvaneFolder
  ${IfNot} ${FileExists} "$INSTDIR\Horvane.exe"
    ${If} ${Cmd} `MessageBox MB_YESNO|MB_ICONEXCLAMATION "En $INSTDIR no está Horvane.exe. Horvane abre ${PRODUCT} desde su propia carpeta y lee allí su resultado.$\r$\n$\r$\n¿Instalar en esta carpeta de todos modos?" /SD IDYES IDNO`
      Abort
    ${EndIf}
  ${EndIf}
FunctionEnd

Function un.onInit
  SetShellVarContext all
FunctionEnd

Section "${PRODUCT}"
  Call WaitUntilClosed
  SetOutPath "$INSTDIR"
  File "${STAGE}\${WINDOW}"
  File "${STAGE}\${CLI}"
  File "${STAGE}\${LEVEL_TABLE}"
  SetOutPath "$INSTDIR\ayuda-${PRODUCT}"
  File "${STAGE}\ayuda-${PRODUCT}\*.html"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"

  ; Horvane.ini is Horvane's and stays; in Horvane's folder every user of the computer may modify it, so
  ; the result flag is written there even by a person without administrator rights. S-1-5-32-545 is the
  ; group Users in every language.
  ${If} ${FileExists} "$INSTDIR\Horvane.exe"
    ${IfNot} ${FileExists} "$INSTDIR\Horvane.ini"
      FileOpen $R3 "$INSTDIR\Horvane.ini" w
      FileClose $R3
    ${EndIf}
    nsExec::Exec 'icacls "$INSTDIR\Horvane.ini" /grant *S-1-5-32-545:M'
    Pop $R3
  ${EndIf}

  CreateDirectory "${MENU_FOLDER}"
  CreateShortcut "${MENU_FOLDER}\${PRODUCT}.lnk" "$INSTDIR\${WINDOW}" "" "$INSTDIR\${WINDOW}" 0
  CreateShortcut "${MENU_FOLDER}\Desinstalar ${PRODUCT}.lnk" "$INSTDIR\${UNINSTALLER}"

  ; One key per program: installing again, or a newer version, rewrites the same entry.
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${WINDOW},0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Only what this installer put there goes: the folder is Horvane's, and Horvane.ini is Horvane's file
; as much as ours. The folder itself goes only when nothing else is left in it.
Section "Uninstall"
  Call un.WaitUntilClosed
  Delete "$INSTDIR\${WINDOW}"
  Delete "$INSTDIR\${CLI}"
  Delete "$INSTDIR\${LEVEL_TABLE}"
  Delete "$INSTDIR\ayuda-${PRODUCT}\*.html"
  RMDir "$INSTDIR\ayuda-${PRODUCT}"
  Delete "${MENU_FOLDER}\${PRODUCT}.lnk"
  Delete "${MENU_FOLDER}\Desinstalar ${PRODUCT}.lnk"
  RMDir "${MENU_FOLDER}"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  Delete "$INSTDIR\${UNINSTALLER}"
  RMDir "$INSTDIR"
SectionEnd
