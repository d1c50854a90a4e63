/* A Windows program that hosts the converter's window as Horvane does: it opens a top-level window of its
   own, starts "PROGRAM exportar|importar <HWND>" and watches what the converter does with that handle.

     wine_window_host answer PROGRAM COMMAND DOCUMENT
         Checks that the converter's window becomes a child of the host, types DOCUMENT into its file dialog
         ("Archivo XML"), answers every other dialog with Enter, and waits for the converter to end.
     wine_window_host die PROGRAM COMMAND
         Once the converter's window is the host's child, ends this process without closing its window,
         as a Horvane that crashes would.
     wine_window_host help PROGRAM
         Starts the converter alone, presses F1 in its window and waits for the help window; leaves both
         open.

   Everything goes through Win32 calls (window enumeration, posted key messages): no X11 tool is needed, and
   the converter's dialogs are Qt's own, whose controls are no windows of their own, so keys are posted to
   the dialog and reach the control that has the focus. Lines on standard output say what happened; the
   exit status is 0 only when every check passed. */
#include <stdio.h>
#include <string.h>
#include <wchar.h>
#include <windows.h>

#define STEP_MS 200
#define LIMIT_MS 60000

static DWORD converterPid;

static void say(const char* format, const wchar_t* text)
{
    char utf8[1024];
    WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof utf8, NULL, NULL);
    printf(format, utf8);
    fflush(stdout);
}

static void pump(DWORD milliseconds)
{
    DWORD until = GetTickCount() + milliseconds;
    MSG msg;
    do {
        while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        MsgWaitForMultipleObjects(0, NULL, FALSE, 20, QS_ALLINPUT);
    } while ((LONG)(until - GetTickCount()) > 0);
}

static BOOL ownedByConverter(HWND window)
{
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    return pid == converterPid;
}

static BOOL CALLBACK findConverterChild(HWND window, LPARAM found)
{
    if (!ownedByConverter(window))
        return TRUE;
    *(HWND*)found = window;
    return FALSE;
}

/* The converter's visible top-level windows other than those already answered: its dialogs. */
typedef struct {
    HWND found;
    wchar_t title[256];
} Dialog;

static BOOL CALLBACK findConverterDialog(HWND window, LPARAM out)
{
    Dialog* dialog = (Dialog*)out;
    if (!ownedByConverter(window) || !IsWindowVisible(window) || GetParent(window) != NULL)
        return TRUE;
    /* Qt's popups (a completer's list, a tooltip) are top-level windows too, but no dialogs: keys
       posted to the dialog reach an open popup first. */
    wchar_t kind[128];
    GetClassNameW(window, kind, 128);
    if (wcsstr(kind, L"Popup") || wcsstr(kind, L"ToolTip"))
        return TRUE;
    GetWindowTextW(window, dialog->title, 256);
    if (dialog->title[0] == 0)
        return TRUE;
    dialog->found = window;
    return FALSE;
}

static void postKey(HWND window, WPARAM key)
{
    PostMessageW(window, WM_KEYDOWN, key, 1);
    PostMessageW(window, WM_KEYUP, key, 0xC0000001);
}

static void typeText(HWND window, const wchar_t* text)
{
    for (; *text; ++text)
        PostMessageW(window, WM_CHAR, *text, 1);
}

static LRESULT CALLBACK hostProc(HWND window, UINT message, WPARAM w, LPARAM l)
{
    return DefWindowProcW(window, message, w, l);
}

static HWND openHostWindow(void)
{
    WNDCLASSW kind = {0};
    kind.lpfnWndProc = hostProc;
    kind.hInstance = GetModuleHandleW(NULL);
    kind.lpszClassName = L"HorvaneTestHost";
    kind.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    RegisterClassW(&kind);
    HWND host = CreateWindowExW(0, L"HorvaneTestHost", L"Horvane (prueba)", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                                0, 0, 900, 700, NULL, NULL, kind.hInstance, NULL);
    ShowWindow(host, SW_SHOW);
    return host;
}

static PROCESS_INFORMATION startConverter(const wchar_t* program, const wchar_t* command, HWND host)
{
    wchar_t line[2048];
    /* The handle in hexadecimal, as Horvane passes it. */
    if (command)
        swprintf(line, 2048, L"\"%ls\" %ls %llX", program, command, (unsigned long long)(ULONG_PTR)host);
    else
        swprintf(line, 2048, L"\"%ls\"", program);
    say("start: %s\n", line);
    STARTUPINFOW start = {0};
    start.cb = sizeof start;
    PROCESS_INFORMATION process = {0};
    if (!CreateProcessW(NULL, line, NULL, NULL, FALSE, 0, NULL, NULL, &start, &process)) {
        printf("cannot start: %lu\n", GetLastError());
        ExitProcess(1);
    }
    converterPid = process.dwProcessId;
    return process;
}

