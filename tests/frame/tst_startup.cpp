#include "AppSettings.h"
#include "ComboDayFilter.h"
#include "DBBase.h"
#include "MainWindow.h"
#include "MinuteLogTab.h"
#include "ModalAnswerer.h"
#include "SetAside.h"
#include "SettingsCheck.h"
#include "SingleInstance.h"
#include "SingleInstanceSituation.h"
#ifdef TOLVANE_TEST_FUSE
#include "StalledMount.h"
#endif
#include "Startup.h"
#include "TextTable.h"
#include "WindowCloser.h"

#include <QSettings>
#include <QSharedMemory>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTranslator>
#include <QtTest>

#include <algorithm>
#include <csignal>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/sem.h>
#include <sys/shm.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Start-up refusals that end the program before anything else is created.
namespace
{
// While a CReusedKeyNumber lives: the number every segment's key file of the test's processes
// gets (-1: their own), and whether the key file of the segment's lock gets it too.
key_t g_reusedKeyNumber = -1;
bool g_bLockToo = false;

// Else the key file of a user's lock gets a number of the user's own: no other user's lock has it.
key_t usersLockNumber(uid_t user)
{
    return key_t((g_reusedKeyNumber & 0x00ffff00) | 0x7d000000 | (user & 0xff));
}
} // namespace

// The system's key of a file (interposed for the test's processes), of which Qt makes the key of
// a segment and of its lock: the file's inode number and little else.
extern "C" key_t ftok(const char* pPath, int nProject) noexcept
{
    const QByteArray name = QFileInfo(QFile::decodeName(pPath)).fileName().toLatin1();
    if (g_reusedKeyNumber != -1 && name.startsWith("qipc_sharedmemory_"))
        return g_reusedKeyNumber;
    if (g_reusedKeyNumber != -1 && name.startsWith("qipc_systemsem_"))
        return g_bLockToo ? g_reusedKeyNumber : usersLockNumber(::geteuid());
    using Ftok = key_t (*)(const char*, int);
    static const auto real = reinterpret_cast<Ftok>(::dlsym(RTLD_NEXT, "ftok"));
    return real(pPath, nProject);
}

namespace
{
// A key file made anew gets the number of one deleted before it, as a file system that reuses
// inode numbers gives it, so that its key is the deleted one's: while this lives, each segment's
// key file gets one number, and with bLockToo each lock's as well. At its end, what is left under
// these numbers goes.
class CReusedKeyNumber
{
public:
    explicit CReusedKeyNumber(bool bLockToo)
    {
        // Never one of Qt's keys, whose top byte is 'Q', nor another test run's.
        g_reusedKeyNumber = key_t(0x7e000000 | ((::getpid() & 0xffff) << 8));
        g_bLockToo = bLockToo;
    }
    ~CReusedKeyNumber()
    {
        const int nSegment = ::shmget(g_reusedKeyNumber, 0, 0);
        if (nSegment >= 0)
            ::shmctl(nSegment, IPC_RMID, nullptr);
        QList<key_t> locks{g_reusedKeyNumber};
        for (uid_t user = 0; user < 256; ++user)
            locks << usersLockNumber(user);
        for (const key_t lock : locks)
        {
            const int nLock = ::semget(lock, 0, 0);
            if (nLock >= 0)
                ::semctl(nLock, 0, IPC_RMID);
        }
        g_reusedKeyNumber = -1;
    }
    CReusedKeyNumber(const CReusedKeyNumber&) = delete;
    CReusedKeyNumber& operator=(const CReusedKeyNumber&) = delete;
};

// What a start tells: the refusal it showed, or that it went past the check.
QString toldAtStart()
{
    CBoxAnswerer answerer;
    return runVozudoz(*qApp) == -1 ? answerer.seen.value(0).text : QString("past the check");
}

bool writeFile(const QString& name, const QByteArray& bytes)
{
    QFile file(name);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

const char* const REBUILT_TEXT = "The log database '%1' was damaged where it holds no row (in its indexes or "
                                 "free pages); it was rebuilt from its rows, and no stored row was lost. Its "
                                 "former content was kept as '%2'.";

// The bytes of a database of several pages.
QByteArray databaseBytes()
{
    const QString path = QDir::temp().filePath("tst_startup_database");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "make");
        db.setDatabaseName(path);
        QSqlQuery query(db);
        if (!db.open() || !query.exec("CREATE TABLE ValueLogs (LogTimestamp int, SNR int, ES text)") ||
            !query.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                        "INSERT INTO ValueLogs SELECT i * 60, 4711, hex(randomblob(50)) FROM n"))
            qFatal("cannot make a database: %s", qPrintable(query.lastError().text()));
    }
    QSqlDatabase::removeDatabase("make");
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    file.remove();
    return bytes;
}

// The path of the log database, every file of an earlier one gone.
QString freshDatabasePath()
{
    nameVozudoz();
    const QString path = CDBBase::databasePath();
    QDir folder = QFileInfo(path).dir();
    for (const QString& name : folder.entryList({"Log2.sql*"}, QDir::Files))
        folder.remove(name);
    return path;
}

// The log database damaged as named, every file of an earlier one gone; its path.
QString writeDamagedDatabase(const QString& damage = "text")
{
    const QString path = freshDatabasePath();
    QByteArray bytes = damage == "text" ? QByteArray("Minute values\n").repeated(100) : databaseBytes();
    if (damage == "truncated")
        bytes.truncate(bytes.size() / 2);
    else if (damage == "header byte flipped")
        bytes[0] = bytes[0] ^ 0x01;
    return writeFile(path, bytes) ? path : QString();
}

