#include "FileReplacement.h"

#include "FileAttributes.h"
#include "FileIo.h"
#include "RenameNoReplace.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <random>
#include <unistd.h>

namespace hostfiles
{

namespace
{

// Names tried beside a file before giving up.
constexpr int NAMES_TRIED = 100;

int OpenNew(const std::string& name, mode_t mode)
{
    return open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
}

// A new file "<file>.new-XXXXXX"; -1 (errno set) when none can be made.
int OpenNewBeside(const std::string& file, mode_t mode, std::string& name)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device random;
    std::uniform_int_distribution<size_t> pick(0, sizeof letters - 2);
    for (int i = 0; i < NAMES_TRIED; ++i)
    {
        name = file + ".new-";
        for (int j = 0; j < 6; ++j)
            name += letters[pick(random)];
        const int fd = OpenNew(name, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Copies the old content of the file whole to "<file>.old" (or ".old-N") and makes it and its name
// durable, readable by those who can read the file: its owner, group, permissions and access list,
// or its owner's permissions alone where these cannot be given. The descriptor of the copy, or -1
// (errno set) with nothing left behind.
int KeepOldContent(const std::string& file, const std::string& folder, int fd, const struct stat& old,
                   std::string& kept)
{
    int keptFd = -1;
    for (int i = 1; keptFd < 0 && i <= NAMES_TRIED; ++i)
    {
        kept = file + ".old" + (i > 1 ? "-" + std::to_string(i) : std::string());
        keptFd = OpenNew(kept, 0600);
        if (keptFd < 0 && errno != EEXIST)
            return -1;
    }
    if (keptFd < 0)
        return -1;
    // Given before any byte: the group bits of a mode with an access list are its mask, so the mode
    // without the list would open the copy to the file's whole group. A copy runs nothing.
    struct stat plain = old;
    plain.st_mode &= ~mode_t(S_ISUID | S_ISGID | S_ISVTX | 0111);
    if (!GiveAttributes(file, plain, keptFd))
        fchmod(keptFd, old.st_mode & 0600);
    if (CopyContent(fd, keptFd, old.st_size) && SyncFolder(folder))
        return keptFd;
    const int err = errno;
    close(keptFd);
    unlink(kept.c_str());
    errno = err;
    return -1;
}

} // namespace

CFileReplacement::CFileReplacement(std::string path) : m_path(std::move(path)) {}

CFileReplacement::~CFileReplacement()
{
    Cancel();
}

bool CFileReplacement::Open()
{
    Cancel();
    char* resolved = realpath(m_path.c_str(), nullptr);
    const bool there = resolved != nullptr;
    m_target = there ? resolved : m_path; // no file yet: made under the name itself
    free(resolved);
    // a new file gets the permissions any new file gets here; one that replaces another is
    // readable by its owner only until it has the other's
    m_fd = OpenNewBeside(m_target, there ? 0600 : 0666, m_temporary);
    if (m_fd < 0)
        m_temporary.clear();
    return m_fd >= 0;
}

void CFileReplacement::Cancel()
{
    if (m_fd >= 0)
        close(m_fd);
    m_fd = -1;
    if (!m_temporary.empty())
        unlink(m_temporary.c_str());
    m_temporary.clear();
}

EReplaced CFileReplacement::Commit(const SFileIdentity& expected)
{
    const EReplaced result = m_fd < 0 ? (errno = EBADF, EReplaced::FAILED) : Put(expected);
    const int err = errno;
    Cancel();
    errno = err;
    return result;
}

std::string CFileReplacement::Folder() const
{
    const size_t slash = m_target.find_last_of('/');
    return slash == std::string::npos ? "." : m_target.substr(0, slash + 1);
}

EReplaced CFileReplacement::Put(const SFileIdentity& expected)
{
    struct stat now;
    if (lstat(m_target.c_str(), &now) == 0)
    {
        if (!expected.Is(now))
            return EReplaced::NOT_THE_FILE;
        if (!S_ISREG(now.st_mode))
            return EReplaced::NOT_REGULAR;
        if (now.st_nlink == 1 && GiveAttributes(m_target, now, m_fd))
            return RenameOver(expected);
        return WriteInPlace(expected);
    }
    if (errno != ENOENT)
        return EReplaced::FAILED;
    if (expected.there)
        return EReplaced::NOT_THE_FILE;
    if (FileCalls().fsync(m_fd) != 0)
        return EReplaced::FAILED;
    if (!RenameNoReplace(m_temporary, m_target))
        return errno == EEXIST ? EReplaced::NOT_THE_FILE : EReplaced::FAILED;
    m_temporary.clear();
    return SyncFolder(Folder()) ? EReplaced::DONE : EReplaced::FAILED;
}

EReplaced CFileReplacement::RenameOver(const SFileIdentity& expected)
{
    if (FileCalls().fsync(m_fd) != 0)
        return EReplaced::FAILED;
    // The name may lead to another file by now (a file renamed into its place): the new content
    // replaces the file expected or nothing.
    struct stat now;
    if (lstat(m_target.c_str(), &now) != 0 || !expected.Is(now))
        return EReplaced::NOT_THE_FILE;
    if (std::rename(m_temporary.c_str(), m_target.c_str()) != 0)
        return EReplaced::FAILED;
    m_temporary.clear();
    return SyncFolder(Folder()) ? EReplaced::DONE : EReplaced::FAILED;
}

EReplaced CFileReplacement::WriteInPlace(const SFileIdentity& expected)
{
    // No wait at the open, whatever is there by now.
    const int fd = open(m_target.c_str(), O_RDWR | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return EReplaced::FAILED;
    struct stat old, made;
    EReplaced result = EReplaced::FAILED;
    std::string kept;
    int keptFd = -1;
    if (fstat(fd, &old) != 0 || fstat(m_fd, &made) != 0)
        result = EReplaced::FAILED;
    else if (!expected.Is(old))
        result = EReplaced::NOT_THE_FILE;
    else if ((keptFd = KeepOldContent(m_target, Folder(), fd, old, kept)) >= 0)
    {
        // the room taken first, so that a full disk leaves the old bytes
        int failure = made.st_size > 0 ? posix_fallocate(fd, 0, made.st_size) : 0;
        if (failure == 0 && !CopyContent(m_fd, fd, made.st_size))
            failure = errno;
        // on failure the old bytes go back; their copy stays where that fails too
        if (failure == 0 || CopyContent(keptFd, fd, old.st_size))
        {
            unlink(kept.c_str());
            SyncFolder(Folder());
        }
        close(keptFd);
        errno = failure;
        result = failure == 0 ? EReplaced::DONE : EReplaced::FAILED;
    }
    const int err = errno;
    close(fd);
    errno = err;
    return result;
}

} // namespace hostfiles
