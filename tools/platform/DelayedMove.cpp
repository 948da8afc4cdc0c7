#include "DelayedMove.h"

#include "HostIo.h"
#include "HostMove.h"
#include "HostPaths.h"
#include "ShareLock.h"
#include "WinError.h"
#include "WinPath.h"
#include "WinSystem.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace win
{

namespace
{

std::string ParentFolderOf(const std::string& host)
{
    return host.substr(0, std::max<size_t>(host.find_last_of('/'), 1));
}

// Takes the folders made for the list away again, innermost first, so that what failed leaves the
// user's folders as they were; one that holds something by now stays.
void RemoveFolders(const std::vector<std::string>& made)
{
    for (auto folder = made.rbegin(); folder != made.rend(); ++folder)
        rmdir(folder->c_str());
}

// Opens the list with an exclusive lock, so that programs registering at the same time never
// interleave their lines; a registration waits for it at most REGISTRATION_LOCK_WAIT_MS.
// madeFolders: the folders made for it; none are left when it cannot be opened.
int OpenLockedList(int flags, unsigned lockWaitMs, std::vector<std::string>& madeFolders)
{
    const std::string path = PendingOperationsFile();
    madeFolders = hostfiles::MakeFoldersAbove(path, 0755);
    const int fd = OpenAndLockWithin(path, flags, 0644, LOCK_EX, lockWaitMs);
    if (fd < 0)
    {
        const int err = errno;
        RemoveFolders(madeFolders);
        madeFolders.clear();
        errno = err;
    }
    return fd;
}

// A registration that failed in a list made for it, under the list's lock: the list goes while it
// is empty and lies in the innermost folder made for it (no other registration has used it), and
// then the folders.
void TakeBackNewList(int fd, const std::vector<std::string>& madeFolders)
{
    const std::string path = PendingOperationsFile();
    struct stat held, named;
    if (!madeFolders.empty() && ParentFolderOf(path) == madeFolders.back() && fstat(fd, &held) == 0 &&
        held.st_size == 0 && lstat(path.c_str(), &named) == 0 && named.st_dev == held.st_dev &&
        named.st_ino == held.st_ino)
        unlink(path.c_str());
    RemoveFolders(madeFolders);
}

// The length of the list's whole lines. What follows the last line break is the rest of a write
// that failed part-way (a full disk, a crash), never an operation.
bool WholeLinesLength(int fd, off_t size, off_t& length)
{
    char buffer[4096];
    for (off_t end = size; end > 0;)
    {
        const off_t start = std::max<off_t>(0, end - off_t(sizeof buffer));
        const ssize_t n = pread(fd, buffer, size_t(end - start), start);
        if (n < 0 && errno == EINTR)
            continue;
        if (n != end - start)
            return n >= 0 ? (errno = EIO, false) : false;
        for (ssize_t i = n; i > 0; --i)
        {
            if (buffer[i - 1] == '\n')
            {
                length = start + i;
                return true;
            }
        }
        end = start;
    }
    length = 0;
    return true;
}

// The operations of the list text not yet carried out; anyDone tells whether it holds a mark.
std::vector<SPendingOperation> ParseList(const std::string& text, char doneMark, bool& anyDone)
{
    std::vector<SPendingOperation> operations;
    anyDone = false;
    size_t start = 0;
    while (start < text.size())
    {
        const size_t end = text.find('\n', start);
        if (end == std::string::npos)
            break; // the rest of a write cut short
        const size_t lineStart = start;
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        anyDone = anyDone || (!line.empty() && line[0] == doneMark);
        if (line.empty() || line[0] == doneMark)
            continue;
        const size_t tab1 = line.find('\t');
        const size_t tab2 = tab1 == std::string::npos ? tab1 : line.find('\t', tab1 + 1);
        if (tab2 == std::string::npos)
            continue; // not an operation
        SPendingOperation operation;
        operation.flags = uint32_t(std::strtoul(line.substr(0, tab1).c_str(), nullptr, 10));
        operation.source = line.substr(tab1 + 1, tab2 - tab1 - 1);
        operation.target = line.substr(tab2 + 1);
        operation.offset = int64_t(lineStart);
        operations.push_back(operation);
    }
    return operations;
}

// Appends the line to the locked list after its last whole line: a fragment left there is cut,
// since a line break after it would turn it into an operation. A write that fails part-way is cut
// back to the same length under the same lock, so nothing of it is ever carried out. On success
// the line is on the disk (and the list's name, where the list was empty), so that the caller may
// delete what it covers. False with errno set.
bool AppendLine(int fd, const std::string& line, const std::vector<std::string>& madeFolders)
{
    struct stat st;
    off_t length = 0;
    if (fstat(fd, &st) != 0 || !WholeLinesLength(fd, st.st_size, length) ||
        (length < st.st_size && hostfiles::FileCalls().ftruncate(fd, length) != 0))
        return false;
    bool written = hostfiles::WriteEvery(fd, -1, line.data(), line.size()) && SyncFile(fd);
    if (written && length == 0)
    {
        written = hostfiles::SyncFolder(ParentFolderOf(PendingOperationsFile()));
        for (const std::string& folder : madeFolders)
            written = written && hostfiles::SyncFolder(ParentFolderOf(folder));
    }
    if (written)
        return true;
    const int err = errno;
    if (hostfiles::FileCalls().ftruncate(fd, length) == 0)
        SyncFile(fd); // a line that reached the disk whole must not run either
    errno = err;
    return false;
}

enum ERegistration
{
    REGISTER_ALWAYS,
    REGISTER_ONCE,
};

// Appends the operation to the list; with REGISTER_ONCE not when it is pending already, which is
// decided under the same lock as the append.
bool RegisterDelayed(const char* existing, const char* newName, uint32_t flags, ERegistration registration)
{
    if (KnobSet("TOLVANE_WIN_DELAYED_MOVE_REFUSED"))
        return Fail(ERROR_ACCESS_DENIED);
    const std::string settingFault = PendingListSettingFault();
    if (!settingFault.empty())
    {
        std::fprintf(stderr, "%s\n", settingFault.c_str());
        return Fail(ERROR_BAD_ENVIRONMENT);
    }
    std::string source, target;
    if (!GetFullPathName(existing, source))
        return false;
    if (newName && !GetFullPathName(newName, target))
        return false;
    const std::string line = std::to_string(flags) + "\t" + source + "\t" + target + "\n";
    std::vector<std::string> madeFolders;
    const int fd = OpenLockedList(O_RDWR | O_CREAT | O_APPEND, REGISTRATION_LOCK_WAIT_MS, madeFolders);
    if (fd < 0)
        return FailFromErrno();
    std::string text;
    bool anyDone = false;
    if (registration == REGISTER_ONCE)
    {
        if (!ReadToEnd(fd, text))
        {
            const int err = errno;
            TakeBackNewList(fd, madeFolders);
            close(fd);
            errno = err;
            return FailReadFromErrno();
        }
        if (HoldsOperation(ParseList(text, PENDING_DONE_MARK, anyDone), source, target))
        {
            close(fd);
            SetLastError(ERROR_SUCCESS);
            return true;
        }
    }
    const bool appended = AppendLine(fd, line, madeFolders);
    const int err = errno;
    if (!appended)
        TakeBackNewList(fd, madeFolders);
    close(fd);
    if (!appended)
    {
        errno = err;
        return FailFromErrno();
    }
    SetLastError(ERROR_SUCCESS);
    return true;
}

bool MoveNow(const char* existing, const char* newName, uint32_t flags)
{
    std::string source, target;
    return HostPathOf(existing, source) && HostPathOf(newName, target) &&
           MoveHostFileNow(source, target, newName, flags);
}

} // namespace

std::string PendingOperationsFile()
{
    const char* env = std::getenv("TOLVANE_PENDING_OPS");
    if (env && *env)
        return env;
    return hostfiles::StateHome() + "/tolvane/pending-operations";
}

std::string PendingListSettingFault()
{
    const char* env = std::getenv("TOLVANE_PENDING_OPS");
    if (!env || !*env || *env == '/')
        return {};
    return std::string("TOLVANE_PENDING_OPS=") + env +
           " does not name the pending-operations list with its folder: give its absolute path";
}

bool MoveFileEx(const char* existing, const char* newName, uint32_t flags)
{
    if (!existing || !*existing)
        return Fail(ERROR_INVALID_PARAMETER);
    if (flags & MOVEFILE_DELAY_UNTIL_REBOOT)
        return RegisterDelayed(existing, newName, flags, REGISTER_ALWAYS);
    if (!newName || !*newName)
        return Fail(ERROR_INVALID_PARAMETER);
    return MoveNow(existing, newName, flags);
}

MoveFileExFn ResolveMoveFileEx()
{
    if (KnobSet("TOLVANE_WIN_NO_DELAYED_MOVE"))
    {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return &MoveFileEx;
}

bool WhileDelayedMovePending(const char* existing, const char* newName, const std::function<void()>& action)
{
    std::string source, target;
    if (!GetFullPathName(existing, source) || (newName && !GetFullPathName(newName, target)))
        return false;
    return CPendingList().runWhilePending(source, target, action);
}

bool MoveFileExOnce(const char* existing, const char* newName, uint32_t flags)
{
    if (!existing || !*existing)
        return Fail(ERROR_INVALID_PARAMETER);
    return RegisterDelayed(existing, newName, flags | MOVEFILE_DELAY_UNTIL_REBOOT, REGISTER_ONCE);
}

bool CPendingList::open(unsigned lockWaitMs)
{
    m_operations.clear();
    if (!PendingListSettingFault().empty())
        return Fail(ERROR_BAD_ENVIRONMENT);
    // What is not there is not made: a restart run by root with a user's HOME would leave the
    // list and its folders root's, and the user's registrations would be refused.
    const int fd = OpenAndLockWithin(PendingOperationsFile(), O_RDWR, 0, LOCK_EX, lockWaitMs);
    if (fd < 0 && errno == ENOENT)
    {
        SetLastError(ERROR_SUCCESS);
        return true;
    }
    if (!takeLockedFile(fd))
        return false;
    std::string text;
    if (!ReadToEnd(m_fd, text))
        return FailReadFromErrno() || abandon();

    bool anyDone = false;
    m_operations = ParseList(text, m_doneMark, anyDone);
    return opened(anyDone);
}

bool CPendingList::clear()
{
    return hostfiles::FileCalls().ftruncate(m_fd, 0) == 0 || FailFromErrno();
}

} // namespace win
