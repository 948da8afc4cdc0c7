/*
 * Maps Windows paths to host paths and back through a drive table that an environment variable
 * fills with letters and host folders. GetFullPathName makes a path absolute: it resolves the
 * drive and current directory, ".", "..", trailing dots and spaces, and rejects bad characters.
 * HostPathOf then walks the names below the drive root and matches each one on disk ignoring case.
 * WindowsPathOf goes back by the longest matching root. While a CFolderListings lives on the
 * thread, folder listings and resolved folder prefixes are cached in it, so that repeated lookups
 * in the same folders avoid reading them again. A failure sets the last error and returns false.
 */
#include "WinPath.h"

#include "WinError.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace win
{

namespace
{

// ASCII only: other bytes, including those of multibyte characters, are left unchanged, so case is
// ignored only for ASCII letters.
char UpperAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

bool IsDriveLetter(char c)
{
    c = UpperAscii(c);
    return c >= 'A' && c <= 'Z';
}

// realpath resolves links and ".." so that roots match what getcwd reports; a root that cannot be
// resolved is kept as given. Trailing slashes are cut, so "/" becomes "", which callers turn back
// into "/".
std::string CanonicalRoot(std::string root)
{
    char resolved[PATH_MAX];
    if (realpath(root.c_str(), resolved))
        root = resolved;
    while (!root.empty() && root.back() == '/')
        root.pop_back();
    return root;
}

// Separators never reach here, since SplitNames has already split on them.
bool ValidName(const std::string& name, bool allowWildcards)
{
    for (unsigned char c : name)
    {
        if (c < 32 || std::strchr("<>:\"|", c))
            return false;
        if (!allowWildcards && (c == '*' || c == '?'))
            return false;
    }
    return true;
}

// Empty names from doubled or trailing separators are dropped: "a\\/b/" gives "a" and "b".
std::vector<std::string> SplitNames(const std::string& text)
{
    std::vector<std::string> names;
    std::string name;
    for (char c : text)
    {
        if (IsSeparator(c))
        {
            if (!name.empty())
                names.push_back(name);
            name.clear();
        }
        else
        {
            name += c;
        }
    }
    if (!name.empty())
        names.push_back(name);
    return names;
}

// Splits a full path "X:\a\b" into its drive and names.
void SplitFull(const std::string& full, char& drive, std::vector<std::string>& names)
{
    // Expects the "X:" form that GetFullPathName and GetCurrentDirectory produce.
    drive = full[0];
    names = SplitNames(full.substr(2));
}

// Table letters are stored in upper case, so either case of letter finds its drive.
const SDrive* FindDrive(const std::vector<SDrive>& table, char letter)
{
    for (const SDrive& drive : table)
    {
        if (drive.letter == UpperAscii(letter))
            return &drive;
    }
    return nullptr;
}

// The innermost live CFolderListings of this thread, or null when none is live.
thread_local CFolderListings* t_listings = nullptr;

// The entries of a host folder (all, or those whose name in upper case is onlyKey) by their names
// in upper case, each with the least of its spellings that are equal ignoring case. read tells
// whether the folder could be read.
CFolderListings::Listing ReadFolderListing(const std::string& dir, const std::string* onlyKey, bool& read)
{
    CFolderListings::Listing listing;
    // An empty folder path stands for the host root.
    DIR* handle = opendir(dir.empty() ? "/" : dir.c_str());
    read = handle != nullptr;
    if (!handle)
        return listing;
    while (dirent* entry = readdir(handle))
    {
        std::string candidate = entry->d_name;
        std::string key = UpperName(candidate);
        if (onlyKey && key != *onlyKey)
            continue;
        std::string& least = listing[key];
        // The least spelling in byte order wins, so the choice does not depend on readdir order:
        // "readme" and "README" both have the key README, and "README" is kept because 'R' sorts
        // before 'r'.
        if (least.empty() || candidate < least)
            least = std::move(candidate);
    }
    closedir(handle);
    return listing;
}

// The entry of dir whose name equals name ignoring case; the exact spelling wins. exists tells
// whether it is there, and st is then its status (links not followed).
std::string MatchName(const std::string& dir, const std::string& name, bool& exists, struct stat& st)
{
    exists = false;
    // Only a listing that was already read can prove a name absent; the lstat is then skipped.
    if (t_listings && t_listings->knownMissing(dir, name))
        return name;
    // The exact spelling is tried first, so it wins over any other case.
    exists = lstat((dir + "/" + name).c_str(), &st) == 0;
    if (exists)
        return name;
    std::string matched = name;
    if (t_listings)
        matched = t_listings->lookUp(dir, name);
    else
    {
        const std::string key = UpperName(name);
        bool read = false;
        const CFolderListings::Listing listing = ReadFolderListing(dir, &key, read);
        if (!listing.empty())
            matched = listing.begin()->second;
    }
    // A match equal to the name means no other spelling was found, so the entry does not exist.
    exists = matched != name && lstat((dir + "/" + matched).c_str(), &st) == 0;
    return matched;
}

} // namespace

// Links itself into the thread's chain and the destructor unlinks it, so nested instances have to
// end in reverse order of creation on the same thread.
CFolderListings::CFolderListings() : m_previous(t_listings)
{
    t_listings = this;
}

CFolderListings::~CFolderListings()
{
    t_listings = m_previous;
}

// Listings are cached by device and inode, so two spellings or paths of one folder share a single
// listing. A cached listing does not see changes made later while this object lives.
std::string CFolderListings::lookUp(const std::string& dir, const std::string& name)
{
    auto identity = m_identities.find(dir);
    if (identity == m_identities.end())
    {
        struct stat st;
        if (stat(dir.empty() ? "/" : dir.c_str(), &st) != 0)
            return name;
        identity = m_identities.emplace(dir, std::make_pair(uint64_t(st.st_dev), uint64_t(st.st_ino))).first;
    }
    auto folder = m_folders.find(identity->second);
    if (folder == m_folders.end())
    {
        // a listing that could not be read tells nothing of what is missing: it is not kept
        bool read = false;
        Listing listing = ReadFolderListing(dir, nullptr, read);
        if (!read)
            return name;
        folder = m_folders.emplace(identity->second, std::move(listing)).first;
    }
    const auto entry = folder->second.find(UpperName(name));
    return entry == folder->second.end() ? name : entry->second;
}

// False whenever the folder's listing has not been read yet, since only a read listing tells what
// is missing.
bool CFolderListings::knownMissing(const std::string& dir, const std::string& name) const
{
    const auto identity = m_identities.find(dir);
    if (identity == m_identities.end())
        return false;
    const auto folder = m_folders.find(identity->second);
    return folder != m_folders.end() && folder->second.count(UpperName(name)) == 0;
}

const CFolderListings::SFoundFolder* CFolderListings::foundFolder(const std::string& key) const
{
    const auto found = m_found.find(key);
    return found == m_found.end() ? nullptr : &found->second;
}

void CFolderListings::addFoundFolder(const std::string& key, const std::string& host, bool exists)
{
    m_found[key] = {host, exists};
}

namespace
{

// Entries are separated by ';' and take the form "D=/root" or "D:=/root" with an absolute root;
// malformed or empty entries are skipped. For example, "d:=/mnt/data/" gives D at "/mnt/data". No
// setting gives C at the host root, but a setting whose entries are all invalid gives an empty
// table, and then every path fails.
std::vector<SDrive> ReadDriveTable(const char* spec)
{
    std::vector<SDrive> table;
    if (!spec || !*spec)
    {
        table.push_back({'C', ""});
        return table;
    }
    const std::string text = spec;
    size_t start = 0;
    while (start <= text.size())
    {
        size_t end = text.find(';', start);
        if (end == std::string::npos)
            end = text.size();
        std::string entry = text.substr(start, end - start);
        start = end + 1;
        size_t eq = entry.find('=');
        if (eq == std::string::npos || eq == 0 || !IsDriveLetter(entry[0]))
            continue;
        if (!(eq == 1 || (eq == 2 && entry[1] == ':')))
            continue;
        std::string root = entry.substr(eq + 1);
        if (root.empty() || root[0] != '/')
            continue;
        table.push_back({UpperAscii(entry[0]), CanonicalRoot(root)});
    }
    return table;
}

} // namespace

// The variable is read on each call and the table is rebuilt only when its text changes. Returning
// a shared pointer lets a caller keep using the old table while another thread replaces it; the
// mutex guards the statics.
DriveTableRef DriveTable()
{
    // Read and resolved once for all names: an operation then costs the same whatever the table
    // holds, and again only when the setting changes.
    static std::mutex mutex;
    static std::string readSpec;
    static DriveTableRef table;
    const char* env = std::getenv("TOLVANE_DRIVES");
    const std::string spec = env ? env : "";
    std::lock_guard<std::mutex> lock(mutex);
    if (!table || spec != readSpec)
    {
        table = std::make_shared<const std::vector<SDrive>>(ReadDriveTable(env));
        readSpec = spec;
    }
    return table;
}

std::string UpperName(std::string name)
{
    for (char& c : name)
        c = UpperAscii(c);
    return name;
}

bool NamesEqual(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
    {
        if (UpperAscii(a[i]) != UpperAscii(b[i]))
            return false;
    }
    return true;
}

// With the current directory C:\work, "..\x" gives "C:\x", "a\b. " gives "C:\work\a\b", and
// "D:foo" gives "D:\foo". A trailing separator is kept: "C:\a\" stays "C:\a\".
bool GetFullPathName(const std::string& path, std::string& full, bool allowWildcards)
{
    if (path.empty())
        return Fail(ERROR_PATH_NOT_FOUND);
    // UNC paths starting with two separators are not supported.
    if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1]))
        return Fail(ERROR_BAD_NETPATH);

    char drive = 0;
    std::vector<std::string> names;
    std::string rest;
    if (path.size() >= 2 && path[1] == ':')
    {
        if (!IsDriveLetter(path[0]))
            return Fail(ERROR_INVALID_NAME);
        drive = UpperAscii(path[0]);
        rest = path.substr(2);
        if (rest.empty() || !IsSeparator(rest[0]))
        {
            // "C:name" is relative to the current directory when that is on C:, else to C:\.
            std::string current;
            // If the current directory is unknown or on another drive, "C:name" is taken from the
            // root C:\.
            if (GetCurrentDirectory(current) && UpperAscii(current[0]) == drive)
                SplitFull(current, drive, names);
        }
    }
    else
    {
        std::string current;
        if (!GetCurrentDirectory(current))
            return false;
        SplitFull(current, drive, names);
        // A path such as "\x" starts at the root of the current drive.
        if (IsSeparator(path[0]))
            names.clear();
        rest = path;
    }

    std::vector<std::string> parts = SplitNames(rest);
    for (size_t i = 0; i < parts.size(); ++i)
    {
        std::string name = parts[i];
        const bool last = i + 1 == parts.size();
        if (name == ".")
            continue;
        if (name == "..")
        {
            // ".." at the root stays at the root.
            if (!names.empty())
                names.pop_back();
            continue;
        }
        // Trailing dots and spaces are cut only from the last name, and only when the path does
        // not end in a separator.
        if (last && !IsSeparator(rest.back()))
        {
            while (!name.empty() && (name.back() == '.' || name.back() == ' '))
                name.pop_back();
            if (name.empty())
                continue;
        }
        // Wildcards are accepted only in the last name, and only when the caller allows them.
        if (!ValidName(name, allowWildcards && last))
            return Fail(ERROR_INVALID_NAME);
        names.push_back(name);
    }

    full = std::string(1, drive) + ":\\";
    for (size_t i = 0; i < names.size(); ++i)
        full += (i ? "\\" : "") + names[i];
    if (!names.empty() && !rest.empty() && IsSeparator(rest.back()))
        full += '\\';
    return true;
}

