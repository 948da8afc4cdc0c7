#include "SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSharedMemory>
#include <QTemporaryFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace
{
// Attempts at the segment: the key's files of an instance that ends meanwhile may go between the
// steps of one.
constexpr int ATTEMPTS = 3;

// Held while one copy removes what a killed instance left and creates its segment: another copy's
// clean-up would otherwise remove the lock of the key's files, or a segment not yet attached to,
// under it. Held for nothing where the lock file cannot be made: the creation then says why.
class CAcquisitionLock
{
public:
    explicit CAcquisitionLock(const QString& strPath)
        : m_nFile(
              ::open(QFile::encodeName(strPath).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600))
    {
        while (m_nFile >= 0 && ::flock(m_nFile, LOCK_EX) != 0 && errno == EINTR)
        {
        }
    }
    ~CAcquisitionLock()
    {
        if (m_nFile >= 0)
            ::close(m_nFile); // and with it the lock
    }
    CAcquisitionLock(const CAcquisitionLock&) = delete;
    CAcquisitionLock& operator=(const CAcquisitionLock&) = delete;

private:
    int m_nFile;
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

QString singleInstanceProblemText(ESingleInstance eResult, const QSharedMemory& segment)
{
    if (eResult == ESingleInstance::FOLDER_REFUSED)
        return QCoreApplication::translate("SingleInstance",
                                           "The folder '%1' for the single-instance check cannot be written.")
            .arg(QDir::toNativeSeparators(keyFolder(segment)));
    return QCoreApplication::translate("SingleInstance", "The single-instance check failed: %1")
        .arg(segment.errorString());
}
