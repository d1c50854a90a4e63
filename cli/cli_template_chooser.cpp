// Answers the time-template question from the command line, or says which answers there are.
#include "cli/cli_template_chooser.h"

#include "exchange/exchange_document.h"
#include "text/conversion_error.h"

namespace cli {

CliTemplateChooser::CliTemplateChooser(std::optional<std::string> plantilla, const text::AnsiCodePage& codePage)
    : plantilla_(std::move(plantilla)), codePage_(&codePage)
{
}

std::string CliTemplateChooser::chooseTemplate(const std::filesystem::path& document)
{
    if (plantilla_)
        return codePage_->fromUtf8(*plantilla_);  // trimmed where the run checks it

    const auto loaded = exchange::ExchangeDocument::load(document, *codePage_);
    std::string text = "El documento trae varias plantillas horarias; indique cuál se aplica con --plantilla CÓDIGO:";
    for (const auto& record : loaded.records("JORNADAS_ESCOLARES")) {
        const auto at = [&](std::size_t p) { return codePage_->toUtf8(record.text(p)); };
        text += "\n  " + at(0) + ": " + at(1) + " (del " + at(2) + " al " + at(3) + ")";
    }
    throw text::ConversionError(text);
}

}  // namespace cli