// A log database of three days of minute rows whose key index cannot be read, every file and
// connection of an earlier one gone; its path.
QString writeDatabaseWithDamagedKeyIndex()
{
    // As in a new process: the connections of the starts before would still read their files.
    for (const QString& name : QSqlDatabase::connectionNames())
        QSqlDatabase::removeDatabase(name);
    const QString path = freshDatabasePath();
    qint64 nIndexPage = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "make");
        db.setDatabaseName(path);
        QSqlQuery query(db);
        if (db.open() &&
            query.exec(
                "CREATE TABLE ValueLogs (LogTimestamp int, SNR int, PRIMARY KEY(LogTimestamp, SNR))") &&
            query.exec("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 4319) "
                       "INSERT INTO ValueLogs SELECT 1704067200 + 60 * i, 4711 FROM n") && // 1.-3.1.2024
            query.exec(
                "SELECT rootpage * 4096 - 4096 FROM sqlite_master WHERE name = "
                "'sqlite_autoindex_ValueLogs_1' AND (SELECT page_size FROM pragma_page_size) = 4096") &&
            query.next())
            nIndexPage = query.value(0).toLongLong();
        db.close();
    }
    QSqlDatabase::removeDatabase("make");
    QFile file(path);
    return nIndexPage >= 0 && file.open(QIODevice::ReadWrite) && file.seek(nIndexPage) &&
                   file.write(QByteArray(16, '\xff')) == 16
               ? path
               : QString();
}
} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void singleInstanceCheck_data();
    void singleInstanceCheck();
    void segmentOfCrashedInstanceIsTakenOver();
    void onlyTheUsersOwnTurnKeepsAStartOut_data();
    void onlyTheUsersOwnTurnKeepsAStartOut();
    void singleInstanceOfTwoUsers_data();
    void singleInstanceOfTwoUsers();
    void killedCopyInAnEmptiedFolder_data();
    void killedCopyInAnEmptiedFolder();
    void copiesStartedAtOnceFindOneHolder();
    void chosenLanguageHoldsEverywhere();
    void damagedDatabaseIsToldInTheUsersLanguage_data();
    void damagedDatabaseIsToldInTheUsersLanguage();
    void startGoesOnAfterADamagedDatabase_data();
    void startGoesOnAfterADamagedDatabase();
    void startRebuildsADamagedKeyIndex();
    void aRepairWithoutRoomIsTold();
    void aRepairKilledBeforeItsBoxIsToldAtTheNextStart();
    void aFileSetAsideLeavesNoMarkOfAnEarlierRepair();
    void everySettingsFileIsChecked_data();
    void everySettingsFileIsChecked();
    void noLookOutlastsItsLimit_data();
    void noLookOutlastsItsLimit();
    void aStalledLookHoldsNothingOfTheProgram();

    void initTestCase();
    void cleanup();

private:
    QTemporaryDir m_systemFolder; // XDG_CONFIG_DIRS
};

void TestStartup::singleInstanceCheck_data()
{
    SingleInstanceSituation::addRows();
}

void TestStartup::singleInstanceCheck()
{
    // A temporary folder that cannot be written was taken for another instance; where TMPDIR named
    // a missing folder, the key's files went into the root folder.
    QFETCH(QString, situation);
    QFETCH(bool, otherInstance);
    const SingleInstanceSituation::CSituation current(situation);
    QVERIFY(current.isReady());
    const CWindowCloser<CMainWindow> closer(&CMainWindow::getInstance); // a start that goes on
    CBoxAnswerer answerer;
    QCOMPARE(runVozudoz(*qApp), -1);
    QCOMPARE(current.putIntoRoot(), QStringList());
    QCOMPARE(answerer.seen.count(), 1);
    QCOMPARE(answerer.seen[0].icon, QMessageBox::Warning);
    QCOMPARE(answerer.seen[0].title, QString("tolVane-Vozudoz"));
    QCOMPARE(answerer.seen[0].text,
             otherInstance
                 ? QString("An instance of Update-tolVane or tolVane-Vozudoz is already running.\nIt is not "
                           "possible to run more than one of those applications at the same time.")
                 : QString("The folder '%1' for the single-instance check cannot be written.")
                       .arg(current.folder()));
    QVERIFY(!answerer.seen[0].bHasParent);
}