bool HostPathOf(const std::string& winPath, std::string& hostPath)
{
    bool found;
    struct stat st;
    return HostPathOf(winPath, hostPath, found, st);
}

namespace
{

// The host folder of the path's drive and the names below it; false (last error set) where the
// path is invalid or its drive is not in the table.
bool DriveRootAndNames(const std::string& winPath, std::string& root, std::vector<std::string>& names)
{
    std::string full;
    if (!GetFullPathName(winPath, full))
        return false;
    char letter;
    SplitFull(full, letter, names);
    const DriveTableRef table = DriveTable();
    const SDrive* drive = FindDrive(*table, letter);
    if (!drive)
        return Fail(ERROR_PATH_NOT_FOUND);
    root = drive->hostRoot;
    return true;
}

} // namespace

// Appends the names as spelt, without matching them against what is on disk.
bool SpeltHostPathOf(const std::string& winPath, std::string& hostPath)
{
    std::vector<std::string> names;
    if (!DriveRootAndNames(winPath, hostPath, names))
        return false;
    for (const std::string& name : names)
        hostPath += "/" + name;
    // The root "" of a drive at "/" with no names below it becomes "/".
    if (hostPath.empty())
        hostPath = "/";
    return true;
}

// Once a name is not found, the following names are appended as spelt without any lookup. status
// is filled only by an lstat that succeeded, so it is meaningful only when found is true.
bool HostPathOf(const std::string& winPath, std::string& hostPath, bool& found, struct stat& status)
{
    std::string root;
    std::vector<std::string> names;
    if (!DriveRootAndNames(winPath, root, names))
        return false;
    std::string host = root;
    bool exists = true;
    std::string key = root; // of the folders found so far
    for (size_t i = 0; i < names.size(); ++i)
    {
        const bool folder = i + 1 < names.size();
        if (folder && t_listings)
        {
            // The key starts with the host root and adds the names as spelt, so a cached folder
            // holds both its host path and whether it exists.
            key += '\\' + names[i]; // as spelt: another spelling may reach another folder
            if (const CFolderListings::SFoundFolder* found = t_listings->foundFolder(key))
            {
                host = found->host;
                exists = found->exists;
                continue;
            }
        }
        host += "/" + (exists ? MatchName(host, names[i], exists, status) : names[i]);
        if (folder && t_listings)
            t_listings->addFoundFolder(key, host, exists);
    }
    hostPath = host.empty() ? "/" : host;
    // A bare drive root has no names to match, so its existence is checked directly.
    found = names.empty() ? lstat(hostPath.c_str(), &status) == 0 : exists;
    return true;
}

