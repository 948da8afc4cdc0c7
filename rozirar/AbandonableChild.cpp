#include "AbandonableChild.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <limits>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// Closes the descriptors first to last, one by one where the kernel has no close_range.
void closeRange(unsigned first, unsigned last)
{
    if (::close_range(first, last, 0) == 0)
        return;
    const long nOpenMax = ::sysconf(_SC_OPEN_MAX);
    const long nLast = std::min<long>(long(std::min<unsigned>(last, std::numeric_limits<int>::max())),
                                      nOpenMax > 0 ? nOpenMax - 1 : 1023);
    for (long fd = long(first); fd <= nLast; ++fd)
        ::close(int(fd));
}

// Leaves the process nothing of the program's but its report, which it returns: a job that stalls
// outlives the program, and a descriptor it held would keep a pipe or a file of the program open
// until the file system answers (a reader of the program's output would wait for it). The
// standard descriptors read and write /dev/null; what the job prints is of no use to the user.
int keepOnlyReport(int fdReport)
{
    const int nReport = ::fcntl(fdReport, F_DUPFD, STDERR_FILENO + 1);
    if (nReport < 0)
        return -1;
    const int nNull = ::open("/dev/null", O_RDWR);
    for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
    {
        if (nNull >= 0)
            ::dup2(nNull, fd);
        else
            ::close(fd);
    }
    if (nReport > STDERR_FILENO + 1)
        closeRange(STDERR_FILENO + 1, unsigned(nReport) - 1);
    closeRange(unsigned(nReport) + 1, ~0u);
    return nReport;
}

[[noreturn]] void runJob(const std::function<void(int)>& job, int fdReport)
{
    // A failed read just ends the process, whatever handlers the program installed. A report no
    // longer read ends it too.
    for (int nSignal : {SIGABRT, SIGSEGV, SIGBUS, SIGPIPE})
        ::signal(nSignal, SIG_DFL);
    const int nReport = keepOnlyReport(fdReport);
    // Says that the job runs: a report that ends before this says that no job could be started.
    const char cStarted = 0;
    try
    {
        if (nReport >= 0 && ::write(nReport, &cStarted, 1) == 1)
            job(nReport);
    }
    catch (...)
    {
        // The process must not return into the caller's code.
    }
    ::_exit(0);
}
} // namespace

CAbandonableChild::CAbandonableChild(const std::function<void(int)>& job, const Clock& clock,
                                     const Wait& wait)
    : m_clock(clock), m_wait(wait)
{
    int report[2] = {-1, -1};
    if (::pipe2(report, O_CLOEXEC) != 0)
        return;
    m_child = ::fork();
    if (m_child == 0)
    {
        ::setpgid(0, 0);
        if (::fork() == 0)
            runJob(job, report[1]);
        ::_exit(0);
    }
    // Set from both sides, so that the group exists whichever runs first.
    if (m_child > 0)
        ::setpgid(m_child, m_child);
    ::close(report[1]);
    if (m_child > 0 && ::fcntl(report[0], F_SETFL, O_NONBLOCK) == 0)
        m_fdReport = report[0];
    else
        ::close(report[0]);
}

CAbandonableChild::~CAbandonableChild()
{
    if (m_child <= 0)
        return;
    if (m_fdReport >= 0)
        ::close(m_fdReport);
    // The child is not reaped yet, so the group's number is no other process's.
    ::kill(-m_child, SIGKILL);
    int nStatus = 0;
    while (::waitpid(m_child, &nStatus, 0) < 0 && errno == EINTR)
    {
    }
}

CAbandonableChild::EReport CAbandonableChild::next(char& cByte, qint64 deadline)
{
    if (m_fdReport < 0)
        return NOT_RUN;
    for (;;)
    {
        if (!m_pending.isEmpty() && !m_bStarted)
        {
            m_bStarted = true;
            m_pending.remove(0, 1);
            continue;
        }
        if (!m_pending.isEmpty())
        {
            cByte = m_pending.at(0);
            m_pending.remove(0, 1);
            return BYTE;
        }
        if (m_bEnded)
            return m_bStarted ? ENDED : NOT_RUN;
        char buffer[512];
        const ssize_t nRead = ::read(m_fdReport, buffer, sizeof(buffer));
        if (nRead > 0)
            m_pending.append(buffer, int(nRead));
        else if (nRead == 0 || (errno != EAGAIN && errno != EINTR))
            m_bEnded = true;
        else if (errno == EAGAIN)
        {
            const qint64 nLeft = deadline - m_clock();
            if (nLeft <= 0)
                return TIMED_OUT;
            m_wait(m_fdReport, int(std::min<qint64>(nLeft, std::numeric_limits<int>::max())));
        }
    }
}

CAbandonableChild::EReport CAbandonableChild::rest(QByteArray* pReport, qint64 deadline)
{
    char cByte = 0;
    EReport eReport = BYTE;
    while ((eReport = next(cByte, deadline)) == BYTE)
        pReport->append(cByte);
    return eReport;
}
