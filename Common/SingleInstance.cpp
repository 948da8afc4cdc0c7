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

// The folder of the key's files: the temporary folder, which Qt resolves (TMPDIR, else /tmp). A
// missing one resolves to nothing, and Qt would put the files into the root folder: then it is
// the folder as named.
QString keyFolder()
{
    const QString strResolved = QDir::tempPath();
    if (!strResolved.isEmpty())
        return strResolved;
    const QString strNamed = qEnvironmentVariable("TMPDIR");
    return QDir::cleanPath(strNamed.isEmpty() ? QStringLiteral("/tmp") : strNamed);
}
} // namespace

QString userSingleInstanceKey()
{
    return QStringLiteral("%1-%2").arg(QLatin1String(SINGLE_INSTANCE_KEY)).arg(::geteuid());
}

ESingleInstance acquireSingleInstance(QSharedMemory& segment)
{
    // Before the key is given: giving it makes a key file.
    if (QDir::tempPath().isEmpty())
        return ESingleInstance::FOLDER_REFUSED;
    segment.setKey(userSingleInstanceKey());
    const QString strFolder = keyFolder();
    const CAcquisitionLock lock(strFolder + QLatin1Char('/') + userSingleInstanceKey() +
                                QStringLiteral(".lock"));
    if (!lock.given())
        return ESingleInstance::OTHER_INSTANCE;
    for (int i = 0; i < ATTEMPTS; ++i)
    {
        {
            // Attaching and detaching again destroys a segment nobody else is attached to. One
            // this user may not attach to, or whose lock this user may not use, is another
            // user's, met by a key file of ours that got the number of one of theirs.
            QSharedMemory stale(segment.key());
            if (stale.attach())
                stale.detach();
            else if (stale.error() == QSharedMemory::PermissionDenied)
                return ESingleInstance::OTHER_USERS_LEFTOVER;
        }
        // A segment's key is made of its key file's number. A key file this attempt makes anew
        // may get the number of one deleted with a killed copy's segment still there (a temporary
        // folder emptied by a cleaner): a segment met then is that leftover, which the next
        // attempt removes; a running copy's stays, and then its key file is there.
        const bool bNewKeyFile = !QFileInfo::exists(segment.nativeKey());
        if (segment.create(1, QSharedMemory::ReadWrite))
            return ESingleInstance::HELD;
        if (segment.error() == QSharedMemory::AlreadyExists && !bNewKeyFile)
            return ESingleInstance::OTHER_INSTANCE;
        if (segment.error() != QSharedMemory::AlreadyExists && !folderTakesAFile(strFolder))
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
            .arg(QDir::toNativeSeparators(keyFolder()));
    if (eResult == ESingleInstance::OTHER_USERS_LEFTOVER)
        return QCoreApplication::translate("SingleInstance",
                                           "The single-instance check is blocked by what a program of "
                                           "another user holds or left behind, and cannot remove it. The "
                                           "administrator can remove it.");
    return QCoreApplication::translate("SingleInstance", "The single-instance check failed: %1")
        .arg(segment.errorString());
}
