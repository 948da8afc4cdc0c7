/*
 * Two system queries: a fixed version (an older non-NT one when the knob asks for it) and the
 * Windows folder, picked from TOLVANE_WINDIR, then the drive table's form of the XDG data folder,
 * then C:\WINDOWS.
 */
#include "WinSystem.h"

#include "HostPaths.h"
#include "WinPath.h"

#include <cstdlib>
#include <cstring>

namespace win
{

bool KnobSet(const char* name)
{
    const char* value = std::getenv(name);
    // Only the exact text "1" counts: "true" or "01" leave the knob off.
    return value && std::strcmp(value, "1") == 0;
}

SOsVersionInfo GetVersionEx()
{
    if (KnobSet("TOLVANE_WIN_NOT_NT"))
        return {4, 10, 2222, VER_PLATFORM_WIN32_WINDOWS};
    return {6, 1, 7601, VER_PLATFORM_WIN32_NT};
}

std::string WindowsDirectoryName()
{
    std::string winDir;
    const char* env = std::getenv("TOLVANE_WINDIR");
    if (env && *env)
        winDir = env;
    else if (!WindowsPathOf(hostfiles::XdgHome("XDG_DATA_HOME", "/.local/share") + "/tolvane/windows",
                            winDir))
        winDir = "C:\\WINDOWS";
    // Keeps at least three characters, so a drive root such as "C:\" keeps its backslash while
    // "D:\dir\\" becomes "D:\dir".
    while (winDir.size() > 3 && (winDir.back() == '\\' || winDir.back() == '/'))
        winDir.pop_back();
    return winDir;
}

std::string GetWindowsDirectory()
{
    const std::string winDir = WindowsDirectoryName();
    std::string host;
    if (HostPathOf(winDir, host))
        hostfiles::MakeFoldersAbove(host + "/", 0755);
    return winDir;
}

} // namespace win
