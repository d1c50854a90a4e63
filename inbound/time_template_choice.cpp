// The time template's code: taken, asked for, and checked against the document's templates.
#include "inbound/time_template_choice.h"

#include "text/conversion_error.h"

namespace inbound {

std::string chooseTimeTemplate(const std::vector<exchange::Record>& templates, TemplateChooser& chooser,
                               const std::filesystem::path& document, const text::AnsiCodePage& codePage)
{
    if (templates.empty())
        return {};
    if (templates.size() == 1)
        return templates.front().text(0);
    const std::string chosen(exchange::trimValue(chooser.chooseTemplate(document)));
    std::string codes;
    for (const exchange::Record& record : templates) {
        if (record.text(0) == chosen)
            return chosen;
        codes += "\n  " + codePage.toUtf8(record.text(0)) + ": " + codePage.toUtf8(record.text(1));
    }
    throw text::ConversionError("El documento no tiene la plantilla horaria «" + codePage.toUtf8(chosen)
                                    + "»; no se ha cambiado ninguna tabla. Sus plantillas son:" + codes);
}

}  // namespace inbound
