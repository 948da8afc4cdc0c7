#include "FileReplacement.h"

#include "FileAttributes.h"
#include "FileIo.h"
#include "HostPaths.h"
#include "KeptCopy.h"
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

// A new file without a name in folder, made for the new content of a file that is written in place.
int OpenNameless(const std::string& folder)
{
    MakeFoldersAbove(folder, 0700);
    // born without a name where the file system can; else named for a moment a kill could hit
    int fd = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0)
        return fd;
    std::string name = folder + ".new-XXXXXX";
    fd = mkostemp(&name[0], O_CLOEXEC);
    if (fd >= 0)
        unlink(name.c_str());
    return fd;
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
    if (!NameLinkedTo(m_path, m_target))
        return false;
    struct stat st;
    const bool there = stat(m_target.c_str(), &st) == 0;
    const bool regular = there && S_ISREG(st.st_mode);
    if (regular && !TakeBack())
        return false;
    // a new file gets the permissions any new file gets here; one that replaces another is
    // readable by its owner only until it has the other's
    m_fd = OpenNewBeside(m_target, there ? 0600 : 0666, m_temporary);
    // What is written into the file itself needs no name: a kill leaves none behind.
    if (m_fd < 0 && regular && (errno == EACCES || errno == EPERM))
    {
        m_temporary.clear();
        m_fd = OpenNameless(StateHome() + "/tolvane/");
    }
    else if (m_fd >= 0 && regular && (st.st_nlink > 1 || !GiveAttributes(m_target, st, m_fd)))
        DropName();
    if (m_fd < 0)
        m_temporary.clear();
    return m_fd >= 0;
}

bool CFileReplacement::TakeBack() const
{
    const int fd = open(m_target.c_str(), O_RDWR | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return true; // not to be written by this user: the replacement fails later with the reason
    const bool done = CKeptCopy::TakeBack(m_target, fd);
    const int err = errno;
    close(fd);
    errno = err;
    return done;
}

void CFileReplacement::DropName()
{
    if (!m_temporary.empty())
        unlink(m_temporary.c_str());
    m_temporary.clear();
}

void CFileReplacement::Cancel()
{
    if (m_fd >= 0)
        close(m_fd);
    m_fd = -1;
    DropName();
}

EReplaced CFileReplacement::Commit(const SFileIdentity& expected)
{
    const EReplaced result = m_fd < 0 ? (errno = EBADF, EReplaced::FAILED) : Put(expected);
    const int err = errno;
    Cancel();
    errno = err;
    return result;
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
        if (!m_temporary.empty() && now.st_nlink == 1 && GiveAttributes(m_target, now, m_fd))
            return RenameOver(expected);
        return WriteInPlace(expected);
    }
    if (errno != ENOENT)
        return EReplaced::FAILED;
    if (expected.there || m_temporary.empty())
        return EReplaced::NOT_THE_FILE;
    if (FileCalls().fsync(m_fd) != 0)
        return EReplaced::FAILED;
    if (!RenameNoReplace(m_temporary, m_target))
        return errno == EEXIST ? EReplaced::NOT_THE_FILE : EReplaced::FAILED;
    m_temporary.clear();
    return SyncFolder(FolderOf(m_target)) ? EReplaced::DONE : EReplaced::FAILED;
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
    return SyncFolder(FolderOf(m_target)) ? EReplaced::DONE : EReplaced::FAILED;
}

EReplaced CFileReplacement::WriteInPlace(const SFileIdentity& expected)
{
    DropName(); // the new content stays, without a name that a kill would leave behind
    // No wait at the open, whatever is there by now.
    const int fd = open(m_target.c_str(), O_RDWR | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return EReplaced::FAILED;
    struct stat old, made;
    EReplaced result = EReplaced::FAILED;
    CKeptCopy kept;
    if (fstat(fd, &old) != 0 || fstat(m_fd, &made) != 0)
        result = EReplaced::FAILED;
    else if (!expected.Is(old))
        result = EReplaced::NOT_THE_FILE;
    else if (kept.Keep(m_target, fd))
    {
        // the room taken first, so that a full disk leaves the old bytes
        int failure = made.st_size > 0 ? posix_fallocate(fd, 0, made.st_size) : 0;
        if (failure == 0 && (!CopyContent(m_fd, 0, fd, 0, made.st_size) || !kept.Drop()))
            failure = errno;
        // on failure the old bytes go back; their copy stays for the next run where that fails too
        if (failure != 0 && kept.PutBack(fd))
            kept.Drop();
        errno = failure;
        result = failure == 0 ? EReplaced::DONE : EReplaced::FAILED;
    }
    const int err = errno;
    close(fd);
    errno = err;
    return result;
}

} // namespace hostfiles
