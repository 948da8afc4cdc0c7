// Whole reads and writes on host file descriptors, through one set of system calls that tests can
// replace: to inject errors, or to stop the process at a chosen write.
#pragma once

#include <cstddef>
#include <string>
#include <sys/types.h>

namespace hostfiles
{

struct SFileCalls
{
    ssize_t (*read)(int fd, void* buffer, size_t size);
    ssize_t (*write)(int fd, const void* data, size_t size);
    ssize_t (*pwrite)(int fd, const void* data, size_t size, off_t offset);
    int (*fsync)(int fd);
    int (*ftruncate)(int fd, off_t length);
    ssize_t (*pread)(int fd, void* buffer, size_t size, off_t offset);
};
SFileCalls& FileCalls();

// Every byte at offset, or at the file position where offset is negative; false (errno set)
// unless all were written. Interruptions and short writes are continued.
bool WriteEvery(int fd, off_t offset, const void* data, size_t size);

// size bytes of one file from offset fromAt over those of another from offset toAt; the other ends
// there and is made durable. Streamed: neither file is held in memory. False (errno set) on failure.
bool CopyContent(int from, off_t fromAt, int to, off_t toAt, off_t size);

// Makes a folder's renames and new names durable; false (errno set) on failure.
bool SyncFolder(const std::string& folder);

} // namespace hostfiles