void TestStartup::segmentOfCrashedInstanceIsTakenOver()
{
    // A child creates the segment and dies without releasing it, as a crashed program would.
    const pid_t child = fork();
    if (child == 0)
    {
        QSharedMemory segment(userSingleInstanceKey());
        _exit(segment.create(1) ? 0 : 1);
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    QCOMPARE(WEXITSTATUS(status), 0);

    QSharedMemory mine;
    QVERIFY(acquireSingleInstance(mine) == ESingleInstance::HELD);
    QSharedMemory second;
    QVERIFY(acquireSingleInstance(second) == ESingleInstance::OTHER_INSTANCE); // while this one holds it
    mine.detach();
    SingleInstanceSituation::clearKey();
}

// A copy stalled while it holds the turn keeps a start out as another instance within the limit
// instead of hanging it; a file of the turn's name that is not this user's own is passed by, and
// the start goes on.
void TestStartup::onlyTheUsersOwnTurnKeepsAStartOut_data()
{
    QTest::addColumn<bool>("stalledHolder");
    QTest::addColumn<bool>("goesOn"); // the start holds the segment; else told as another instance
    QTest::newRow("held by a stalled copy") << true << false;
    QTest::newRow("a link of its name, not the user's own") << false << true;
}

void TestStartup::onlyTheUsersOwnTurnKeepsAStartOut()
{
    QFETCH(bool, stalledHolder);
    QFETCH(bool, goesOn);
    QSharedMemory named(userSingleInstanceKey());
    const QByteArray lockPath =
        QFile::encodeName(QFileInfo(named.nativeKey()).path() + '/' + userSingleInstanceKey() + ".lock");
    ::unlink(lockPath.constData());
    int release[2] = {-1, -1};
    if (stalledHolder)
    {
        int held[2] = {-1, -1};
        QVERIFY(pipe(held) == 0 && pipe(release) == 0);
        if (fork() == 0)
        {
            // Stalls while it holds the turn, until this test, or its end, closes the pipe.
            ::close(release[1]);
            const int fd = ::open(lockPath.constData(), O_RDWR | O_CREAT, 0600);
            char ignored;
            if (fd < 0 || ::flock(fd, LOCK_EX) != 0 || ::write(held[1], "h", 1) != 1)
                _exit(1);
            (void)::read(release[0], &ignored, 1);
            _exit(0);
        }
        ::close(release[0]);
        ::close(held[1]);
        char ignored;
        QCOMPARE(::read(held[0], &ignored, 1), ssize_t(1));
        ::close(held[0]);
    }
    else
        QCOMPARE(::symlink("/dev/null", lockPath.constData()), 0);

    static int pauses = 0;
    pauses = 0;
    setAcquisitionPause([](int) { ++pauses; });
    ::alarm(60); // a start that hangs ends the test instead of the suite
    QSharedMemory segment;
    const ESingleInstance eResult = acquireSingleInstance(segment);
    ::alarm(0);
    setAcquisitionPause(nullptr);
    if (stalledHolder)
    {
        ::close(release[1]);
        ::wait(nullptr);
    }
    ::unlink(lockPath.constData());
    segment.detach();
    SingleInstanceSituation::clearKey();
    QVERIFY(eResult == (goesOn ? ESingleInstance::HELD : ESingleInstance::OTHER_INSTANCE));
    QCOMPARE(pauses > 0, stalledHolder);
}

// Another user's copy, running or killed, neither keeps nobody out nor is taken for an unwritable
// folder; nobody's own copy is another instance while it runs, and not once it was killed.
void TestStartup::singleInstanceOfTwoUsers_data()
{
    SingleInstanceSituation::addTwoUserRows();
}

void TestStartup::singleInstanceOfTwoUsers()
{
    QFETCH(bool, refused);
    const std::optional<QString> told = SingleInstanceSituation::toldNobody(toldAtStart);
    if (!told)
        QSKIP("needs root and a user nobody");
    QCOMPARE(*told, refused
                        ? QString("An instance of Update-tolVane or tolVane-Vozudoz is already running.\nIt "
                                  "is not possible to run more than one of those applications at the same "
                                  "time.")
                        : QString("past the check"));
}

// A copy killed, and its temporary folder emptied and made again (a temp cleaner): the next start
// makes the key's files anew, and they may get the numbers of the killed copy's, whose segment and
// lock the system keeps. The start was told that another instance runs (where the killed copy was
// another user's, that or that the check failed). Here they get the same numbers each time.
void TestStartup::killedCopyInAnEmptiedFolder_data()
{
    QTest::addColumn<QString>("holder"); // whose copy was killed; nobody starts
    QTest::addColumn<bool>("lockToo");   // the lock's key file gets the killed copy's number too
    QTest::addColumn<QString>("told");
    const QString leftover("The single-instance check is blocked by what a program of another user holds or "
                           "left behind, and cannot remove it. The administrator can remove it.");
    QTest::newRow("own copy, its segment") << "nobody" << false << "past the check";
    QTest::newRow("own copy, its segment and lock") << "nobody" << true << "past the check";
    QTest::newRow("another user's copy, its segment") << "root" << false << leftover;
    QTest::newRow("another user's copy, its segment and lock") << "root" << true << leftover;
}

void TestStartup::killedCopyInAnEmptiedFolder()
{
    QFETCH(QString, holder);
    QFETCH(bool, lockToo);
    QFETCH(QString, told);
    const CReusedKeyNumber reused(lockToo);
    SingleInstanceSituation::CTwoUsers users;
    if (!users.isReady())
        QSKIP("needs root and a user nobody");
    QCOMPARE(users.toldNobody(holder, true, toldAtStart, true), told);
}

// Five copies of one user started at once, twenty times: one holds the key, and each other is told
// that another instance runs.
void TestStartup::copiesStartedAtOnceFindOneHolder()
{
    constexpr int COPIES = 5;
    for (int round = 0; round < 20; ++round)
    {
        int go[2] = {-1, -1};
        int told[2] = {-1, -1};
        QVERIFY(pipe(go) == 0 && pipe(told) == 0);
        QList<pid_t> copies;
        for (int i = 0; i < COPIES; ++i)
        {
            const pid_t child = fork();
            if (child == 0)
            {
                ::close(go[1]);
                char ignored;
                (void)::read(go[0], &ignored, 1); // returns when every copy may go
                QSharedMemory segment;
                const ESingleInstance eResult = acquireSingleInstance(segment);
                const char result = eResult == ESingleInstance::HELD             ? 'h'
                                    : eResult == ESingleInstance::OTHER_INSTANCE ? 'o'
                                                                                 : 'x';
                if (::write(told[1], &result, 1) != 1)
                    _exit(1);
                ::pause(); // holds what it got until killed
                _exit(0);
            }
            copies << child;
        }
        ::close(go[0]);
        ::close(told[1]);
        ::close(go[1]); // all go
        QByteArray results;
        char result;
        while (results.size() < COPIES && ::read(told[0], &result, 1) == 1)
            results += result;
        ::close(told[0]);
        for (const pid_t child : copies)
        {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
        }
        std::sort(results.begin(), results.end());
        QCOMPARE(results, QByteArray("hoooo"));
    }
    SingleInstanceSituation::clearKey();
}

void TestStartup::chosenLanguageHoldsEverywhere()
{
    // -l de on a system whose locale is C: the text table and the day selector's dates are German
    // too, not only the translated texts.
    QCOMPARE(QLocale::system().language(), QLocale::C);
    QTranslator program, common, qt;
    QVERIFY(!useLocale("xx", program, common, qt));
    QCOMPARE(QLocale().language(), QLocale::C);
    QVERIFY(useLocale("de", program, common, qt));
    CComboDayFilter days;
    days.addDate(QDate(2026, 10, 25));
    const QString title = QString::fromUtf8(GetText(2));
    const QString day = days.itemText(0);
    QLocale::setDefault(QLocale::system());
    QCOMPARE(title, QString("Minuten-Werte"));
    QCOMPARE(day, QString("25.10.26"));
}

namespace
{
// A string list claiming 2^31-1 entries: Qt's read of it ends the process.
const QByteArray DAMAGED = "[General]\nSomeKey=@Variant(\\0\\0\\0\\v\\x7f\\xff\\xff\\xff)\n";
// The key each readable file holds, in the order Qt reads the files.
const QStringList KEYS{"FileExportDir", "OrganisationKey", "SystemProgramKey", "SystemOrganisationKey"};

bool write(const QString& name, const QByteArray& bytes)
{
    QFile file(name);
    return QDir().mkpath(QFileInfo(name).path()) && file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

QString fileType(const QString& name)
{
    struct stat info;
    if (::lstat(QFile::encodeName(name).constData(), &info) != 0)
        return "absent";
    return S_ISFIFO(info.st_mode) ? "FIFO" : S_ISDIR(info.st_mode) ? "folder" : "file";
}

// Of a regular file only: opening a FIFO would wait for a writer.
QByteArray contents(const QString& name)
{
    QFile file(name);
    return fileType(name) == "file" && file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The settings check's clock: a report that comes takes no time, and once a look stalls (through
// stall()) the clock runs, so that the limit passes at once, without a real wait. The looking
// process says so through a FIFO it opens by name: it keeps no descriptor of the program's.
class CStallClock
{
public:
    CStallClock()
    {
        m_fifo = QFile::encodeName(m_folder.filePath("stalled"));
        // Read and written here too, so that neither end's opening waits for the other.
        if (!m_folder.isValid() || ::mkfifo(m_fifo.constData(), 0600) != 0 ||
            (m_stalled = ::open(m_fifo.constData(), O_RDWR | O_CLOEXEC)) < 0)
            qFatal("no FIFO");
    }
    ~CStallClock() { ::close(m_stalled); }
    CStallClock(const CStallClock&) = delete;
    CStallClock& operator=(const CStallClock&) = delete;

    void drive(CSettingsCheck& check)
    {
        check.setClock([this] { return m_now; }, [this](int fd, int ms) { wait(fd, ms); });
    }
    // In the looking process: says that it stalls, and never returns.
    [[noreturn]] void stall() const
    {
        const char byte = 1;
        const int fd = ::open(m_fifo.constData(), O_WRONLY);
        if (fd < 0 || ::write(fd, &byte, 1) != 1)
            ::_exit(1);
        for (;;)
            ::pause();
    }
    qint64 now() const { return m_now; }

private:
    void wait(int fd, int ms)
    {
        pollfd ready[] = {{fd, POLLIN, 0}, {m_stalled, POLLIN, 0}};
        if (::poll(ready, 2, m_bStalled ? 0 : -1) < 0)
            qFatal("cannot wait for the report");
        m_bStalled = m_bStalled || (ready[1].revents & POLLIN);
        // A report that has come takes no time.
        if (m_bStalled && !ready[0].revents)
            m_now += ms;
    }

    QTemporaryDir m_folder;
    QByteArray m_fifo;
    int m_stalled = -1;
    qint64 m_now = 0;
    bool m_bStalled = false;
};

// The program's standard descriptors and one more that it has open, each a pipe whose other end
// this test keeps, as `tolVane-Vozudoz | cat` gives the program its output. Once the program has
// let go of them (restore()), a pipe that no other process holds shows its end: a reader sees
// the end of the output, a writer that nobody reads.
class CProgramPipes
{
public:
    CProgramPipes()
    {
        for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO, -1})
        {
            int ends[2] = {-1, -1};
            if (::pipe(ends) != 0)
                qFatal("no pipe");
            const bool bRead = fd == STDIN_FILENO; // by the program
            SPipe pipe{fd, bRead ? ends[1] : ends[0], -1};
            const int nProgramEnd = bRead ? ends[0] : ends[1];
            if (fd < 0)
                pipe.nProgram = nProgramEnd; // open at a number of its own
            else
            {
                pipe.nSaved = ::dup(fd);
                ::dup2(nProgramEnd, fd);
                ::close(nProgramEnd);
            }
            m_pipes << pipe;
        }
    }
    ~CProgramPipes()
    {
        restore();
        for (const SPipe& pipe : m_pipes)
            ::close(pipe.nTest);
    }
    CProgramPipes(const CProgramPipes&) = delete;
    CProgramPipes& operator=(const CProgramPipes&) = delete;

    // The program lets go: its standard descriptors are what they were, the other one is closed.
    void restore()
    {
        for (SPipe& pipe : m_pipes)
        {
            if (pipe.nSaved >= 0)
            {
                ::dup2(pipe.nSaved, pipe.nProgram);
                ::close(pipe.nSaved);
            }
            else if (pipe.nProgram > STDERR_FILENO)
                ::close(pipe.nProgram);
            pipe.nSaved = -1;
            pipe.nProgram = -1;
        }
    }
    // The pipes another process still holds.
    QStringList held() const
    {
        const char* const names[] = {"standard input", "standard output", "standard error", "another one"};
        QStringList held;
        for (int i = 0; i < m_pipes.size(); ++i)
        {
            pollfd end = {m_pipes[i].nTest, 0, 0};
            if (::poll(&end, 1, 0) < 0 || !(end.revents & (i == 0 ? POLLERR : POLLHUP)))
                held << names[i];
        }
        return held;
    }

private:
    struct SPipe
    {
        int nProgram; // the program's descriptor
        int nTest;    // the other end
        int nSaved;   // what the standard descriptor was
    };
    QList<SPipe> m_pipes;
};
} // namespace

void TestStartup::initTestCase()
{
    SingleInstanceSituation::useOwnSegments();
    QVERIFY(m_systemFolder.isValid());
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(m_systemFolder.path()));
    nameVozudoz();
}

