// The window's way of asking for the time template: the dialog "Plantillas Horarias", shown modally.
#pragma once

#include "exchange/ansi_text.h"
#include "inbound/inbound_run.h"

#include <functional>

class QWidget;

namespace shell {

class DialogTemplateChooser : public inbound::TemplateChooser {
public:
    // The dialog is owned by `owner` while shown; its values are read as text of `codePage`.
    explicit DialogTemplateChooser(QWidget* owner, const text::AnsiCodePage& codePage = text::AnsiCodePage::user());

    // F1 in the dialog calls `handler` with the help topic.
    void setHelpHandler(std::function<void(int topic)> handler) { helpHandler_ = std::move(handler); }

    // Shows the dialog for `document` until it closes; the code on display as ANSI text.
    std::string chooseTemplate(const std::filesystem::path& document) override;

private:
    QWidget* owner_;
    const text::AnsiCodePage& codePage_;
    std::function<void(int)> helpHandler_;
};

}  // namespace shell
