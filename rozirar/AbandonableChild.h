#pragma once

#include <QByteArray>

#include <functional>
#include <sys/types.h>

// A job run in a process that is never waited for: a look at a file on a stalled file system
// leaves the process that makes it unkillable until the file system answers, which may be never.
// The job runs in a grandchild, in a process group of its own; the child between exits at once,
// so reaping it never waits. Once its report is no longer wanted, the group is killed while the
// child, not yet reaped, still holds the group's number; the system reaps the grandchild whenever
// it ends, and it holds no descriptor of the program's meanwhile but its report (its standard ones
// are /dev/null). Forks: start it while this process has no other thread.
class CAbandonableChild
{
public:
    // The clock (milliseconds) and the wait until a descriptor can be read or the milliseconds
    // have passed; every wait of the child's reader goes through them.
    using Clock = std::function<qint64()>;
    using Wait = std::function<void(int, int)>;

    enum EReport
    {
        BYTE,      // the next byte of the report
        ENDED,     // the job has ended: its report is complete
        TIMED_OUT, // the deadline passed first
        NOT_RUN    // no job could be started
    };

    // The job writes its report to the descriptor it is given.
    CAbandonableChild(const std::function<void(int)>& job, const Clock& clock, const Wait& wait);
    ~CAbandonableChild();
    CAbandonableChild(const CAbandonableChild&) = delete;
    CAbandonableChild& operator=(const CAbandonableChild&) = delete;

    EReport next(char& cByte, qint64 deadline);
    // The rest of the report, until the job ends or the deadline passes (TIMED_OUT).
    EReport rest(QByteArray* pReport, qint64 deadline);

private:
    // Copies: a caller's lambda need not outlive the construction.
    const Clock m_clock;
    const Wait m_wait;
    pid_t m_child = -1;
    int m_fdReport = -1;
    QByteArray m_pending;
    bool m_bStarted = false;
    bool m_bEnded = false;
};