void TestStartup::cleanup()
{
    QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)).removeRecursively();
    for (const QString& name :
         QDir(m_systemFolder.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
    {
        QDir(m_systemFolder.filePath(name)).removeRecursively();
        QFile::remove(m_systemFolder.filePath(name));
    }
    CAppSettings::setSources(CAppSettings::ALL_FILES);
}

// Every file the settings read is checked before the start: the user's own and the organisation's,
// and those of the system-wide folders. A damaged file is renamed aside, never over another file;
// one that cannot be renamed, is no regular file or is not read in time is left out, and with it
// every file but the program's own (or every file, when it is the program's own). One box names
// them all, and the settings then read without ending or stopping the program.
void TestStartup::everySettingsFileIsChecked_data()
{
    QTest::addColumn<int>("location"); // in Qt's order of reading
    QTest::addColumn<QString>("kind");
    const char* const locations[] = {"own", "organisation's", "system-wide program's",
                                     "system-wide organisation's"};
    for (int location = 0; location < 4; ++location)
        for (const char* kind :
             {"readable", "damaged", "damaged, every name taken", "FIFO", "folder", "not read in time"})
            QTest::newRow(qPrintable(QString("%1, %2").arg(locations[location], kind))) << location << kind;
    QTest::newRow("own, damaged, kept once before") << 0 << "damaged, kept once before";
}

void TestStartup::everySettingsFileIsChecked()
{
    QFETCH(int, location);
    QFETCH(QString, kind);
    const QStringList files = CAppSettings::readFiles();
    QCOMPARE(files.size(), 4);
    const auto writeReadable = [&files](int i)
    { return write(files[i], "[General]\n" + KEYS[i].toLatin1() + "=" + QByteArray::number(i) + "\n"); };
    const bool hangs = kind == "not read in time";
    for (int i = 0; i < 4; ++i)
        QVERIFY(writeReadable(i));
    const QString subject = files[location];
    const bool damaged = kind.startsWith("damaged");
    if (damaged)
        QVERIFY(write(subject, DAMAGED));
    if (kind == "damaged, kept once before")
        QVERIFY(write(subject + ".damaged", "earlier"));
    if (kind == "damaged, every name taken")
        for (int i = 1; i <= MAX_SET_ASIDE_NAMES; ++i)
            QVERIFY(write(subject + ".damaged" + (i > 1 ? QString("-%1").arg(i) : QString()), "earlier"));
    if (kind == "FIFO" || kind == "folder")
    {
        QVERIFY(QFile::remove(subject));
        QCOMPARE(kind == "FIFO" ? ::mkfifo(QFile::encodeName(subject).constData(), 0600)
                                : ::mkdir(QFile::encodeName(subject).constData(), 0700),
                 0);
    }
    const QByteArray before = contents(subject);

    CSettingsCheck check;
    CStallClock clock;
    clock.drive(check);
    check.setRead(
        [&](const QString& path)
        {
            if (hangs && path == subject)
                clock.stall();
            CSettingsCheck::readSettingsFile(path);
        });
    check.run();

    // What happened to the file.
    const bool leftOut = kind != "readable" && kind != "damaged" && kind != "damaged, kept once before";
    QString keptAs;
    if (damaged && !leftOut)
        keptAs = subject + (kind == "damaged" ? ".damaged" : ".damaged-2");
    if (kind == "readable")
        QVERIFY(check.findings().isEmpty());
    else
    {
        QCOMPARE(check.findings().size(), 1);
        QCOMPARE(check.findings()[0].strPath, subject);
        QCOMPARE(check.findings()[0].strKeptAs, keptAs);
    }
    if (keptAs.isEmpty())
    {
        QCOMPARE(fileType(subject), kind == "FIFO" || kind == "folder" ? kind : QString("file"));
        QCOMPARE(contents(subject), before);
    }
    else
    {
        QCOMPARE(fileType(subject), QString("absent"));
        QCOMPARE(contents(keptAs), DAMAGED);
    }
    QCOMPARE(clock.now(), hangs ? qint64(CSettingsCheck::READ_LIMIT_MS) : 0);
    if (kind == "damaged, every name taken" || kind == "damaged, kept once before")
        QCOMPARE(contents(subject + ".damaged"), QByteArray("earlier"));

    // The program's settings read at once.
    QStringList keys;
    if (!leftOut)
    {
        keys = KEYS;
        if (damaged)
            keys.removeAt(location);
    }
    else if (location > 0)
        keys = QStringList{KEYS[0]};
    QStringList read = CAppSettings::open()->allKeys();
    read.sort();
    keys.sort();
    QCOMPARE(read, keys);
    QCOMPARE(check.sources(), !leftOut        ? CAppSettings::ALL_FILES
                              : location == 0 ? CAppSettings::NO_FILE
                                              : CAppSettings::OWN_FILE_ONLY);

    // The one box of the start.
    QStringList paragraphs;
    if (!keptAs.isEmpty())
        paragraphs << (location == 0
                           ? QString("The settings could not be read. The file was kept as '%1'; the "
                                     "default settings are used.")
                                 .arg(keptAs)
                           : QString("The settings file '%1' could not be read. It was kept as '%2'.")
                                 .arg(subject, keptAs));
    else if (damaged)
        paragraphs << QString("The settings file '%1' could not be read, nor renamed.").arg(subject);
    else if (hangs)
        paragraphs << QString("The settings file '%1' could not be read within 5 seconds.").arg(subject);
    else if (leftOut)
        paragraphs << QString("The settings file '%1' is not a regular file.").arg(subject);
    if (leftOut)
        paragraphs << (location == 0
                           ? QString("In this run no settings file is read: the default settings are "
                                     "used, and settings changed now are not kept.")
                           : QString("In this run only the program's own settings file is read; every "
                                     "organisation-wide and system-wide settings file is left out."));
    QSharedMemory other; // ends the start after the box
    QVERIFY(acquireSingleInstance(other) == ESingleInstance::HELD);
    CBoxAnswerer answerer;
    QCOMPARE(runVozudoz(*qApp, check), -1);
    QCOMPARE(answerer.seen.count(), paragraphs.isEmpty() ? 1 : 2);
    if (!paragraphs.isEmpty())
    {
        QCOMPARE(answerer.seen[0].icon, QMessageBox::Warning);
        QCOMPARE(answerer.seen[0].title, QString("tolVane-Vozudoz"));
        QCOMPARE(answerer.seen[0].text, paragraphs.join("\n\n"));
    }
    QVERIFY(answerer.seen.last().text.startsWith("An instance of"));
}

void TestStartup::noLookOutlastsItsLimit_data()
{
    QTest::addColumn<QString>("stallsAt"); // where each slow file stalls
    QTest::addColumn<int>("first");        // the first file that is left out, in Qt's order
    QTest::addColumn<bool>("fifo");        // it is a FIFO, and the files after it are slow
    QTest::newRow("four slow files, at the look") << "look" << 0 << false;
    QTest::newRow("four slow files, at the read") << "read" << 0 << false;
    QTest::newRow("own file read, three slow ones") << "look" << 1 << false;
    QTest::newRow("own file read, a FIFO, two slow ones") << "look" << 1 << true;
}

void TestStartup::noLookOutlastsItsLimit()
{
    // A settings file that is a link onto a stalled network mount held up the start at its first
    // look (stat), which the program made itself; and once the outcome was settled, each further
    // slow file still cost the limit (four files: 21.7 s).
    QFETCH(QString, stallsAt);
    QFETCH(int, first);
    QFETCH(bool, fifo);
    const QStringList files = CAppSettings::readFiles();
    for (int i = 0; i < files.size(); ++i)
        QVERIFY(write(files[i], "[General]\n" + KEYS[i].toLatin1() + "=1\n"));
    if (fifo)
    {
        QVERIFY(QFile::remove(files[first]));
        QCOMPARE(::mkfifo(QFile::encodeName(files[first]).constData(), 0600), 0);
    }
    const auto slow = [&](const QString& path) { return files.indexOf(path) >= first + (fifo ? 1 : 0); };
    // Every look, from the child that makes it or from the program itself.
    QTemporaryDir logFolder;
    const QByteArray log = QFile::encodeName(logFolder.filePath("looks"));
    const pid_t program = ::getpid();

    CSettingsCheck check;
    CStallClock clock;
    clock.drive(check);
    check.setStat(
        [&](const QString& path)
        {
            const bool inProgram = ::getpid() == program;
            const QByteArray line = (inProgram ? "in the program: " : "") + QFile::encodeName(path) + "\n";
            const int fd = ::open(log.constData(), O_WRONLY | O_APPEND | O_CREAT, 0600);
            if (fd < 0 || ::write(fd, line.constData(), size_t(line.size())) != line.size())
                qFatal("cannot note the look");
            ::close(fd);
            if (!inProgram && stallsAt == "look" && slow(path))
                clock.stall();
            return CSettingsCheck::statFile(path);
        });
    check.setRead(
        [&](const QString& path)
        {
            if (stallsAt == "read" && slow(path))
                clock.stall();
            CSettingsCheck::readSettingsFile(path);
        });
    check.run();

    QCOMPARE(QString::fromLocal8Bit(contents(QFile::decodeName(log))),
             files.mid(0, first + 1).join('\n') + '\n');
    QCOMPARE(clock.now(), fifo ? 0 : qint64(CSettingsCheck::READ_LIMIT_MS));
    QCOMPARE(check.findings().size(), 1);
    QCOMPARE(check.findings()[0].strPath, files[first]);
    QCOMPARE(check.findings()[0].eReason,
             fifo ? CSettingsCheck::NOT_REGULAR : CSettingsCheck::NOT_READ_IN_TIME);
    QCOMPARE(check.sources(), first == 0 ? CAppSettings::NO_FILE : CAppSettings::OWN_FILE_ONLY);
}

void TestStartup::aStalledLookHoldsNothingOfTheProgram()
{
#ifndef TOLVANE_TEST_FUSE
    QSKIP("built without libfuse3");
#else
    // The program's settings file is a link onto a file system whose lookup of the file stalls:
    // the look waits in the kernel, where a kill does not reach it. The check killed the looking
    // process and then waited for it, so the start waited as long as the file system did. And the
    // abandoned look kept what the program had open: `tolVane-Vozudoz | cat` ended after the
    // limit, but cat waited for the file system.
    CStalledMount mount;
    if (!mount.isReady())
        QSKIP(qPrintable(mount.failure()));
    const QString own = CAppSettings::ownPath();
    QVERIFY(QDir().mkpath(QFileInfo(own).path()));
    QCOMPARE(
        ::symlink(QFile::encodeName(mount.stalledPath()).constData(), QFile::encodeName(own).constData()), 0);
    CSettingsCheck check;
    qint64 now = 0;
    // The limit passes once the look has reached the stalled file system, not before.
    check.setClock([&now] { return now; },
                   [&](int fd, int ms)
                   {
                       pollfd ready[] = {{fd, POLLIN, 0}, {mount.lookedDescriptor(), POLLIN, 0}};
                       if (::poll(ready, 2, -1) > 0 && (ready[1].revents & POLLIN))
                           now += ms;
                   });
    CProgramPipes pipes;
    check.run();
    pipes.restore();

    QVERIFY2(!mount.isAnswered(), "the check waited for the stalled look");
    QCOMPARE(pipes.held(), QStringList());
    QCOMPARE(check.findings().size(), 1);
    QCOMPARE(check.findings()[0].strPath, own);
    QCOMPARE(check.findings()[0].eReason, CSettingsCheck::NOT_READ_IN_TIME);
    QCOMPARE(check.sources(), CAppSettings::NO_FILE);
    QCOMPARE(now, qint64(CSettingsCheck::READ_LIMIT_MS));
#endif
}

void TestStartup::damagedDatabaseIsToldInTheUsersLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("freeName");
    QTest::addColumn<QString>("text"); // %1 the file, %2 where it went
    QTest::newRow("kept, English") << "en" << true
                                   << "The log database '%1' is damaged. It was kept "
                                      "as '%2'; a new log database is used.";
    QTest::newRow("kept, German")
        << "de" << true
        << QString::fromUtf8("Die Log-Datenbank '%1' ist beschädigt. Sie wurde als '%2' aufbewahrt; "
                             "eine neue Log-Datenbank wird verwendet.");
    QTest::newRow("no free name, English")
        << "en" << false << "The log database '%1' is damaged and cannot be renamed: %2";
    QTest::newRow("no free name, German")
        << "de" << false
        << QString::fromUtf8("Die Log-Datenbank '%1' ist beschädigt und kann nicht umbenannt werden: %2");
    QTest::newRow("rebuilt, English") << "en" << true << REBUILT_TEXT;
    QTest::newRow("rebuilt, German")
        << "de" << true
        << QString::fromUtf8(
               "Die Log-Datenbank '%1' war dort beschädigt, wo sie keine Zeile hält (in ihren "
               "Indizes oder freien Seiten); sie wurde aus ihren Zeilen neu aufgebaut, und keine "
               "gespeicherte Zeile ging verloren. Ihr früherer Inhalt wurde als '%2' "
               "aufbewahrt.");
}

