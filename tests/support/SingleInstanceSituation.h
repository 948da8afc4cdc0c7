#pragma once

// The situations the single-instance check of both Qt programs meets at start, as one table.

#include "SingleInstance.h"

#include <QDir>
#include <QSharedMemory>
#include <QSystemSemaphore>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <functional>
#include <grp.h>
#include <linux/capability.h>
#include <memory>
#include <optional>
#include <pwd.h>
#include <sched.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace SingleInstanceSituation
{
// Gives the test's processes segments and locks of their own where it can (as root): this machine
// keeps those that killed copies of other runs left behind, and a key file of this run may get the
// number of one of their deleted key files and meet them.
inline void useOwnSegments()
{
    if (::geteuid() == 0)
        ::unshare(CLONE_NEWIPC);
}

// Columns: the situation, and whether it is another instance; otherwise the folder of the key's
// files cannot be written, and the text names it.
inline void addRows()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<bool>("otherInstance");
    QTest::newRow("another instance") << "another instance" << true;
    QTest::newRow("another instance, its folder read-only since") << "another instance, read-only" << true;
    QTest::newRow("folder read-only") << "read-only" << false;
    QTest::newRow("folder missing") << "missing" << false;
}

// Takes from this thread the right to write into a folder whose mode refuses it (root has it), and
// gives it back at its end.
class CNoWriteOverride
{
public:
    CNoWriteOverride()
    {
        if (::syscall(SYS_capget, &m_header, m_saved) != 0 || !(m_saved[0].effective & BIT))
            return;
        __user_cap_data_struct without[2] = {m_saved[0], m_saved[1]};
        without[0].effective &= ~BIT;
        m_bTaken = ::syscall(SYS_capset, &m_header, without) == 0;
    }
    ~CNoWriteOverride()
    {
        if (m_bTaken)
            ::syscall(SYS_capset, &m_header, m_saved);
    }
    CNoWriteOverride(const CNoWriteOverride&) = delete;
    CNoWriteOverride& operator=(const CNoWriteOverride&) = delete;

private:
    static constexpr quint32 BIT = 1u << CAP_DAC_OVERRIDE;
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2] = {};
    bool m_bTaken = false;
};

// The situation while it lives: the temporary folder (TMPDIR) that holds the key's files, or is
// missing, the segment of another instance, the folder's mode.
class CSituation
{
public:
    explicit CSituation(const QString& situation) : m_oldTemp(qgetenv("TMPDIR")), m_inRoot(keyFilesInRoot())
    {
        m_folder = QDir::cleanPath(m_dir.filePath("tmp"));
        m_bReady = m_dir.isValid() && (situation == "missing" || QDir().mkdir(m_folder));
        qputenv("TMPDIR", QFile::encodeName(m_folder));
        if (situation.startsWith("another instance"))
        {
            m_pOther.reset(new QSharedMemory(userSingleInstanceKey()));
            m_bReady = m_bReady && m_pOther->create(1);
        }
        if (situation.endsWith("read-only"))
        {
            m_bReady = m_bReady && ::chmod(QFile::encodeName(m_folder).constData(), 0555) == 0;
            m_pNoOverride.reset(new CNoWriteOverride);
        }
    }
    ~CSituation()
    {
        m_pNoOverride.reset();
        ::chmod(QFile::encodeName(m_folder).constData(), 0755);
        m_pOther.reset();
        qputenv("TMPDIR", m_oldTemp);
        for (const QString& name : putIntoRoot())
            QFile::remove("/" + name);
    }
    CSituation(const CSituation&) = delete;
    CSituation& operator=(const CSituation&) = delete;

    bool isReady() const { return m_bReady; }
    QString folder() const { return m_folder; }
    // The key's files that went into the root folder meanwhile, where they may stay for good.
    QStringList putIntoRoot() const
    {
        QStringList added = keyFilesInRoot();
        for (const QString& name : m_inRoot)
            added.removeAll(name);
        return added;
    }

private:
    static QStringList keyFilesInRoot()
    {
        return QDir("/").entryList({"qipc_*", userSingleInstanceKey() + ".lock"},
                                   QDir::Files | QDir::System | QDir::Hidden);
    }

    QByteArray m_oldTemp;
    QStringList m_inRoot;
    QTemporaryDir m_dir;
    QString m_folder;
    std::unique_ptr<QSharedMemory> m_pOther;
    std::unique_ptr<CNoWriteOverride> m_pNoOverride;
    bool m_bReady = false;
};
// Two users, root and nobody, and their programs in one shared temporary folder with the sticky bit
// (what /tmp is). Columns: the user whose copy runs, whether it was killed, and whether the start
// of the other user, nobody, is refused as another instance.
inline void addTwoUserRows()
{
    QTest::addColumn<QString>("holder");
    QTest::addColumn<bool>("killed");
    QTest::addColumn<bool>("refused");
    QTest::newRow("root's copy runs") << "root" << false << false;
    QTest::newRow("root's copy was killed") << "root" << true << false;
    QTest::newRow("nobody's copy runs") << "nobody" << false << true;
    QTest::newRow("nobody's copy was killed") << "nobody" << true << false;
}

