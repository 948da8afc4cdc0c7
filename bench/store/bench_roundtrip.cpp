// A year of each unit type's logs in Berlin time, the night the clocks go back included: every tab
// is exported, imported into an empty table and exported again. Prints for each tab whether the two
// files are byte-identical and the row counts equal, with the time each step took; exits non-zero
// when a tab does not come back unchanged. For the minute values of both unit types, the import
// of the program's own export is measured beside the sqlite3 shell's .import of the same file
// (best of three runs each, taking turns).
#include "BenchEnvironment.h"
#include "DBImportData.h"
#include "FanValues.h"
#include "FanValues70.h"
#include "LogExport.h"
#include "MinuteLogDB.h"
#include "SecLogDB.h"
#include "SecLogDB70.h"
#include "VokDelimTextModel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTextStream>
#include <cstdio>
#include <ctime>

namespace
{
// Name of the database connection that every query here uses and that every store class is given,
// so the stores, the counts and the export all see the same tables.
const char* const CONNECTION = "UIThread";
const qint64 YEAR_START = 1767222000; // 2026-01-01 00:00 in Berlin
// 365 days of 1440 minutes; fill writes one minute row for each.
const int MINUTES_PER_YEAR = 525600;
const quint32 SERIAL_NR = 4711;

// One tab of the run: plus selects the _70 store classes and tables, and span is either -1 for
// minute values or the time span handed to the second-log store.
struct STab
{
    bool plus;
    int span; // -1: minute values
};

// Example: {true, -1} gives "ValueLogs70"; {false, 2} gives "SecLogs".
QString tableOf(const STab& tab)
{
    return QString(tab.span < 0 ? "ValueLogs" : "SecLogs") + (tab.plus ? "70" : "");
}

// A query that fails leaves value(0) invalid, which toInt reads as 0 rows.
int rowCount(const QString& table)
{
    QSqlQuery query(QSqlDatabase::database(CONNECTION));
    query.exec("SELECT count(*) FROM " + table);
    query.next();
    return query.value(0).toInt();
}

// Any failing statement ends the bench through qFatal, so no figure is printed for a table left
// half emptied.
void run(const QString& sql)
{
    QSqlQuery query(QSqlDatabase::database(CONNECTION));
    if (!query.exec(sql))
        qFatal("%s failed", qPrintable(sql));
}

// Each byte is drawn from 0..255 by the unseeded global generator, so the stored values differ
// from run to run.
void randomize(quint8* pBytes, int nSize)
{
    for (int i = 0; i < nSize; ++i)
        pBytes[i] = quint8(QRandomGenerator::global()->bounded(256));
}

// Minute tabs get one logValues call per minute, all in one transaction; span tabs get a single
// saveSecLogValues call carrying a year's worth of entries.
void fill(const STab& tab)
{
    QSqlDatabase db = QSqlDatabase::database(CONNECTION);
    if (tab.span < 0)
    {
        db.transaction();
        for (int i = 0; i < MINUTES_PER_YEAR; ++i)
        {
            // Minute i lies 60 * i seconds after YEAR_START, so i = 1440 starts the second day of
            // the year in UTC seconds.
            const QDateTime minute = QDateTime::fromSecsSinceEpoch(YEAR_START + 60 * qint64(i));
            bool bOk;
            if (tab.plus)
            {
                SPrimLogEntry_70 record;
                randomize(record.m_Bytes, sizeof(record.m_Bytes));
                // i / 60 goes up by one every 60 rows: minute 125 passes 2.
                bOk = CMinuteLogDB70(CONNECTION)
                          .logValues(CFanValues70(record), i / 60, SERIAL_NR, 3, 4, minute);
            }
            else
            {
                SPrimLogEntry record;
                randomize(record.m_Bytes, sizeof(record.m_Bytes));
                bOk = CMinuteLogDB(CONNECTION)
                          .logValues(CFanValues(record), i / 60, 50, SERIAL_NR, 1, 2, 3, 4, minute, -70);
            }
            if (!bOk)
                qFatal("minute row %d not stored", i);
        }
        db.commit();
        return;
    }
    // The entry count fills 365 days with entries of the span's length: a span of 900 s would give
    // 31536000 / 900 = 35040 entries.
    const qint64 nLength = CSecLogDBBase::getTimeSpanSecs(tab.span);
    const int nEntries = int((365 * 86400LL) / nLength);
    // The time handed with the whole batch lies half a span after YEAR_START.
    QDateTime t = QDateTime::fromSecsSinceEpoch(YEAR_START + nLength / 2);
    bool bOk;
    if (tab.plus)
    {
        QVector<SSecLogEntry_70> entries(nEntries);
        for (auto& entry : entries)
        {
            randomize(entry.m_Bytes, SSecLogEntry_70::SIZE);
            entry.m_Bytes[25] &= 0xF3; // the flags the store keeps
        }
        bOk = CSecLogDB70(CONNECTION)
                  .saveSecLogValues(CLogging_70::EMaxTimeSpan(tab.span), entries, SERIAL_NR, t);
    }
    else
    {
        QVector<SSecLogEntry> entries(nEntries);
        for (auto& entry : entries)
        {
            randomize(entry.m_Bytes, sizeof(entry.m_Bytes));
            // The same mask as for the _70 entries.
            entry.m_Bytes[25] &= 0xF3;
        }
        bOk = CSecLogDB(CONNECTION).saveSecLogValues(CLogging::EMaxTimeSpan(tab.span), entries, SERIAL_NR, t);
    }
    if (!bOk)
        qFatal("span entries not stored");
}

// The number of columns written.
int exportTab(const STab& tab, const QString& path)
{
    // The view is set up by the store class that matches the tab, so each tab exports its own
    // table.
    QSqlQueryModel view;
    if (tab.span < 0 && tab.plus)
        CMinuteLogDB70(CONNECTION).setupQueryModelForDay(view, QDate(), SERIAL_NR);
    else if (tab.span < 0)
        CMinuteLogDB(CONNECTION).setupQueryModelForDay(view, QDate(), SERIAL_NR);
    else if (tab.plus)
        CSecLogDB70(CONNECTION).setupQueryModelForTimeSpan(view, tab.span, SERIAL_NR);
    else
        CSecLogDB(CONNECTION).setupQueryModelForTimeSpan(view, tab.span, SERIAL_NR);
    const CLogExport logExport(view);
    // The column count must be read before clear(), which empties the model; the export object is
    // built from the view before that.
    const int nColumns = view.columnCount();
    view.clear();
    // QSaveFile replaces the file at path only on commit, so a failed export leaves no partial
    // file under that name.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !logExport.write(&file, [](int) { return true; }) ||
        !file.commit())
        qFatal("export to %s failed", qPrintable(path));
    return nColumns;
}

