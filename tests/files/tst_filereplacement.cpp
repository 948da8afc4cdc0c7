#include "FileIo.h"
#include "FileReplacement.h"
#include "KillAtWrite.h"
#include "TestFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace
{
using TestFiles::readFile;
using TestFiles::writeFile;

// Lines as an export has them, numbered, so that a file of two contents shows where it tears.
QByteArray lines(const char* what, int count)
{
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += what + QByteArray::number(i).rightJustified(8, '0') + ";1.5;-3;\n";
    return text;
}

// Takes from this process root's right to give a file to another owner, and with bClosedFolder
// that to write where the mode forbids it.
bool dropRights(bool bClosedFolder)
{
    __user_cap_header_struct header = {_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    if (syscall(SYS_capget, &header, data) != 0)
        return false;
    data[0].effective &= ~(1u << CAP_CHOWN);
    if (bClosedFolder)
        data[0].effective &= ~(1u << CAP_DAC_OVERRIDE | 1u << CAP_DAC_READ_SEARCH);
    return syscall(SYS_capset, &header, data) == 0;
}

// Writes content through the file calls in blocks, as an export does row by row.
bool writeContent(int fd, const QByteArray& content)
{
    for (int at = 0; at < content.size(); at += 8192)
    {
        if (!hostfiles::WriteEvery(fd, -1, content.constData() + at, size_t(qMin(8192, content.size() - at))))
            return false;
    }
    return true;
}

// pwrite into the file named g_failing fails with ENOSPC at its g_failAt-th call, or at every call
// where g_failAt is 0.
QString g_failing;
int g_failAt = 0;
int g_failingCalls = 0;

ssize_t failingPwrite(int fd, const void* data, size_t size, off_t offset)
{
    const QString path = QFile::symLinkTarget(QString("/proc/self/fd/%1").arg(fd));
    if (path == g_failing && (++g_failingCalls == g_failAt || g_failAt == 0))
    {
        errno = ENOSPC;
        return -1;
    }
    return ::pwrite(fd, data, size, offset);
}

} // namespace

class TestFileReplacement : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;
    int m_case = 0;
    QString m_folder;
    const hostfiles::SFileCalls m_systemCalls = hostfiles::FileCalls();

    // The file of the case: old content, and the way it must be replaced.
    QString makeFile(const QString& way, const QByteArray& content)
    {
        const QString file = m_folder + "/export.csv";
        if (!writeFile(file, content) || chmod(QFile::encodeName(file).constData(), 0640) != 0)
            return QString();
        if (way == "second name" && link(QFile::encodeName(file).constData(),
                                         QFile::encodeName(m_folder + "/other name.csv").constData()) != 0)
            return QString();
        if (way == "another owner" && chown(QFile::encodeName(file).constData(), 4321, 4322) != 0)
            return QString();
        return file;
    }

    QStringList entries() const
    {
        return QDir(m_folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }

    // The writer's copies of old contents, beside the files and in the user's own folder.
    QStringList keptCopies() const
    {
        QStringList copies =
            QDir(m_folder).entryList({"*.tolvane-kept", "*.tolvane-kept-[0-9]*"}, QDir::Files | QDir::Hidden);
        return copies + QDir(m_root.filePath("state/tolvane/kept")).entryList(QDir::Files | QDir::Hidden);
    }

private slots:
    void initTestCase() { qputenv("XDG_STATE_HOME", QFile::encodeName(m_root.filePath("state"))); }

    void init()
    {
        m_folder = m_root.filePath(QString::number(++m_case));
        QVERIFY(QDir().mkpath(m_folder));
    }

    void cleanup()
    {
        hostfiles::FileCalls() = m_systemCalls;
        g_failing.clear();
    }

    // The file keeps what it had: owner, group, mode, every name, user.* attributes and its access
    // list, whichever way its new content takes.
    void keepsWhatTheFileHad_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("inPlace");
        QTest::newRow("one name: a new file") << "one name" << false;
        QTest::newRow("a second name: in place") << "second name" << true;
        QTest::newRow("another owner, given by root: a new file") << "another owner" << false;
        QTest::newRow("a symbolic link to the file: a new file") << "symbolic link" << false;
    }

    void keepsWhatTheFileHad()
    {
        QFETCH(QString, way);
        QFETCH(bool, inPlace);
        if (way == "another owner" && geteuid() != 0)
            QSKIP("only root can give a file to another owner");
        const QString file = makeFile(way, lines("old", 1000));
        QVERIFY(!file.isEmpty());
        const QByteArray name = QFile::encodeName(file);
        const QString path = way == "symbolic link" ? m_folder + "/link.csv" : file;
        QVERIFY(way != "symbolic link" || QFile::link("export.csv", path));
        // an access list that gives one more user reading, and the user's own attribute
        const QByteArray acl = QByteArray::fromHex("02000000"
                                                   "01000600ffffffff"
                                                   "02000400e8030000"
                                                   "04000400ffffffff"
                                                   "10000400ffffffff"
                                                   "20000000ffffffff");
        const bool bAttributes = setxattr(name.constData(), "user.origin", "unit 4711", 9, 0) == 0 &&
                                 setxattr(name.constData(), "system.posix_acl_access", acl.constData(),
                                          size_t(acl.size()), 0) == 0;
        struct stat before;
        QCOMPARE(stat(name.constData(), &before), 0);
        const QStringList entriesBefore = entries();

        hostfiles::CFileReplacement replacement(QFile::encodeName(path).toStdString());
        QVERIFY(replacement.Open());
        const QByteArray content = lines("new", 700);
        QVERIFY(writeContent(replacement.Handle(), content));
        QCOMPARE(replacement.Commit(hostfiles::SFileIdentity::Of(before)), hostfiles::EReplaced::DONE);

        QCOMPARE(readFile(path), content);
        struct stat after;
        QCOMPARE(stat(name.constData(), &after), 0);
        QCOMPARE(after.st_ino == before.st_ino, inPlace);
        QCOMPARE(after.st_uid, before.st_uid);
        QCOMPARE(after.st_gid, before.st_gid);
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(after.st_nlink, before.st_nlink);
        if (way == "second name")
            QCOMPARE(readFile(m_folder + "/other name.csv"), content);
        QCOMPARE(QFileInfo(path).isSymLink(), way == "symbolic link");
        QCOMPARE(entries(), entriesBefore); // nothing left beside it
        if (!bAttributes)
            QSKIP("no user attributes or access lists on this file system");
        char value[64] = {};
        const ssize_t length = getxattr(name.constData(), "user.origin", value, sizeof value);
        QCOMPARE(QByteArray(value, int(qMax<ssize_t>(length, 0))), QByteArray("unit 4711"));
        QByteArray aclAfter(256, '\0');
        aclAfter.resize(int(qMax<ssize_t>(
            getxattr(name.constData(), "system.posix_acl_access", aclAfter.data(), size_t(aclAfter.size())),
            0)));
        QCOMPARE(aclAfter, acl);
    }

    // A kill at any write or sync leaves the old content whole, the new content whole, or the old
    // content whole in the writer's copy, which the next replacement of the file puts back; then
    // nothing the writer made is left, and a user's own file of an old copy's name stays.
    void killAtAnyWriteLeavesOneContentWhole_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("one name: a new file") << "one name";
        QTest::newRow("a second name: in place") << "second name";
        QTest::newRow("another owner that cannot be given: in place") << "another owner";
        QTest::newRow("a folder where no file can be made: in place") << "closed folder";
    }

    void killAtAnyWriteLeavesOneContentWhole()
    {
        QFETCH(QString, way);
        if (way == "another owner" && geteuid() != 0)
            QSKIP("only root can give a file to another owner");
        const QByteArray old = lines("old", 40000); // 808,000 bytes
        const QByteArray content = lines("new", 30000);
        const QString file = makeFile(way, old);
        QVERIFY(!file.isEmpty());
        QVERIFY(writeFile(file + ".old", "the user's own"));
        QVERIFY(writeFile(file + ".tolvane-kept-notes", QByteArray())); // the user's, empty
        const QStringList entriesBefore = entries();
        const QByteArray folderName = QFile::encodeName(m_folder);
        QCOMPARE(chmod(folderName.constData(), way == "closed folder" ? 0555 : 0755), 0);
        const auto openFolder = qScopeGuard([&] { chmod(folderName.constData(), 0755); });

        bool bCopySeen = false;
        for (int killAt = 1;; ++killAt)
        {
            QVERIFY(writeFile(file, old));
            const KillAtWrite::EEnd end =
                KillAtWrite::run(killAt,
                                 [&]
                                 {
                                     if (!dropRights(way == "closed folder"))
                                         return false;
                                     const std::string name = QFile::encodeName(file).toStdString();
                                     hostfiles::CFileReplacement replacement(name);
                                     return replacement.Open() &&
                                            writeContent(replacement.Handle(), content) &&
                                            replacement.Commit(hostfiles::SFileIdentity::At(name)) ==
                                                hostfiles::EReplaced::DONE;
                                 });
            if (end != KillAtWrite::EEnd::KILLED)
            {
                // ran to its end: the new content, and nothing beside it
                QCOMPARE(end, KillAtWrite::EEnd::DONE);
                QCOMPARE(readFile(file), content);
                QCOMPARE(entries(), entriesBefore);
                QVERIFY(keptCopies().isEmpty());
                break;
            }
            bCopySeen = bCopySeen || !keptCopies().isEmpty();
            // the next replacement of the file, before it writes
            QVERIFY(hostfiles::CFileReplacement(QFile::encodeName(file).toStdString()).Open());
            const QByteArray now = readFile(file);
            QVERIFY2(now == old || now == content,
                     qPrintable(
                         QString("killed at call %1: the file holds %2 bytes").arg(killAt).arg(now.size())));
            QVERIFY(keptCopies().isEmpty());
            QCOMPARE(readFile(file + ".old"), QByteArray("the user's own"));
            QVERIFY(QFile::exists(file + ".tolvane-kept-notes"));
            // a new file that a kill left before the rename stays (written in place, none is named)
            for (const QString& entry : entries())
            {
                if (!entriesBefore.contains(entry))
                {
                    QVERIFY2(way == "one name" && entry.startsWith("export.csv.new-"), qPrintable(entry));
                    QVERIFY(QFile::remove(m_folder + "/" + entry));
                }
            }
        }
        QCOMPARE(bCopySeen, way != "one name");
    }

    // A write into the file that fails part-way puts the old bytes back and leaves nothing beside
    // it; where putting them back fails too, the old content stays whole in the writer's copy beside
    // it, readable by those who could read the file and no one else (its access list withholds it
    // from its group), until the next replacement of the file puts it back.
    void failedWriteInPlace_data()
    {
        QTest::addColumn<int>("failAt"); // the pwrite into the file that fails; 0: each
        QTest::addColumn<bool>("restored");
        QTest::newRow("disk full part-way") << 3 << true;
        QTest::newRow("disk full, the old bytes cannot go back") << 0 << false;
    }

    void failedWriteInPlace()
    {
        QFETCH(int, failAt);
        QFETCH(bool, restored);
        const QByteArray old = lines("old", 40000);
        const QString file = makeFile("second name", old);
        QVERIFY(!file.isEmpty());
        const QByteArray name = QFile::encodeName(file);
        // one more user may read it, its own group may not: the group bits of its mode are the mask
        const QByteArray acl = QByteArray::fromHex("02000000"
                                                   "01000600ffffffff"
                                                   "02000400e8030000"
                                                   "04000000ffffffff"
                                                   "10000400ffffffff"
                                                   "20000000ffffffff");
        const bool bAcl = setxattr(name.constData(), "system.posix_acl_access", acl.constData(),
                                   size_t(acl.size()), 0) == 0;
        g_failing = QFileInfo(file).canonicalFilePath();
        g_failAt = failAt;
        g_failingCalls = 0;
        hostfiles::FileCalls().pwrite = &failingPwrite;

        hostfiles::CFileReplacement replacement(QFile::encodeName(file).toStdString());
        QVERIFY(replacement.Open());
        QVERIFY(writeContent(replacement.Handle(), lines("new", 30000)));
        errno = 0;
        QCOMPARE(replacement.Commit(hostfiles::SFileIdentity::At(QFile::encodeName(file).toStdString())),
                 hostfiles::EReplaced::FAILED);
        QCOMPARE(errno, ENOSPC);
        if (restored)
        {
            QCOMPARE(readFile(file), old);
            QCOMPARE(entries(), QStringList({"export.csv", "other name.csv"}));
        }
        else
        {
            QCOMPARE(entries(), QStringList({"export.csv", "export.csv.tolvane-kept", "other name.csv"}));
            const QByteArray kept = QFile::encodeName(file + ".tolvane-kept");
            struct stat fileStat, keptStat;
            QCOMPARE(stat(name.constData(), &fileStat), 0);
            QCOMPARE(stat(kept.constData(), &keptStat), 0);
            QCOMPARE(keptStat.st_mode, fileStat.st_mode);
            QByteArray keptAcl(256, '\0');
            keptAcl.resize(int(qMax<ssize_t>(
                getxattr(kept.constData(), "system.posix_acl_access", keptAcl.data(), size_t(keptAcl.size())),
                0)));
            QCOMPARE(keptAcl, bAcl ? acl : QByteArray());
            hostfiles::FileCalls() = m_systemCalls;
            hostfiles::CFileReplacement next(QFile::encodeName(file).toStdString());
            QVERIFY(next.Open());
            QCOMPARE(readFile(file), old);
            QCOMPARE(entries(), QStringList({"export.csv", "other name.csv"}));
        }
    }
};

QTEST_GUILESS_MAIN(TestFileReplacement)
#include "tst_filereplacement.moc"