// Removes what killed copies of this process's user left of the key: the segment and the lock of its
// files, which the system keeps; a later key file that gets the number of one of their deleted key
// files would meet them, and another user may not use them.
inline void clearKey()
{
    {
        QSharedMemory segment;
        acquireSingleInstance(segment);
        segment.detach();
    }
    const QSystemSemaphore lock(userSingleInstanceKey(), 1, QSystemSemaphore::Create); // removed as it goes
}

// Makes this process the user, with the user's group and none else; false where it cannot.
inline bool becomeUser(uid_t user)
{
    const passwd* pUser = ::getpwuid(user);
    return user == ::geteuid() ||
           (pUser && ::setgroups(0, nullptr) == 0 && ::setgid(pUser->pw_gid) == 0 && ::setuid(user) == 0);
}

// Runs `work` in a child process as the user (root: as this process is), with the temporary
// folder `folder`; its text comes back. Null when the child ended otherwise.
inline QString runAs(uid_t user, const QString& folder, const std::function<QString()>& work)
{
    int channel[2] = {-1, -1};
    if (::pipe(channel) != 0)
        return QString();
    const pid_t child = ::fork();
    if (child == 0)
    {
        ::close(channel[0]);
        qputenv("TMPDIR", QFile::encodeName(folder));
        if (!becomeUser(user))
            ::_exit(1);
        const QByteArray text = work().toUtf8();
        ::_exit(::write(channel[1], text.constData(), size_t(text.size())) == text.size() ? 0 : 1);
    }
    ::close(channel[1]);
    QByteArray text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, int(n));
    ::close(channel[0]);
    int status = 0;
    const bool bEnded =
        child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return bEnded ? QString::fromUtf8(text) : QString();
}

// The shared folder, and a copy of a program held in it by one of the two users in a child process
// until it is killed or the object goes.
class CTwoUsers
{
public:
    CTwoUsers()
    {
        const passwd* pNobody = ::getpwnam("nobody");
        QByteArray folder = "/tmp/tolvane-shared-XXXXXX";
        m_bReady = ::geteuid() == 0 && pNobody && ::mkdtemp(folder.data()) &&
                   ::chmod(folder.constData(), 01777) == 0;
        m_nobody = pNobody ? pNobody->pw_uid : 0;
        m_folder = QFile::decodeName(folder);
    }
    ~CTwoUsers()
    {
        stop();
        if (!m_bReady)
            return;
        // what the killed copies left, as their users
        for (const uid_t user : {uid_t(0), m_nobody})
            runAs(user, m_folder,
                  []
                  {
                      clearKey();
                      return QString();
                  });
        QDir(m_folder).removeRecursively();
    }
    CTwoUsers(const CTwoUsers&) = delete;
    CTwoUsers& operator=(const CTwoUsers&) = delete;

    // False where the test cannot run as two users.
    bool isReady() const { return m_bReady; }
    // What nobody's start(), run while `holder`'s copy runs or after it was killed (and then the
    // shared folder emptied and made again, as a temp cleaner does), tells (start gives the
    // refusal it showed, or a text of its own when it went past the check); null where the copy
    // did not hold the key or the folder could not be made again.
    QString toldNobody(const QString& holder, bool bKilled, const std::function<QString()>& start,
                       bool bFolderEmptied = false)
    {
        if (!hold(holder))
            return QString();
        if (bKilled)
            stop();
        if (bFolderEmptied && !(QDir(m_folder).removeRecursively() && QDir().mkdir(m_folder) &&
                                ::chmod(QFile::encodeName(m_folder).constData(), 01777) == 0))
            return QString();
        return runAs(m_nobody, m_folder, start);
    }

private:
    uid_t user(const QString& name) const { return name == "root" ? 0 : m_nobody; }
    // The user's copy holds the key; true once it does.
    bool hold(const QString& user)
    {
        int channel[2] = {-1, -1};
        if (::pipe(channel) != 0)
            return false;
        m_holder = ::fork();
        if (m_holder == 0)
        {
            ::close(channel[0]);
            qputenv("TMPDIR", QFile::encodeName(m_folder));
            if (!becomeUser(this->user(user)))
                ::_exit(1);
            QSharedMemory segment;
            const char held = acquireSingleInstance(segment) == ESingleInstance::HELD ? 'y' : 'n';
            if (::write(channel[1], &held, 1) != 1)
                ::_exit(1);
            ::pause(); // until killed
            ::_exit(0);
        }
        ::close(channel[1]);
        char held = 'n';
        const bool bRead = m_holder > 0 && ::read(channel[0], &held, 1) == 1;
        ::close(channel[0]);
        return bRead && held == 'y';
    }
    // Kills the copy, as a crash or the user would.
    void stop()
    {
        if (m_holder > 0)
        {
            ::kill(m_holder, SIGKILL);
            ::waitpid(m_holder, nullptr, 0);
        }
        m_holder = 0;
    }

    QString m_folder;
    uid_t m_nobody = 0;
    pid_t m_holder = 0;
    bool m_bReady = false;
};
// For a row of addTwoUserRows(): what nobody's start() tells (start gives the refusal it showed, or
// a text of its own when it went past the check); none where the test cannot run as two users.
inline std::optional<QString> toldNobody(const std::function<QString()>& start)
{
    QFETCH(QString, holder);
    QFETCH(bool, killed);
    CTwoUsers users;
    if (!users.isReady())
        return std::nullopt;
    return users.toldNobody(holder, killed, start);
}
} // namespace SingleInstanceSituation
