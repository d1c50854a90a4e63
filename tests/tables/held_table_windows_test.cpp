// A table another Windows program holds, as Horvane does: by its share mode (deny-write, or sharing
// nothing), by a LockFileEx lock, or both. Every writer refuses with "en uso" and the table stays as it was.
#include "table_test_support.h"
#include "tables/working_tables.h"

#include <gtest/gtest.h>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <string>

using namespace tables;
using tabletest::errorOf;

namespace {

// The holder program, built beside this test.
std::wstring holderProgram()
{
    // GetModuleFileNameW returns the number of characters it wrote, so the path is built from
    // exactly those characters, and the holder is looked up in the test executable's own
    // directory.
    wchar_t self[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, self, MAX_PATH);
    return (std::filesystem::path(std::wstring(self, n)).parent_path() / L"wine_table_holder.exe").wstring();
}

// Runs wine_table_holder on `file` until destroyed; holding() once it said so.
class WindowsHolder {
public:
    // Starts the holder with its stdout and stderr on one pipe, then blocks until the holder's
    // first line arrives or the pipe closes. If the pipe or the process cannot be made, said_
    // stays empty and holding() is false, so the test's assertion fails instead of waiting.
    WindowsHolder(const std::filesystem::path& file, const std::wstring& how)
    {
        SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        HANDLE readEnd = nullptr, writeEnd = nullptr;
        if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return;
        // Only the write end is inherited. If the child also held the read end, the pipe would not
        // close when the child exits, and the read loop could wait for ever.
        SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
        STARTUPINFOW start{};
        start.cb = sizeof start;
        start.dwFlags = STARTF_USESTDHANDLES;
        start.hStdOutput = writeEnd;
        start.hStdError = writeEnd;
        start.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        const std::wstring program = holderProgram();
        // The file path is quoted because temporary directories may contain spaces. `how` goes in
        // unquoted, so an empty mode leaves only a trailing space and no third argument.
        std::wstring commandLine = L"\"" + program + L"\" \"" + file.wstring() + L"\" " + how;
        const bool started = CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                            nullptr, &start, &process_) != 0;
        // After this, the child's inherited copy is the only write end left. When the holder
        // exits, ReadFile fails and the loop below ends.
        CloseHandle(writeEnd);  // the pipe ends when the holder does
        if (started) {
            char buffer[256];
            DWORD got = 0;
            // Appends chunks until any newline appears; the holder's first line says whether it
            // took the file. The loop also stops on a failed or zero-length read.
            while (said_.find('\n') == std::string::npos && ReadFile(readEnd, buffer, sizeof buffer, &got, nullptr) && got > 0)
                said_.append(buffer, got);
        }
        CloseHandle(readEnd);
    }
    ~WindowsHolder()
    {
        // process_ is still zeroed when CreateProcessW failed, so there is no process to end.
        if (process_.hProcess == nullptr) return;
        TerminateProcess(process_.hProcess, 0);
        // Waiting for the exit before returning means the holder's share mode and lock are gone by
        // the time the code after the holder's scope runs.
        WaitForSingleObject(process_.hProcess, INFINITE);
        CloseHandle(process_.hProcess);
        CloseHandle(process_.hThread);
    }
    WindowsHolder(const WindowsHolder&) = delete;
    WindowsHolder& operator=(const WindowsHolder&) = delete;

    // Only a first line starting with "holding" counts. Anything else, including nothing at all,
    // is shown through said() in the assertion message.
    bool holding() const { return said_.starts_with("holding"); }
    const std::string& said() const { return said_; }

private:
    PROCESS_INFORMATION process_{};
    std::string said_;
};

TEST(HeldTable, AWindowsProgramHoldingTheTableMakesEveryWriterRefuseAndChangeNothing)
{
    // The empty mode runs the holder with no mode argument; the other modes name the share mode or
    // the LockFileEx lock.
    const std::wstring ways[] = {L"", L"share", L"alone", L"lock"};
    const std::string inUse = "La tabla PROFT.DBF está en uso por otro programa";
    for (const std::wstring& how : ways) {
        SCOPED_TRACE(std::string(how.begin(), how.end()));
        tabletest::TempDir dir;
        WorkingTables store(dir.path(), 1252);
        store.recreate(schema::proft());
        const std::string before = tabletest::readFile(dir / "PROFT.DBF");
        {
            WindowsHolder holder(dir / "PROFT.DBF", how);
            ASSERT_TRUE(holder.holding()) << holder.said();

            EXPECT_EQ(errorOf([&] { store.open("PROFT", OpenMode::Exclusive); }), inUse);
            EXPECT_EQ(errorOf([&] { store.open("PROFT", OpenMode::Shared); }), inUse);
            EXPECT_EQ(errorOf([&] { store.recreate(schema::proft()); }), inUse);
            // Recreating into the staging area does not touch the held file, so only the commit
            // below has to refuse.
            StagingArea staging(store);
            staging.staging().recreate(schema::proft());
            EXPECT_EQ(errorOf([&] { staging.commit({"PROFT"}); }), inUse);
        }
        // The inner block has ended, so the destructor has already terminated the holder and
        // waited for it.
        EXPECT_EQ(tabletest::readFile(dir / "PROFT.DBF"), before);  // read once the holder lets anyone read
        EXPECT_EQ(errorOf([&] { store.open("PROFT", OpenMode::Exclusive); }), "(no error)")
            << "free again once the holder has ended";
    }
}

}  // namespace
