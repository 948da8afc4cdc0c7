/*
 * Turns Windows paths into host keys, each a folder's "dev:ino" followed by upper-cased names
 * joined by backslashes. folderKey caches one stat per path, wayTo caches a folder's real path and
 * the keys above it, lookUp builds the keys below the nearest existing folder, and resolve adds
 * wayTo's keys. clear() must follow changes to folders, or the cached keys go stale.
 */
#include "HostName.h"

#include "WinPath.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <sys/stat.h>

namespace win
{

namespace
{

std::string IdentityKey(const struct stat& st)
{
    return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
}

std::string ParentOf(const std::string& host)
{
    const size_t slash = host.find_last_of('/');
    // For example, "/a/b" gives "/a", and both "/a" and a path without a slash give "/".
    return slash == 0 || slash == std::string::npos ? "/" : host.substr(0, slash);
}

} // namespace

const std::string* CHostNames::folderKey(const std::string& folder)
{
    auto known = m_folderKeys.find(folder);
    if (known == m_folderKeys.end())
    {
        struct stat st;
        const bool isFolder = stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        // A path that is not a folder is cached as an empty key, so it is not looked at again
        // until clear().
        known = m_folderKeys.emplace(folder, isFolder ? IdentityKey(st) : std::string()).first;
    }
    return known->second.empty() ? nullptr : &known->second;
}

const CHostNames::SWay& CHostNames::wayTo(const std::string& folder)
{
    auto way = m_ways.find(folder);
    if (way != m_ways.end())
        return way->second;
    SWay made;
    std::vector<std::string>& keys = made.keys;
    char resolved[PATH_MAX];
    // the folders above it as they lie on the host, not as its path names them
    made.real = realpath(folder.c_str(), resolved) ? resolved : folder;
    // Walks from the real folder to the root, so "/srv/x" yields the keys of /srv/x, /srv and /. A
    // folder that cannot be looked at is skipped.
    for (std::string path = made.real;; path = ParentOf(path))
    {
        struct stat st;
        if (stat(path.c_str(), &st) == 0)
            keys.push_back(IdentityKey(st));
        if (path == "/")
            break;
    }
    // and each name on the way as it names them, so that one made, moved or deleted there meets it
    for (size_t start = 1; start < folder.size();)
    {
        const size_t end = std::min(folder.find('/', start), folder.size());
        // Each component as spelt is keyed by its parent's key, so "/a/b" adds key(/)+"\A" and
        // key(/a)+"\B". Components whose parent is no folder are skipped.
        if (const std::string* above = folderKey(start == 1 ? "/" : folder.substr(0, start - 1)))
            keys.push_back(*above + "\\" + UpperName(folder.substr(start, end - start)));
        start = end + 1;
    }
    return m_ways.emplace(folder, std::move(made)).first->second;
}

bool CHostNames::lookUp(const std::string& winPath, SHostName& name)
{
    bool found = false;
    struct stat own;
    if (!HostPathOf(winPath, name.host, found, own))
        return false;
    const std::string& host = name.host;
    const bool isFolder = found && S_ISDIR(own.st_mode);
    std::vector<std::string> below; // the names below the nearest existing folder, innermost first
    std::string folder = host;
    const std::string* key = nullptr;
    // Climbs to the nearest existing folder. For "/d/x/y" where only /d exists, below becomes Y
    // then X, and folder becomes /d.
    do
    {
        below.push_back(UpperName(folder.substr(folder.find_last_of('/') + 1)));
        folder = ParentOf(folder);
        key = folderKey(folder);
    } while (!key && folder != "/");
    std::reverse(below.begin(), below.end());

    name.folder = folder;
    name.folderKey = key ? *key : std::string();
    name.way.clear();
    name.names.clear();
    std::string nameKey = name.folderKey;
    // Keys grow cumulatively, and only the last goes to names. For that example, way gets K\X and
    // names gets K\X\Y.
    for (size_t i = 0; i < below.size(); ++i)
    {
        nameKey += "\\" + below[i];
        (i + 1 < below.size() ? name.way : name.names).push_back(nameKey);
    }
    // An existing entry keeps the host's spelling rather than the upper-cased name.
    name.entry = found ? name.folderKey + "\\" + host.substr(host.find_last_of('/') + 1) : name.names.front();
    // A folder also gets its own identity key, which is how names below it are known.
    if (isFolder)
        name.names.push_back(IdentityKey(own));
    return true;
}

bool CHostNames::resolve(const std::string& winPath, SHostName& name)
{
    if (!lookUp(winPath, name))
        return false;
    const SWay& above = wayTo(name.folder);
    name.realFolder = above.real;
    name.way.insert(name.way.end(), above.keys.begin(), above.keys.end());
    return true;
}

} // namespace win
