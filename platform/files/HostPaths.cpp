/*
 * Turns a path into a name without links, even where no file is there yet, by following dangling
 * links by hand over realpath, and gives a path's folder part, the user's XDG state folder and
 * missing folders made on demand.
 */
#include "HostPaths.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace hostfiles
{

namespace
{

// As many links as the system follows in one path.
constexpr int LINKS_FOLLOWED = 40;

std::string Resolved(const std::string& path, bool& found)
{
    char* resolved = realpath(path.c_str(), nullptr);
    found = resolved != nullptr;
    const std::string name = found ? resolved : std::string();
    free(resolved);
    return name;
}

} // namespace

bool NameLinkedTo(const std::string& path, std::string& name)
{
    std::string at = path;
    for (int links = 0; links <= LINKS_FOLLOWED; ++links)
    {
        bool found = false;
        name = Resolved(at, found);
        // Where realpath fails for a reason other than ENOENT, false is returned with its errno.
        if (found || errno != ENOENT)
            return found;
        // nothing there: a name in a folder, or a link to one
        const size_t slash = at.find_last_of('/');
        const std::string last = slash == std::string::npos ? at : at.substr(slash + 1);
        if (last.empty() || last == "." || last == "..")
            return errno = ENOENT, false;
        const std::string folder = Resolved(FolderOf(at), found);
        if (!found)
            return false;
        name = (folder == "/" ? folder : folder + "/") + last;
        char target[PATH_MAX];
        const ssize_t length = readlink(name.c_str(), target, sizeof target);
        // EINVAL means the name is no link, so a new file takes it; true then, with name set.
        if (length < 0)
            return errno == ENOENT || errno == EINVAL; // no file, or a file made meanwhile
        at = std::string(target, size_t(length));
        // A relative link target is read from the link's folder: a link /a/b to c leads on to
        // /a/c.
        if (at.front() != '/')
            at = FolderOf(name) + at;
    }
    errno = ELOOP;
    return false;
}

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    // "/a/b" gives "/a/"; "b" gives "./".
    return slash == std::string::npos ? "./" : path.substr(0, slash + 1);
}

std::string XdgHome(const char* variable, const char* underHome)
{
    const char* xdg = std::getenv(variable);
    if (xdg && *xdg == '/')
        return xdg;
    const char* home = std::getenv("HOME");
    // With HOME unset, underHome alone is returned.
    return std::string(home ? home : "") + underHome;
}

std::string StateHome()
{
    return XdgHome("XDG_STATE_HOME", "/.local/state");
}

std::vector<std::string> MakeFoldersAbove(const std::string& path, mode_t mode)
{
    std::vector<std::string> made;
    for (size_t pos = 1; pos < path.size(); ++pos)
    {
        // Only prefixes ending at a slash are made, so "/x/y/" makes /x and /x/y, while "/x/y"
        // makes only /x; folders already there fail mkdir and are not listed.
        if (path[pos] == '/' && mkdir(path.substr(0, pos).c_str(), mode) == 0)
            made.push_back(path.substr(0, pos));
    }
    return made;
}

} // namespace hostfiles
