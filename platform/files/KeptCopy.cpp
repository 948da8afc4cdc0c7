#include "KeptCopy.h"

#include "FileAttributes.h"
#include "FileIo.h"
#include "HostPaths.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace hostfiles
{

namespace
{

// Names tried in a folder before giving up.
constexpr int NAMES_TRIED = 100;
const std::string SUFFIX = ".tolvane-kept";

// The mark: this text, then one letter for the state at STATE_AT, then a line break.
const std::string MARK = "tolVane kept copy ";
const off_t STATE_AT = off_t(MARK.size());
constexpr char BEING_MADE = 'M';
constexpr char KEPT = 'K';
constexpr char SPENT = 'S';

std::string KeptFolder()
{
    return StateHome() + "/tolvane/kept/";
}

// The file a copy is made of: its inode, time of birth (0 where the file system keeps none) and
// the length of its name, as the second line of the mark begins; the old content's size follows
// there, and the name on the third line. Empty (errno set) where it cannot be looked at.
std::string Origin(const std::string& file, int fd)
{
    struct statx st = {};
    if (statx(fd, "", AT_EMPTY_PATH, STATX_INO | STATX_BTIME, &st) != 0)
        return {};
    if (!(st.stx_mask & STATX_BTIME))
        st.stx_btime = {};
    char line[96];
    std::snprintf(line, sizeof line, "%" PRIu64 " %" PRId64 " %" PRIu32 " %zu ", uint64_t(st.stx_ino),
                  int64_t(st.stx_btime.tv_sec), uint32_t(st.stx_btime.tv_nsec), file.size());
    return line;
}

std::string BaseOf(const std::string& file)
{
    return file.substr(file.find_last_of('/') + 1);
}

// The copies' names in folder of a file named base.
std::vector<std::string> CopyNames(const std::string& folder, const std::string& base)
{
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return names;
    const std::string name = base + SUFFIX;
    while (const dirent* entry = readdir(dir))
    {
        // the names Create gives: the plain one, or it with "-" and a number
        const std::string found = entry->d_name;
        const bool numbered = found.size() > name.size() + 1 &&
                              found.compare(0, name.size() + 1, name + "-") == 0 &&
                              found.find_first_not_of("0123456789", name.size() + 1) == std::string::npos;
        if (found == name || numbered)
            names.push_back(folder + found);
    }
    closedir(dir);
    return names;
}

bool Unlinked(const std::string& name, const std::string& folder)
{
    if (unlink(name.c_str()) != 0)
        return false;
    SyncFolder(folder);
    rmdir(KeptFolder().c_str()); // the user's folder goes again once it holds no copy
    return true;
}

} // namespace

CKeptCopy::~CKeptCopy()
{
    Close();
}

void CKeptCopy::Close()
{
    if (m_fd >= 0)
        close(m_fd);
    m_fd = -1;
}

bool CKeptCopy::Create(const std::string& folder, const std::string& base)
{
    for (int i = 1; i <= NAMES_TRIED; ++i)
    {
        m_name = folder + base + SUFFIX + (i > 1 ? "-" + std::to_string(i) : std::string());
        m_fd = open(m_name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (m_fd >= 0 || errno != EEXIST)
            return m_fd >= 0;
    }
    return false;
}

bool CKeptCopy::Keep(const std::string& file, int fd)
{
    struct stat old;
    const std::string origin = Origin(file, fd);
    if (origin.empty() || fstat(fd, &old) != 0)
        return false;
    m_size = old.st_size;
    std::string folder = FolderOf(file);
    const std::string base = BaseOf(file);
    if (!Create(folder, base))
    {
        if (errno != EACCES && errno != EPERM)
            return false;
        folder = KeptFolder();
        for (const std::string& made : MakeFoldersAbove(folder, 0700))
            SyncFolder(FolderOf(made)); // the copy's way is as durable as the copy
        if (!Create(folder, base))
            return false;
    }
    else
    {
        // readable by those who can read the file: given before any byte, as the group bits of a
        // mode with an access list are its mask. A copy runs nothing.
        struct stat plain = old;
        plain.st_mode &= ~mode_t(S_ISUID | S_ISGID | S_ISVTX | 0111);
        if (!GiveAttributes(file, plain, m_fd))
            fchmod(m_fd, old.st_mode & 0600);
    }
    const std::string mark = MARK + BEING_MADE + "\n" + origin + std::to_string(m_size) + "\n" + file + "\n";
    m_at = off_t(mark.size());
    const char kept = KEPT;
    if (WriteEvery(m_fd, 0, mark.data(), mark.size()) && CopyContent(fd, 0, m_fd, m_at, m_size) &&
        WriteEvery(m_fd, STATE_AT, &kept, 1) && FileCalls().fsync(m_fd) == 0 && SyncFolder(folder))
        return true;
    const int err = errno;
    Close();
    unlink(m_name.c_str());
    errno = err;
    return false;
}

bool CKeptCopy::PutBack(int fd) const
{
    return CopyContent(m_fd, m_at, fd, 0, m_size);
}

bool CKeptCopy::Drop()
{
    const char spent = SPENT;
    if (!WriteEvery(m_fd, STATE_AT, &spent, 1) || FileCalls().fsync(m_fd) != 0)
        return false;
    Close();
    Unlinked(m_name, FolderOf(m_name));
    return true;
}

CKeptCopy::EFound CKeptCopy::Open(const std::string& name, const std::string& file, int fd)
{
    struct stat st, target;
    if (lstat(name.c_str(), &st) != 0 || fstat(fd, &target) != 0)
        return EFound::FAILED;
    // a copy is a regular file of its maker: the user, the file's owner or root; judged on what is
    // opened, too, as another file may have taken the name meanwhile
    const auto madeByOneOfThem = [&target](const struct stat& copy)
    {
        return S_ISREG(copy.st_mode) &&
               (copy.st_uid == geteuid() || copy.st_uid == target.st_uid || copy.st_uid == 0);
    };
    if (!madeByOneOfThem(st))
        return EFound::NOT_OURS;
    m_name = name;
    m_fd = open(name.c_str(), O_RDWR | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (m_fd < 0 || fstat(m_fd, &st) != 0 || !madeByOneOfThem(st))
        return m_fd < 0 ? EFound::FAILED : EFound::NOT_OURS;
    if (st.st_size == 0)
        return EFound::SPENT; // killed before its first byte
    const std::string origin = Origin(file, fd);
    if (origin.empty())
        return EFound::FAILED;
    std::string mark(MARK.size() + 2 + origin.size() + 21 + file.size() + 1, '\0');
    const ssize_t n = FileCalls().pread(m_fd, &mark[0], mark.size(), 0);
    if (n < 0)
        return EFound::FAILED;
    mark.resize(size_t(n));
    // the mark in any state, made of this file
    const auto holds = [&mark](size_t at, const std::string& text)
    { return mark.size() >= at + text.size() && mark.compare(at, text.size(), text) == 0; };
    const size_t originAt = MARK.size() + 2;
    const char state = mark.size() > originAt ? mark[size_t(STATE_AT)] : '\0';
    if ((state != BEING_MADE && state != KEPT && state != SPENT) || !holds(0, MARK) ||
        mark[originAt - 1] != '\n' || !holds(originAt, origin))
        return EFound::NOT_OURS;
    char* end = nullptr;
    const size_t sizeAt = originAt + origin.size();
    m_size = off_t(std::strtoll(mark.c_str() + sizeAt, &end, 10));
    const size_t nameAt = size_t(end - mark.c_str()) + 1;
    if (end == mark.c_str() + sizeAt || *end != '\n' || m_size < 0 || !holds(nameAt, file + "\n"))
        return EFound::NOT_OURS;
    m_at = off_t(nameAt + file.size() + 1);
    if (state != KEPT)
        return EFound::SPENT;
    // a copy is marked as kept only once it is whole
    return st.st_size == m_at + m_size ? EFound::KEPT : (errno = EIO, EFound::FAILED);
}

bool CKeptCopy::TakeBack(const std::string& path, int fd)
{
    std::string file;
    if (!NameLinkedTo(path, file))
        return false;
    const std::string folders[] = {FolderOf(file), KeptFolder()};
    for (const std::string& folder : folders)
    {
        for (const std::string& name : CopyNames(folder, BaseOf(file)))
        {
            CKeptCopy copy;
            switch (copy.Open(name, file, fd))
            {
            case EFound::NOT_OURS:
                break;
            case EFound::KEPT:
            {
                // the bytes go to their places, whatever the file was opened for
                const int flags = fcntl(fd, F_GETFL);
                const bool back =
                    flags >= 0 && fcntl(fd, F_SETFL, flags & ~O_APPEND) == 0 && copy.PutBack(fd);
                fcntl(fd, F_SETFL, flags);
                if (!back || !copy.Drop())
                    return false;
                break;
            }
            case EFound::SPENT:
                copy.Close();
                if (!Unlinked(name, folder))
                    return false;
                break;
            case EFound::FAILED:
                return false;
            }
        }
    }
    return true;
}

} // namespace hostfiles