static BOOL converterEnded(HANDLE process) { return WaitForSingleObject(process, 0) == WAIT_OBJECT_0; }

/* Waits until the converter's window is a child of the host; says so. */
static HWND waitForChild(HWND host, HANDLE process)
{
    HWND child = NULL;
    for (DWORD waited = 0; waited < LIMIT_MS && !converterEnded(process); waited += STEP_MS) {
        child = NULL;
        EnumChildWindows(host, findConverterChild, (LPARAM)&child);
        /* Qt links the window first and makes it a child window (WS_CHILD) a moment later; until then
           GetParent names no parent. */
        if (child && IsChild(host, child) && GetParent(child) == host) {
            printf("child: yes\n");
            fflush(stdout);
            return child;
        }
        pump(STEP_MS);
    }
    printf("child: %s\n", child ? "linked, but no child window" : "no");
    fflush(stdout);
    return NULL;
}

static int answer(HWND host, PROCESS_INFORMATION process, const wchar_t* document)
{
    int failures = waitForChild(host, process.hProcess) ? 0 : 1;
    BOOL typed = FALSE;
    HWND answered = NULL;
    DWORD waited = 0;
    for (; waited < LIMIT_MS && !converterEnded(process.hProcess); waited += STEP_MS) {
        Dialog dialog = {0};
        EnumWindows(findConverterDialog, (LPARAM)&dialog);
        if (dialog.found && dialog.found != answered) {
            say("dialog: %s\n", dialog.title);
            /* Time to take its focus and draw before the keys arrive. */
            pump(1000);
            if (!typed && wcscmp(dialog.title, L"Archivo XML") == 0) {
                typeText(dialog.found, document);
                typed = TRUE;
            }
            postKey(dialog.found, VK_RETURN);
            answered = dialog.found;
        } else if (dialog.found) {
            /* The same dialog still open a while later: the key was lost, or it asks again. */
            answered = NULL;
            pump(1000);
        }
        pump(STEP_MS);
    }
    if (!converterEnded(process.hProcess)) {
        printf("ended: no\n");
        TerminateProcess(process.hProcess, 99);
        return 1;
    }
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    printf("ended: %lu\n", status);
    printf("host window: %s\n", IsWindow(host) ? "open" : "gone");
    return failures + (typed ? 0 : 1) + (status == 0 ? 0 : 1);
}

/* Started alone, the converter's main window takes F1 and opens its help window. */
static int openHelp(const wchar_t* program, HWND host)
{
    PROCESS_INFORMATION process = startConverter(program, NULL, host);
    Dialog window = {0};
    for (DWORD waited = 0; waited < LIMIT_MS && !window.found; waited += STEP_MS) {
        pump(STEP_MS);
        EnumWindows(findConverterDialog, (LPARAM)&window);
    }
    if (!window.found)
        return 1;
    say("window: %s\n", window.title);
    pump(1000);
    postKey(window.found, VK_F1);
    for (DWORD waited = 0; waited < LIMIT_MS && !converterEnded(process.hProcess); waited += STEP_MS) {
        pump(STEP_MS);
        Dialog help = {0};
        EnumWindows(findConverterDialog, (LPARAM)&help);
        if (help.found && wcsncmp(help.title, L"Ayuda de ", 9) == 0) {
            say("help: %s\n", help.title);
            return 0;
        }
    }
    printf("help: none\n");
    return 1;
}

int wmain(int argc, wchar_t** argv)
{
    if (argc == 3 && wcscmp(argv[1], L"help") == 0)
        return openHelp(argv[2], openHostWindow());
    if (argc < 4) {
        printf("usage: wine_window_host answer|die PROGRAM COMMAND [DOCUMENT] | help PROGRAM\n");
        return 2;
    }
    HWND host = openHostWindow();
    printf("host: %llX\n", (unsigned long long)(ULONG_PTR)host);
    fflush(stdout);
    PROCESS_INFORMATION process = startConverter(argv[2], argv[3], host);
    if (wcscmp(argv[1], L"die") == 0) {
        if (!waitForChild(host, process.hProcess))
            return 1;
        /* The converter's file dialog is open now; a crash does not close the host window. */
        pump(1000);
        printf("dying\n");
        fflush(stdout);
        TerminateProcess(GetCurrentProcess(), 0);
    }
    if (argc < 5)
        return 2;
    return answer(host, process, argv[4]);
}
