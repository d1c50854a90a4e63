// Answers the time-template question from the command line, or says which answers there are.
#include "cli/cli_template_chooser.h"

#include "text/conversion_error.h"

namespace cli {

CliTemplateChooser::CliTemplateChooser(std::optional<std::string> plantilla) : plantilla_(std::move(plantilla)) {}

std::string CliTemplateChooser::chooseTemplate(const inbound::TimeTemplates& offered)
{
    if (plantilla_)
        return *plantilla_;  // trimmed where the run checks it

    std::string text = "El documento trae varias plantillas horarias; indique cuál se aplica con --plantilla CÓDIGO:";
    for (const inbound::TimeTemplate& offer : offered.templates)
        text += "\n  " + offer.code + ": " + offer.name + " (del " + offer.firstDay + " al " + offer.lastDay + ")";
    throw text::ConversionError(text);
}

}  // namespace cli
