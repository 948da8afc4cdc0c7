#pragma once

#include <QString>

#include <sys/types.h>

// A FUSE file system, served by a process of its own, on which the lookup of one name is not
// answered: whatever looks at that file waits in the kernel, unkillable, as on a stalled network
// mount. The lookup is answered (the file does not exist) when the mount ends, which also unmounts
// it, so nothing stays hung after a test, failed or not; as a guard against a test that would
// hang, also after GUARD_SECONDS.
class CStalledMount
{
public:
    static constexpr const char* STALLED_NAME = "stalled.conf";
    static constexpr int GUARD_SECONDS = 20;

    CStalledMount();
    ~CStalledMount();
    CStalledMount(const CStalledMount&) = delete;
    CStalledMount& operator=(const CStalledMount&) = delete;

    // False where FUSE cannot be used here; then failure() says why.
    bool isReady() const { return m_bReady; }
    const QString& failure() const { return m_strFailure; }
    // The stalled file.
    QString stalledPath() const;
    // Can be read once the stalled lookup has reached the file system.
    int lookedDescriptor() const { return m_looked[0]; }
    // Whether the stalled lookup has been answered yet.
    bool isAnswered();

private:
    QString m_strFolder;
    pid_t m_server = -1;
    int m_control[2] = {-1, -1}; // closed by the test: the server answers and ends
    int m_status[2] = {-1, -1};  // from the server: mounted or not, then answered
    int m_looked[2] = {-1, -1};  // from the server: the stalled lookup has come
    bool m_bReady = false;
    bool m_bAnswered = false;
    QString m_strFailure;
};
