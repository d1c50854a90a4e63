// What both systems' NativeFile share: when an open creates, and how an injected or silent write failure
// looks. Internal to the dBase engine.
#pragma once

#include "dbf/native_file.h"

#include <cstddef>
#include <system_error>

namespace tables::detail {

inline bool creates(NativeFile::Mode mode)
{
    return mode == NativeFile::Mode::CreateTruncate || mode == NativeFile::Mode::OpenOrCreate;
}

// An injected write failure lands half the bytes first, as a disk that fills up mid-write does.
inline std::size_t bytesBeforeInjectedFailure(std::size_t n) { return n / 2; }

// A write that stored nothing without an error from the system.
inline std::error_code nothingWritten() { return std::make_error_code(std::errc::io_error); }

}  // namespace tables::detail
