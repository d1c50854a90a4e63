// The window's time-template chooser: the dialog "Plantillas Horarias", with F1 routed to the window's help.
#include "shell/template_choice.h"

#include "shell/dialog_template_chooser.h"
#include "shell/main_form.h"

namespace shell {

std::unique_ptr<inbound::TemplateChooser> makeTemplateChooser(QWidget* parent)
{
    auto chooser = std::make_unique<DialogTemplateChooser>(parent);
    if (auto* form = qobject_cast<TMForm*>(parent))
        chooser->setHelpHandler([form](int topic) { form->showHelpTopic(topic); });
    return chooser;
}

}  // namespace shell
