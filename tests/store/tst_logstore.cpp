#include "FanValues.h"
#include "FanValues70.h"
#include "GraphicsDB.h"
#include "LogFileCheck.h"
#include "MinuteLogDB.h"
#include "ModalAnswerer.h"
#include "SecLogDB.h"
#include "SecLogDB70.h"
#include "StoreBoxes.h"
#include "StoreFixture.h"
#include "StoreMessages.h"
#include "ZoneForTest.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QScreen>
#include <QSqlQueryModel>
#include <QTemporaryDir>
#include <QTextLayout>

#include <csignal>
#include <cstddef>
#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace StoreFixture;

namespace
{
// 2024-02-29 12:00:00 UTC (the tests run with TZ=UTC).
const qint64 T0 = 1709208000;

QString cell(const QSqlQueryModel& model, int row, int column)
{
    return model.data(model.index(row, column)).toString();
}

// Column layout of a table as "name:type" ("int" left out), with the key columns marked "*".
QString layout(const QString& table)
{
    QStringList columns;
    for (const QVariantMap& row : rows(QStringLiteral("PRAGMA table_info(%1)").arg(table)))
    {
        QString column = row["name"].toString();
        const QString type = row["type"].toString().toLower(); // SQLite reports declared types in capitals
        if (type != "int")
            column += ":" + type;
        if (row["pk"].toInt() > 0)
            column += "*" + row["pk"].toString();
        columns.append(column);
    }
    return columns.join(' ');
}

// Takes the write permission of a folder away from this process while it lives. Root ignores
// permissions, so a test run as root also acts as another user (only the effective ids change,
// and they come back); folders above that this user cannot enter are opened for it meanwhile.
class CFolderWithoutWriteAccess
{
public:
    static constexpr uid_t OTHER_ID = 65534; // nobody

    explicit CFolderWithoutWriteAccess(const QString& folder)
    {
        const bool bRoot = ::geteuid() == 0;
        for (QString path = folder; bRoot && path != "/"; path = QFileInfo(path).path())
            grant(path, S_IXOTH);
        grant(folder, 0, S_IWUSR | S_IWGRP | S_IWOTH);
        m_bActive = !bRoot || (::setegid(OTHER_ID) == 0 && ::seteuid(OTHER_ID) == 0);
    }
    ~CFolderWithoutWriteAccess()
    {
        if (::geteuid() != m_uid)
        {
            if (::seteuid(m_uid) != 0 || ::setegid(m_gid) != 0)
                qFatal("cannot become the test's user again");
        }
        for (auto it = m_modes.crbegin(); it != m_modes.crend(); ++it)
            ::chmod(QFile::encodeName(it->first).constData(), it->second);
    }
    // False when this process cannot give up the write permission (root without the right to
    // change its ids).
    bool isActive() const { return m_bActive; }

private:
    void grant(const QString& path, mode_t add, mode_t remove = 0)
    {
        struct stat st;
        const QByteArray name = QFile::encodeName(path);
        if (::stat(name.constData(), &st) != 0)
            return;
        const mode_t mode = st.st_mode & 07777;
        const mode_t changed = (mode | add) & ~remove;
        if (changed != mode && ::chmod(name.constData(), changed) == 0)
            m_modes.append({path, mode});
    }

    const uid_t m_uid = ::geteuid();
    const gid_t m_gid = ::getegid();
    QList<QPair<QString, mode_t>> m_modes;
    bool m_bActive = false;
};

// Closes every connection but the one named; the last one to close folds the write-ahead log
// into the file and removes its side files, as the program does when it ends.
void closeConnections(const QString& keep = QString())
{
    for (const QString& name : QSqlDatabase::connectionNames())
        if (name != keep)
            QSqlDatabase::removeDatabase(name);
}
} // namespace

class TestLogStore : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void newFileSchema_data();
    void newFileSchema();
    void oldFileIsWidened();
    void failedOpenIsReported();
    void folderWithoutWriteAccess_data();
    void folderWithoutWriteAccess();
    void readOnlyFolderShowsTheRowsOnlyInTheLog_data();
    void readOnlyFolderShowsTheRowsOnlyInTheLog();
    void damagedFileIsSetAside_data();
    void damagedFileIsSetAside();
    void damagedFileInReadOnlyFolderStays();
    void onlyDamageSetsAside_data();
    void onlyDamageSetsAside();
    void damageIsRebuiltOnlyWhereNoRowIsLost_data();
    void damageIsRebuiltOnlyWhereNoRowIsLost();
    void aRebuildKilledAtAnyWriteLosesNothing_data();
    void aRebuildKilledAtAnyWriteLosesNothing();
    void aRebuildThatCannotWriteLeavesNothing();
    void theCopyTakesNoOtherFilesName_data();
    void theCopyTakesNoOtherFilesName();
    void damageFoundByALaterQueryIsToldOnce();

    void deleteRecords_data();
    void deleteRecords();
    void failedDeleteFreesTheFileBeforeItsBox_data();
    void failedDeleteFreesTheFileBeforeItsBox();
    void negativeSerialNumbersOfOlderFilesJoinTheUnit();
    void serialNumbersOfSeveralTables();

    void minuteView();
    void minuteViewDerivedColumns_data();
    void minuteViewDerivedColumns();
    void defrostAbbreviationWithQuote();
    void serialNrCondition_data();
    void serialNrCondition();
    void diagramData();

    void minuteRowOfTolVane100();
    void minuteRowOfTolVanePlus();
    void sameMinuteReplacesRow();
    void textValuesAreBoundNotPasted();
    void failedMinuteWritesShowOneBoxPerCause();
    void failedMinuteWriteBoxShowsItsTextWhole();
    void loggedDaysAndDayQuery();
    void dayListAndDayFilterInEveryZone_data();
    void dayListAndDayFilterInEveryZone();

private:
    void createTables();
};

void TestLogStore::init()
{
    // The boxes the program shows, which the tests answer.
    CStoreBoxes::install();
    resetDatabase();
    createTables();
}

void TestLogStore::cleanup()
{
    resetDatabase();
    if (QMessageBox* pBox = CStoreBoxes::instance().openBox())
        pBox->close();
    CStoreMessages::instance().clearRepeatedFailure();
}

void TestLogStore::createTables()
{
    CMinuteLogDB minute("UIThread");
    CMinuteLogDB70 minute70("UIThread");
    CSecLogDB second("UIThread");
    CSecLogDB70 second70("UIThread");
    QVERIFY(minute.createTable());
    QVERIFY(minute70.createTable());
    QVERIFY(second.createTable());
    QVERIFY(second70.createTable());
}

void TestLogStore::newFileSchema_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("columns");
    QTest::newRow("ValueLogs")
        << "ValueLogs"
        << "LogTimestamp*1 SNR*2 OM:text PRG:text RED:text HR SC CL RA A2 FSS FSE AFL TET:real "
           "HET TOU:real HOU CO2 TSU:real TSC:real TEH:real PRS OPH FIH DEI RSSI ES:text EFN "
           "ELN ECO VPE VBY VBA VPS TPE TBY TBA TPS FSF FEF DIP FSC FEC CSU CFA";
    QTest::newRow("ValueLogs70")
        << "ValueLogs70"
        << "LogTimestamp*1 SNR*2 OM:text PRG:text RED:text CL RA FSP AFL TET:real TSU:real "
           "HET HOU AQE AQS OPH ES:text QEU QSU EFN ELN ECO DIP";
}

void TestLogStore::newFileSchema()
{
    QFETCH(QString, table);
    QFETCH(QString, columns);
    QCOMPARE(layout(table), columns);
}

void TestLogStore::oldFileIsWidened()
{
    // A file of an older program: ValueLogs without RSSI, TET declared with another type, one row.
    resetDatabase();
    exec("CREATE TABLE ValueLogs (LogTimestamp int, SNR int, OM text, TET int, PRIMARY KEY(LogTimestamp,SNR) "
         ")");
    exec("INSERT INTO ValueLogs (LogTimestamp, SNR, OM, TET) VALUES (100, 7, 'cmf', 21)");

    CMinuteLogDB minute("UIThread");
    QVERIFY(minute.createTable());
    const QString widened = layout("ValueLogs");
    QVERIFY2(widened.startsWith("LogTimestamp*1 SNR*2 OM:text TET PRG:text RED:text HR SC "),
             qPrintable(widened));
    QVERIFY(widened.endsWith(" CSU CFA"));
    QCOMPARE(widened.split(' ').size(), 45);
    const QList<QVariantMap> stored = rows("SELECT * FROM ValueLogs");
    QCOMPARE(stored.size(), 1);
    QCOMPARE(stored[0]["OM"].toString(), QString("cmf"));
    QVERIFY(stored[0]["RSSI"].isNull());

    // Every column present: nothing changes.
    QVERIFY(minute.createTable());
    QCOMPARE(layout("ValueLogs"), widened);
}

void TestLogStore::failedOpenIsReported()
{
    resetDatabase();
    QDir().mkpath(CDBBase::databasePath()); // a folder where the file should be
    CBoxAnswerer boxes;
    {
        CMinuteLogDB minute("UIThread");
        QVERIFY(!minute.createTable());
    }
    QDir().rmdir(CDBBase::databasePath());
    QCOMPARE(boxes.seen.size(), 2);
    QCOMPARE(boxes.seen[0].icon, QMessageBox::Warning);
    QCOMPARE(boxes.seen[0].title, QString("tolVane-Vozudoz"));
    QVERIFY2(boxes.seen[0].text.startsWith(
                 QString("Unable to open database file '%1'. \n'").arg(CDBBase::databasePath())),
             qPrintable(boxes.seen[0].text));
    QCOMPARE(boxes.seen[1].icon, QMessageBox::Critical);
    QVERIFY(boxes.seen[1].text.startsWith("Unable to run sql statement\n'"));
    QVERIFY(!boxes.seen[0].bHasParent && !boxes.seen[1].bHasParent);
}