void TestStartup::damagedDatabaseIsToldInTheUsersLanguage()
{
    QFETCH(QString, language);
    QFETCH(bool, freeName);
    QFETCH(QString, text);
    const bool rebuilt = QString(QTest::currentDataTag()).startsWith("rebuilt");
    const QString path = rebuilt ? writeDatabaseWithDamagedKeyIndex() : writeDamagedDatabase();
    QVERIFY(!path.isEmpty());
    if (!freeName)
        for (int i = 1; i <= 100; ++i)
            QVERIFY(writeFile(path + ".damaged" + (i > 1 ? QString("-%1").arg(i) : QString()), "earlier"));
    QTranslator program, common, qt;
    QVERIFY(useLocale(language, program, common, qt));
    qApp->installTranslator(&program);
    CBoxAnswerer answerer;
    const bool bGoesOn = setAsideDamagedLogDatabase();
    qApp->removeTranslator(&program);
    QLocale::setDefault(QLocale::system());

    QCOMPARE(bGoesOn, freeName);
    QCOMPARE(answerer.seen.size(), 1);
    QCOMPARE(answerer.seen[0].icon, rebuilt    ? QMessageBox::Information
                                    : freeName ? QMessageBox::Warning
                                               : QMessageBox::Critical);
    QCOMPARE(answerer.seen[0].title, QString("tolVane-Vozudoz"));
    QCOMPARE(answerer.seen[0].text, text.arg(path, freeName ? path + ".damaged" : qt_error_string(EEXIST)));
    QCOMPARE(QFile::exists(path), !freeName || rebuilt);
}

