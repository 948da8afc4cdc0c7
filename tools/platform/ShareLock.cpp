/*
 * Opens a host file and holds a flock() lock on it that is known to belong to the file the path
 * still names. LockOpenedFile takes the lock and then compares device and inode of the descriptor
 * with those of the path. OpenAndLockWithin wraps it in a reopen loop for replaced paths and a
 * pause loop for busy locks, and under LOCK_EX puts back a kept copy before handing out the
 * descriptor. IsInUse probes with a lock of its own. The pause and a before-lock hook are
 * process-wide test seams.
 */
#include "ShareLock.h"

#include "HostIo.h"
#include "KeptCopy.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace win
{

namespace
{

// A function-local static, so the hook exists before its first use whatever the order of static
// initialisation; an empty function means no hook runs.
std::function<void(const std::string&)>& BeforeLockHook()
{
    static std::function<void(const std::string&)> hook;
    return hook;
}

void RealPause(unsigned milliseconds)
{
    usleep(useconds_t(milliseconds) * 1000);
}

LockPauseFunction g_lockPause = &RealPause;

} // namespace

// waited is summed over all reopen attempts and counts pauses, not clock time: with waitMs 10000
// and 20 ms pauses the lock is tried 501 times with 500 pauses between.
int OpenAndLockWithin(const std::string& hostPath, int flags, mode_t mode, int operation, unsigned waitMs)
{
    // bounded, so that a path replaced again and again ends in a failure rather than a loop
    constexpr int kAttempts = 100;
    const bool forever = waitMs == LOCK_WAIT_FOREVER;
    unsigned waited = 0;
    for (int attempt = 1; attempt <= kAttempts; ++attempt)
    {
        const int fd = OpenRegularFile(hostPath, flags, mode);
        if (fd < 0)
            return -1;
        ELockResult lock;
        // When waiting forever the lock call blocks, so BUSY never comes back; otherwise LOCK_NB
        // makes a held lock return BUSY at once, and the loop pauses and tries again.
        while ((lock = LockOpenedFile(fd, hostPath, forever ? operation : operation | LOCK_NB)) ==
                   ELockResult::BUSY &&
               !forever && waited < waitMs)
        {
            g_lockPause(REGISTRATION_LOCK_PAUSE_MS);
            waited += REGISTRATION_LOCK_PAUSE_MS;
        }
        // what a writer killed while it rewrote the file in place kept of it goes back first
        if (lock == ELockResult::LOCKED &&
            (!(operation & LOCK_EX) || hostfiles::CKeptCopy::TakeBack(hostPath, fd)))
            return fd;
        // Saved before close(), which may change errno.
        const int err = errno;
        close(fd);
        // Only a replaced path is opened again; a lock still busy after the wait reports
        // EWOULDBLOCK, while a failed lock or TakeBack keeps its own errno.
        if (lock != ELockResult::REPLACED)
        {
            errno = lock == ELockResult::BUSY ? EWOULDBLOCK : err;
            return -1;
        }
    }
    errno = EWOULDBLOCK;
    return -1;
}

bool IsInUse(const std::string& hostPath)
{
    // O_NONBLOCK keeps the open of a FIFO from blocking; with O_NOFOLLOW a link at the path fails
    // to open and so counts as not in use.
    const int fd = open(hostPath.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool inUse = false;
    // Any failure other than EWOULDBLOCK counts as not in use.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0)
        inUse = errno == EWOULDBLOCK;
    close(fd); // releases the probe's own lock; other descriptions keep theirs
    return inUse;
}

ELockResult LockOpenedFile(int fd, const std::string& hostPath, int operation)
{
    if (BeforeLockHook())
        BeforeLockHook()(hostPath);
    if (flock(fd, operation) != 0)
        return errno == EWOULDBLOCK ? ELockResult::BUSY : ELockResult::FAILED;
    struct stat held, named;
    if (fstat(fd, &held) != 0)
        return ELockResult::FAILED;
    // A path that is now missing counts as replaced too; the lock is dropped so that the caller
    // can close and reopen without holding it.
    if (stat(hostPath.c_str(), &named) != 0 || held.st_dev != named.st_dev || held.st_ino != named.st_ino)
    {
        flock(fd, LOCK_UN);
        return ELockResult::REPLACED;
    }
    return ELockResult::LOCKED;
}

int OpenAndLock(const std::string& hostPath, int flags, mode_t mode, int operation)
{
    return OpenAndLockWithin(hostPath, flags, mode, operation, LOCK_WAIT_FOREVER);
}

void SetLockPauseFunction(LockPauseFunction pause)
{
    // Null puts the real sleep back.
    g_lockPause = pause ? pause : &RealPause;
}

void SetBeforeLockHook(std::function<void(const std::string&)> hook)
{
    BeforeLockHook() = std::move(hook);
}

} // namespace win
