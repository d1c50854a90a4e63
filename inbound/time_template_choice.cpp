// The time template's code: taken, asked for, and checked against the document's templates.
#include "inbound/time_template_choice.h"

#include "text/conversion_error.h"

#include <string_view>

namespace inbound {

namespace {

constexpr std::string_view kTemplates = "JORNADAS_ESCOLARES";
constexpr std::string_view kSlots = "TRAMOS_HORARIOS";

}  // namespace

TimeTemplates offeredTemplates(const exchange::ExchangeDocument& document)
{
    const text::AnsiCodePage& codePage = document.codePage();
    TimeTemplates offered;
    // Through the code page and back, so a person sees what the run would write.
    for (const exchange::Record& record : document.records(kTemplates)) {
        // Trimmed texts are what the run compares and lists; the untrimmed ones keep the blanks as
        // written.
        const auto trimmed = [&](std::size_t p) { return codePage.toUtf8(record.text(p)); };
        const auto written = [&](std::size_t p) { return codePage.toUtf8(record.untrimmedText(p)); };
        offered.templates.push_back({trimmed(0), trimmed(1), trimmed(2), trimmed(3), written(0), written(1),
                                     written(2), written(3)});
    }
    for (const exchange::Record& record : document.records(kSlots))
        offered.timeSlots.push_back({record.size() >= 2, codePage.toUtf8(record.untrimmedText(1)),
                                 codePage.toUtf8(record.untrimmedText(4))});
    return offered;
}

std::string chooseTimeTemplate(const exchange::ExchangeDocument& document, TemplateChooser& chooser)
{
    const std::vector<exchange::Record> templates = document.records(kTemplates);
    // No template in the document: an empty code, and the chooser is not asked.
    if (templates.empty())
        return {};
    // A single template is taken without asking the chooser.
    if (templates.size() == 1)
        return templates.front().text(0);
    const TimeTemplates offered = offeredTemplates(document);
    const text::AnsiCodePage& codePage = document.codePage();
    // The chooser answers in UTF-8; the answer is converted to the code page and trimmed so it
    // matches record.text(0) byte for byte.
    const std::string chosen(exchange::trimValue(codePage.fromUtf8(chooser.chooseTemplate(offered))));
    for (const exchange::Record& record : templates)
        if (record.text(0) == chosen)
            return chosen;
    // Every offered code and name, one per line, so the person can see which answers are valid.
    std::string codes;
    for (const TimeTemplate& offer : offered.templates)
        codes += "\n  " + offer.code + ": " + offer.name;
    throw text::ConversionError("El documento no tiene la plantilla horaria «" + codePage.toUtf8(chosen)
                                + "»; no se ha cambiado ninguna tabla. Sus plantillas son:" + codes);
}

}  // namespace inbound