void TestLogStore::folderWithoutWriteAccess_data()
{
    QTest::addColumn<bool>("writableFile");
    QTest::addColumn<bool>("otherWriterOpen");
    // As a restored backup leaves it: neither the file nor its folder may be written.
    QTest::newRow("file and folder read-only") << false << false;
    QTest::newRow("folder read-only") << true << false;
    // Another program still has the file open: its rows wait in the write-ahead log.
    QTest::newRow("folder read-only, other writer") << false << true;
}

void TestLogStore::folderWithoutWriteAccess()
{
    // The program opens a file in write-ahead-log mode in a folder the user cannot write, shows
    // what is stored, and every write fails with the store's read-only messages.
    QFETCH(bool, writableFile);
    QFETCH(bool, otherWriterOpen);
    exec(QString("INSERT INTO ValueLogs (LogTimestamp, SNR, AFL) VALUES (%1, 4711, 30)").arg(T0));
    exec(QString("INSERT INTO SecLogs70 (LogTimestamp, LTS, SNR) VALUES (%1, 1, 815)").arg(T0));
    closeConnections(otherWriterOpen ? plainDb().connectionName() : QString());
    const QString path = CDBBase::databasePath();
    QCOMPARE(QFile::exists(path + "-shm"), otherWriterOpen);
    const QFile::Permissions readable =
        QFile::ReadOwner | QFile::ReadUser | QFile::ReadGroup | QFile::ReadOther;
    const QFile::Permissions writable =
        QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther;
    QVERIFY(QFile::setPermissions(path, writableFile ? readable | writable : readable | QFile::WriteOwner));

    CBoxAnswerer boxes;
    {
        CFolderWithoutWriteAccess readOnly(QFileInfo(path).path());
        if (!readOnly.isActive())
            QSKIP("this process cannot give up its write permission");
        {
            CMinuteLogDB minute("UIThread");
            CMinuteLogDB70 minute70("UIThread");
            CSecLogDB second("UIThread");
            CSecLogDB70 second70("UIThread");
            QVERIFY(minute.createTable());
            QVERIFY(minute70.createTable());
            QVERIFY(second.createTable());
            QVERIFY(second70.createTable());
            QCOMPARE(boxes.seen.size(), 0);

            QSqlQueryModel model;
            minute.setupQueryModel(model, 4711, QString());
            QCOMPARE(model.rowCount(), 1);
            QCOMPARE(cellOf(model, 0, "AFL"), QString("30"));
            QList<quint32> serials;
            minute.getSerialNumbers(serials);
            second70.getSerialNumbers(serials);
            QCOMPARE(serials, (QList<quint32>{4711, 815}));

            QVERIFY(!minute.deleteRecords(4711));
            QCOMPARE(boxes.seen.size(), 1);
            QVERIFY2(
                boxes.seen[0].text.startsWith("Unable to delete records. \n'attempt to write a readonly"),
                qPrintable(boxes.seen[0].text));
            // Last: its box stays open, and the event loop of a later modal box would find it too.
            QVERIFY(!minute.logValues(CFanValues(), 0, 0, 1, 0, 0, 0, 0,
                                      QDateTime::fromSecsSinceEpoch(T0 + 60), 0));
            QCOMPARE(CStoreMessages::instance().shownCause(), CStoreMessages::CAUSE_READ_ONLY);
        }
        closeConnections();
    }
    QCOMPARE(count("ValueLogs"), 1);
    QCOMPARE(count("SecLogs70"), 1);
}

void TestLogStore::readOnlyFolderShowsTheRowsOnlyInTheLog_data()
{
    QTest::addColumn<bool>("tempFolder");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QStringList>("boxes");
    QTest::newRow("temporary folder") << true << 2 << QStringList();
    QTest::newRow("no temporary folder")
        << false << 1
        << QStringList{
               QString("The folder of the log file '%1' cannot be written. The logs shown may be incomplete.")
                   .arg(CDBBase::databasePath())};
}

void TestLogStore::readOnlyFolderShowsTheRowsOnlyInTheLog()
{
    // A backup restored without the log's index: the newest row is only in the write-ahead log.
    QFETCH(bool, tempFolder);
    QFETCH(int, rows);
    QFETCH(QStringList, boxes);
    exec(QString("INSERT INTO ValueLogs (LogTimestamp, SNR, AFL) VALUES (%1, 4711, 30)").arg(T0));
    closeConnections();
    exec("PRAGMA wal_autocheckpoint=0");
    exec(QString("INSERT INTO ValueLogs (LogTimestamp, SNR, AFL) VALUES (%1, 4711, 40)").arg(T0 + 60));
    const QString path = CDBBase::databasePath();
    QTemporaryDir backup;
    for (const char* suffix : {"", "-wal"})
        QVERIFY(QFile::copy(path + suffix, backup.path() + "/Log2.sql" + suffix));
    closeConnections();
    for (const char* suffix : {"", "-wal"})
    {
        QFile::remove(path + suffix);
        QVERIFY(QFile::copy(backup.path() + "/Log2.sql" + suffix, path + suffix));
    }
    QVERIFY(!QFile::exists(path + "-shm"));

    // The user's temporary folder; the one of the test's home is not the other user's.
    QTemporaryDir userTemp;
    QVERIFY(QFile::setPermissions(userTemp.path(), QFile::Permissions(tempFolder ? 0x7777 : 0x7700)));
    const QByteArray oldTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(userTemp.path() + (tempFolder ? "" : "/gone")));
    CBoxAnswerer answerer;
    {
        CFolderWithoutWriteAccess readOnly(QFileInfo(path).path());
        if (!readOnly.isActive())
            QSKIP("this process cannot give up its write permission");
        // Each connection name of the program reads through the one copy of this run.
        for (const char* pConnection : {"UIThread", "UIThread2", "WorkerThread"})
        {
            CMinuteLogDB minute(pConnection);
            QSqlQueryModel model;
            minute.setupQueryModel(model, 4711, QString());
            QCOMPARE(model.rowCount(), rows);
            QCOMPARE(cellOf(model, rows - 1, "AFL"), QString(rows == 2 ? "40" : "30"));
        }
        QCOMPARE(QDir(userTemp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(),
                 tempFolder ? 1 : 0);
        closeConnections();
    }
    QVERIFY(QDir(userTemp.path()).isEmpty()); // the copy goes with the last connection
    qputenv("TMPDIR", oldTemp);
    QStringList seen;
    for (const SBoxSeen& box : answerer.seen)
        seen << box.text;
    QCOMPARE(seen, boxes);
    // The user's files stay as they were.
    QVERIFY(!QFile::exists(path + "-shm"));
    QCOMPARE(QFileInfo(path + "-wal").size(), QFileInfo(backup.path() + "/Log2.sql-wal").size());
}

namespace
{
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// The copies kept beside the file, and the repair's own hidden files.
void removeKeptFiles()
{
    const QFileInfo file(CDBBase::databasePath());
    for (const QString& name : file.dir().entryList(
             {file.fileName() + ".damaged*", "." + file.fileName() + "*"}, QDir::Files | QDir::Hidden))
        QFile::remove(file.dir().filePath(name));
}

// A file of several pages, all of it in the file itself.
void fillAndClose()
{
    removeKeptFiles();
    exec("BEGIN");
    for (int i = 0; i < 2000; ++i)
        exec(QString("INSERT INTO ValueLogs (LogTimestamp, SNR, AFL) VALUES (%1, 4711, %2)")
                 .arg(T0 + 60 * i)
                 .arg(i));
    exec("COMMIT");
    closeConnections();
}
} // namespace

void TestLogStore::damagedFileIsSetAside_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QStringList>("companions"); // side files beside the file
    QTest::addColumn<QString>("earlierKept");    // a side file of a file kept before
    QTest::addColumn<QString>("reported");       // empty: the file stays
    QTest::addColumn<QString>("keptAs");
    const QString malformed = "database disk image is malformed";
    const QString notADatabase = "file is not a database";
    const QStringList all{"-wal", "-shm", "-journal"};
    QTest::newRow("truncated") << "truncate" << QStringList() << "" << malformed << ".damaged";
    QTest::newRow("header byte flipped") << "flip" << QStringList() << "" << notADatabase << ".damaged";
    QTest::newRow("not a database") << "text" << QStringList() << "" << notADatabase << ".damaged";
    QTest::newRow("not a database, with its side files") << "text" << all << "" << notADatabase << ".damaged";
    QTest::newRow("kept once before") << "flip" << all << ".damaged-shm" << notADatabase << ".damaged-2";
    QTest::newRow("sound") << "none" << QStringList() << ""
                           << ""
                           << "";
    QTest::newRow("locked by another program") << "lock" << QStringList() << ""
                                               << ""
                                               << "";
}

