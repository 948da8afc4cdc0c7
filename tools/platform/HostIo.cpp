/*
 * Opens host files while refusing anything that is not a regular file, reads a descriptor to its
 * end, syncs it, and replaces a file's whole text through CFileReplacement, turning its outcomes
 * into errno values. The two test hooks live in function-local statics and run before an open and
 * before a replacement.
 */
#include "HostIo.h"

#include "FileReplacement.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace win
{

namespace
{

std::function<void(const std::string&)>& BeforeOpenHook()
{
    static std::function<void(const std::string&)> hook;
    return hook;
}

std::function<void(const std::string&)>& BeforeReplaceHook()
{
    static std::function<void(const std::string&)> hook;
    return hook;
}

} // namespace

int OpenRegularFile(const std::string& hostPath, int flags, mode_t mode)
{
    if (BeforeOpenHook())
        BeforeOpenHook()(hostPath);
    // O_NONBLOCK is added so that opening a FIFO does not wait for a writer, and O_CLOEXEC keeps
    // the descriptor out of child processes.
    const int fd = open(hostPath.c_str(), flags | O_NONBLOCK | O_CLOEXEC, mode);
    if (fd < 0)
    {
        // These errors are turned into EISDIR so callers see one refusal for every non-regular
        // file.
        if (errno == ENXIO || errno == ENODEV) // a socket, or a device without its driver
            errno = EISDIR;
        return -1;
    }
    struct stat st;
    int err = 0;
    // The checks run on the opened descriptor. Blocking mode is restored only when the caller
    // asked for neither O_NONBLOCK nor O_PATH.
    if (fstat(fd, &st) != 0)
        err = errno;
    else if (!S_ISREG(st.st_mode))
        err = EISDIR;
    else if (!(flags & (O_NONBLOCK | O_PATH)) && fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
        err = errno;
    if (err == 0)
        return fd;
    // errno is saved first because close may change it.
    close(fd);
    errno = err;
    return -1;
}

bool ReadToEnd(int fd, std::string& text)
{
    char buffer[65536];
    for (;;)
    {
        // A return of 0 is the end of the file; EINTR retries the read.
        const ssize_t n = hostfiles::FileCalls().read(fd, buffer, sizeof buffer);
        if (n > 0)
            text.append(buffer, size_t(n));
        else if (n == 0)
            return true;
        else if (errno != EINTR)
            return false;
    }
}

bool SyncFile(int fd)
{
    return hostfiles::FileCalls().fsync(fd) == 0;
}

bool ReplaceFileWhole(const std::string& hostPath, int fd, const std::string& text)
{
    // The identity of the file fd holds goes to Commit, so a name that now leads elsewhere gives
    // NOT_THE_FILE, which becomes EBUSY.
    struct stat old;
    if (fstat(fd, &old) != 0)
        return false;
    if (!S_ISREG(old.st_mode))
    {
        errno = EISDIR;
        return false;
    }
    if (BeforeReplaceHook())
        BeforeReplaceHook()(hostPath);
    hostfiles::CFileReplacement replacement(hostPath);
    if (!replacement.Open() || !hostfiles::WriteEvery(replacement.Handle(), -1, text.data(), text.size()))
        return false;
    switch (replacement.Commit(hostfiles::SFileIdentity::Of(old)))
    {
    case hostfiles::EReplaced::DONE:
        return true;
    case hostfiles::EReplaced::NOT_THE_FILE:
        errno = EBUSY;
        return false;
    case hostfiles::EReplaced::NOT_REGULAR:
        errno = EISDIR;
        return false;
    case hostfiles::EReplaced::FAILED:
        break;
    }
    return false;
}

void SetBeforeReplaceHook(std::function<void(const std::string&)> hook)
{
    BeforeReplaceHook() = std::move(hook);
}

void SetBeforeOpenHook(std::function<void(const std::string&)> hook)
{
    BeforeOpenHook() = std::move(hook);
}

} // namespace win
