// Opening host files, and whole reads and writes on their descriptors: short transfers and
// interruptions by a signal are continued. The system calls behind them are hostfiles::FileCalls(),
// where tests put in their own to inject read and write errors or to see which writes were made
// durable and when.
#pragma once

#include "FileIo.h"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <sys/types.h>

namespace win
{

// Opens hostPath (open(2) flags and mode) without waiting, as the open or the read of a FIFO would
// wait for good, and refuses (EISDIR) what is not a regular file (a folder, a FIFO, a device). The
// test is made on what was opened, so nothing put in the path's place meanwhile escapes it. With
// O_PATH the descriptor only names the file; else it blocks as usual unless flags hold O_NONBLOCK.
// -1 (errno set) when it cannot be opened or is refused.
int OpenRegularFile(const std::string& hostPath, int flags, mode_t mode);

// Appends everything up to the end of the file; false (errno set) on a read error.
bool ReadToEnd(int fd, std::string& text);
// Puts one byte at an offset (a mark over a line); false (errno set) unless it was written. A
// negative offset is refused: the shared writer would take it for the file's position.
inline bool WriteByteAt(int fd, int64_t offset, char byte)
{
    return offset >= 0 ? hostfiles::WriteEvery(fd, off_t(offset), &byte, 1) : (errno = EINVAL, false);
}
// Makes what was written to the file durable (fsync); false (errno set) on failure.
bool SyncFile(int fd);

// Puts the text in the place of the file at hostPath, which fd has open for reading and writing
// (and locked exclusively, which keeps other writers away), keeping what the user had: owner,
// group, mode, links and extended attributes (CFileReplacement in FileReplacement.h, with its
// guarantee for a kill at any moment). Where hostPath is a symbolic link, the file it leads to
// changes and the link stays. A failure leaves the file byte for byte as it was; where it is
// written in place, its old content is kept whole meanwhile (CKeptCopy, which OpenAndLockWithin
// puts back after a kill). A file that is not a regular file is refused
// (EISDIR), and so is a name that no longer leads to the file fd holds when its new text is to take
// its place (EBUSY): that file was never read. False (errno set) on any failure.
bool ReplaceFileWhole(const std::string& hostPath, int fd, const std::string& text);

// Test seam: runs in ReplaceFileWhole once the locked file's status is taken, before its name is
// resolved for the new file, with hostPath.
void SetBeforeReplaceHook(std::function<void(const std::string&)> hook);

// Test seam: runs in OpenRegularFile right before the path is opened, with the path.
void SetBeforeOpenHook(std::function<void(const std::string&)> hook);

} // namespace win