void TestLogStore::damagedFileIsSetAside()
{
    // A damaged file goes aside with its side files under a free name, whole; the program
    // starts on a new file. Anything else leaves the file where it is.
    QFETCH(QString, damage);
    QFETCH(QStringList, companions);
    QFETCH(QString, earlierKept);
    QFETCH(QString, reported);
    QFETCH(QString, keptAs);
    fillAndClose();
    const QString path = CDBBase::databasePath();
    QByteArray bytes = contentOf(path);
    if (damage == "truncate")
        bytes.truncate(bytes.size() / 2);
    else if (damage == "flip")
        bytes[0] = bytes[0] ^ 0x01;
    else if (damage == "text")
        bytes = QByteArray("Minute values of 29.02.2024\n").repeated(200);
    QVERIFY(writeFile(path, bytes));
    // Side files that SQLite takes for none in use (a journal starting with 0 is not one to roll back).
    const auto sideFile = [](const QString& suffix) { return QByteArray(1, '\0') + suffix.toLatin1(); };
    for (const QString& suffix : companions)
        QVERIFY(writeFile(path + suffix, sideFile(suffix)));
    if (!earlierKept.isEmpty())
        QVERIFY(writeFile(path + earlierKept, "earlier"));
    if (damage == "lock")
    {
        exec("PRAGMA locking_mode=EXCLUSIVE");
        exec("BEGIN EXCLUSIVE");
    }

    const CLogFileCheck::SOutcome outcome = CLogFileCheck::setAsideIfDamaged(path);
    if (damage == "lock")
    {
        exec("COMMIT");
        closeConnections();
    }
    QCOMPARE(outcome.strDamage, reported);
    QCOMPARE(outcome.strKeptAs, keptAs.isEmpty() ? QString() : path + keptAs);
    QCOMPARE(outcome.strFailure, QString());
    const QString remaining = keptAs.isEmpty() ? path : path + keptAs;
    QCOMPARE(contentOf(remaining), bytes);
    for (const QString& suffix : companions)
    {
        // The index is SQLite's scratch file, built anew from the log by any reader.
        if (suffix == "-shm")
            QVERIFY(QFile::exists(remaining + suffix));
        else
            QCOMPARE(contentOf(remaining + suffix), sideFile(suffix));
        QVERIFY(keptAs.isEmpty() || !QFile::exists(path + suffix));
    }
    if (!earlierKept.isEmpty())
        QCOMPARE(contentOf(path + earlierKept), QByteArray("earlier"));

    createTables();
    QCOMPARE(count("ValueLogs"), keptAs.isEmpty() ? 2000 : 0);
    removeKeptFiles();
}

void TestLogStore::damagedFileInReadOnlyFolderStays()
{
    // Where it cannot be renamed, the damaged file stays as it is, and the reason is given.
    fillAndClose();
    const QString path = CDBBase::databasePath();
    QByteArray bytes = contentOf(path);
    bytes[0] = bytes[0] ^ 0x01;
    QVERIFY(writeFile(path, bytes));
    CLogFileCheck::SOutcome outcome;
    {
        CFolderWithoutWriteAccess readOnly(QFileInfo(path).path());
        if (!readOnly.isActive())
            QSKIP("this process cannot give up its write permission");
        outcome = CLogFileCheck::setAsideIfDamaged(path);
    }
    QCOMPARE(outcome.strDamage, QString("file is not a database"));
    QCOMPARE(outcome.strKeptAs, QString());
    QCOMPARE(outcome.strFailure, qt_error_string(EACCES));
    QCOMPARE(contentOf(path), bytes);
    QCOMPARE(QFileInfo(path).dir().entryList({"*.damaged*"}, QDir::Files), QStringList());
}

void TestLogStore::onlyDamageSetsAside_data()
{
    // SQLite's result codes, extended ones too.
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("damage");
    QTest::newRow("malformed") << "11" << true;
    QTest::newRow("malformed virtual table") << "267" << true;
    QTest::newRow("not a database") << "26" << true;
    QTest::newRow("busy") << "5" << false;
    QTest::newRow("locked") << "6" << false;
    QTest::newRow("read-only") << "8" << false;
    QTest::newRow("input/output") << "10" << false;
    QTest::newRow("short read") << "522" << false;
    QTest::newRow("disk full") << "13" << false;
    QTest::newRow("out of memory") << "7" << false;
    // rows that disagree: a key met twice
    QTest::newRow("constraint") << "19" << true;
    QTest::newRow("key met twice") << "1555" << true;
    QTest::newRow("cannot open") << "14" << false;
    QTest::newRow("no code") << "" << false;
}

void TestLogStore::onlyDamageSetsAside()
{
    QFETCH(QString, code);
    QFETCH(bool, damage);
    QCOMPARE(CLogFileCheck::isDamage(QSqlError("driver", "database", QSqlError::StatementError, code)),
             damage);
}

namespace
{
// A page of the file, whole.
QByteArray pageOf(QFile& file, qint64 nPage, qint64 nPageSize)
{
    return file.seek((nPage - 1) * nPageSize) ? file.read(nPageSize) : QByteArray();
}

bool writePage(QFile& file, qint64 nPage, qint64 nPageSize, const QByteArray& bytes)
{
    return file.seek((nPage - 1) * nPageSize) && file.write(bytes) == bytes.size();
}

quint32 bigEndian(const QByteArray& bytes, int nOffset, int nSize)
{
    quint32 nValue = 0;
    for (int i = 0; i < nSize; ++i)
        nValue = (nValue << 8) | quint8(bytes[nOffset + i]);
    return nValue;
}

void setBigEndian(QByteArray& bytes, int nOffset, int nSize, quint32 nValue)
{
    for (int i = nSize - 1; i >= 0; --i, nValue >>= 8)
        bytes[nOffset + i] = char(nValue & 0xFF);
}

// Damages the file as a failing disk or a stray write would:
//  "root of TREE": the head of the tree's root page overwritten, so SQLite can no longer read it;
//  "cells lost": a leaf of ValueLogs whose cell count lost 10 (a plain read of the table ends
//  without an error, 10 rows short);
//  "leaf named twice": the root of ValueLogs names its third leaf in place of its fourth;
//  "free count off": the header counts three pages more free than the list of free pages holds;
//  "free-list head overwritten": the first page of the list of free pages garbled whole;
//  "problems in the key index of SecLogs": its root (SecLogs is empty) garbled into an inner page
//  of 200 children past the file's end, 200 problems that SQLite's check names before those of
//  ValueLogs.
bool damage(const QString& path, const QStringList& damages)
{
    if (!damages.filter(QRegularExpression("^free")).empty())
    {
        // Pages of a dropped table go to the list of free pages.
        exec("CREATE TABLE Spare (x)");
        exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
             "INSERT INTO Spare SELECT randomblob(500) FROM n");
        exec("DROP TABLE Spare");
    }
    QHash<QString, qint64> roots;
    for (const QVariantMap& row : rows("SELECT name, rootpage FROM sqlite_master"))
        roots.insert(row["name"].toString(), row["rootpage"].toLongLong());
    const qint64 nPageSize = rows("PRAGMA page_size").value(0).first().toLongLong();
    closeConnections();
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    // ValueLogs has an interior root whose cells each name a leaf (a 4-byte page number at the
    // offset its cell pointer gives).
    QByteArray root = pageOf(file, roots["ValueLogs"], nPageSize);
    const auto child = [&root](int nCell)
    { return bigEndian(root, int(bigEndian(root, 12 + 2 * nCell, 2)), 4); };
    for (const QString& what : damages)
    {
        if (what.startsWith("free"))
        {
            QByteArray header = pageOf(file, 1, nPageSize);
            if (what == "free count off")
            {
                setBigEndian(header, 36, 4, bigEndian(header, 36, 4) + 3);
                if (!writePage(file, 1, nPageSize, header))
                    return false;
            }
            else if (bigEndian(header, 32, 4) == 0 || !writePage(file, bigEndian(header, 32, 4), nPageSize,
                                                                 QByteArray(int(nPageSize), '\xa5')))
                return false;
            continue;
        }
        if (what == "problems in the key index of SecLogs")
        {
            QByteArray node(int(nPageSize), '\0');
            node[0] = 0x02; // an inner page of an index
            constexpr int CELLS = 200;
            constexpr quint32 BEYOND = 0x7fffff00; // a page far past the file's end
            setBigEndian(node, 3, 2, CELLS);
            setBigEndian(node, 8, 4, BEYOND + CELLS);
            int nCell = int(nPageSize);
            for (int i = 0; i < CELLS; ++i)
            {
                // a child beyond the file, then a key of one small integer
                nCell -= 8;
                setBigEndian(node, nCell, 4, BEYOND + quint32(i));
                node.replace(nCell + 4, 4, QByteArray("\x03\x02\x01\x01", 4));
                setBigEndian(node, 12 + 2 * i, 2, quint32(nCell));
            }
            setBigEndian(node, 5, 2, quint32(nCell));
            if (!writePage(file, roots["sqlite_autoindex_SecLogs_1"], nPageSize, node))
                return false;
            continue;
        }
        if (what.startsWith("root of "))
        {
            const QString tree = what.mid(8);
            if (!roots.contains(tree) || !file.seek((roots[tree] - 1) * nPageSize) ||
                file.write(QByteArray(16, '\xff')) != 16)
                return false;
            continue;
        }
        if (quint8(root[0]) != 0x05)
            return false;
        if (what == "cells lost")
        {
            QByteArray leaf = pageOf(file, child(2), nPageSize);
            setBigEndian(leaf, 3, 2, bigEndian(leaf, 3, 2) - 10);
            if (!writePage(file, child(2), nPageSize, leaf))
                return false;
        }
        else if (what == "leaf named twice")
        {
            setBigEndian(root, int(bigEndian(root, 12 + 2 * 3, 2)), 4, child(2));
            if (!writePage(file, roots["ValueLogs"], nPageSize, root))
                return false;
        }
    }
    return true;
}

bool damageRootPages(const QString& path, const QStringList& trees)
{
    QStringList damages;
    for (const QString& tree : trees)
        damages << "root of " + tree;
    return damage(path, damages);
}

// Rows of ValueLogs70 that only the write-ahead log holds, as a program killed while it ran
// leaves them.
constexpr int ROWS_ONLY_IN_THE_LOG = 300;

bool addRowsOnlyInTheLog(const QString& path)
{
    exec("BEGIN");
    for (int i = 0; i < ROWS_ONLY_IN_THE_LOG; ++i)
        exec(QString("INSERT INTO ValueLogs70 (LogTimestamp, SNR) VALUES (%1, 4711)").arg(T0 + i));
    exec("COMMIT");
    QTemporaryDir held;
    const QString heldPath = held.filePath("held");
    for (const char* suffix : {"", "-wal"})
        if (!QFile::copy(path + suffix, heldPath + suffix))
            return false;
    closeConnections();
    for (const char* suffix : {"", "-wal", "-shm"})
        QFile::remove(path + suffix);
    for (const char* suffix : {"", "-wal"})
        if (!QFile::copy(heldPath + suffix, path + suffix))
            return false;
    return QFileInfo(path + "-wal").size() > 0;
}

