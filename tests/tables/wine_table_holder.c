/* A Windows program that holds a table as Horvane does: opened deny-write, with a byte range locked by
   LockFileEx. It says "holding" and waits until wineserver ends it. Usage: wine_table_holder FILE */
#include <stdio.h>
#include <windows.h>

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2) return 2;
    HANDLE table = CreateFileW(argv[1], GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, NULL);
    if (table == INVALID_HANDLE_VALUE) {
        printf("cannot open: %lu\n", GetLastError());
        return 1;
    }
    OVERLAPPED beyond = {0};
    beyond.Offset = 0x7FFFFFFE; /* beyond the data, where database engines keep their lock bytes */
    if (!LockFileEx(table, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &beyond)) {
        printf("cannot lock: %lu\n", GetLastError());
        return 1;
    }
    printf("holding\n");
    fflush(stdout);
    Sleep(INFINITE);
    return 0;
}
