// The words of the window's own dialogs and buttons, kept with the other texts of the front ends so
// that each lives once. No Qt here.
#pragma once

#include <string_view>

namespace app::texts {

// Each constant views a string literal, so it stays valid for the whole run and can be passed on
// without copying. size() counts bytes in the execution character set, not letters.
inline constexpr std::string_view finished = "Proceso finalizado";
inline constexpr std::string_view accept = "Aceptar";
inline constexpr std::string_view cancel = "Cancelar";
inline constexpr std::string_view close = "Cerrar";
inline constexpr std::string_view help = "Ayuda";

// The file dialogs' labels: Qt's translation says "fichero"; the program says "archivo" throughout.
inline constexpr std::string_view fileNameLabel = "Nombre de archivo:";
// These labels end with a colon, like fileNameLabel; keep the three alike.
inline constexpr std::string_view fileTypeLabel = "Archivos de tipo:";
inline constexpr std::string_view folderNameLabel = "Carpeta:";

// The end of a run.
inline constexpr std::string_view showReport = "Ver el informe…";
// Ends in one ellipsis character, not three dots; under UTF-8 that character is three bytes.
inline constexpr std::string_view showLost = "Ver lo que no ha llegado…";
inline constexpr std::string_view undo = "Deshacer";
// RunReportView::folder in run_end.h is the folder this text refers to.
inline constexpr std::string_view openFolder = "Abrir la carpeta";

// The report window.
inline constexpr std::string_view reportTitle = "Informe del proceso";
// reportFileName in run_end.h names the file this text offers; saveReportTitle is the same words
// without the ellipsis.
inline constexpr std::string_view saveReport = "Guardar el informe…";
inline constexpr std::string_view saveReportTitle = "Guardar el informe";
inline constexpr std::string_view copyReport = "Copiar";
// The pattern in parentheses is the form Qt file dialogs read as a name filter; reportFileName
// builds a .txt name that matches it.
inline constexpr std::string_view reportFileType = "Texto (*.txt)";
// The trailing space lets a path be appended directly; reportNotSaved ends the same way.
inline constexpr std::string_view reportSavedAs = "Informe guardado en ";
inline constexpr std::string_view reportNotSaved = "No se ha podido guardar el informe en ";
inline constexpr std::string_view reportCopied = "Informe copiado; puede pegarlo en un correo o en un documento.";

// Undo.
inline constexpr std::string_view keptCopies = "Copias anteriores";
// "las cinco últimas" matches the command line's usage text; if the number of kept copies changes,
// both texts must change.
inline constexpr std::string_view keptCopiesIntro =
    "Cada importación guarda aquí las tablas de trabajo que sustituye (las cinco últimas). "
    "Elija una copia y pulse «Restaurar» para volver a ella.";
inline constexpr std::string_view keptCopiesNone = "Todavía no hay ninguna copia guardada: se hace una en cada importación que sustituye tablas.";
inline constexpr std::string_view keptCopyColumnWhen = "Copia del";
inline constexpr std::string_view keptCopyColumnContents = "Contenido";
// keptCopiesIntro quotes this button's word inside «», so the two must stay the same.
inline constexpr std::string_view restore = "Restaurar";
inline constexpr std::string_view restoreTitle = "Restaurar las tablas";
inline constexpr std::string_view undoTitle = "Deshacer la importación";

// What will change.
inline constexpr std::string_view changesTitle = "Cambios en las tablas de trabajo";
inline constexpr std::string_view changesQuestion =
    "Este documento cambia o quita datos que ya están en las tablas de trabajo de Horvane:";
// Quotes keptCopies' title inside «»; keep the two in step.
inline constexpr std::string_view changesAfter =
    "Si continúa, las tablas actuales se guardan como una copia («Copias anteriores») y podrá volver a ellas.";
inline constexpr std::string_view changesDetails = "Ver los cambios uno a uno…";
inline constexpr std::string_view proceed = "Continuar";
inline constexpr std::string_view dontAskAgain = "No volver a preguntar antes de sustituir las tablas";

// The working-table folder.
inline constexpr std::string_view workingFolder = "Tablas de trabajo:";
inline constexpr std::string_view chooseWorkingFolder = "Cambiar…";
inline constexpr std::string_view chooseWorkingFolderTitle = "Carpeta de Wine donde está instalado Horvane";

}  // namespace app::texts
