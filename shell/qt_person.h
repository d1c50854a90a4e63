// The person at the window, asked through Qt's own dialogs: the file dialog, plain messages, the error
// dialog and the busy cursor.
#pragma once

#include "shell/person.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

namespace shell {

// Off unless QT_LOGGING_RULES="tessaro.messages.info=true": then every message text also goes to
// standard error, so an end-to-end test can read what the person was shown.
Q_DECLARE_LOGGING_CATEGORY(messagesCategory)

class QtPerson : public Person {
public:
    // owner: the window the dialogs belong to; title: the application title, caption of every message.
    QtPerson(QWidget* owner, QString title);
    ~QtPerson() override;

    std::optional<std::filesystem::path> chooseExchangeDocument(const std::filesystem::path& previous,
                                                                DocumentUse use) override;
    void tell(const std::string& text, const std::string& details = {}) override;
    void showError(const std::string& text, const std::string& helpPage = {}) override;
    void setBusy(bool busy) override;
    RunEndAnswer tellFinished(const RunEnd& end) override;
    void showReport(const app::RunReportView& report) override;
    bool confirm(const std::string& title, const std::string& question, const std::string& yes) override;
    ChangesAnswer askBeforeReplacing(const app::ChangesPreview& changes) override;
    std::optional<std::string> chooseKeptCopy(const std::vector<app::KeptCopyEntry>& copies) override;
    std::optional<std::filesystem::path> chooseWinePrefix(const std::filesystem::path& current) override;

    // Opens a help page ("mensajes.html#en-uso") while a dialog of the person's is open.
    void setHelpHandler(std::function<void(const QString& page)> handler) { help_ = std::move(handler); }

private:
    QWidget* dialogParent() const;
    // The window's font, so that dialogs and messages read like the window itself.
    QFont windowFont() const;
    void showMessage(const QString& text, const QString& details, bool error, const QString& helpPage = {});
    // Window-modal where the window is a top-level one, application-modal inside a host; the window's font.
    void prepare(QWidget& dialog) const;

    QPointer<QWidget> owner_;
    QString title_;
    bool busy_ = false;
    std::function<void(const QString& page)> help_;
};

}  // namespace shell