// What a plain SQLite reader finds in a log file: the rows of each table read through the table
// and through its key, "failed" where the read fails.
QString readOf(const QString& path)
{
    QString found;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "reader");
        db.setDatabaseName(path);
        db.open();
        for (const QString table : {"ValueLogs", "SecLogs", "ValueLogs70"})
            for (const QString& through :
                 QStringList{"NOT INDEXED WHERE 1", "INDEXED BY sqlite_autoindex_" + table + "_1"})
            {
                QSqlQuery query(db);
                found += query.exec(QString("SELECT count(*) FROM %1 %2").arg(table, through)) && query.next()
                             ? query.value(0).toString() + " "
                             : QString("failed ");
            }
    }
    QSqlDatabase::removeDatabase("reader");
    return found.trimmed();
}
} // namespace

namespace
{
// From here on this process finds neither unnamed files (O_TMPFILE) nor hard links, as on a file
// system without them: the calls fail as such a file system fails them. False where the process
// cannot have that.
bool withoutLinksOrUnnamedFiles()
{
    constexpr quint32 TMPFILE_BIT = O_TMPFILE & ~O_DIRECTORY;
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_link, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EPERM),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_linkat, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EPERM),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_openat, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[2])),
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, TMPFILE_BIT, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EOPNOTSUPP),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog program = {static_cast<unsigned short>(sizeof(filter) / sizeof(filter[0])), filter};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}
} // namespace

void TestLogStore::damageIsRebuiltOnlyWhereNoRowIsLost_data()
{
    QTest::addColumn<QStringList>("damages");
    QTest::addColumn<bool>("rebuilt");     // else set aside
    QTest::addColumn<QString>("keptRead"); // what a reader finds in the file kept beside
    // ValueLogs through its table and through its key, SecLogs (empty) and ValueLogs70 (its rows
    // only in the log) alike
    const QString log = QString::number(ROWS_ONLY_IN_THE_LOG);
    QTest::newRow("a key index") << QStringList{"root of sqlite_autoindex_ValueLogs_1"} << true
                                 << "2000 failed 0 0 " + log + " " + log;
    QTest::newRow("key indexes of two tables")
        << QStringList{"root of sqlite_autoindex_ValueLogs_1", "root of sqlite_autoindex_SecLogs_1"} << true
        << "2000 failed 0 failed " + log + " " + log;
    QTest::newRow("a key index and its table")
        << QStringList{"root of sqlite_autoindex_ValueLogs_1", "root of ValueLogs"} << false
        << "failed failed 0 0 " + log + " " + log;
    QTest::newRow("table cells lost")
        << QStringList{"cells lost"} << false << "1990 2000 0 0 " + log + " " + log;
    QTest::newRow("table cells lost, key index too")
        << QStringList{"cells lost", "root of sqlite_autoindex_ValueLogs_1"} << false
        << "1990 failed 0 0 " + log + " " + log;
    QTest::newRow("a leaf named twice")
        << QStringList{"leaf named twice"} << false << "2000 2000 0 0 " + log + " " + log;
    // No row lies on a free page: the rebuild makes the list anew.
    QTest::newRow("free count off") << QStringList{"free count off"} << true
                                    << "2000 2000 0 0 " + log + " " + log;
    // No rows only in the log here: writing them would take a page from the garbled list.
    QTest::newRow("free-list head overwritten")
        << QStringList{"free-list head overwritten"} << true << "2000 2000 0 0 0 0";
    // The problem of the table's page comes after the first 100.
    QTest::newRow("table cells lost, past 200 problems of indexes")
        << QStringList{"problems in the key index of SecLogs", "cells lost",
                       "root of sqlite_autoindex_ValueLogs_1"}
        << false << "1990 failed 0 failed " + log + " " + log;
}

void TestLogStore::damageIsRebuiltOnlyWhereNoRowIsLost()
{
    // A damaged key index hid stored days without a word: the start rebuilds the file from its
    // rows. The rebuild dropped rows where the table itself was damaged (cells lost, a leaf named
    // twice) and kept no copy; a key met twice was taken for a full disk and the damaged file
    // stayed in use. A rebuild keeps every row and the former bytes beside the file; any damage of
    // the rows sets the file aside whole.
    QFETCH(QStringList, damages);
    QFETCH(bool, rebuilt);
    QFETCH(QString, keptRead);
    fillAndClose();
    const QString path = CDBBase::databasePath();
    QVERIFY(damage(path, damages));
    QVERIFY(rows("PRAGMA quick_check").value(0).first().toString() != "ok");
    const int nLogRows = damages.contains("free-list head overwritten") ? 0 : ROWS_ONLY_IN_THE_LOG;
    QVERIFY(nLogRows == 0 || addRowsOnlyInTheLog(path));
    const QByteArray before = contentOf(path);
    const QByteArray logBefore = contentOf(path + "-wal");
    struct stat original;
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &original), 0);

    const CLogFileCheck::SOutcome outcome = CLogFileCheck::setAsideIfDamaged(path);
    // The file in use: every row, read through the tables and through their keys, or none.
    const QString rowsRead = rebuilt ? QString("2000 2000 0 0 %1 %1").arg(nLogRows) : QString("0 0 0 0 0 0");
    createTables();
    QCOMPARE(readOf(path), rowsRead);
    QCOMPARE(rows("PRAGMA quick_check").value(0).first().toString(), QString("ok"));
    // The former bytes beside it, whole with the rows only in its log.
    const QString kept = path + ".damaged";
    QCOMPARE(outcome.strKeptAs, kept);
    QCOMPARE(contentOf(kept), before);
    if (nLogRows > 0)
        QCOMPARE(contentOf(kept + "-wal"), logBefore);
    QCOMPARE(readOf(kept), keptRead);
    QCOMPARE(outcome.strRebuilt.isEmpty(), !rebuilt);
    QCOMPARE(outcome.strDamage.isEmpty(), rebuilt);
    struct stat after;
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &after), 0);
    QCOMPARE(after.st_ino == original.st_ino, rebuilt);
    if (rebuilt)
    {
        CMinuteLogDB minute("UIThread");
        QList<QDate> days;
        minute.getLoggedDays(days, 4711);
        QCOMPARE(days, (QList<QDate>{QDate(2024, 2, 29), QDate(2024, 3, 1)}));
    }
    removeKeptFiles();
}

void TestLogStore::aRebuildKilledAtAnyWriteLosesNothing_data()
{
    QTest::addColumn<bool>("withoutLinks"); // neither unnamed files nor hard links, as on a USB stick
    QTest::newRow("unnamed files") << false;
    QTest::newRow("neither unnamed files nor links") << true;
}

