// The file dialog's additions: a proxy that hides result documents, Spanish type names, column widths.
#include "shell/document_dialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QSortFilterProxyModel>
#include <QTreeView>


namespace shell {
namespace {

class WithoutResultDocuments : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (!files)
            return true;
        const QModelIndex index = files->index(row, 0, parent);
        return files->isDir(index) || !isResultDocumentName(files->fileName(index));
    }
};

}  // namespace

QString SpanishFileTypes::type(const QFileInfo& info) const
{
    if (info.isRoot())
        return QStringLiteral("Unidad");
    if (info.isDir())
        return QStringLiteral("Carpeta");
    const QString suffix = info.suffix().toUpper();
    if (suffix == QLatin1String("XML"))
        return QStringLiteral("Documento XML");
    if (suffix.isEmpty())
        return QStringLiteral("Archivo");
    return QStringLiteral("Archivo ") + suffix;
}

bool isResultDocumentName(const QString& fileName)
{
    return fileName.startsWith(QLatin1String("ResultadoHorvan"), Qt::CaseInsensitive)
           && fileName.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive);
}

void hideResultDocuments(QFileDialog& dialog)
{
    // Owned by the dialog; the dialog builds its file model before, so the proxy wraps the real one.
    dialog.setProxyModel(new WithoutResultDocuments(&dialog));
}

void fitDetailColumns(QFileDialog& dialog)
{
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!view)
        return;
    QHeaderView* header = view->header();
    // The name takes what is left; the others follow their Spanish header and their longest entry
    // ("Documento XML"), as the folder's rows arrive.
    for (int column = 1; column < header->count(); ++column)
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    header->setStretchLastSection(false);
}

}  // namespace shell