// The longest root containing the path wins: with C at "/srv" and D at "/srv/d", "/srv/d/x" gives
// "D:\x". The boundary check keeps "/srvx" out of "/srv"; a root of "" contains every absolute
// path.
bool WindowsPathOf(const std::string& hostPath, std::string& winPath)
{
    if (hostPath.empty() || hostPath[0] != '/')
        return Fail(ERROR_PATH_NOT_FOUND);
    const SDrive* best = nullptr;
    const DriveTableRef table = DriveTable();
    for (const SDrive& drive : *table)
    {
        const std::string& root = drive.hostRoot;
        const bool inside = hostPath.compare(0, root.size(), root) == 0 &&
                            (hostPath.size() == root.size() || hostPath[root.size()] == '/');
        if (inside && (!best || root.size() > best->hostRoot.size()))
            best = &drive;
    }
    if (!best)
        return Fail(ERROR_PATH_NOT_FOUND);
    std::string rest = hostPath.substr(best->hostRoot.size());
    winPath = std::string(1, best->letter) + ":\\";
    for (const std::string& name : SplitNames(rest))
        winPath += (winPath.back() == '\\' ? "" : "\\") + name;
    return true;
}

bool GetCurrentDirectory(std::string& winPath)
{
    char buffer[PATH_MAX];
    if (!getcwd(buffer, sizeof buffer))
        return FailFromErrno();
    // A current directory outside every drive root fails with ERROR_PATH_NOT_FOUND.
    return WindowsPathOf(buffer, winPath);
}

