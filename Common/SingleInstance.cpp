#include "SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSharedMemory>
#include <QTemporaryFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Attempts at the segment: the key's files of an instance that ends meanwhile may go between the
// steps of one.
constexpr int ATTEMPTS = 3;

// Tries at another copy's turn and the pause between them: a copy holds it only for a moment, so
// one that keeps it longer is stopped or stalled and the start must not hang behind it.
constexpr int LOCK_TRIES = 30;
constexpr int LOCK_PAUSE_MS = 100;

void sleepPause(int nMilliseconds)
{
    ::usleep(useconds_t(nMilliseconds) * 1000);
}

AcquisitionPause g_pause = sleepPause;

// Held while one copy removes what a killed instance left and creates its segment: another copy's
// clean-up would otherwise remove the lock of the key's files, or a segment not yet attached to,
// under it. Held for nothing where the lock file cannot be made (the creation then says why) or the
// file of its name is not this user's own: in a shared folder another user may have made it, and
// another user must not decide this user's start. Not given when another copy keeps it too long.
class CAcquisitionLock
{
public:
    explicit CAcquisitionLock(const QString& strPath)
    {
        const QByteArray path = QFile::encodeName(strPath);
        m_nFile = ::open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        struct stat status;
        if (m_nFile >= 0 &&
            (::fstat(m_nFile, &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != ::geteuid()))
        {
            ::close(m_nFile);
            m_nFile = -1;
        }
        if (m_nFile < 0)
        {
            m_bGiven = true;
            return;
        }
        for (int i = 0; i < LOCK_TRIES && !m_bGiven; ++i)
        {
            if (::flock(m_nFile, LOCK_EX | LOCK_NB) == 0)
                m_bGiven = true;
            else if (errno == EWOULDBLOCK)
                g_pause(LOCK_PAUSE_MS);
            else if (errno != EINTR)
                m_bGiven = true; // held for nothing, as where no lock file can be made
        }
    }
    ~CAcquisitionLock()
    {
        if (m_nFile >= 0)
            ::close(m_nFile); // and with it the lock
    }
    CAcquisitionLock(const CAcquisitionLock&) = delete;
    CAcquisitionLock& operator=(const CAcquisitionLock&) = delete;

    bool given() const { return m_bGiven; }

private:
    int m_nFile = -1;
    bool m_bGiven = false;
};

bool folderTakesAFile(const QString& strFolder)
{
    QTemporaryFile probe(strFolder + QStringLiteral("/probe"));
    return probe.open();
}

QString keyFolder(const QSharedMemory& segment)
{
    // The native key of the segment is the path of its key file.
    return QFileInfo(segment.nativeKey()).path();
}
} // namespace

QString userSingleInstanceKey()
{
    return QStringLiteral("%1-%2").arg(QLatin1String(SINGLE_INSTANCE_KEY)).arg(::geteuid());
}

ESingleInstance acquireSingleInstance(QSharedMemory& segment)
{
    segment.setKey(userSingleInstanceKey());
    const QString strFolder = keyFolder(segment);
    const CAcquisitionLock lock(strFolder + QLatin1Char('/') + userSingleInstanceKey() +
                                QStringLiteral(".lock"));
    if (!lock.given())
        return ESingleInstance::OTHER_INSTANCE;
    for (int i = 0; i < ATTEMPTS; ++i)
    {
        {
            // Attaching and detaching again destroys a segment nobody else is attached to.
            QSharedMemory stale(segment.key());
            if (stale.attach())
                stale.detach();
        }
        if (segment.create(1, QSharedMemory::ReadWrite))
            return ESingleInstance::HELD;
        if (segment.error() == QSharedMemory::AlreadyExists)
            return ESingleInstance::OTHER_INSTANCE;
        if (!folderTakesAFile(strFolder))
            return ESingleInstance::FOLDER_REFUSED;
    }
    return ESingleInstance::FAILED;
}

void setAcquisitionPause(AcquisitionPause pause)
{
    g_pause = pause ? pause : sleepPause;
}

QString singleInstanceProblemText(ESingleInstance eResult, const QSharedMemory& segment)
{
    if (eResult == ESingleInstance::FOLDER_REFUSED)
        return QCoreApplication::translate("SingleInstance",
                                           "The folder '%1' for the single-instance check cannot be written.")
            .arg(QDir::toNativeSeparators(keyFolder(segment)));
    return QCoreApplication::translate("SingleInstance", "The single-instance check failed: %1")
        .arg(segment.errorString());
}
