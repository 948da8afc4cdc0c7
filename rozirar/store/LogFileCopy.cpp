#include "LogFileCopy.h"

#include "FileIo.h"
#include "RenameNoReplace.h"
#include "SetAside.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <fcntl.h>
#include <iterator>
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

QString temporaryPrefix(const QString& strPath)
{
    const QFileInfo file(strPath);
    return file.absolutePath() + QLatin1String("/.") + file.fileName() + QLatin1String(".copy-");
}

// Where a copy under way is named: written, durable, before any part of the copy is made, and
// removed when the repair is done and told. A start finding it knows the copy it names for its own.
QString markPath(const QString& strPath)
{
    const QFileInfo file(strPath);
    return file.absolutePath() + QLatin1String("/.") + file.fileName() + QLatin1String(".repair");
}

bool syncFolderOf(const QString& strPath)
{
    return hostfiles::SyncFolder(encoded(QFileInfo(strPath).absolutePath()).toStdString());
}

// One part of the copy: written to a file without a name in the folder, or, where the file
// system cannot make one, under a hidden temporary name (which a kill leaves, never taken for a
// copy, and the next start removes).
class CCopyPart
{
public:
    CCopyPart(const QString& strSuffix, const QString& strPath, mode_t mode)
        : m_strSuffix(strSuffix), m_fd(::open(encoded(QFileInfo(strPath).absolutePath()).constData(),
                                              O_TMPFILE | O_RDWR | O_CLOEXEC, mode))
    {
        if (m_fd >= 0)
            return;
        m_temporary = encoded(temporaryPrefix(strPath) + QLatin1String("XXXXXX"));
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
        struct stat source;
        const bool bWritten =
            ::fstat(fdSource, &source) == 0 && hostfiles::CopyContent(fdSource, 0, m_fd, 0, source.st_size);
        const int nError = errno;
        ::close(fdSource);
        errno = nError;
        return bWritten;
    }
    // Gives it the name; EEXIST where the name is taken. A part under a temporary name is renamed,
    // so a file system without hard links (a USB stick's) gets the copy too.
    bool name(const QString& strName)
    {
        const QByteArray name = encoded(strName);
        if (m_temporary.isEmpty())
        {
            const QByteArray self = "/proc/self/fd/" + QByteArray::number(m_fd);
            return ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0;
        }
        if (!hostfiles::RenameNoReplace(m_temporary.toStdString(), name.toStdString()))
            return false;
        m_temporary.clear();
        return true;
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

bool writeMark(const QString& strPath, const QString& strCopy)
{
    const QString strMark = markPath(strPath);
    const QByteArray name = QFileInfo(strCopy).fileName().toUtf8();
    const QByteArray written = encoded(strMark + QLatin1String(".new"));
    const int fd = ::open(written.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    bool bWritten =
        fd >= 0 && hostfiles::WriteEvery(fd, 0, name.constData(), size_t(name.size())) && ::fsync(fd) == 0;
    const int nError = errno;
    if (fd >= 0)
        ::close(fd);
    bWritten =
        bWritten && ::rename(written.constData(), encoded(strMark).constData()) == 0 && syncFolderOf(strPath);
    if (!bWritten)
    {
        ::unlink(written.constData());
        errno = nError;
    }
    return bWritten;
}

QString freeCopyName(const QString& strPath)
{
    for (int i = 1; i <= MAX_SET_ASIDE_NAMES; ++i)
        if (isFree(copyName(strPath, i)))
            return copyName(strPath, i);
    return QString();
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
    const QString strCopy = freeCopyName(strPath);
    if (strCopy.isEmpty() || !writeMark(strPath, strCopy))
    {
        *pnError = strCopy.isEmpty() ? EEXIST : errno;
        return QString();
    }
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
    // A name taken meanwhile fails the copy (its parts, once named, cannot be named again): the
    // file stays as it is, and the next start tries again.
    if (!nameAll(parts, strCopy))
    {
        *pnError = errno;
        return QString();
    }
    // The names durable too, before the file they keep is rewritten.
    if (syncFolderOf(strPath))
        return strCopy;
    *pnError = errno;
    discard(strCopy);
    return QString();
}

QString CLogFileCopy::earlierCopy(const QString& strPath)
{
    QFile mark(markPath(strPath));
    if (!mark.open(QIODevice::ReadOnly))
        return QString();
    const QString strName = QString::fromUtf8(mark.readAll());
    const QString strFolder = QFileInfo(strPath).absolutePath();
    // Parts a kill left under temporary names.
    const QString strPrefix = QFileInfo(temporaryPrefix(strPath)).fileName();
    for (const QString& strPart :
         QDir(strFolder).entryList({strPrefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden | QDir::System))
        if (strPart.size() == strPrefix.size() + 6)
            ::unlink(encoded(strFolder + QLatin1Char('/') + strPart).constData());
    // The file itself is named last: without it, the parts named are a copy never finished.
    const QString strCopy = strFolder + QLatin1Char('/') + strName;
    struct stat info;
    if (!strName.isEmpty() && !strName.contains(QLatin1Char('/')) &&
        ::lstat(encoded(strCopy).constData(), &info) == 0)
        return strCopy;
    if (!strName.isEmpty() && !strName.contains(QLatin1Char('/')))
        discard(strCopy);
    forget(strPath);
    return QString();
}

void CLogFileCopy::forget(const QString& strPath)
{
    ::unlink(encoded(markPath(strPath)).constData());
}

void CLogFileCopy::discard(const QString& strCopy)
{
    // The file itself first: a copy with its name is whole until then.
    for (auto it = std::rbegin(SIDE_FILES); it != std::rend(SIDE_FILES); ++it)
        ::unlink(encoded(strCopy + QLatin1String(*it)).constData());
}