bool SetCurrentDirectory(const std::string& winPath)
{
    std::string host;
    if (!HostPathOf(winPath, host))
        return false;
    struct stat st;
    // An existing entry that is not a folder gives ERROR_DIRECTORY before chdir is tried.
    if (stat(host.c_str(), &st) == 0 && !S_ISDIR(st.st_mode))
        return Fail(ERROR_DIRECTORY);
    if (chdir(host.c_str()) != 0)
        return errno == ENOENT ? Fail(MissingPathError(host)) : FailFromErrno();
    return true;
}

uint32_t MissingPathError(const std::string& hostPath)
{
    // "/a/b/c" with a folder at "/a/b" gives FILE_NOT_FOUND; a missing or non-folder parent gives
    // PATH_NOT_FOUND. A file directly under "/" has an empty parent, which counts as present.
    std::string parent = hostPath.substr(0, hostPath.find_last_of('/'));
    struct stat st;
    if (parent.empty() || (stat(parent.c_str(), &st) == 0 && S_ISDIR(st.st_mode)))
        return ERROR_FILE_NOT_FOUND;
    return ERROR_PATH_NOT_FOUND;
}

bool GetShortPathName(const std::string& winPath, std::string& shortPath)
{
    std::string host;
    if (!HostPathOf(winPath, host))
        return false;
    struct stat st;
    if (lstat(host.c_str(), &st) != 0)
        return errno == ENOENT ? Fail(MissingPathError(host)) : FailFromErrno();
    // Given back unchanged: it is returned as given once the host path exists.
    shortPath = winPath;
    return true;
}

} // namespace win
