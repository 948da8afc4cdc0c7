#pragma once

// A process killed at a chosen write: the writes, truncations and syncs of file contents go
// through hostfiles::FileCalls(), and the child that runs the work is killed at the numbered one.

#include "FileIo.h"

#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace KillAtWrite
{

enum class EEnd
{
    KILLED,
    DONE,  // ran to its end, and the work reported success
    FAILED // ran to its end, and the work reported failure
};

namespace detail
{
inline int& calls()
{
    static int n = 0;
    return n;
}
inline int& killAt()
{
    static int n = 0;
    return n;
}
inline void count()
{
    if (++calls() == killAt())
        ::raise(SIGKILL);
}
inline ssize_t write(int fd, const void* data, size_t size)
{
    count();
    return ::write(fd, data, size);
}
inline ssize_t pwrite(int fd, const void* data, size_t size, off_t offset)
{
    count();
    return ::pwrite(fd, data, size, offset);
}
inline int fsync(int fd)
{
    count();
    return ::fsync(fd);
}
inline int ftruncate(int fd, off_t length)
{
    count();
    return ::ftruncate(fd, length);
}
} // namespace detail

// Runs work in a child process that is killed at its nKillAt-th call (1 the first).
inline EEnd run(int nKillAt, const std::function<bool()>& work)
{
    const pid_t child = ::fork();
    if (child == 0)
    {
        detail::killAt() = nKillAt;
        hostfiles::FileCalls() = {&::read,        &detail::write,     &detail::pwrite,
                                  &detail::fsync, &detail::ftruncate, &::pread};
        ::_exit(work() ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return EEnd::FAILED;
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        return EEnd::KILLED;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? EEnd::DONE : EEnd::FAILED;
}

} // namespace KillAtWrite
