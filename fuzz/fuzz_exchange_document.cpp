// Any bytes loaded as an exchange document: every group and position the inbound steps and the
// time-template dialog read, the text the outbound run reads, and a result built in it and saved.
#include "exchange/exchange_document.h"
#include "fuzz_support.h"
#include "text/conversion_error.h"

namespace {

const char* const kGroups[] = {"MATERIAS", "ACTIVIDADES", "EMPLEADOS", "DEPENDENCIAS", "CURSOS_DEL_CENTRO",
                               "UNIDADES", "JORNADAS_ESCOLARES", "TRAMOS_HORARIOS"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const text::AnsiCodePage codePage(1252);
    const auto file = fuzz::writeScratch("documento.xml", data, size);
    auto doc = exchange::ExchangeDocument::load(file, codePage);
    if (doc.loaded() != doc.loadProblem().empty())
        fuzz::broken("a document that did not load says why, and only then");

    std::size_t records = 0;
    for (const char* group : kGroups) {
        for (const exchange::Record& record : doc.records(group)) {
            ++records;
            for (std::size_t p = 0; p < 6; ++p) {
                const std::string value = record.value(p);
                const std::string text = record.text(p);
                const std::string untrimmed = record.untrimmedText(p);
                const std::string first = record.firstCharacterText(p);
                if (p >= record.size() && !(value.empty() && text.empty() && untrimmed.empty() && first.empty()))
                    fuzz::broken("a position beyond the record reads as empty text");
                if (!text.empty() && (static_cast<unsigned char>(text.front()) <= 32 || static_cast<unsigned char>(text.back()) <= 32))
                    fuzz::broken("a trimmed text has no blank or control character at either end");
            }
        }
    }
    if (!doc.loaded() && records != 0)
        fuzz::broken("a document that did not load has no records");
    const auto year = doc.firstDataBlockChildText();

    // What the outbound run does with the document: a new root with texts, saved beside it.
    try {
        exchange::Element root = doc.replaceRoot("SERVICIO");
        exchange::Element group = root.appendElement("BLOQUE_DATOS").appendElement("grupo_datos");
        group.setAttribute("seq", "ANNO_ACADEMICO");
        group.appendElement("dato").addText(year.value_or("") + "<&>\x80\xF1");
        doc.save(fuzz::scratchFolder() / "ResultadoHorvandocumento.xml");
    } catch (const text::ConversionError&) {
        // An encoding that cannot be written is refused with a message; that is allowed.
    }
    return 0;
}
