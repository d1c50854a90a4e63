// ExchangeDocument::save: the document in the encoding its declaration names, written beside the
// target, synced and renamed over it, so a failure leaves no half-written file.
#include "exchange/exchange_document.h"

#include "exchange/document_impl.h"
#include "exchange/libxml_setup.h"
#include "exchange/output_file.h"
#include "text/conversion_error.h"
#include "text/path_text.h"

#include <libxml/xmlsave.h>

#include <string>

namespace exchange {
namespace {

[[noreturn]] void cannotWrite(const std::filesystem::path& file)
{
    throw text::ConversionError("No se puede escribir el archivo " + text::utf8Path(file));
}

int writeChunk(void* context, const char* buffer, int length)
{
    auto* out = static_cast<detail::OutputFile*>(context);
    return out->write(buffer, static_cast<std::size_t>(length)) ? length : -1;
}

// libxml2 writes a declaration only with an encoding name; a declaration without one is written here.
std::string bareDeclaration(const xmlDoc* doc)
{
    std::string declaration = "<?xml version=\"";
    declaration += doc->version != nullptr ? reinterpret_cast<const char*>(doc->version) : "1.0";
    declaration += "\"";
    if (doc->standalone == 1)
        declaration += " standalone=\"yes\"";
    else if (doc->standalone == 0)
        declaration += " standalone=\"no\"";
    return declaration + "?>\n";
}

void writeDocument(const xmlDoc* doc, bool hasDeclaration, const std::filesystem::path& file)
{
    detail::OutputFile out(file);
    if (!out.isOpen())
        cannotWrite(file);

    const char* declared = reinterpret_cast<const char*>(doc->encoding);
    const bool libxmlDeclares = hasDeclaration && declared != nullptr;
    if (hasDeclaration && !libxmlDeclares) {
        const std::string declaration = bareDeclaration(doc);
        if (!out.write(declaration.data(), declaration.size()))
            cannotWrite(file);
    }

    // Format 0: no indentation and no whitespace inside the root element.
    const int options = libxmlDeclares ? 0 : XML_SAVE_NO_DECL;
    xmlSaveCtxtPtr save = xmlSaveToIO(writeChunk, nullptr, &out, libxmlDeclares ? declared : "UTF-8", options);
    if (save == nullptr)
        throw text::ConversionError("No se puede escribir el archivo " + text::utf8Path(file)
                                        + " en la codificación " + (libxmlDeclares ? declared : "UTF-8"));
    const long written = xmlSaveDoc(save, const_cast<xmlDoc*>(doc));
    const int closed = xmlSaveClose(save);
    if (written < 0 || closed < 0 || !out.commit())
        cannotWrite(file);
}

}  // namespace

void ExchangeDocument::save(const std::filesystem::path& file) const
{
    detail::prepareLibxml();
    detail::LibxmlErrorCollector quiet;
    writeDocument(impl_->doc.get(), impl_->hasDeclaration, file);
}

}  // namespace exchange
