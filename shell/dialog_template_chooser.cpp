// The window's way of asking for the time template: the dialog "Plantillas Horarias", shown modally.
#include "shell/dialog_template_chooser.h"

#include "shell/time_template_dialog.h"

namespace shell {

DialogTemplateChooser::DialogTemplateChooser(QWidget* owner) : owner_(owner) {}

std::string DialogTemplateChooser::chooseTemplate(const inbound::TimeTemplates& offered)
{
    TPlantillas Plantillas(offered, owner_);
    if (helpHandler_)
        QObject::connect(&Plantillas, &TPlantillas::helpRequested, helpHandler_);
    // The modal result is of no interest: closing by any way yields the code on display.
    Plantillas.exec();
    return Plantillas.plantillaElegida().toStdString();
}

}  // namespace shell