void TestStartup::startGoesOnAfterADamagedDatabase_data()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("not a database") << "text";
    QTest::newRow("truncated") << "truncated";
    QTest::newRow("header byte flipped") << "header byte flipped";
}

void TestStartup::startGoesOnAfterADamagedDatabase()
{
    // Each damage ended every start with SQLite's text and exit code 1.
    QFETCH(QString, damage);
    const QString path = writeDamagedDatabase(damage);
    QVERIFY(!path.isEmpty());
    const qint64 nSize = QFileInfo(path).size();
    const CWindowCloser<CMainWindow> closer(&CMainWindow::getInstance);
    CBoxAnswerer answerer;
    QCOMPARE(runVozudoz(*qApp), 0);
    QVERIFY(closer.closed());
    QCOMPARE(answerer.seen.size(), 1);
    QVERIFY2(answerer.seen[0].text.contains(path + ".damaged"), qPrintable(answerer.seen[0].text));
    QCOMPARE(QFileInfo(path + ".damaged").size(), nSize);
}

void TestStartup::startRebuildsADamagedKeyIndex()
{
    // Three logged days behind a damaged key index: the day list offered today alone, and no box
    // said why. The start rebuilds the file from its rows, the days are there, and a box names
    // the copy of the former file kept beside it.
    const QString path = writeDatabaseWithDamagedKeyIndex();
    QVERIFY(!path.isEmpty());
    const QByteArray before = contents(path);

    QList<QDate> offered;
    const CWindowCloser<CMainWindow> closer(&CMainWindow::getInstance,
                                            [&offered](CMainWindow& window)
                                            {
                                                const CComboDayFilter* pDays =
                                                    window.minuteLogTab()->dayFilter();
                                                for (int i = 0; i < pDays->count(); ++i)
                                                    offered << pDays->itemData(i).toDate();
                                            });
    CBoxAnswerer answerer;
    QCOMPARE(runVozudoz(*qApp), 0);
    QCOMPARE(answerer.seen.size(), 1);
    QCOMPARE(answerer.seen[0].icon, QMessageBox::Information);
    QCOMPARE(answerer.seen[0].text, QString(REBUILT_TEXT).arg(path, path + ".damaged"));
    QCOMPARE(offered.mid(0, 3), (QList<QDate>{QDate(2024, 1, 1), QDate(2024, 1, 2), QDate(2024, 1, 3)}));
    QCOMPARE(contents(path + ".damaged"), before);
}

