// The window's way of asking for the time template: the dialog "Plantillas Horarias", shown modally.
#include "shell/dialog_template_chooser.h"

#include "shell/time_template_dialog.h"

namespace shell {

DialogTemplateChooser::DialogTemplateChooser(QWidget* owner, const text::AnsiCodePage& codePage)
    : owner_(owner), codePage_(codePage)
{
}

std::string DialogTemplateChooser::chooseTemplate(const std::filesystem::path& document)
{
    TPlantillas Plantillas(document, codePage_, owner_);
    if (helpHandler_)
        QObject::connect(&Plantillas, &TPlantillas::helpRequested, helpHandler_);
    // The modal result is of no interest: closing by any way yields the code on display.
    Plantillas.exec();
    // Trimmed where the run checks the answer against the document's codes.
    return codePage_.fromUtf8(Plantillas.plantillaElegida().toStdString());
}

}  // namespace shell
