// What the window's file dialog adds to Qt's own: Spanish file types, detail columns wide enough for
// their Spanish headers, and the result documents kept out of the inbound conversion's list.
#pragma once

#include <QFileIconProvider>

class QFileDialog;

namespace shell {

// "Carpeta", "Documento XML", "Archivo DBF" ... where Qt's own provider answers in English.
class SpanishFileTypes : public QFileIconProvider {
public:
    QString type(const QFileInfo& info) const override;
};

// Whether `fileName` is a result document the outbound conversion writes ("ResultadoHorvan…xml").
bool isResultDocumentName(const QString& fileName);

// Leaves result documents out of the dialog's list; a typed name still reaches them.
void hideResultDocuments(QFileDialog& dialog);

// Detail columns ("Tamaño", "Tipo", "Fecha de modificación") as wide as their headers and contents.
void fitDetailColumns(QFileDialog& dialog);

}  // namespace shell
