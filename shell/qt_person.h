// The person at the window, asked through Qt's own dialogs: the file dialog, plain messages, the error
// dialog and the busy cursor.
#pragma once

#include "shell/person.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QString>
#include <QWidget>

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
    void showError(const std::string& text) override;
    void setBusy(bool busy) override;

private:
    QWidget* dialogParent() const;
    // The window's font, so that dialogs and messages read like the window itself.
    QFont windowFont() const;
    void showMessage(const QString& text, const QString& details, bool error);

    QPointer<QWidget> owner_;
    QString title_;
    bool busy_ = false;
};

}  // namespace shell
