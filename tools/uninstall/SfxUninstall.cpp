/*
 * Runs the uninstall sequence through the library object. It refuses without admin rights or when
 * a pending-list setting fault is reported, asks the user unless silent, and runs the library's
 * uninstall phases in a fixed order while moving the progress bar. It then schedules the stub's
 * own file for deletion at the restart. SfxRunUninstall must wrap RunPhases: it sets the global
 * library pointer that the context-free callbacks read, seeds EXITCODE with "0", and clears the
 * window handles before and after. The result is %EXITCODE% parsed by SfxParseExitCode, or 2 or 3
 * when the user declines or the sequence stops.
 */
#include "SfxUninstall.h"
#include "SfxReboot.h"
#include "SfxTarvek.h"
#include "platform/SfxMessageBox.h"

#include <DelayedMove.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <vector>

namespace sfx
{

namespace
{

constexpr int TEXT_BUFFER_BYTES = 16384;

constexpr int EXIT_NOT_DONE = 3;
constexpr int EXIT_DECLINED = 2;

// The callbacks carry no context; one sequence runs at a time.
CSfxTarvek* g_tarvek = nullptr;
HWND g_progressDlg = nullptr;
HWND g_progressBar = nullptr;
HWND g_progressText = nullptr; // kept as the library reports it; the stub writes no text

// Only code 0 is acted on. It records the dialog with its progress and text controls and hides the
// cancel control, so the box offers no cancel. Other codes return 0 without touching anything.
int SfxProgressCallback(int code, HWND dlg, std::intptr_t)
{
    if (code != 0)
        return 0;
    g_progressDlg = dlg;
    g_progressBar = g_tarvek->XRDlgGetDlgItem(dlg, tarvek::IDC_PROGRESS);
    g_progressText = g_tarvek->XRDlgGetDlgItem(dlg, tarvek::IDC_TEXT);
    ShowWindow(g_tarvek->XRDlgGetDlgItem(dlg, tarvek::IDC_CANCEL), SW_HIDE);
    return 0;
}

// Only calls with kind 0, flag 0 and a non-null path register that path for deletion at the
// restart. The registration's result is ignored and 0 is always returned.
int SfxUninstallCallback(int kind, const char16_t* path, int flag)
{
    if (kind == 0 && flag == 0 && path)
        SfxMoveAtReboot(*g_tarvek, path, nullptr);
    return 0;
}

void SfxSetProgress(int percent)
{
    SendMessage(g_progressBar, PBM_SETPOS, std::uintptr_t(percent), 0);
}

WString Eval(CSfxTarvek& tarvek, const char16_t* expression)
{
    const char16_t* text = tarvek.EvalVar(expression);
    return text ? WString(text) : WString();
}

WString EvalBuf(CSfxTarvek& tarvek, const char16_t* expression)
{
    // The size is in bytes, so 16384 bytes give 8192 char16_t. The last element is forced to zero
    // so that the text ends even when the library fills the whole buffer.
    std::vector<char16_t> buffer(TEXT_BUFFER_BYTES / sizeof(char16_t), u'\0');
    tarvek.EvalVarBuf(expression, buffer.data(), TEXT_BUFFER_BYTES);
    buffer.back() = u'\0';
    return buffer.data();
}

bool Silent(CSfxTarvek& tarvek)
{
    return Eval(tarvek, u"%SILENT%") == u"1";
}

int RunPhases(CSfxTarvek& tarvek, const WString& ownPath)
{
    const WString title = Eval(tarvek, u"%APPTITLE%");
    if (Eval(tarvek, u"%ISADMIN%") != u"1")
    {
        MessageBox(nullptr, Eval(tarvek, u"#UninstallAdminReq"), title, MB_ICONERROR);
        return EXIT_NOT_DONE;
    }
    // The restart refuses a pending list named without its folder, wininit.ini included: nothing may
    // go that only a registration there would finish.
    const std::string settingFault = win::PendingListSettingFault();
    if (!settingFault.empty())
    {
        MessageBox(nullptr, FromUtf8Lossy(settingFault), title, MB_ICONERROR);
        return EXIT_NOT_DONE;
    }
    if (!Silent(tarvek) &&
        MessageBox(nullptr, EvalBuf(tarvek, u"#UninstallPrompt"), title, MB_ICONQUESTION | MB_YESNO) == IDNO)
        return EXIT_DECLINED;
    if (!Silent(tarvek))
        tarvek.ShowProgressBox(SfxProgressCallback);

    struct SStep
    {
        int phase;
        int progressAfter; // 0: none
    };
    // Phases run in the order 0, 1, 3, 2, 4, not in numeric order. The bar moves to 60, 80 and 90
    // after phases 0, 1 and 4. The first phase that returns non-zero stops the sequence with
    // EXIT_NOT_DONE.
    static const SStep steps[] = {{0, 60}, {1, 80}, {3, 0}, {2, 0}, {4, 90}};
    for (const SStep& step : steps)
    {
        if (tarvek.PerformUninstall(step.phase, SfxUninstallCallback) != 0)
            return EXIT_NOT_DONE;
        if (step.progressAfter)
            SfxSetProgress(step.progressAfter);
    }

    // The closing text promises the restart-time delete only once it is registered.
    const bool ownFileScheduled = SfxMoveAtReboot(tarvek, ownPath, nullptr, SFX_REGISTER_ONCE);
    const char16_t* finalText = ownFileScheduled ? u"#UninstallFinal" : u"#UninstallFinalDeleteByHand";
    if (!Silent(tarvek))
    {
        SfxSetProgress(100);
        SendMessage(g_progressDlg, WM_XR_UNINSTALL_DONE, 0, 0);
        MessageBox(nullptr, EvalBuf(tarvek, finalText), title, MB_ICONINFORMATION);
    }
    else if (!ownFileScheduled)
    {
        // When silent, the closing text is printed only if the stub's file still has to be deleted
        // by hand.
        std::fprintf(stderr, "%s\n", ToUtf8Lossy(EvalBuf(tarvek, finalText)).c_str());
    }
    return SfxParseExitCode(Eval(tarvek, u"%EXITCODE%"));
}

} // namespace

// Leading blanks (space, and tab through carriage return) and one sign are skipped, then digits
// are read up to the first non-digit. The running value stops at INT_MAX + 1, so it cannot
// overflow, and "-2147483648" still yields INT_MIN. For example, "12ab" gives 12, "  -99999999999"
// gives INT_MIN, "99999999999" gives INT_MAX, and empty text gives 0.
int SfxParseExitCode(std::u16string_view text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    long long value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = std::min<long long>(value * 10 + (text[i] - u'0'), 1LL + INT_MAX);
    if (negative)
        value = -value;
    return int(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

int SfxRunUninstall(CSfxTarvek& tarvek, const WString& ownPath)
{
    g_tarvek = &tarvek;
    g_progressDlg = g_progressBar = g_progressText = nullptr;
    // Seeded so that a sequence that never sets EXITCODE ends with 0.
    tarvek.SetVar(u"EXITCODE", u"0");
    const int exitCode = RunPhases(tarvek, ownPath);
    g_progressDlg = g_progressBar = g_progressText = nullptr;
    return exitCode;
}

} // namespace sfx