namespace
{
// A file system of the given size mounted over a folder while it lives; isMounted() false where
// this process may not mount one.
class CSmallFileSystem
{
public:
    CSmallFileSystem(const QString& folder, qint64 nBytes) : m_folder(QFile::encodeName(folder))
    {
        const QByteArray options = "size=" + QByteArray::number(nBytes);
        m_bMounted = ::mount("tmpfs", m_folder.constData(), "tmpfs", 0, options.constData()) == 0;
    }
    ~CSmallFileSystem()
    {
        if (m_bMounted)
            ::umount2(m_folder.constData(), MNT_DETACH);
    }
    bool isMounted() const { return m_bMounted; }

private:
    QByteArray m_folder;
    bool m_bMounted = false;
};

// The rows of ValueLogs a plain SQLite reader finds through the table alone.
QString tableRows(const QString& path)
{
    QString found = "failed";
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "reader");
        db.setDatabaseName(path);
        QSqlQuery query(db);
        if (db.open() && query.exec("SELECT count(*) FROM ValueLogs NOT INDEXED WHERE 1") && query.next())
            found = query.value(0).toString();
    }
    QSqlDatabase::removeDatabase("reader");
    return found;
}
} // namespace

void TestStartup::aRepairWithoutRoomIsTold()
{
    // A damaged key index in a folder with room for the copy of the file but not for the rewrite
    // as well: the copy was made and dropped again, and the damaged file stayed in use at every
    // start without a word. The user is told what the repair needs, and where.
    const QString path = writeDatabaseWithDamagedKeyIndex();
    QVERIFY(!path.isEmpty());
    const QByteArray before = contents(path);
    QVERIFY(QFile::remove(path));
    const QString folder = QFileInfo(path).path();
    const CSmallFileSystem small(folder, (before.size() * 3 / 2 + 4095) / 4096 * 4096);
    if (!small.isMounted())
        QSKIP("this process cannot mount a file system");
    QVERIFY(writeFile(path, before));

    CBoxAnswerer answerer;
    QVERIFY(setAsideDamagedLogDatabase());
    QCOMPARE(answerer.seen.size(), 1);
    QCOMPARE(answerer.seen[0].icon, QMessageBox::Warning);
    QCOMPARE(
        answerer.seen[0].text,
        QString("The log database '%1' is damaged: values shown may be missing.\nIts repair needs 1 MB of "
                "free space in the folder '%2'; make room there and start tolVane-Vozudoz again.")
            .arg(path, folder));
    QCOMPARE(contents(path), before);
    QCOMPARE(tableRows(path), QString("4320"));
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"Log2.sql"});
}

