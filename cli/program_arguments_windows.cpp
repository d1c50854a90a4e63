// The arguments on Windows: the UTF-16 command line, not argv, which holds them in the ANSI code page
// and turns what it cannot hold into "?".
#include "cli/program_arguments.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <iostream>
#include <streambuf>
#include <string>

namespace cli {
namespace {

std::string utf8Of(const wchar_t* wide)
{
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1) return {};
    std::string utf8(static_cast<std::size_t>(n - 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8.data(), n, nullptr, nullptr);
    return utf8;
}

}  // namespace

std::vector<std::string> utf8Arguments(int argc, char** argv)
{
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) return std::vector<std::string>(argv + 1, argv + argc);
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i) arguments.push_back(utf8Of(wide[i]));
    LocalFree(wide);
    return arguments;
}

namespace {

// Standard output or error on a console: the UTF-8 text goes out as UTF-16 through WriteConsoleW, so
// accents show whatever the console's code page and font. A character cut between two writes waits
// for its last bytes.
class ConsoleBuffer : public std::streambuf {
public:
    explicit ConsoleBuffer(HANDLE console) : console_(console) {}

protected:
    int_type overflow(int_type c) override
    {
        if (c != traits_type::eof()) {
            pending_ += static_cast<char>(c);
            if (pending_.size() >= 4096) writeComplete();
        }
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override
    {
        pending_.append(s, static_cast<std::size_t>(n));
        if (pending_.size() >= 4096) writeComplete();
        return n;
    }
    int sync() override
    {
        writeComplete();
        return 0;
    }

private:
    // The bytes up to the last whole UTF-8 character; a lead byte without all its continuation bytes stays.
    std::size_t completeLength() const
    {
        std::size_t end = pending_.size();
        std::size_t back = 0;
        while (back < 3 && back < end && (static_cast<unsigned char>(pending_[end - 1 - back]) & 0xC0) == 0x80)
            ++back;
        if (back == end) return end;
        const auto lead = static_cast<unsigned char>(pending_[end - 1 - back]);
        const std::size_t need = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
        return need > back ? end - 1 - back : end;
    }

    void writeComplete()
    {
        const std::size_t length = completeLength();
        if (length == 0) return;
        const int n = MultiByteToWideChar(CP_UTF8, 0, pending_.data(), static_cast<int>(length), nullptr, 0);
        std::wstring wide(static_cast<std::size_t>(n), L'\0');
        MultiByteToWideChar(CP_UTF8, 0, pending_.data(), static_cast<int>(length), wide.data(), n);
        for (std::size_t done = 0; done < wide.size();) {
            DWORD written = 0;
            const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(wide.size() - done, 8192));
            if (!WriteConsoleW(console_, wide.data() + done, chunk, &written, nullptr) || written == 0) break;
            done += written;
        }
        pending_.erase(0, length);
    }

    HANDLE console_;
    std::string pending_;
};

void writeToConsoleAsUtf16(std::ostream& stream, DWORD which)
{
    const HANDLE handle = GetStdHandle(which);
    DWORD mode = 0;
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE || !GetConsoleMode(handle, &mode))
        return;  // a file or a pipe: the UTF-8 bytes go out as they are
    stream.flush();
    // Never destroyed: the streams are flushed at exit, after every static object of ours is gone.
    stream.rdbuf(new ConsoleBuffer(handle));
}

}  // namespace

void showUtf8OnConsole()
{
    writeToConsoleAsUtf16(std::cout, STD_OUTPUT_HANDLE);
    writeToConsoleAsUtf16(std::cerr, STD_ERROR_HANDLE);
}

}  // namespace cli