// The whole file is read into memory so that the two exports can be compared byte for byte.
QByteArray contents(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// Returns only importData's verdict; main counts the tab's table afterwards to see where the rows
// went.
bool importFile(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    CDBImportData import;
    return import.importData(&file, nullptr);
}

// The sqlite3 shell's .import of the file into a table of as many columns, keyed like ours by
// time and serial number, in a database of its own: its script.
QString shellImportScript(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    QTextStream stream(&file);
    stream.setCodec("ISO 8859-1");
    QStringList headers;
    // Only the header record is read, using ';' as the separator and '"' as the quote.
    CVokDelimTextModel().readRecord(stream, ';', '"', headers);
    QStringList columns;
    // Stays 0 when no header is "SNR", which makes the key (c0, c0).
    int nSerialNr = 0;
    for (int c = 0; c < headers.size(); ++c)
    {
        columns << QString("c%1").arg(c);
        // Header cells hold the name, a newline and then the unit, so only the part before the
        // first newline is compared.
        if (headers[c].section('\n', 0, 0) == "SNR")
            nSerialNr = c;
    }
    // Example: the headers TIM, SNR, OM give "CREATE TABLE rows (c0,c1,c2, PRIMARY KEY(c0, c1));",
    // and --skip 1 leaves the header line out of the import.
    return QString("CREATE TABLE rows (%1, PRIMARY KEY(c0, c%2));\n"
                   ".mode csv\n.separator ;\n.import --skip 1 %3 rows\nSELECT count(*) FROM rows;\n")
        .arg(columns.join(','))
        .arg(nSerialNr)
        .arg(path);
}

// Returns the milliseconds since the last start or restart and restarts the timer, so successive
// calls time successive steps.
double msSince(QElapsedTimer& timer)
{
    const double dMs = timer.nsecsElapsed() / 1e6;
    timer.restart();
    return dMs;
}
} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir folder;
    prepareBenchEnvironment(folder);
    // TZ is set and tzset called before any row is written, so the local-time conversions follow
    // Berlin time.
    qputenv("TZ", "Europe/Berlin");
    tzset();
    QCoreApplication app(argc, argv);
    app.setApplicationName("bench_roundtrip");
    // If any of the four tables cannot be created, the bench exits with 1 before any tab runs.
    if (!CMinuteLogDB(CONNECTION).createTable() || !CMinuteLogDB70(CONNECTION).createTable() ||
        !CSecLogDB(CONNECTION).createTable() || !CSecLogDB70(CONNECTION).createTable())
        return 1;

    bool bAllEqual = true;
    // 2 unit types times 4 kinds gives 8 tabs: minute values and spans 0, 1 and 2 for each.
    for (const bool bPlus : {false, true})
        for (const int nSpan : {-1, 0, 1, 2})
        {
            const STab tab{bPlus, nSpan};
            const QString table = tableOf(tab);
            const QString first = folder.filePath("first.csv"), second = folder.filePath("second.csv");
            // The table is emptied first, so nStored counts only the rows of this fill.
            run("DELETE FROM " + table);
            fill(tab);
            const int nStored = rowCount(table);
            QElapsedTimer timer;
            timer.start();
            const int nColumns = exportTab(tab, first);
            const double dExport = msSince(timer);
            run("DELETE FROM " + table);
            // Discards the time of the DELETE, so dImport covers the import alone.
            msSince(timer);
            if (!importFile(first))
                qFatal("import of %s failed", qPrintable(table));
            const double dImport = msSince(timer);
            const int nImported = rowCount(table);
            // The returned column count is not needed again; the second file is compared with the
            // first.
            exportTab(tab, second);
            // A tab passes only when the bytes are identical and the row counts are equal.
            const bool bEqual = contents(first) == contents(second) && nImported == nStored;
            bAllEqual = bAllEqual && bEqual;
            std::printf("%-11s %-13s %7d rows stored, %7d imported; export %6.0f ms, import %6.0f ms; "
                        "second export %s\n",
                        qPrintable(table),
                        nSpan < 0 ? "minute values" : qPrintable(QString("span %1").arg(nSpan)), nStored,
                        nImported, dExport, dImport, bEqual ? "byte-identical" : "DIFFERS");
            if (nSpan < 0)
            {
                // Taking turns, so that both sides meet the same load of a busy machine.
                const QString script = shellImportScript(first);
                // Starting at 1e300 lets std::min take the first run's time.
                double dOurs = 1e300;
                double dShell = 1e300;
                QByteArray shellRows;
                for (int r = 0; r < 3; ++r)
                {
                    // Every round starts from an empty table; success of this import was already
                    // checked above.
                    run("DELETE FROM " + table);
                    timer.restart();
                    importFile(first);
                    dOurs = std::min(dOurs, msSince(timer));
                    dShell = std::min(dShell, shellRun(folder.filePath("shell.sql"), script, &shellRows));
                }
                // The ratio is shell time divided by our time: 300 ms against 400 ms gives 0.75,
                // which meets the target, and a higher ratio means our import is faster.
                std::printf(
                    "  import of the export (%d columns), best of three: %.0f ms; sqlite3 shell .import of "
                    "the same file (%s rows): %.0f ms; ratio %.2f (target >= 0.6)\n",
                    nColumns, dOurs, shellRows.constData(), dShell, dShell / dOurs);
            }
        }
    // Exits 0 only when every tab came back unchanged.
    return bAllEqual ? 0 : 1;
}