void TestLogStore::aRebuildKilledAtAnyWriteLosesNothing()
{
    // The rebuild writes the copy beside the file, then the new content over the file. Killed at
    // each of its writes in turn (a limit of the file size ends the process at its first write
    // past it), it leaves the file with its old content or the new, every row in it, and a copy
    // beside that is whole or none; the next start then completes the rebuild, tells of the copy
    // the killed one finished in place of making a second, and removes what it left unfinished.
    // Without links the copy was never named: the file stayed damaged at every start.
    QFETCH(bool, withoutLinks);
    fillAndClose();
    const QString path = CDBBase::databasePath();
    QVERIFY(damageRootPages(path, {"sqlite_autoindex_ValueLogs_1"}));
    QVERIFY(addRowsOnlyInTheLog(path));
    const QByteArray before = contentOf(path);
    const QByteArray logBefore = contentOf(path + "-wal");
    const QString oldRead = QString("2000 failed 0 0 %1 %1").arg(ROWS_ONLY_IN_THE_LOG);
    const QString newRead = QString("2000 2000 0 0 %1 %1").arg(ROWS_ONLY_IN_THE_LOG);
    QDir folder = QFileInfo(path).dir();
    const auto left = [&folder]()
    {
        return folder.entryList({"*.damaged*", ".*copy*", ".*.repair*"},
                                QDir::Files | QDir::Hidden | QDir::System);
    };
    int nKillsBeforeTheCopy = 0;
    int nKillsAfterIt = 0;
    for (rlim_t limit = 4096;; limit += 8192)
    {
        for (const QString& name : left())
            QVERIFY(folder.remove(name));
        QFile::remove(path + "-shm");
        QVERIFY(writeFile(path, before) && writeFile(path + "-wal", logBefore));
        const pid_t child = ::fork();
        if (child == 0)
        {
            ::signal(SIGXFSZ, SIG_DFL);
            const rlimit size = {limit, limit};
            ::setrlimit(RLIMIT_FSIZE, &size);
            if (withoutLinks && !withoutLinksOrUnnamedFiles())
                ::_exit(3);
            CLogFileCheck::setAsideIfDamaged(path);
            ::_exit(0);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ;
        QVERIFY2(killed || (WIFEXITED(status) && WEXITSTATUS(status) == 0),
                 qPrintable(QString::number(status)));
        const QString kept = path + ".damaged";
        const bool copied = QFile::exists(kept);
        if (copied)
        {
            QCOMPARE(contentOf(kept), before);
            QCOMPARE(contentOf(kept + "-wal"), logBefore);
        }
        const QString read = readOf(path);
        QVERIFY2(read == newRead || (killed && read == oldRead),
                 qPrintable(QString("%1: %2").arg(limit).arg(read)));
        if (!killed)
            break;
        ++(copied ? nKillsAfterIt : nKillsBeforeTheCopy);
        // the next start
        const CLogFileCheck::SOutcome outcome = CLogFileCheck::setAsideIfDamaged(path);
        CLogFileCheck::told(path);
        QCOMPARE(readOf(path), newRead);
        QVERIFY(outcome.strDamage.isEmpty());
        QCOMPARE(outcome.strKeptAs, kept);
        if (copied)
        {
            // the killed start's copy, not a second one
            QCOMPARE(contentOf(kept), before);
            QCOMPARE(contentOf(kept + "-wal"), logBefore);
        }
        // One copy with its side files; nothing unfinished, no mark.
        for (const QString& name : left())
            QVERIFY2(
                QStringList({"", "-wal", "-shm"}).contains(name.mid(QFileInfo(kept).fileName().size())) &&
                    name.startsWith(QFileInfo(kept).fileName()),
                qPrintable(name));
    }
    QVERIFY2(nKillsBeforeTheCopy >= 3 && nKillsAfterIt >= 3,
             qPrintable(QString("%1 %2").arg(nKillsBeforeTheCopy).arg(nKillsAfterIt)));
    removeKeptFiles();
}

void TestLogStore::aRebuildThatCannotWriteLeavesNothing()
{
    // Another program writes the file meanwhile: the rebuild, its copy kept, cannot write the
    // file. The file stays as it was, no copy stays beside it, nothing is claimed, and the next
    // start rebuilds it.
    fillAndClose();
    const QString path = CDBBase::databasePath();
    QVERIFY(damageRootPages(path, {"sqlite_autoindex_ValueLogs_1"}));
    const QByteArray before = contentOf(path);
    exec("BEGIN IMMEDIATE");
    const CLogFileCheck::SOutcome held = CLogFileCheck::setAsideIfDamaged(path);
    exec("ROLLBACK");
    closeConnections();
    QCOMPARE(held.strDamage + held.strKeptAs + held.strRebuilt, QString());
    QCOMPARE(contentOf(path), before);
    QCOMPARE(QFileInfo(path).dir().entryList({"*.damaged*"}, QDir::Files | QDir::Hidden), QStringList());

    const CLogFileCheck::SOutcome later = CLogFileCheck::setAsideIfDamaged(path);
    QCOMPARE(later.strKeptAs, path + ".damaged");
    QVERIFY(!later.strRebuilt.isEmpty());
    removeKeptFiles();
}

void TestLogStore::theCopyTakesNoOtherFilesName_data()
{
    QTest::addColumn<QStringList>("taken"); // names beside the file, each holding "earlier"
    QTest::addColumn<QString>("keptAs");    // empty: no copy can be kept, and the file stays as it was
    // A journal of its own name would be rolled into the copy by its first reader.
    QTest::newRow("a journal left beside") << QStringList{".damaged-journal"} << ".damaged-2";
    QTest::newRow("a log left beside") << QStringList{".damaged-wal", ".damaged-2"} << ".damaged-3";
    QStringList every;
    for (int i = 1; i <= 100; ++i)
        every << ".damaged" + (i > 1 ? QString("-%1").arg(i) : QString());
    QTest::newRow("every name taken") << every << "";
}

void TestLogStore::theCopyTakesNoOtherFilesName()
{
    QFETCH(QStringList, taken);
    QFETCH(QString, keptAs);
    fillAndClose();
    const QString path = CDBBase::databasePath();
    QVERIFY(damageRootPages(path, {"sqlite_autoindex_ValueLogs_1"}));
    const QByteArray before = contentOf(path);
    for (const QString& suffix : taken)
        QVERIFY(writeFile(path + suffix, "earlier"));

    const CLogFileCheck::SOutcome outcome = CLogFileCheck::setAsideIfDamaged(path);
    for (const QString& suffix : taken)
        QCOMPARE(contentOf(path + suffix), QByteArray("earlier"));
    QCOMPARE(outcome.strDamage, QString());
    QCOMPARE(outcome.strKeptAs, keptAs.isEmpty() ? QString() : path + keptAs);
    QCOMPARE(outcome.strRebuilt.isEmpty(), keptAs.isEmpty());
    if (keptAs.isEmpty())
        QCOMPARE(contentOf(path), before); // tried again at a later start
    else
        QCOMPARE(contentOf(path + keptAs), before);
    removeKeptFiles();
}

void TestLogStore::damageFoundByALaterQueryIsToldOnce()
{
    // Damaged after the start's check: the day list's "malformed" was swallowed, and the unit
    // looked as if it had no logged days. It is told once, in the box that does not block.
    fillAndClose();
    const QString path = CDBBase::databasePath();
    QVERIFY(damageRootPages(path, {"sqlite_autoindex_ValueLogs_1"}));
    CStoreBoxes& boxes = CStoreBoxes::instance();
    CBoxAnswerer modal;
    CMinuteLogDB minute("UIThread");
    QList<QDate> days;
    minute.getLoggedDays(days, 4711);
    QVERIFY(boxes.openBox());
    const QString text = boxes.openBox()->text();
    QVERIFY2(text.startsWith(QString("The log database '%1' is damaged: logged values may be missing from "
                                     "what is shown. Start tolVane-Vozudoz again to have it checked.\n'")
                                 .arg(path)),
             qPrintable(text));
    QVERIFY2(text.contains("database disk image is malformed"), qPrintable(text));
    boxes.openBox()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // told: the day query of the same damage shows no second box
    QSqlQueryModel model;
    minute.setupQueryModelForDay(model, QDate(2024, 2, 29), 4711);
    minute.getLoggedDays(days, 4711);
    QVERIFY(!boxes.openBox());
    QCOMPARE(modal.seen.size(), 0);
}

void TestLogStore::deleteRecords_data()
{
    QTest::addColumn<qint64>("serialNr");
    QTest::addColumn<QList<quint32>>("remaining");
    const quint32 nHigh = 2147483649u;         // a unit numbered above the int range
    const quint32 nUnprogrammed = 0xFFFFFFFFu; // an unprogrammed unit: no "all units"
    QTest::newRow("one unit") << qint64(4711) << QList<quint32>{0, 815, nHigh, nUnprogrammed};
    QTest::newRow("no serial number") << qint64(0) << QList<quint32>{815, 4711, nHigh, nUnprogrammed};
    QTest::newRow("high unit stays one unit") << qint64(nHigh) << QList<quint32>{0, 815, 4711, nUnprogrammed};
    QTest::newRow("unprogrammed unit") << qint64(nUnprogrammed) << QList<quint32>{0, 815, 4711, nHigh};
    QTest::newRow("all") << CDBBase::ALL_SERIAL_NUMBERS << QList<quint32>{};
}

void TestLogStore::deleteRecords()
{
    QFETCH(qint64, serialNr);
    QFETCH(QList<quint32>, remaining);
    for (quint32 snr : {4711u, 815u, 0u, 2147483649u, 0xFFFFFFFFu})
        for (const char* table : {"ValueLogs", "ValueLogs70"})
            exec(QString("INSERT INTO %1 (LogTimestamp, SNR) VALUES (%2, %3)").arg(table).arg(T0).arg(snr));

    CMinuteLogDB minute("UIThread");
    QVERIFY(minute.deleteRecords(serialNr));
    QList<quint32> left;
    minute.getSerialNumbers(left);
    std::sort(remaining.begin(), remaining.end());
    QCOMPARE(left, remaining);
    QCOMPARE(count("ValueLogs70"), 5); // the other table is untouched
}

void TestLogStore::failedDeleteFreesTheFileBeforeItsBox_data()
{
    QTest::addColumn<bool>("failAtCommit");
    QTest::newRow("failed statement") << false;
    QTest::newRow("failed commit") << true;
}

void TestLogStore::failedDeleteFreesTheFileBeforeItsBox()
{
    // While the failure box waits for the user, another writer (the minute log) must get the file.
    QFETCH(bool, failAtCommit);
    exec(QString("INSERT INTO ValueLogs (LogTimestamp, SNR) VALUES (%1, 4711)").arg(T0));
    exec(QString("INSERT INTO SecLogs (LogTimestamp, LTS, SNR) VALUES (%1, 1, 4711)").arg(T0));
    CMinuteLogDB minute("UIThread");
    CSecLogDB second("UIThread");
    if (failAtCommit)
    {
        // A row that points at the minute row, checked only at the commit.
        QSqlQuery pragma(QSqlDatabase::database("UIThread"));
        QVERIFY(pragma.exec("PRAGMA foreign_keys=ON"));
        exec("CREATE TABLE Pins (t int, s int, FOREIGN KEY(t, s) REFERENCES ValueLogs(LogTimestamp, SNR) "
             "DEFERRABLE INITIALLY DEFERRED)");
        exec(QString("INSERT INTO Pins VALUES (%1, 4711)").arg(T0));
    }
    else
    {
        exec("DROP TABLE SecLogs");
    }

    QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other writer");
    other.setDatabaseName(CDBBase::databasePath());
    other.setConnectOptions("QSQLITE_BUSY_TIMEOUT=0");
    QVERIFY(other.open());
    QStringList writesDuringBox;
    CModalAnswerer answerer(
        [&](QWidget* pWidget)
        {
            auto* pBox = qobject_cast<QMessageBox*>(pWidget);
            if (!pBox)
                return false;
            QSqlQuery query(other);
            writesDuringBox << (query.exec("BEGIN IMMEDIATE") && query.exec("ROLLBACK")
                                    ? QString("written")
                                    : query.lastError().text());
            QTimer::singleShot(0, pBox->button(QMessageBox::Ok), &QAbstractButton::click);
            return true;
        });
    QVERIFY(!CDBBase::deleteRecords(4711, {&minute, &second}));
    QCOMPARE(writesDuringBox, QStringList{"written"});
    QCOMPARE(count("ValueLogs"), 1);
}

void TestLogStore::negativeSerialNumbersOfOlderFilesJoinTheUnit()
{
    // An older program stored 0xFFFFFFFF as -1 and 2147483649 as -2147483647; a later row of the
    // same unit, stored unsigned, must be found with them.
    resetDatabase();
    exec("CREATE TABLE ValueLogs (LogTimestamp int, SNR int, PRIMARY KEY(LogTimestamp,SNR) );");
    exec(QString("INSERT INTO ValueLogs (LogTimestamp, SNR) VALUES (%1, -1), (%2, -2147483647), (%3, 7)")
             .arg(T0)
             .arg(T0)
             .arg(T0));
    exec(QString("INSERT INTO ValueLogs (LogTimestamp, SNR) VALUES (%1, 4294967295)").arg(T0 + 60));
    {
        CMinuteLogDB minute("UIThread");
        QVERIFY(minute.createTable());
        QList<quint32> list;
        minute.getSerialNumbers(list);
        QCOMPARE(list, (QList<quint32>{7, 2147483649u, 4294967295u}));
        QSqlQueryModel model;
        minute.setupQueryModelForDay(model, QDate(), 4294967295u);
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(cellOf(model, 0, "SNR"), QString("4294967295"));
        QVERIFY(minute.deleteRecords(2147483649u));
    }
    QCOMPARE(count("ValueLogs"), 3);
    QCOMPARE(count("ValueLogs", "SNR < 0"), 0);
}

void TestLogStore::serialNumbersOfSeveralTables()
{
    for (int snr : {30, 10, 20})
        exec(QString("INSERT INTO ValueLogs (LogTimestamp, SNR) VALUES (%1, %2)").arg(T0).arg(snr));
    for (int snr : {20, 5})
        exec(QString("INSERT INTO ValueLogs70 (LogTimestamp, SNR) VALUES (%1, %2)").arg(T0).arg(snr));
    exec(QString("INSERT INTO ValueLogs70 (LogTimestamp, SNR) VALUES (%1, NULL)").arg(T0 + 60));

    QList<quint32> list{99};
    CMinuteLogDB(QStringLiteral("UIThread")).getSerialNumbers(list);
    CMinuteLogDB70(QStringLiteral("UIThread")).getSerialNumbers(list);
    QCOMPARE(list, (QList<quint32>{99, 10, 20, 30, 5, 20}));
}

void TestLogStore::minuteView()
{
    exec(QString("INSERT INTO ValueLogs (LogTimestamp, SNR, AFL, PRS, TET) VALUES (%1, 4711, 90, 1013, 20.0)")
             .arg(T0 + 60));
    exec(QString("INSERT INTO ValueLogs (LogTimestamp, SNR, AFL) VALUES (%1, 4711, 30)").arg(T0));
    exec(QString("INSERT INTO ValueLogs (LogTimestamp, SNR) VALUES (%1, 815)").arg(T0));

    CMinuteLogDB minute("UIThread");
    QSqlQueryModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    minute.setupQueryModelForDay(model, QDate(), 4711);
    QCOMPARE(model.rowCount(), 2);
    // Rows in time order, time stamp as local day.month.year hours:minutes.
    QCOMPARE(cell(model, 0, 0), QString("29.02.2024 12:00"));
    QCOMPARE(cell(model, 1, 0), QString("29.02.2024 12:01"));
    QCOMPARE(cellOf(model, 0, "AFL"), QString("30"));
    QCOMPARE(cellOf(model, 1, "APR"), QString("1013"));
    QCOMPARE(cellOf(model, 1, "ADY"), QString("1.204"));
    QCOMPARE(cellOf(model, 0, "APR"), QString("")); // no reading at all stays empty

    // One column per dictionary entry of the table, computed ones included, in index order.
    const CDataDict* pDict = CDataDict::instance();
    QList<int> expected;
    for (int i = 0; i < CDataDict::ENTRY_COUNT; ++i)
        if (pDict->getTableMask(i) & CDataDict::TM_VALUE_LOGS)
            expected.append(i);
    QCOMPARE(model.columnCount(), expected.size());
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QString("TIM\n"));
    QCOMPARE(model.headerData(0, Qt::Horizontal, Qt::ToolTipRole).toString(),
             QString("Timestamp of log entry"));
    const int nAfl = expected.indexOf(DDI_ExtractAirFlow);
    QCOMPARE(model.headerData(nAfl, Qt::Horizontal).toString(), QString::fromUtf8("AFL\n[m³/h]"));
    QCOMPARE(model.headerData(nAfl, Qt::Horizontal, Qt::ToolTipRole).toString(), QString("Air flow"));
    QCOMPARE(columnOf(model, "HRW"), expected.indexOf(DDI_RecoveryWatt));
}

