/* A Windows program that holds a table as Horvane does: opened deny-write, with a byte range locked by
   LockFileEx. It says "holding" and waits until it is ended. Usage: wine_table_holder FILE [HOW], where
   HOW holds the table in one way only: "share" (deny-write, no lock), "alone" (sharing nothing, no
   lock) or "lock" (sharing everything, with the lock). */
#include <stdio.h>
#include <wchar.h>
#include <windows.h>

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2) return 2;
    const int shareOnly = argc > 2 && wcscmp(argv[2], L"share") == 0;
    const int alone = argc > 2 && wcscmp(argv[2], L"alone") == 0;
    const int lockOnly = argc > 2 && wcscmp(argv[2], L"lock") == 0;
    const DWORD share = lockOnly ? FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE : alone ? 0 : FILE_SHARE_READ;
    HANDLE table = CreateFileW(argv[1], GENERIC_READ | GENERIC_WRITE, share, NULL, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, NULL);
    if (table == INVALID_HANDLE_VALUE) {
        printf("cannot open: %lu\n", GetLastError());
        return 1;
    }
    OVERLAPPED beyond = {0};
    beyond.Offset = 0x7FFFFFFE; /* beyond the data, where database engines keep their lock bytes */
    if (!shareOnly && !alone && !LockFileEx(table, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &beyond)) {
        printf("cannot lock: %lu\n", GetLastError());
        return 1;
    }
    printf("holding\n");
    fflush(stdout);
    Sleep(INFINITE);
    return 0;
}
