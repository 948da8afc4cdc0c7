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

// One part of the copy: written to a file without a name in the folder, or, where the file
// system cannot make one, under a hidden temporary name (which a kill leaves, never taken for a
// copy).
class CCopyPart
{
public:
    CCopyPart(const QString& strSuffix, const QString& strPath, mode_t mode)
        : m_strSuffix(strSuffix), m_fd(::open(encoded(QFileInfo(strPath).absolutePath()).constData(),
                                              O_TMPFILE | O_RDWR | O_CLOEXEC, mode))
    {
        if (m_fd >= 0)
            return;
        const QFileInfo file(strPath);
        m_temporary = encoded(file.absolutePath() + QLatin1String("/.") + file.fileName() +
                              QLatin1String(".copy-XXXXXX"));
        m_fd = ::mkostemp(m_temporary.data(), O_CLOEXEC);
        if (m_fd < 0)
            m_temporary.clear();
        else
            ::fchmod(m_fd, mode); // else readable by the owner alone, as mkostemp makes it
    }
    ~CCopyPart()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_temporary.isEmpty())
            ::unlink(m_temporary.constData());
    }
    CCopyPart(const CCopyPart&) = delete;
    CCopyPart& operator=(const CCopyPart&) = delete;

    // Copies the source's bytes and makes them durable.
    bool fill(const QString& strSource)
    {
        if (m_fd < 0)
            return false;
        const int fdSource = ::open(encoded(strSource).constData(), O_RDONLY | O_CLOEXEC);
        if (fdSource < 0)
            return false;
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
        const QByteArray name = encoded(strName);
        if (!m_temporary.isEmpty())
            return ::link(m_temporary.constData(), name.constData()) == 0;
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(m_fd);
        return ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0;
    }
    const QString& suffix() const { return m_strSuffix; }

private:
    QString m_strSuffix;
    int m_fd;
    QByteArray m_temporary; // empty for a file without a name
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
using CParts = std::vector<std::unique_ptr<CCopyPart>>;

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
        parts.push_back(std::make_unique<CCopyPart>(QLatin1String(suffix), strPath, info.st_mode & 0666));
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
