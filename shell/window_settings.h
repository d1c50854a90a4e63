// What the window remembers between sessions, in the person's own configuration folder: the report
// window's size, whether to ask before replacing tables, the Wine prefix chosen on Linux, and the
// folder of the last document.
#pragma once

#include <QSettings>
#include <QSize>
#include <QString>

namespace shell {

class WindowSettings {
public:
    WindowSettings();

    QSize reportSize() const;
    void setReportSize(const QSize& size);

    bool askBeforeReplacing() const;
    void setAskBeforeReplacing(bool ask);

    // The Wine prefix whose C:\HTEMP holds the working tables; empty when none was chosen.
    QString winePrefix() const;
    void setWinePrefix(const QString& prefix);

    QString lastDocumentFolder() const;
    void setLastDocumentFolder(const QString& folder);

private:
    QSettings settings_;
};

}  // namespace shell
