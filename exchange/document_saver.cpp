// ExchangeDocument::save and streamTo: the document in the encoding its declaration names, written
// beside the target, synced and renamed over it, so a failure leaves no half-written file.
#include "exchange/exchange_document.h"

#include "exchange/detail/document_impl.h"
#include "exchange/detail/libxml_setup.h"
#include "exchange/detail/result_file.h"
#include "text/utf8.h"
#include "text/conversion_error.h"
#include "text/path_text.h"

#include <libxml/encoding.h>
#include <libxml/xmlsave.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

namespace exchange {
namespace detail {
namespace {

int writeChunk(void* context, const char* buffer, int length)
{
    auto* out = static_cast<OutputFile*>(context);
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

constexpr std::size_t kDirectChunk = std::size_t{1} << 16;

// UTF-8 to ISO-8859-1 as libxml2's encoder writes it: a character above U+00FF becomes a decimal
// character reference. The text comes from our own conversions and is valid UTF-8.
void appendLatin1(std::string& out, std::string_view utf8)
{
    std::size_t i = 0;
    while (i < utf8.size()) {
        std::size_t ascii = i;
        // Eight bytes at a time while none has its high bit set.
        for (std::uint64_t word; ascii + 8 <= utf8.size(); ascii += 8) {
            std::memcpy(&word, utf8.data() + ascii, 8);
            if ((word & 0x8080808080808080u) != 0)
                break;
        }
        while (ascii < utf8.size() && static_cast<unsigned char>(utf8[ascii]) < 0x80)
            ++ascii;
        out.append(utf8.data() + i, ascii - i);
        i = ascii;
        if (i == utf8.size())
            break;
        const text::Utf8Sequence sequence = text::readUtf8(utf8.substr(i));
        if (sequence.valid && sequence.character <= 0xFF)
            out += static_cast<char>(sequence.character);
        else
            out += "&#" + std::to_string(static_cast<std::uint32_t>(sequence.character)) + ";";
        i += sequence.length;
    }
}

}  // namespace

ResultFile::ResultFile(const std::filesystem::path& target, const xmlDoc* outside, bool hasDeclaration)
    : target_(target), out_(target)
{
    if (!out_.isOpen())
        cannotWrite();

    const char* declared = reinterpret_cast<const char*>(outside->encoding);
    const bool libxmlDeclares = hasDeclaration && declared != nullptr;
    if (hasDeclaration && !libxmlDeclares) {
        const std::string declaration = bareDeclaration(outside);
        if (!out_.write(declaration.data(), declaration.size()))
            cannotWrite();
    }

    // libxml2 writes the declaration, the internal subset and the nodes outside the root, each followed
    // by a line break, and starts the encoding (a UTF-16 byte order mark). Format 0: no indentation.
    const char* encoding = libxmlDeclares ? declared : "UTF-8";
    const int options = libxmlDeclares ? 0 : XML_SAVE_NO_DECL;
    xmlSaveCtxtPtr save = xmlSaveToIO(writeChunk, nullptr, &out_, encoding, options);
    xmlCharEncodingHandlerPtr handler = xmlFindCharEncodingHandler(encoding);
    if (save == nullptr || handler == nullptr)
        throw text::ConversionError("No se puede escribir el archivo " + text::utf8Path(target) + " en la codificación "
                                        + encoding);
    const long written = xmlSaveDoc(save, const_cast<xmlDoc*>(outside));
    const int closed = xmlSaveClose(save);
    if (written < 0 || closed < 0)
        cannotWrite();

    // The root follows through an encoder of its own, which writes no second byte order mark.
    const std::string_view handlerName = handler->name != nullptr ? handler->name : "";
    if (handlerName == "UTF-8" || handlerName == "ISO-8859-1") {
        direct_ = handlerName == "UTF-8" ? Direct::Utf8 : Direct::Latin1;
        xmlCharEncCloseFunc(handler);
        return;
    }
    encoded_ = xmlOutputBufferCreateIO(writeChunk, nullptr, &out_, handler);
    if (encoded_ == nullptr)
        throw text::ConversionError("No hay memoria suficiente para crear el documento");
    // Starting an encoder writes its byte order mark, which the file has already.
    if (encoded_->conv != nullptr)
        xmlBufShrink(encoded_->conv, xmlBufUse(encoded_->conv));
}

ResultFile::~ResultFile()
{
    if (encoded_ != nullptr)
        xmlOutputBufferClose(encoded_);
}

void ResultFile::write(std::string_view utf8)
{
    switch (direct_) {
    case Direct::No:
        if (!utf8.empty() && xmlOutputBufferWrite(encoded_, static_cast<int>(utf8.size()), utf8.data()) < 0)
            cannotWrite();
        return;
    case Direct::Utf8:
        pending_.append(utf8);
        break;
    case Direct::Latin1:
        appendLatin1(pending_, utf8);
        break;
    }
    if (pending_.size() >= kDirectChunk)
        flushDirect();
}

void ResultFile::flushDirect()
{
    if (!out_.write(pending_.data(), pending_.size()))
        cannotWrite();
    pending_.clear();
}

void ResultFile::commit()
{
    int closed = 0;
    if (encoded_ != nullptr) {
        closed = xmlOutputBufferClose(encoded_);
        encoded_ = nullptr;
    } else {
        flushDirect();
    }
    if (closed < 0 || !out_.commit())
        cannotWrite();
}

void ResultFile::cannotWrite() const
{
    throw text::ConversionError("No se puede escribir el archivo " + text::utf8Path(target_));
}

}  // namespace detail

void ExchangeDocument::streamTo(const std::filesystem::path& file)
{
    if (!impl_->result || impl_->stream || impl_->streamSaved)
        throw std::logic_error("streamTo needs a new root and is called once");
    detail::prepareLibxml();
    detail::LibxmlErrorCollector quiet;
    impl_->stream = std::make_unique<detail::ResultFile>(file, impl_->doc.get(), impl_->hasDeclaration);
    impl_->streamedTo = file;
    detail::ResultFile* stream = impl_->stream.get();
    impl_->result->streamTo([stream](std::string_view utf8) { stream->write(utf8); });
}

void ExchangeDocument::save(const std::filesystem::path& file) const
{
    detail::prepareLibxml();
    detail::LibxmlErrorCollector quiet;
    if (impl_->streamSaved || (impl_->stream && file != impl_->streamedTo))
        throw std::logic_error("a streamed result is saved once, to the file it streams to");
    std::unique_ptr<detail::ResultFile> own;
    detail::ResultFile* out = impl_->stream.get();
    if (out == nullptr) {
        own = std::make_unique<detail::ResultFile>(file, impl_->doc.get(), impl_->hasDeclaration);
        out = own.get();
    }
    const detail::ResultTree::Sink sink = [out](std::string_view utf8) { out->write(utf8); };
    if (impl_->result)
        impl_->result->finish(sink);
    if (impl_->result || !impl_->stream)
        sink("\n");
    // Written whole: the tree can be written again by a later save only when nothing was streamed.
    out->commit();
    if (impl_->stream) {
        impl_->stream.reset();
        impl_->streamSaved = true;
    }
}

}  // namespace exchange
