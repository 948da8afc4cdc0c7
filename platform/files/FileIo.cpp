/*
 * Sends every read, write, sync and truncate through one replaceable FileCalls table. WriteEvery
 * loops until each byte is written, CopyContent streams a range in 64 KiB pieces, and SyncFolder
 * flushes a folder.
 */
#include "FileIo.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace hostfiles
{

SFileCalls& FileCalls()
{
    // A function-local static: one table for the process, which tests overwrite through the
    // returned reference.
    static SFileCalls calls = {&::read, &::write, &::pwrite, &::fsync, &::ftruncate, &::pread};
    return calls;
}

bool WriteEvery(int fd, off_t offset, const void* data, size_t size)
{
    const char* bytes = static_cast<const char*>(data);
    while (size > 0)
    {
        const ssize_t n =
            offset < 0 ? FileCalls().write(fd, bytes, size) : FileCalls().pwrite(fd, bytes, size, offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        // A write of zero bytes would repeat forever, so it fails as EIO instead.
        if (n == 0)
        {
            errno = EIO;
            return false;
        }
        bytes += n;
        size -= size_t(n);
        if (offset >= 0)
            offset += n;
    }
    return true;
}

bool CopyContent(int from, off_t fromAt, int to, off_t toAt, off_t size)
{
    char buffer[65536];
    for (off_t at = 0; at < size;)
    {
        const ssize_t n =
            FileCalls().pread(from, buffer, size_t(std::min<off_t>(size - at, sizeof buffer)), fromAt + at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
        {
            if (n == 0)
                errno = EIO; // the file is shorter than it was
            return false;
        }
        if (!WriteEvery(to, toAt + at, buffer, size_t(n)))
            return false;
        at += n;
    }
    // Truncating at toAt + size drops any old tail of the target that lies past the copy.
    return FileCalls().ftruncate(to, toAt + size) == 0 && FileCalls().fsync(to) == 0;
}

bool SyncFolder(const std::string& folder)
{
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = FileCalls().fsync(fd) == 0;
    // errno is saved because close may overwrite it.
    const int err = errno;
    close(fd);
    errno = err;
    return synced;
}

} // namespace hostfiles
