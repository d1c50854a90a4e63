; The installer of release 1.1, which knew nothing of updates: windows/test-installer builds it to test
; that the current installer takes over from it. Kept here so that the test needs no repository history.
; The Windows installer of one program (Tessaro or Tessane): the window, the command-line converter, the
; level table and the help pages go into the folder the person chooses, normally Horvane's own, because
; Horvane starts the converter from there and reads Horvane.ini beside it.
;
; makensis -DPRODUCT=Tessaro -DREGION=Rayuela -DVERSION=1.2 -DWINDOW=Tessaro.exe -DCLI=tessaro-cli.exe
;          -DLEVEL_TABLE=NIVELEX.DBF -DSTAGE=<folder with those files and ayuda\> -DOUTFILE=<setup.exe>
;          installer.nsi
; A 64-bit installer, as the programs it carries are: it also runs where Wine has no 32-bit support.
Target amd64-unicode
SetCompressor /SOLID lzma
!include "MUI2.nsh"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
; Where Horvane is usually installed; the directory page lets the person choose its real folder.
InstallDir "$PROGRAMFILES32\Horvane"
RequestExecutionLevel admin
BrandingText "${PRODUCT} ${VERSION}"
ShowInstDetails show
ShowUninstDetails show

!define UNINSTALLER "Desinstalar ${PRODUCT}.exe"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
!define MENU_FOLDER "$SMPROGRAMS\${PRODUCT}"

!define MUI_ABORTWARNING
!define MUI_WELCOMEPAGE_TITLE "Instalación de ${PRODUCT} ${VERSION}"
!define MUI_WELCOMEPAGE_TEXT "${PRODUCT} pasa los datos del centro entre Horvane y ${REGION}.$\r$\n$\r$\nSe instala en la carpeta de Horvane, para que Horvane pueda abrirlo y leer su resultado.$\r$\n$\r$\nPresione Siguiente para continuar."
!insertmacro MUI_PAGE_WELCOME
!define MUI_DIRECTORYPAGE_TEXT_TOP "Elija la carpeta donde está instalado Horvane. ${PRODUCT} se instala junto a Horvane, que lo abre desde allí y lee el archivo Horvane.ini que ${PRODUCT} deja en esa carpeta."
!define MUI_DIRECTORYPAGE_TEXT_DESTINATION "Carpeta de Horvane"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_TEXT "${PRODUCT} se ha instalado en $INSTDIR.$\r$\n$\r$\nHorvane lo abre desde su menú; también puede abrirlo desde el menú Inicio."
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "Spanish"

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=${LANG_SPANISH} "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=${LANG_SPANISH} "FileDescription" "Instalador de ${PRODUCT}"
VIAddVersionKey /LANG=${LANG_SPANISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_SPANISH} "LegalCopyright" "2026 The Tessaro developers"

Function .onInit
  SetShellVarContext all
FunctionEnd

Function un.onInit
  SetShellVarContext all
FunctionEnd

Section "${PRODUCT}"
  SetOutPath "$INSTDIR"
  File "${STAGE}\${WINDOW}"
  File "${STAGE}\${CLI}"
  File "${STAGE}\${LEVEL_TABLE}"
  SetOutPath "$INSTDIR\ayuda-${PRODUCT}"
  File "${STAGE}\ayuda\*.html"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"

  CreateDirectory "${MENU_FOLDER}"
  CreateShortcut "${MENU_FOLDER}\${PRODUCT}.lnk" "$INSTDIR\${WINDOW}" "" "$INSTDIR\${WINDOW}" 0
  CreateShortcut "${MENU_FOLDER}\Desinstalar ${PRODUCT}.lnk" "$INSTDIR\${UNINSTALLER}"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Tessaro"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${WINDOW}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Only what this installer put there goes: the folder is Horvane's, and Horvane.ini is Horvane's file
; as much as ours. The folder itself goes only when nothing else is left in it.
Section "Uninstall"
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