// A start that rebuilds the file with the damaged key index, killed while its box is up.
static bool killedWhileItsRepairIsTold()
{
    const pid_t child = ::fork();
    if (child == 0)
    {
        QTimer::singleShot(0, []() { ::_exit(QApplication::activeModalWidget() ? 9 : 1); });
        setAsideDamagedLogDatabase();
        ::_exit(0);
    }
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 9;
}

void TestStartup::aRepairKilledBeforeItsBoxIsToldAtTheNextStart()
{
    // A start that rebuilt the file and was killed while its box was up: the next start found a
    // sound file and never told of the copy beside it. It tells of that copy, and makes no other.
    const QString path = writeDatabaseWithDamagedKeyIndex();
    QVERIFY(!path.isEmpty());
    const QByteArray before = contents(path);
    QVERIFY(killedWhileItsRepairIsTold());
    QCOMPARE(tableRows(path), QString("4320"));

    CBoxAnswerer answerer;
    QVERIFY(setAsideDamagedLogDatabase());
    QCOMPARE(answerer.seen.size(), 1);
    QCOMPARE(answerer.seen[0].icon, QMessageBox::Information);
    QCOMPARE(answerer.seen[0].text, QString(REBUILT_TEXT).arg(path, path + ".damaged"));
    QCOMPARE(contents(path + ".damaged"), before);
    QCOMPARE(QFileInfo(path).dir().entryList({"*.damaged*", ".Log2*"}, QDir::Files | QDir::Hidden),
             QStringList{"Log2.sql.damaged"});
    // told once
    CBoxAnswerer later;
    QVERIFY(setAsideDamagedLogDatabase());
    QCOMPARE(later.seen.size(), 0);
}

void TestStartup::aFileSetAsideLeavesNoMarkOfAnEarlierRepair()
{
    // The mark of a killed repair outlived a file set aside after it: the new, empty file was then
    // told as rebuilt from its rows.
    const QString path = writeDatabaseWithDamagedKeyIndex();
    QVERIFY(!path.isEmpty());
    QVERIFY(killedWhileItsRepairIsTold());
    QVERIFY(writeFile(path, QByteArray(4096, 'x')));
    {
        CBoxAnswerer answerer;
        QVERIFY(setAsideDamagedLogDatabase());
        QCOMPARE(answerer.seen.size(), 1);
        QCOMPARE(answerer.seen[0].icon, QMessageBox::Warning);
    }
    QVERIFY(writeFile(path, QByteArray())); // the program's new, empty file
    CBoxAnswerer later;
    QVERIFY(setAsideDamagedLogDatabase());
    QCOMPARE(later.seen.size(), 0);
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
