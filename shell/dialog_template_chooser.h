// The window's way of asking for the time template: the dialog "Plantillas Horarias", shown modally.
#pragma once

#include "inbound/inbound_conversion.h"

#include <functional>

class QWidget;

namespace shell {

class DialogTemplateChooser : public inbound::TemplateChooser {
public:
    // The dialog is owned by `owner` while shown.
    explicit DialogTemplateChooser(QWidget* owner);

    // F1 in the dialog calls `handler` with the help topic.
    void setHelpHandler(std::function<void(int topic)> handler) { helpHandler_ = std::move(handler); }

    // Shows the dialog with `offered` until it closes; the code on display, trimmed.
    std::string chooseTemplate(const inbound::TimeTemplates& offered) override;

private:
    QWidget* owner_;
    std::function<void(int)> helpHandler_;
};

}  // namespace shell
