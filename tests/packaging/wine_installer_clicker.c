/* Goes through an installer's pages as a person would, with Win32 calls only: on each page it fills the
   folder field when the page has one, then presses the default button ("Siguiente", "Instalar",
   "Terminar"), until the installer ends. NSIS pages are ordinary dialogs: the buttons and the folder
   field are windows of their own, with fixed control ids.
   A question box (the warning for a folder without Horvane.exe) is answered "Sí" and its text printed.
   Usage: wine_installer_clicker INSTALLER FOLDER   FOLDER "-" keeps the folder the installer proposes.
   Prints the proposed folder and each page's button; exit 0 when the installer ended with 0. */
#include <stdio.h>
#include <string.h>
#include <wchar.h>
#include <windows.h>

#define NEXT_BUTTON 1
#define FOLDER_FIELD 1019

static DWORD installerPid;

static BOOL CALLBACK findPage(HWND window, LPARAM found)
{
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid != installerPid || !IsWindowVisible(window))
        return TRUE;
    *(HWND*)found = window;
    return FALSE;
}

typedef struct {
    int id;
    HWND found;
} Control;

static BOOL CALLBACK findControl(HWND window, LPARAM out)
{
    Control* control = (Control*)out;
    if (GetDlgCtrlID(window) != control->id || !IsWindowVisible(window))
        return TRUE;
    control->found = window;
    return FALSE;
}

static HWND control(HWND page, int id)
{
    Control c = {id, NULL};
    EnumChildWindows(page, findControl, (LPARAM)&c);
    return c.found;
}

/* The longest static text of a question box: its message. */
static BOOL CALLBACK findQuestionText(HWND window, LPARAM out)
{
    char text[512] = "";
    SendMessageA(window, WM_GETTEXT, sizeof text, (LPARAM)text);
    if (strlen(text) > strlen((char*)out))
        strcpy((char*)out, text);
    return TRUE;
}

/* A question box of the installer: a visible window of its process with a "Sí" button. */
static BOOL CALLBACK findQuestion(HWND window, LPARAM found)
{
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid != installerPid || !IsWindowVisible(window) || !control(window, IDYES))
        return TRUE;
    *(HWND*)found = window;
    return FALSE;
}

int wmain(int argc, wchar_t** argv)
{
    if (argc < 3)
        return 2;
    STARTUPINFOW start = {0};
    start.cb = sizeof start;
    PROCESS_INFORMATION process = {0};
    if (!CreateProcessW(argv[1], NULL, NULL, NULL, FALSE, 0, NULL, NULL, &start, &process)) {
        printf("cannot start: %lu\n", GetLastError());
        return 1;
    }
    installerPid = process.dwProcessId;
    BOOL folderSet = FALSE;
    for (int step = 0; step < 600 && WaitForSingleObject(process.hProcess, 500) == WAIT_TIMEOUT; ++step) {
        HWND question = NULL;
        EnumWindows(findQuestion, (LPARAM)&question);
        if (question) {
            char text[512] = "";
            EnumChildWindows(question, findQuestionText, (LPARAM)text);
            printf("question answered yes: %s\n", text);
            fflush(stdout);
            SendMessageW(control(question, IDYES), BM_CLICK, 0, 0);
            Sleep(500);
            continue;
        }
        HWND page = NULL;
        EnumWindows(findPage, (LPARAM)&page);
        if (!page)
            continue;
        HWND folder = control(page, FOLDER_FIELD);
        if (folder && !folderSet) {
            char proposed[MAX_PATH] = "";
            SendMessageA(folder, WM_GETTEXT, sizeof proposed, (LPARAM)proposed);
            printf("folder proposed: %s\n", proposed);
            if (wcscmp(argv[2], L"-") != 0)
                SendMessageW(folder, WM_SETTEXT, 0, (LPARAM)argv[2]);
            folderSet = TRUE;
            printf("folder set\n");
        }
        HWND next = control(page, NEXT_BUTTON);
        /* Disabled while the files are copied. */
        if (!next || !IsWindowEnabled(next))
            continue;
        char text[128] = "";
        GetWindowTextA(next, text, sizeof text);
        printf("page button: %s\n", text);
        fflush(stdout);
        /* Not SendMessage alone: a button that opens a question box returns only when it is answered. */
        SendMessageTimeoutW(next, BM_CLICK, 0, 0, SMTO_NORMAL, 2000, NULL);
        Sleep(500);
    }
    DWORD status = 1;
    if (WaitForSingleObject(process.hProcess, 0) != WAIT_OBJECT_0) {
        printf("installer still running\n");
        TerminateProcess(process.hProcess, 1);
        return 1;
    }
    GetExitCodeProcess(process.hProcess, &status);
    printf("installer ended: %lu, folder %s\n", status, folderSet ? "chosen" : "never asked");
    return status == 0 && folderSet ? 0 : 1;
}
