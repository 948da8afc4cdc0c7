#include "LogFileCopy.h"

#include "SetAside.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
const char* const COPY_SUFFIX = ".damaged";
// The parts of a log file that hold its content, the file itself last.
const char* const CONTENT_PARTS[] = {"-wal", "-journal", ""};
// Beside a copy, any of these would be taken for its own.
const char* const SIDE_FILES[] = {"-wal", "-shm", "-journal", ""};

QByteArray encoded(const QString& strPath)
{
    return QFile::encodeName(strPath);
}

bool writeAll(int fd, const char* pBytes, ssize_t nSize)
{
    while (nSize > 0)
    {
        const ssize_t nWritten = ::write(fd, pBytes, size_t(nSize));
        if (nWritten < 0 && errno == EINTR)
            continue;
        if (nWritten <= 0)
            return false;
        pBytes += nWritten;
        nSize -= nWritten;
    }
    return true;
}

// One part of the copy, written to a file without a name in the folder.
class CUnnamedPart
{
public:
    CUnnamedPart(const QString& strSuffix, const QString& strFolder, mode_t mode)
        : m_strSuffix(strSuffix),
          m_fd(::open(encoded(strFolder).constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode))
    {
    }
    ~CUnnamedPart()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    CUnnamedPart(const CUnnamedPart&) = delete;
    CUnnamedPart& operator=(const CUnnamedPart&) = delete;

    // Copies the source's bytes and makes them durable.
    bool fill(const QString& strSource)
    {
        const int fdSource = ::open(encoded(strSource).constData(), O_RDONLY | O_CLOEXEC);
        if (m_fd < 0 || fdSource < 0)
        {
            const int nError = errno;
            if (fdSource >= 0)
                ::close(fdSource);
            errno = nError;
            return false;
        }
        char buffer[65536];
        ssize_t nRead = 0;
        bool bWritten = true;
        while (bWritten &&
               ((nRead = ::read(fdSource, buffer, sizeof(buffer))) > 0 || (nRead < 0 && errno == EINTR)))
            bWritten = nRead < 0 || writeAll(m_fd, buffer, nRead);
        const int nError = errno;
        ::close(fdSource);
        errno = nError;
        return bWritten && nRead == 0 && ::fsync(m_fd) == 0;
    }
    // Gives it the name; EEXIST where the name is taken.
    bool name(const QString& strName) const
    {
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(m_fd);
        return ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, encoded(strName).constData(),
                        AT_SYMLINK_FOLLOW) == 0;
    }
    const QString& suffix() const { return m_strSuffix; }

private:
    QString m_strSuffix;
    int m_fd;
};

QString copyName(const QString& strPath, int i)
{
    QString strName = strPath + QLatin1String(COPY_SUFFIX);
    if (i > 1)
        strName += QStringLiteral("-%1").arg(i);
    return strName;
}

bool isFree(const QString& strName)
{
    struct stat info;
    for (const char* suffix : SIDE_FILES)
        if (::lstat(encoded(strName + QLatin1String(suffix)).constData(), &info) == 0)
            return false;
    return true;
}

// Names the parts, the file last; false with errno where a name was taken meanwhile or refused,
// with the parts named so far removed.
using CParts = std::vector<std::unique_ptr<CUnnamedPart>>;

bool nameAll(const CParts& parts, const QString& strCopy)
{
    for (size_t i = 0; i < parts.size(); ++i)
    {
        if (parts[i]->name(strCopy + parts[i]->suffix()))
            continue;
        const int nError = errno;
        for (size_t j = 0; j < i; ++j)
            ::unlink(encoded(strCopy + parts[j]->suffix()).constData());
        errno = nError;
        return false;
    }
    return true;
}
} // namespace

QString CLogFileCopy::keepBeside(const QString& strPath, int* pnError)
{
    struct stat info;
    if (::stat(encoded(strPath).constData(), &info) != 0)
    {
        *pnError = errno;
        return QString();
    }
    const QString strFolder = QFileInfo(strPath).absolutePath();
    CParts parts;
    for (const char* suffix : CONTENT_PARTS)
    {
        const QString strSource = strPath + QLatin1String(suffix);
        if (*suffix && QFileInfo(strSource).size() == 0)
            continue;
        parts.push_back(
            std::make_unique<CUnnamedPart>(QLatin1String(suffix), strFolder, info.st_mode & 0666));
        if (!parts.back()->fill(strSource))
        {
            *pnError = errno;
            return QString();
        }
    }
    *pnError = EEXIST;
    for (int i = 1; i <= MAX_SET_ASIDE_NAMES; ++i)
    {
        const QString strCopy = copyName(strPath, i);
        if (!isFree(strCopy))
            continue;
        if (!nameAll(parts, strCopy))
        {
            *pnError = errno;
            if (errno == EEXIST)
                continue;
            return QString();
        }
        // The names durable too, before the file they keep is rewritten.
        const int fdFolder = ::open(encoded(strFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const bool bSynced = fdFolder >= 0 && ::fsync(fdFolder) == 0;
        *pnError = errno;
        if (fdFolder >= 0)
            ::close(fdFolder);
        if (bSynced)
            return strCopy;
        discard(strCopy);
        return QString();
    }
    return QString();
}

void CLogFileCopy::discard(const QString& strCopy)
{
    for (const char* suffix : SIDE_FILES)
        ::unlink(encoded(strCopy + QLatin1String(suffix)).constData());
}
