// The result file being written: what stands outside the root through libxml2's saving, then the
// root as UTF-8 text through the same encoding, all into a file that replaces the target only when
// complete. Internal.
#pragma once

#include "exchange/detail/output_file.h"

#include <libxml/tree.h>
#include <libxml/xmlIO.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace exchange::detail {

class ResultFile {
public:
    // Opens the temporary file and writes the declaration and the nodes of `outside` (a document
    // without a root element). Throws text::ConversionError.
    ResultFile(const std::filesystem::path& target, const xmlDoc* outside, bool hasDeclaration);
    ~ResultFile();
    ResultFile(const ResultFile&) = delete;
    ResultFile& operator=(const ResultFile&) = delete;

    // Root markup, UTF-8; characters the encoding cannot hold become character references.
    void write(std::string_view utf8);
    // Ends the document and puts it in the target's place. Throws text::ConversionError.
    void commit();

private:
    // UTF-8 and ISO-8859-1, the encodings of nearly every exchange document, are written here
    // without libxml2's encoder, which converts byte by byte; the bytes are the same.
    enum class Direct { No, Utf8, Latin1 };

    [[noreturn]] void cannotWrite() const;
    void flushDirect();

    std::filesystem::path target_;
    OutputFile out_;
    xmlOutputBufferPtr encoded_ = nullptr;
    Direct direct_ = Direct::No;
    std::string pending_;
};

}  // namespace exchange::detail