void TestLogStore::minuteViewDerivedColumns_data()
{
    QTest::addColumn<QString>("values"); // column list = value list of the inserted row
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("shown");
    QTest::newRow("pressure at 700") << "PRS=700"
                                     << "APR"
                                     << "-";
    QTest::newRow("density at 700") << "PRS=700, TET=20.0"
                                    << "ADY"
                                    << "-";
    QTest::newRow("density") << "PRS=1013, TET=20.0"
                             << "ADY"
                             << "1.204";
    QTest::newRow("recovery while cooling") << "SC=1, AFL=90, TOU=0.0, TET=20.0, TSU=15.0"
                                            << "HRP"
                                            << "";
    QTest::newRow("recovery without air flow") << "SC=0, AFL=0, TOU=0.0, TET=20.0, TSU=15.0"
                                               << "HRP"
                                               << "0";
    QTest::newRow("recovery") << "SC=0, AFL=90, TOU=0.0, TET=20.0, TSU=15.0, RED='mve'"
                              << "HRP"
                              << "75";
    QTest::newRow("recovery small difference") << "SC=0, AFL=90, TOU=19.0, TET=20.0, TSU=15.0"
                                               << "HRP"
                                               << "0";
    QTest::newRow("recovery defrosting") << "SC=0, AFL=90, TOU=0.0, TET=20.0, TSU=15.0, TSC=10.0, RED='dfr'"
                                         << "HRP"
                                         << "50";
    QTest::newRow("recovery defrosting supply")
        << "SC=0, AFL=90, TOU=0.0, TET=20.0, TSU=15.0, TSC=10.0, RED='dfs'"
        << "HRP"
        << "50";
    // rows logged while the program ran in German hold the German abbreviations
    QTest::newRow("recovery defrosting, logged in German")
        << "SC=0, AFL=90, TOU=0.0, TET=20.0, TSU=15.0, TSC=10.0, RED='abt'"
        << "HRP"
        << "50";
    QTest::newRow("recovery watt defrosting supply, logged in German")
        << "AFL=90, TOU=0.0, TET=20.0, TSU=15.0, TSC=10.0, RED='abz'"
        << "HRW"
        << "300";
    QTest::newRow("recovery watt") << "AFL=90, TOU=0.0, TET=20.0, TSU=15.0"
                                   << "HRW"
                                   << "450";
    QTest::newRow("recovery watt small difference") << "AFL=90, TOU=19.0, TET=20.0, TSU=15.0"
                                                    << "HRW"
                                                    << "0";
    QTest::newRow("serial number 0") << "SNR=0"
                                     << "SNR"
                                     << "-";
}

void TestLogStore::minuteViewDerivedColumns()
{
    QFETCH(QString, values);
    QFETCH(QString, column);
    QFETCH(QString, shown);
    QStringList names{"LogTimestamp"}, literals{QString::number(T0)};
    if (!values.contains("SNR="))
        values += ", SNR=4711";
    for (const QString& pair : values.split(", "))
    {
        names.append(pair.section('=', 0, 0));
        literals.append(pair.section('=', 1));
    }
    exec(QString("INSERT INTO ValueLogs (%1) VALUES (%2)").arg(names.join(','), literals.join(',')));

    CMinuteLogDB minute("UIThread");
    QSqlQueryModel model;
    minute.setupQueryModelForDay(model, QDate(), -1);
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(cellOf(model, 0, column), shown);
}

void TestLogStore::defrostAbbreviationWithQuote()
{
    // A translation may hold a quote; the supply-temperature expression must still be valid SQL.
    CDictTranslator translator({{"dfr", "d'fr"}});
    QCoreApplication::installTranslator(&translator);
    exec(QString("INSERT INTO ValueLogs (LogTimestamp, SNR, SC, AFL, TOU, TET, TSU, TSC, RED) "
                 "VALUES (%1, 1, 0, 90, 0.0, 20.0, 15.0, 10.0, 'd''fr')")
             .arg(T0));
    CMinuteLogDB minute("UIThread");
    QSqlQueryModel model;
    minute.setupQueryModelForDay(model, QDate(), -1);
    QCoreApplication::removeTranslator(&translator);
    QVERIFY2(!model.lastError().isValid(), qPrintable(model.lastError().text()));
    QCOMPARE(cellOf(model, 0, "HRP"), QString("50"));
}

void TestLogStore::serialNrCondition_data()
{
    QTest::addColumn<qint64>("serialNr");
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QString>("result");
    QTest::newRow("unit and condition") << qint64(4711) << "\"LTS\"=0"
                                        << "(\"LTS\"=0 AND SNR=4711)";
    QTest::newRow("all units") << CDBBase::ALL_SERIAL_NUMBERS << "\"LTS\"=0"
                               << "\"LTS\"=0";
    QTest::newRow("unit only") << qint64(4711) << ""
                               << "SNR=4711";
    QTest::newRow("nothing") << CDBBase::ALL_SERIAL_NUMBERS << ""
                             << "";
    QTest::newRow("no serial number") << qint64(0) << ""
                                      << "SNR=0";
    QTest::newRow("unit above the int range") << qint64(2147483649) << ""
                                              << "SNR=2147483649";
    QTest::newRow("unprogrammed unit") << qint64(4294967295) << ""
                                       << "SNR=4294967295";
}

void TestLogStore::serialNrCondition()
{
    QFETCH(qint64, serialNr);
    QFETCH(QString, condition);
    QFETCH(QString, result);
    QCOMPARE(CDBBase::addSerialNrCondition(serialNr, condition), result);
}

void TestLogStore::diagramData()
{
    exec(
        QString(
            "INSERT INTO ValueLogs (LogTimestamp, SNR, AFL, TSC, TSU, PRS) VALUES (%1, 4711, 90, 17.5, 16.0, "
            "1013)")
            .arg(T0));
    exec(QString("INSERT INTO ValueLogs (LogTimestamp, SNR, AFL, PRS) VALUES (%1, 4711, NULL, 650)")
             .arg(T0 + 60));
    exec(QString("INSERT INTO ValueLogs (LogTimestamp, SNR, AFL) VALUES (%1, 815, 60)").arg(T0));
    exec(QString("INSERT INTO ValueLogs70 (LogTimestamp, SNR, TSU) VALUES (%1, 4711, 19.5)").arg(T0));

    CGraphicsDB graphics;
    QVERIFY(graphics.createTable());
    QVERIFY(graphics.isFieldSelected(DDI_LogTimestamp));
    QVERIFY(!graphics.isFieldSelected(DDI_ExtractAirFlow));

    // The time stamp alone: nothing to draw, so no row is read.
    QCOMPARE(graphics.statementForTable(4711, CDBBase::TK_VALUE_LOGS, 0),
             QString("SELECT LogTimestamp FROM ValueLogs WHERE SNR=4711 ORDER BY LogTimestamp ;"));
    QCOMPARE(diagramRows(graphics, 4711, CDBBase::TK_VALUE_LOGS, 0), QStringList());

    // The stored Unix seconds in time order; NULL is no value.
    graphics.addField(DDI_ExtractAirFlow);
    QCOMPARE(graphics.statementForTable(4711, CDBBase::TK_VALUE_LOGS, 0),
             QString("SELECT LogTimestamp,AFL FROM ValueLogs WHERE SNR=4711 ORDER BY LogTimestamp ;"));
    QCOMPARE(diagramRows(graphics, 4711, CDBBase::TK_VALUE_LOGS, 0),
             (QStringList{QString("%1=90").arg(T0), QString("%1=nan").arg(T0 + 60)}));
    QCOMPARE(diagramRows(graphics, -1, CDBBase::TK_VALUE_LOGS, 0).size(), 3);

    // A text that is no number ("-" for a pressure of 700 hPa or less) is no value either.
    CGraphicsDB pressure;
    pressure.addField(DDI_Pressure);
    QCOMPARE(diagramRows(pressure, 4711, CDBBase::TK_VALUE_LOGS, 0),
             (QStringList{QString("%1=1013").arg(T0), QString("%1=nan").arg(T0 + 60)}));

    // The virtual supply temperature exists in the minute table of the tolVane100 only.
    CGraphicsDB supply;
    supply.addField(DDI_SupplyTempVirt);
    QCOMPARE(diagramRows(supply, 4711, CDBBase::TK_VALUE_LOGS, 0).value(0), QString("%1=17.5").arg(T0));
    QCOMPARE(diagramRows(supply, 4711, CDBBase::TK_VALUE_LOGS_70, 0), QStringList());
    supply.removeField(DDI_SupplyTempVirt);
    supply.addField(DDI_SupplyTemp70);
    QCOMPARE(diagramRows(supply, 4711, CDBBase::TK_VALUE_LOGS_70, 0),
             QStringList{QString("%1=19.5").arg(T0)});

    // Any other table kind reads nothing.
    for (int kind : {0, 4})
    {
        QVERIFY(supply.statementForTable(4711, kind, 0).isEmpty());
        QCOMPARE(diagramRows(supply, 4711, kind, 0), QStringList{"failed"});
    }
}

void TestLogStore::minuteRowOfTolVane100()
{
    CFanValues values;
    values.OperationMode = 2;   // sleep: "slp"
    values.Program = 1;         // "hrr"
    values.ReductionReason = 1; // defrosting: "dfr"
    values.HumReductionMode = true;
    values.SumCoolBypassOpen = false;
    values.Max2ndRoomExtract = 90; // stored as 100
    values.ExtractTemp = 21.5;
    values.SupplyTempVirt = -3.125;
    values.Pressure = 1013;
    values.ErrorState = 0;
    values.ErrorCode = -1; // 32-bit two's complement
    values.ErrorLineNr = 4660;

    CMinuteLogDB minute("UIThread");
    QVERIFY(minute.logValues(values, 1200, 300, 4711, 3, 4, 4294967295u, 7, QDateTime::fromSecsSinceEpoch(T0),
                             -60));
    const QList<QVariantMap> stored = rows("SELECT * FROM ValueLogs");
    QCOMPARE(stored.size(), 1);
    const QVariantMap& row = stored[0];
    const QVariantMap expected{{"LogTimestamp", T0},
                               {"OPH", 1200},
                               {"FIH", 300},
                               {"SNR", 4711},
                               {"FSC", 3},
                               {"FEC", 4},
                               {"CSU", 4294967295LL},
                               {"CFA", 7},
                               {"RSSI", -60},
                               {"OM", "slp"},
                               {"PRG", "hrr"},
                               {"RED", "dfr"},
                               {"HR", 1},
                               {"SC", 0},
                               {"A2", 100},
                               {"TET", 21.5},
                               {"TSC", -3.125},
                               {"PRS", 1013},
                               {"ES", "ok"},
                               {"ECO", 4294967295LL},
                               {"ELN", 4660},
                               {"CL", 0}};
    for (auto it = expected.begin(); it != expected.end(); ++it)
        QVERIFY2(row[it.key()] == it.value(),
                 qPrintable(it.key() + ": " + row[it.key()].toString() + " != " + it.value().toString()));
    QCOMPARE(row["OM"].type(), QVariant::String);
    QCOMPARE(row["A2"].type(), QVariant::LongLong);
}

void TestLogStore::minuteRowOfTolVanePlus()
{
    CFanValues70 values;
    values.OperationMode = 0;
    values.ExtractTemp = 22.25;
    values.SupplyTemp70 = 18.0;
    values.ExtractCO270 = 180;
    values.ErrorCode = 5;
    CMinuteLogDB70 minute("UIThread");
    QVERIFY(minute.logValues(values, 77, 4711, 1, 2, QDateTime::fromSecsSinceEpoch(T0)));
    const QList<QVariantMap> stored = rows("SELECT * FROM ValueLogs70");
    QCOMPARE(stored.size(), 1);
    QCOMPARE(stored[0]["LogTimestamp"].toLongLong(), T0);
    QCOMPARE(stored[0]["OPH"].toInt(), 77);
    QCOMPARE(stored[0]["SNR"].toInt(), 4711);
    QCOMPARE(stored[0]["TET"].toDouble(), 22.25);
    QCOMPARE(stored[0]["TSU"].toDouble(), 18.0);
    QCOMPARE(stored[0]["AQE"].toInt(), 180);
    QCOMPARE(stored[0]["ECO"].toInt(), 5);
    QVERIFY(!stored[0]["OM"].toString().isEmpty());
    QCOMPARE(count("ValueLogs"), 0);
}

void TestLogStore::sameMinuteReplacesRow()
{
    CFanValues first;
    first.Program = 0; // "mve"
    first.Max2ndRoomExtract = 89;
    CFanValues second;
    second.Program = 5; // no dictionary entry: not written
    second.Max2ndRoomExtract = 91;
    CMinuteLogDB minute("UIThread");
    const QDateTime t = QDateTime::fromSecsSinceEpoch(T0);
    QVERIFY(minute.logValues(first, 1, 1, 4711, 0, 0, 0, 0, t, 0));
    QCOMPARE(rows("SELECT PRG, A2 FROM ValueLogs")[0]["PRG"].toString(), QString("mve"));
    QCOMPARE(rows("SELECT A2 FROM ValueLogs")[0]["A2"].toInt(), 89);
    QVERIFY(minute.logValues(second, 2, 1, 4711, 0, 0, 0, 0, t, 0));
    const QList<QVariantMap> stored = rows("SELECT * FROM ValueLogs");
    QCOMPARE(stored.size(), 1);
    QCOMPARE(stored[0]["OPH"].toInt(), 2);
    QCOMPARE(stored[0]["A2"].toInt(), 91);
    QVERIFY(stored[0]["PRG"].isNull());
}

void TestLogStore::textValuesAreBoundNotPasted()
{
    // Mode, program and error texts come from translations; a quote or SQL in them is stored as text.
    CDictTranslator translator({{"slp", "sl'p"}, {"ok", "x'); DROP TABLE ValueLogs; --"}});
    QCoreApplication::installTranslator(&translator);
    CFanValues values;
    values.OperationMode = 2;
    CMinuteLogDB minute("UIThread");
    const bool bOk = minute.logValues(values, 0, 0, 1, 0, 0, 0, 0, QDateTime::fromSecsSinceEpoch(T0), 0);
    QCoreApplication::removeTranslator(&translator);
    QVERIFY(bOk);
    const QList<QVariantMap> stored = rows("SELECT OM, ES FROM ValueLogs");
    QCOMPARE(stored.size(), 1);
    QCOMPARE(stored[0]["OM"].toString(), QString("sl'p"));
    QCOMPARE(stored[0]["ES"].toString(), QString("x'); DROP TABLE ValueLogs; --"));
}

void TestLogStore::failedMinuteWritesShowOneBoxPerCause()
{
    // A failed minute row comes back every minute: one box per cause, which does not wait for an
    // answer (no nested event loop, nothing stacked), and a lock only when it is still there at the
    // next attempt.
    CStoreBoxes& messages = CStoreBoxes::instance();
    const auto openBoxes = []
    {
        int n = 0;
        for (QWidget* pWidget : QApplication::topLevelWidgets())
            n += qobject_cast<QMessageBox*>(pWidget) && pWidget->isVisible() ? 1 : 0;
        return n;
    };
    CMinuteLogDB minute("UIThread");
    int nMinute = 0;
    const auto writeRow = [&]
    {
        return minute.logValues(CFanValues(), 0, 0, 1, 0, 0, 0, 0,
                                QDateTime::fromSecsSinceEpoch(T0 + 60 * nMinute++), 0);
    };
    const auto boxText = [&] { return messages.openBox() ? messages.openBox()->text() : QString(); };

    exec("DROP TABLE ValueLogs");
    CBoxAnswerer modal;
    QVERIFY(!writeRow());
    QVERIFY(!writeRow());
    QCOMPARE(openBoxes(), 1);
    QCOMPARE(messages.openBox()->icon(), QMessageBox::Critical);
    QCOMPARE(messages.openBox()->windowTitle(), QString("tolVane-Vozudoz"));
    QVERIFY2(boxText().startsWith("Unable to write the minute values to the log database.\n'"),
             qPrintable(boxText()));
    QVERIFY(boxText().contains("no such table"));

    // read-only: the open box tells the new cause
    QVERIFY(minute.createTable());
    QSqlQuery(QSqlDatabase::database("UIThread")).exec("PRAGMA query_only=ON");
    QVERIFY(!writeRow());
    QVERIFY(!writeRow());
    QCOMPARE(openBoxes(), 1);
    QVERIFY2(boxText().contains("readonly"), qPrintable(boxText()));
    QSqlQuery(QSqlDatabase::database("UIThread")).exec("PRAGMA query_only=OFF");

    // another program holds the file locked: the window waits a fraction of a second at most
    exec("BEGIN IMMEDIATE");
    QElapsedTimer timer;
    timer.start();
    QVERIFY(!writeRow());
    QVERIFY(timer.elapsed() < 5000);
    QVERIFY(boxText().contains("readonly")); // a passing lock is not told
    QVERIFY(!writeRow());
    QVERIFY2(boxText().contains("locked"), qPrintable(boxText()));
    QCOMPARE(openBoxes(), 1);
    exec("COMMIT");

    // after a row is written, the same cause is told again, in a new box once the old one is closed
    QVERIFY(writeRow());
    messages.openBox()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(openBoxes(), 0);
    QSqlQuery(QSqlDatabase::database("UIThread")).exec("PRAGMA query_only=ON");
    QVERIFY(!writeRow());
    QCOMPARE(openBoxes(), 1);
    QVERIFY(boxText().contains("readonly"));
    QSqlQuery(QSqlDatabase::database("UIThread")).exec("PRAGMA query_only=OFF");
    QCOMPARE(modal.seen.size(), 0);
}

void TestLogStore::failedMinuteWriteBoxShowsItsTextWhole()
{
    // The statement of a minute row names some fifty columns without a blank: in the box's text it
    // would run off the right edge. The text says what failed; the statement is there on request.
    exec("DROP TABLE ValueLogs");
    CMinuteLogDB minute("UIThread");
    QVERIFY(!minute.logValues(CFanValues(), 0, 0, 1, 0, 0, 0, 0, QDateTime::fromSecsSinceEpoch(T0), 0));
    QMessageBox* pBox = CStoreBoxes::instance().openBox();
    QVERIFY(pBox);
    QVERIFY(QTest::qWaitForWindowExposed(pBox));
    QVERIFY2(
        pBox->text().startsWith("Unable to write the minute values to the log database.\n'no such table"),
        qPrintable(pBox->text()));
    QVERIFY2(pBox->detailedText().startsWith("INSERT OR REPLACE INTO ValueLogs (LogTimestamp,"),
             qPrintable(pBox->detailedText()));

    const QRect screen = pBox->screen()->availableGeometry();
    QVERIFY(screen.contains(pBox->frameGeometry()));
    // The label lays its text out in lines as wide as itself and cuts what a line holds beyond.
    const QLabel* pLabel = pBox->findChild<QLabel*>("qt_msgbox_label");
    QTextLayout layout(pLabel->text(), pLabel->font());
    QTextOption wrap;
    wrap.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(wrap);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
    {
        line.setLineWidth(pLabel->contentsRect().width());
        QVERIFY2(line.naturalTextWidth() <= pLabel->contentsRect().width(),
                 qPrintable(pLabel->text().mid(line.textStart(), line.textLength())));
    }
    layout.endLayout();
}

void TestLogStore::loggedDaysAndDayQuery()
{
    // Rows around midnight of 2024-02-29 for unit 4711, and another unit in between.
    const qint64 feb29 = 1709164800; // 2024-02-29 00:00 UTC
    const QList<qint64> stamps{feb29 - 60, feb29, feb29 + 86340, feb29 + 86400, feb29 + 5 * 86400};
    for (qint64 t : stamps)
        exec(QString("INSERT INTO ValueLogs (LogTimestamp, SNR) VALUES (%1, 4711)").arg(t));
    exec(QString("INSERT INTO ValueLogs (LogTimestamp, SNR) VALUES (%1, 815)").arg(feb29 + 2 * 86400));

    CMinuteLogDB minute("UIThread");
    QList<QDate> days{QDate(2000, 1, 1)};
    minute.getLoggedDays(days, 4711);
    QCOMPARE(days, (QList<QDate>{QDate(2000, 1, 1), QDate(2024, 2, 28), QDate(2024, 2, 29), QDate(2024, 3, 1),
                                 QDate(2024, 3, 5)}));
    QList<QDate> none{QDate(2000, 1, 1)};
    minute.getLoggedDays(none, 999);
    QCOMPARE(none, QList<QDate>{QDate(2000, 1, 1)});

    QSqlQueryModel model;
    minute.setupQueryModelForDay(model, QDate(2024, 2, 29), 4711);
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(cell(model, 0, 0), QString("29.02.2024 00:00"));
    QCOMPARE(cell(model, 1, 0), QString("29.02.2024 23:59"));
    minute.setupQueryModelForDay(model, QDate(), 4711);
    QCOMPARE(model.rowCount(), stamps.size());
    minute.setupQueryModelForDay(model, QDate(2024, 3, 2), -1);
    QCOMPARE(model.rowCount(), 1);
}

void TestLogStore::dayListAndDayFilterInEveryZone_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDateTime>("first"); // the first row; one follows every 15 minutes for 6 hours
    QTest::addColumn<QList<QDate>>("days");
    QTest::addColumn<int>("rowsOfFirstDay");
    const auto utc = [](int nMonth, int nDay, int nHour, int nYear = 2026)
    { return QDateTime(QDate(nYear, nMonth, nDay), QTime(nHour, 0), Qt::UTC); };
    const auto two = [](int nMonth, int nDay, int nYear = 2026) {
        return QList<QDate>{QDate(nYear, nMonth, nDay), QDate(nYear, nMonth, nDay).addDays(1)};
    };
    // From 21:00 local time, where the clocks skip midnight (00:00 -> 01:00).
    QTest::newRow("Havana, midnight skipped")
        << QByteArray("America/Havana") << utc(3, 8, 2) << two(3, 7) << 12;
    QTest::newRow("Santiago, midnight skipped")
        << QByteArray("America/Santiago") << utc(9, 6, 1) << two(9, 5) << 12;
    QTest::newRow("Cairo, midnight skipped")
        << QByteArray("Africa/Cairo") << utc(4, 23, 19) << two(4, 23) << 12;
    QTest::newRow("Beirut, midnight skipped")
        << QByteArray("Asia/Beirut") << utc(3, 28, 19) << two(3, 28) << 12;
    // 23:00-23:59 twice before midnight: 16 rows on the first day.
    QTest::newRow("Beirut, hour before midnight repeated")
        << QByteArray("Asia/Beirut") << utc(10, 24, 18) << two(10, 24) << 16;
    QTest::newRow("Berlin, 02:00 skipped")
        << QByteArray("Europe/Berlin") << utc(3, 28, 20) << two(3, 28) << 12;
    // From 22:00 summer time into the repeated 02:00-02:59.
    QTest::newRow("Berlin, 02:00 repeated")
        << QByteArray("Europe/Berlin") << utc(10, 24, 20) << two(10, 24) << 8;
    // From 21:00 summer time into midnight shown twice (00:00-00:59 again after 01:00).
    QTest::newRow("Havana, midnight repeated")
        << QByteArray("America/Havana") << utc(11, 1, 1) << two(10, 31) << 12;
    QTest::newRow("Azores, midnight repeated")
        << QByteArray("Atlantic/Azores") << utc(10, 24, 21) << two(10, 24) << 12;
    QTest::newRow("UTC, no change") << QByteArray("UTC") << utc(3, 7, 21) << two(3, 7) << 12;
    // 30.12.2011 does not exist there.
    QTest::newRow("Apia, whole day skipped") << QByteArray("Pacific/Apia") << utc(12, 30, 7, 2011)
                                             << QList<QDate>{QDate(2011, 12, 29), QDate(2011, 12, 31)} << 12;
}

void TestLogStore::dayListAndDayFilterInEveryZone()
{
    // Each row belongs to its own local day, whatever the clocks do around midnight. (The old
    // probe found the last row before a skipped midnight again and again: the test process's
    // function time-out ends that run.)
    QFETCH(QByteArray, zone);
    QFETCH(QDateTime, first);
    QFETCH(QList<QDate>, days);
    QFETCH(int, rowsOfFirstDay);
    const CZoneForTest zoneForTest(zone);
    constexpr int ROWS = 24;
    for (int i = 0; i < ROWS; ++i)
        exec(QString("INSERT INTO ValueLogs (LogTimestamp, SNR) VALUES (%1, 4711)")
                 .arg(first.toSecsSinceEpoch() + i * 900));

    CMinuteLogDB minute("UIThread");
    QList<QDate> logged;
    minute.getLoggedDays(logged, 4711);
    QCOMPARE(logged, days);

    // Both ways round: a start of day that hangs on the conversions made before it shows.
    QSqlQueryModel model;
    for (const bool bBackwards : {false, true})
    {
        int nShown = 0;
        for (int i = 0; i < days.size(); ++i)
        {
            const QDate day = days[bBackwards ? days.size() - 1 - i : i];
            minute.setupQueryModelForDay(model, day, 4711);
            QCOMPARE(model.rowCount(), day == days.first() ? rowsOfFirstDay : ROWS - rowsOfFirstDay);
            for (int row = 0; row < model.rowCount(); ++row)
                QCOMPARE(cell(model, row, 0).left(10), day.toString("dd.MM.yyyy"));
            nShown += model.rowCount();
        }
        QCOMPARE(nShown, ROWS);
    }
}

QTEST_MAIN(TestLogStore)
#include "tst_logstore.moc"
