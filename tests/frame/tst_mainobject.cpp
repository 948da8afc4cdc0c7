/*
 * Tests the polling object against a simulated unit reached over a pseudo-terminal, with every
 * call made from the test's own thread. Each test calls start() to get a fresh unit and polling
 * object; onComPortChanged then identifies the unit and polls it once, on_Timer drives each later
 * poll, and retrieveSecLog reads a ring of log entries chunk by chunk into the SecLogs or
 * SecLogs70 table. The helpers read the results back from the frames the unit received and from
 * the rows stored through the "WorkerThread" connection. The tables are created once, emptied
 * before each test, and torn down in a fixed order after it: the object, then the shared port,
 * then the unit.
 */
#include "Fan.h"
#include "FanPollingThread.h"
#include "Fan_70_PC.h"
#include "MainObject.h"
#include "SecLogDB.h"
#include "SecLogDB70.h"
#include "SimRequests.h"
#include "SimUnit.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>
#include <atomic>
#include <memory>

// The polling object against the simulated unit over a pseudo-terminal, in the test's thread.
using namespace unitsim;

namespace
{
// Collects the first argument of each recorded signalRozirarionState emission, which is the state,
// in the order the emissions came.
QList<int> states(const QSignalSpy& spy)
{
    QList<int> out;
    for (const auto& args : spy)
        out << args.at(0).toInt();
    return out;
}

// Collects the first argument of each recorded retrieval progress emission. The body matches
// states(); the separate name keeps each test's checks readable.
QList<int> progress(const QSignalSpy& spy)
{
    QList<int> out;
    for (const auto& args : spy)
        out << args.at(0).toInt();
    return out;
}

// The ring indices the retrieval asked for, in order.
QList<int> secLogRequestStarts(const CSimUnit& sim)
{
    QList<int> out;
    // Acknowledgements are skipped. The start index is read little-endian from data bytes 2 and 3,
    // so bytes 0x5F and 0x00 give 95.
    for (const SSimFrame& f : sim.receivedFrames())
        if (!f.isAck() && f.messageCode() == HLP_REPORT_SEC_LOG)
            out << (quint8(f.data[2]) | (quint8(f.data[3]) << 8));
    return out;
}

// Counts the identification requests the unit received, acknowledgements excluded, so a test can
// show that identification happened only once.
int identificationRequests(const CSimUnit& sim)
{
    int n = 0;
    for (const SSimFrame& f : sim.receivedFrames())
        n += !f.isAck() && f.messageCode() == HLP_REPORT_IDENT ? 1 : 0;
    return n;
}

QList<qint64> storedStamps(const QString& table, int serial)
{
    QSqlQuery q(QSqlDatabase::database("WorkerThread"));
    // A table name cannot be a bound placeholder, so it is spliced into the text. The serial
    // number is still bound.
    q.prepare(QString("SELECT LogTimestamp FROM %1 WHERE SNR = ? ORDER BY LogTimestamp").arg(table));
    q.addBindValue(serial);
    QList<qint64> out;
    // A failed query yields an empty list, which reads the same as a table with no rows for that
    // serial number.
    if (q.exec())
        while (q.next())
            out << q.value(0).toLongLong();
    return out;
}

qint64 utc(const char* text)
{
    // The texts end in Z, so they parse as UTC and give the seconds-since-epoch form that
    // LogTimestamp holds.
    return QDateTime::fromString(text, Qt::ISODate).toSecsSinceEpoch();
}
} // namespace

class TestMainObject : public QObject
{
    Q_OBJECT

    std::unique_ptr<CSimUnit> m_pSim;
    std::unique_ptr<CMainObject> m_pObject;
    // Each wait the object asks for, in milliseconds and in order, is recorded here instead of
    // being slept. Tests compare the list, for example {8000} when the unit is still in its
    // bootloader.
    QList<int> m_Sleeps;

    // Starts a unit and a polling object whose waits are recorded, not slept.
    void start(const SSimUnitModel& model)
    {
        m_pSim.reset(new CSimUnit(model));
        QVERIFY(m_pSim->start());
        m_pObject.reset(new CMainObject(false));
        // A ten-minute interval keeps the timer from firing during a test, so polls come only from
        // onComPortChanged and explicit on_Timer calls.
        m_pObject->setPollInterval(600000);
        m_pObject->setSleep([this](int ms) { m_Sleeps << ms; });
        // A fixed clock at 12:07 UTC on 2024-01-10 makes every timestamp derived from "now"
        // predictable, as the retrieval tests rely on.
        m_pObject->setClock([] { return QDateTime::fromString("2024-01-10T12:07:00Z", Qt::ISODate); });
    }

    // The nth reply carries another id, and the unit sends it again only after the PC's wait: the
    // request fails (a reply of another id is passed over, a resend in time would be taken).
    void refuseReply(int nth)
    {
        // A one-minute acknowledgement timeout on the unit keeps its resend from arriving while
        // the PC still waits, so the refused reply really fails the request.
        m_pSim->setAckTimeoutMs(60000);
        // The reply count starts when the fault is added. The tests count on this: refuseReply(1)
        // before a port change hits the identification, and refuseReply(2) after it hits the
        // second reply of the next poll.
        m_pSim->addFault({ESimFault::WrongReplyId, 99, nth, 1});
    }

private slots:
    // The tables are created once through the "WorkerThread" connection. storedStamps and the
    // triggers later use the same connection by name after these objects are gone.
    void initTestCase()
    {
        CSecLogDB db("WorkerThread");
        QVERIFY(db.createTable());
        CSecLogDB70 db70("WorkerThread");
        QVERIFY(db70.createTable());
    }
    void init()
    {
        // Each test starts with no recorded waits and with both log tables emptied through
        // deleteRecords(-1), so the row counts checked belong to that test alone.
        m_Sleeps.clear();
        CSecLogDB("WorkerThread").deleteRecords(-1);
        CSecLogDB70("WorkerThread").deleteRecords(-1);
    }
    void cleanup()
    {
        // The polling object goes first, then the shared port it used is closed, and the simulated
        // unit at the far end of that port is removed last.
        m_pObject.reset();
        CFanBase::closeComPort();
        m_pSim.reset();
    }

    void identifiesAndChoosesUnitClass_data();
    void identifiesAndChoosesUnitClass();
    void bootloaderIsAskedToStartTheApplication();
    void pollIdentifiesAfterFailedIdentification();
    void unprogrammedUnitIsIdentifiedOnce();
    void samePortAndUnplugging();
    void unitObjectsStayFewOverManySwaps_data();
    void unitObjectsStayFewOverManySwaps();
    void pollTimerDrivesPolls();
    void failedRequestsReportCommunicationError_data();
    void failedRequestsReportCommunicationError();
    void countersAreReadEverySixthPoll();
    void derivedCounterValues_data();
    void derivedCounterValues();
    void wifiSignalStrength_data();
    void wifiSignalStrength();
    void retrievalInChunksOverTheRingEnd();
    void retrievalOfAnEmptySpan();
    void retrievalStopsAtCommunicationError();
    void retrievalStopsWhenTheStoreFails();
    void retrievalOfPlusUnit();
    void retrievalRefusesUnknownSpan();
    void retrievalOnlyOfTheUnitAskedFor_data();
    void retrievalOnlyOfTheUnitAskedFor();
    void persistentCounters();
    void credentialsReachOnlyATolVane100_data();
    void credentialsReachOnlyATolVane100();
    void pollingThreadHandsOverItsObject();
};

void TestMainObject::identifiesAndChoosesUnitClass_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("bootVersion");
    QTest::addColumn<QString>("hwVersion");
    // Each row gives the unit type and the bootloader and hardware version strings the first poll
    // is expected to carry.
    QTest::newRow("tolVane100") << int(EUnitType::TolVane100) << "1.02"
                                << "3";
    QTest::newRow("plus") << int(EUnitType::TolVanePlus) << "1.01"
                          << "2";
}

void TestMainObject::identifiesAndChoosesUnitClass()
{
    QFETCH(int, type);
    QFETCH(QString, bootVersion);
    QFETCH(QString, hwVersion);
    const bool bPlus = type == int(EUnitType::TolVanePlus);
    start(SSimUnitModel::make(EUnitType(type), 4711));
    QSignalSpy stateSpy(m_pObject.get(), &CMainObject::signalRozirarionState);
    QSignalSpy values(m_pObject.get(), &CMainObject::signalCurrentValues);
    QSignalSpy values70(m_pObject.get(), &CMainObject::signalCurrentValues70);

    m_pObject->onComPortChanged(m_pSim->portName());

    // Exactly one state emission: the identification's. Its second argument is the serial number
    // and its third tells whether the unit is a plus unit.
    QCOMPARE(states(stateSpy), QList<int>({STATE_OK}));
    QCOMPARE(stateSpy.at(0).at(1).toInt(), 4711);
    QCOMPARE(stateSpy.at(0).at(2).toBool(), bPlus);
    // A plus unit gets a CFan_70_PC object, and getUnitType reports 1 for it and 0 for a
    // tolVane100.
    QCOMPARE(qobject_cast<CFan_70_PC*>(m_pObject->fan()) != nullptr, bPlus);
    QCOMPARE(m_pObject->fan()->getUnitType(), bPlus ? 1 : 0);
    // one poll at once after the identification
    const QSignalSpy& got = bPlus ? values70 : values;
    // The poll after identification emits only on the signal of the unit's own type.
    QCOMPARE(got.count(), 1);
    QCOMPARE((bPlus ? values : values70).count(), 0);
    QCOMPARE(got.at(0).at(1).toInt(), 4711);
    QCOMPARE(got.at(0).at(2).toString(), hwVersion);
    QCOMPARE(got.at(0).at(3).toString(), bootVersion); // the bootloader's at a port change
    QCOMPARE(got.at(0).at(4).toInt(), 1234);           // operating hours
    QCOMPARE(got.at(0).at(5).toInt(), 321);            // filter hours
    QVERIFY(m_pObject->isPolling());
    // A successful identification asks for no wait at all.
    QCOMPARE(m_Sleeps, QList<int>());

    // the other type plugged in on another port replaces the unit object
    CSimUnit other(SSimUnitModel::make(bPlus ? EUnitType::TolVane100 : EUnitType::TolVanePlus, 99));
    QVERIFY(other.start());
    m_pObject->onComPortChanged(other.portName());
    QCOMPARE(m_pObject->fan()->getUnitType(), bPlus ? 0 : 1);
    QCOMPARE(m_pObject->serialNr(), 99);
    // The swap passes through STATE_NOT_ROZIRARED before the new unit reports STATE_OK.
    QCOMPARE(states(stateSpy), QList<int>({STATE_OK, STATE_NOT_ROZIRARED, STATE_OK}));
    QCOMPARE(stateSpy.last().at(2).toBool(), !bPlus);
    // The port now leads to the local unit `other`, which is destroyed when the function returns,
    // before cleanup runs. So the port is closed here.
    CFanBase::closeComPort();
}

void TestMainObject::bootloaderIsAskedToStartTheApplication()
{
    SSimUnitModel model = SSimUnitModel::make(EUnitType::TolVane100, 12);
    // runningPart is set to 1 so the simulated unit starts in its bootloader rather than in its
    // application.
    model.ident.runningPart = 1;
    start(model);
    QSignalSpy stateSpy(m_pObject.get(), &CMainObject::signalRozirarionState);
    QSignalSpy values(m_pObject.get(), &CMainObject::signalCurrentValues);

    m_pObject->onComPortChanged(m_pSim->portName());

    // Identifying a unit that is in its bootloader reports a communication error, and the object
    // asks for one wait of 8000 ms.
    QCOMPARE(states(stateSpy), QList<int>({STATE_COMMUNICATION_ERROR}));
    QCOMPARE(m_Sleeps, QList<int>({8000}));
    // QTRY_COMPARE keeps the event loop turning until the simulated unit has handled the start
    // request, since the model changes only when it does.
    QTRY_COMPARE(int(m_pSim->model().ident.runningPart), 3); // the start request arrives unacknowledged
    QCOMPARE(values.count(), 0);
    QVERIFY(m_pObject->isPolling());

    // the next poll knows the serial number and reads the state
    m_pObject->on_Timer();
    // With the application now running, one timer poll is enough to emit values carrying serial
    // number 12.
    QCOMPARE(values.count(), 1);
    QCOMPARE(values.at(0).at(1).toInt(), 12);
    QCOMPARE(states(stateSpy).last(), int(STATE_OK));
}

void TestMainObject::pollIdentifiesAfterFailedIdentification()
{
    start(SSimUnitModel::make(EUnitType::TolVanePlus, 70002));
    QSignalSpy stateSpy(m_pObject.get(), &CMainObject::signalRozirarionState);
    QSignalSpy values70(m_pObject.get(), &CMainObject::signalCurrentValues70);
    // The first reply after this call is the identification's, so identification fails.
    refuseReply(1);

    m_pObject->onComPortChanged(m_pSim->portName());
    QCOMPARE(states(stateSpy), QList<int>({STATE_COMMUNICATION_ERROR}));
    // serialNr() gives -1 while the unit is unknown. Polling goes on regardless.
    QCOMPARE(m_pObject->serialNr(), -1);
    QVERIFY(m_pObject->isPolling());

    // the poll identifies the unit, and a plus unit is then polled as one
    m_pObject->on_Timer();
    QCOMPARE(m_pObject->serialNr(), 70002);
    // The same poll that identifies the unit also swaps in the plus unit object before reading the
    // values.
    QCOMPARE(m_pObject->fan()->getUnitType(), 1);
    QCOMPARE(values70.count(), 1);
    // On a timer poll the third field carries the application's version; at a port change it
    // carries the bootloader's.
    QCOMPARE(values70.at(0).at(3).toString(), QString("1.10")); // the application's version here
    QCOMPARE(states(stateSpy).last(), int(STATE_OK));
}

void TestMainObject::unprogrammedUnitIsIdentifiedOnce()
{
    // 0xFFFFFFFF is a serial number like any other, not "not identified yet"
    start(SSimUnitModel::make(EUnitType::TolVane100, 0xFFFFFFFFu));
    QSignalSpy stateSpy(m_pObject.get(), &CMainObject::signalRozirarionState);
    QSignalSpy values(m_pObject.get(), &CMainObject::signalCurrentValues);
    m_pObject->onComPortChanged(m_pSim->portName());
    m_pObject->on_Timer();
    m_pObject->on_Timer();
    // Three emissions: one from the port change and one from each of the two timer polls.
    QCOMPARE(values.count(), 3);
    // Only one identification request is sent in all, so 0xFFFFFFFF is never taken as "unknown"
    // and asked for again.
    QCOMPARE(identificationRequests(*m_pSim), 1);
    // serialNr() is wider than 32 bits, so the unprogrammed value 0xFFFFFFFF and the unknown -1
    // stay apart.
    QCOMPARE(m_pObject->serialNr(), qint64(0xFFFFFFFFu));
    QCOMPARE(values.last().at(1).value<quint32>(), 0xFFFFFFFFu);
    QCOMPARE(stateSpy.at(0).at(1).toLongLong(), qint64(0xFFFFFFFFu));
}

void TestMainObject::samePortAndUnplugging()
{
    start(SSimUnitModel::make(EUnitType::TolVanePlus, 5));
    m_pObject->onComPortChanged(m_pSim->portName());
    QSignalSpy stateSpy(m_pObject.get(), &CMainObject::signalRozirarionState);
    QSignalSpy values(m_pObject.get(), &CMainObject::signalCurrentValues70);
    // Earlier traffic is cleared so requestCount sees only what the repeated port change sends.
    m_pSim->clearRecords();

    // Naming the port already in use changes nothing: no state, no poll, no request.
    m_pObject->onComPortChanged(m_pSim->portName());
    QCOMPARE(stateSpy.count(), 0);
    QCOMPARE(values.count(), 0);
    QCOMPARE(requestCount(*m_pSim), 0);

    // unplugged: the port is closed, the plus object gives way to a tolVane100 object, the
    // timer keeps running and the state is left to the next poll
    m_pObject->onComPortChanged(QString());
    QVERIFY(CFanBase::getComPortName().isEmpty());
    QCOMPARE(m_pObject->fan()->getUnitType(), 0);
    QVERIFY(m_pObject->isPolling());
    QCOMPARE(stateSpy.count(), 0);
    m_pObject->on_Timer();
    // The first poll without a port is the one that reports the communication error.
    QCOMPARE(states(stateSpy), QList<int>({STATE_COMMUNICATION_ERROR}));
}

void TestMainObject::unitObjectsStayFewOverManySwaps_data()
{
    QTest::addColumn<bool>("unplugged");
    QTest::newRow("the other type on another port") << false;
    QTest::newRow("unplugged between") << true;
}

// A program left running for months sees units of both types come and go: every swap of the unit
// type kept the replaced unit object until the end. The object in use still talks to the unit
// there: it polls it and reads its second log.
void TestMainObject::unitObjectsStayFewOverManySwaps()
{
    QFETCH(bool, unplugged);
    start(SSimUnitModel::make(EUnitType::TolVane100, 100));
    CSimUnit plus(SSimUnitModel::make(EUnitType::TolVanePlus, 70));
    QVERIFY(plus.start());
    QSignalSpy values(m_pObject.get(), &CMainObject::signalCurrentValues);
    QSignalSpy values70(m_pObject.get(), &CMainObject::signalCurrentValues70);
    QSignalSpy progressSpy(m_pObject.get(), &CMainObject::signalSecLogRetrievalProcess);
    const int nSwaps = 20;
    // Odd swaps bring the plus unit and even swaps the tolVane100. Only the last two, numbers 21
    // and 22, are polled and read, one unit of each type.
    for (int nSwap = 1; nSwap <= nSwaps + 2; ++nSwap)
    {
        const bool bPlus = nSwap % 2 == 1;
        if (unplugged)
            m_pObject->onComPortChanged(QString());
        // The spies are cleared each time, so the checks below count only what happened since this
        // swap.
        values.clear();
        values70.clear();
        m_pObject->onComPortChanged((bPlus ? plus : *m_pSim).portName());
        QCOMPARE(m_pObject->serialNr(), bPlus ? 70 : 100);
        QCOMPARE(m_pObject->fan()->getUnitType(), bPlus ? 1 : 0);
        if (nSwap <= nSwaps)
            continue;
        // the last two swaps: one unit of each type, polled and read as the owner would
        m_pObject->on_Timer();
        // Two emissions: the poll at the port change and the timer poll.
        QCOMPARE((bPlus ? values70 : values).count(), 2);
        QCOMPARE((bPlus ? values : values70).count(), 0);
        QCOMPARE((bPlus ? values70 : values).last().at(1).toInt(), bPlus ? 70 : 100);
        progressSpy.clear();
        m_pObject->retrieveSecLog(CLogging::TS_DAY, bPlus ? 70 : 100, bPlus);
        QCOMPARE(progress(progressSpy).last(), int(CMainObject::PROGRESS_DONE));
        QVERIFY(!storedStamps(bPlus ? "SecLogs70" : "SecLogs", bPlus ? 70 : 100).isEmpty());
    }
    // Counts the unit objects that are children of the polling object. The one in use must be
    // among them, and at most two may be alive after 22 swaps.
    const QList<CFanBase*> units = m_pObject->findChildren<CFanBase*>();
    QVERIFY(units.contains(m_pObject->fan()));
    QVERIFY2(units.size() <= 2, qPrintable(QString("%1 unit objects alive").arg(units.size())));
    CFanBase::closeComPort();
}

void TestMainObject::pollTimerDrivesPolls()
{
    start(SSimUnitModel::make(EUnitType::TolVane100));
    // A 5 ms interval lets the real timer fire. After the poll at the port change, a second
    // emission must arrive within five seconds.
    m_pObject->setPollInterval(5);
    QSignalSpy values(m_pObject.get(), &CMainObject::signalCurrentValues);
    m_pObject->onComPortChanged(m_pSim->portName());
    QCOMPARE(values.count(), 1);
    QVERIFY(values.wait(5000));
}

void TestMainObject::failedRequestsReportCommunicationError_data()
{
    QTest::addColumn<int>("failingReply");
    // After the identification at the port change: replies 1 state, 2.. counters.
    QTest::newRow("state") << 1;
    QTest::newRow("counters") << 2;
}

void TestMainObject::failedRequestsReportCommunicationError()
{
    QFETCH(int, failingReply);
    start(SSimUnitModel::make(EUnitType::TolVane100));
    QSignalSpy stateSpy(m_pObject.get(), &CMainObject::signalRozirarionState);
    QSignalSpy values(m_pObject.get(), &CMainObject::signalCurrentValues);
    // the identification is the first reply
    refuseReply(1 + failingReply);

    m_pObject->onComPortChanged(m_pSim->portName());

    // Identification succeeds, then the failed state or counter request turns the state into a
    // communication error.
    QCOMPARE(states(stateSpy), QList<int>({STATE_OK, STATE_COMMUNICATION_ERROR}));
    // If either request of the poll fails, no values are emitted at all.
    QCOMPARE(values.count(), 0);
}

void TestMainObject::countersAreReadEverySixthPoll()
{
    start(SSimUnitModel::make(EUnitType::TolVane100));
    QSignalSpy values(m_pObject.get(), &CMainObject::signalCurrentValues);
    m_pObject->onComPortChanged(m_pSim->portName()); // poll 1 reads them
    // The counter changes only after poll 1 has read it.
    m_pSim->updateModel([](SSimUnitModel& m) { m.counters[CPersCounter_ReadOnly::CNT_FAN_COMM_FCA] = 777; });
    for (int poll = 2; poll <= 7; ++poll)
        m_pObject->on_Timer();
    QList<quint32> succeeded;
    for (const auto& args : values)
        succeeded << args.at(9).value<quint32>();
    // Polls 2 to 6 still show 43, the value read at poll 1. Poll 7 reads the counters again and
    // shows 777, so they are read at polls 1, 7 and so on.
    QCOMPARE(succeeded, QList<quint32>({43, 43, 43, 43, 43, 43, 777}));
}

void TestMainObject::derivedCounterValues_data()
{
    QTest::addColumn<quint32>("deiceTemp");
    QTest::addColumn<bool>("deicing");
    // The rows expect deicing for 1 and 9, and none for 0, 10 or 0xFFFFFFFF.
    QTest::newRow("0") << 0u << false;
    QTest::newRow("1") << 1u << true;
    QTest::newRow("9") << 9u << true;
    QTest::newRow("10") << 10u << false;
    QTest::newRow("negative") << 0xFFFFFFFFu << false;
}

void TestMainObject::derivedCounterValues()
{
    QFETCH(quint32, deiceTemp);
    QFETCH(bool, deicing);
    SSimUnitModel model = SSimUnitModel::make(EUnitType::TolVane100);
    model.counters[39] = deiceTemp;
    model.counters[41] = 0xC5; // only the low six bits count: 5
    model.counters[42] = 0x40; // 0
    model.counters[43] = 100000;
    model.counters[44] = 17;
    start(model);
    QSignalSpy values(m_pObject.get(), &CMainObject::signalCurrentValues);
    m_pObject->onComPortChanged(m_pSim->portName());
    QCOMPARE(values.count(), 1);
    const QList<QVariant>& args = values.at(0);
    QCOMPARE(args.at(6).toBool(), deicing);
    // The expected values fit the low six bits less one: 0xC5 gives 5 and the field shows 4; 0x40
    // gives 0 and the field shows -1.
    QCOMPARE(args.at(7).toInt(), 4);
    QCOMPARE(args.at(8).toInt(), -1);
    // Counters 43 and 44 reach fields 9 and 10 unchanged.
    QCOMPARE(args.at(9).value<quint32>(), 100000u);
    QCOMPARE(args.at(10).value<quint32>(), 17u);
}

void TestMainObject::wifiSignalStrength_data()
{
    QTest::addColumn<int>("appMain");
    QTest::addColumn<bool>("failWifi");
    QTest::addColumn<int>("rssi");
    // An application 1 unit has no Wi-Fi and reports 0. Application 2 reports the unit's -55, or
    // 100 when its Wi-Fi read fails.
    QTest::newRow("application 1: no Wi-Fi") << 1 << false << 0;
    QTest::newRow("application 2") << 2 << false << -55;
    QTest::newRow("application 2, failed read") << 2 << true << 100;
}

void TestMainObject::wifiSignalStrength()
{
    QFETCH(int, appMain);
    QFETCH(bool, failWifi);
    QFETCH(int, rssi);
    SSimUnitModel model = SSimUnitModel::make(EUnitType::TolVane100);
    model.ident.appMain = quint8(appMain);
    start(model);
    QSignalSpy values(m_pObject.get(), &CMainObject::signalCurrentValues);
    m_pObject->onComPortChanged(m_pSim->portName());
    if (failWifi)
        refuseReply(2); // state, then Wi-Fi
    m_pObject->on_Timer();
    // Even with a failed Wi-Fi read, the poll still emits its values, with 100 in field 11.
    QCOMPARE(values.count(), 2);
    QCOMPARE(values.at(1).at(11).toInt(), rssi);
    if (appMain > 1)
        QVERIFY(g_bWifiAvailable);
}

void TestMainObject::retrievalInChunksOverTheRingEnd()
{
    SSimUnitModel model = SSimUnitModel::make(EUnitType::TolVane100, 4711);
    SSecLogRing& ring = model.secLogs[CLogging::TS_QUARTER_HOUR];
    // Entry 0 is taken before the resize and copied into every slot, so each index the retrieval
    // asks for holds an entry.
    const QByteArray entry = ring.entries[0];
    ring.resize(100);
    for (int i = 0; i < 100; ++i)
        ring.entries[i] = entry;
    // With 25 entries used and the oldest at 95, the entries lie at 95..99 and then wrap to 0..19.
    ring.used = 25;
    ring.oldest = 95;
    start(model);
    m_pObject->onComPortChanged(m_pSim->portName());
    QSignalSpy spy(m_pObject.get(), &CMainObject::signalSecLogRetrievalProcess);

    m_pObject->retrieveSecLog(CLogging::TS_QUARTER_HOUR, 4711, false);

    // The span is read in chunks of ten starting at 95, 5 and 15 (95..4 wraps, then 5..14, then
    // 15..19). The 40 and 80 are 10 and 20 of the 25 entries.
    QCOMPARE(progress(spy), QList<int>({0, 0, 40, 80, -1}));
    QCOMPARE(spy.at(0).at(1).value<CLogging::EMaxTimeSpan>(), CLogging::TS_QUARTER_HOUR);
    QCOMPARE(secLogRequestStarts(*m_pSim), QList<int>({95, 5, 15}));
    // 12:07 lies in the period from 12:00; the newest entry stands for the middle of the one
    // before, the oldest 24 quarter hours earlier
    const QList<qint64> stamps = storedStamps("SecLogs", 4711);
    QCOMPARE(stamps.count(), 25);
    // Each step is 15 minutes, so 24 steps back from 11:52:30 is six hours earlier, 05:52:30.
    QCOMPARE(stamps.first(), utc("2024-01-10T05:52:30Z"));
    QCOMPARE(stamps.last(), utc("2024-01-10T11:52:30Z"));
}

void TestMainObject::retrievalOfAnEmptySpan()
{
    SSimUnitModel model = SSimUnitModel::make(EUnitType::TolVane100, 4711);
    model.secLogs[CLogging::TS_DAY].erase();
    start(model);
    m_pObject->onComPortChanged(m_pSim->portName());
    QSignalSpy spy(m_pObject.get(), &CMainObject::signalSecLogRetrievalProcess);
    m_pObject->retrieveSecLog(CLogging::TS_DAY, 4711, false);
    // The empty span gets -2 before the closing -1, and no read request is sent.
    QCOMPARE(progress(spy), QList<int>({0, -2, -1}));
    QCOMPARE(secLogRequestStarts(*m_pSim), QList<int>());
}

void TestMainObject::retrievalStopsAtCommunicationError()
{
    SSimUnitModel model = SSimUnitModel::make(EUnitType::TolVane100, 8);
    // Twenty-four monthly entries, each copied from the quarter-hour ring's first entry.
    model.secLogs[CLogging::TS_MONTH].resize(24);
    for (int i = 0; i < 24; ++i)
        model.secLogs[CLogging::TS_MONTH].push(model.secLogs[CLogging::TS_QUARTER_HOUR].entries[0]);
    start(model);
    m_pObject->onComPortChanged(m_pSim->portName());
    QSignalSpy stateSpy(m_pObject.get(), &CMainObject::signalRozirarionState);
    QSignalSpy spy(m_pObject.get(), &CMainObject::signalSecLogRetrievalProcess);
    // replies: the counts, then two per chunk of ten (five entries each); the third chunk fails
    refuseReply(6);

    m_pObject->retrieveSecLog(CLogging::TS_MONTH, 8, false);

    // After two chunks, 20 of 24 entries are stored: 20 * 100 / 24 truncates to 83, while 10 * 100
    // / 24 truncates to the 41 shown before the third chunk fails. The run ends at -3.
    QCOMPARE(progress(spy), QList<int>({0, 0, 41, -3}));
    QCOMPARE(states(stateSpy), QList<int>({STATE_COMMUNICATION_ERROR}));
    // The two chunks already read stay stored after the failure.
    QCOMPARE(storedStamps("SecLogs", 8).count(), 20);
}

void TestMainObject::retrievalStopsWhenTheStoreFails()
{
    // The database takes the first chunk, then refuses (as a full disk or a lock past the wait
    // would): the retrieval ends with a failure that says how much was stored, never with "done".
    SSimUnitModel model = SSimUnitModel::make(EUnitType::TolVane100, 4711);
    // A ring of 30 slots with 25 entries pushed.
    model.secLogs[CLogging::TS_QUARTER_HOUR].resize(30);
    for (int i = 0; i < 25; ++i)
        model.secLogs[CLogging::TS_QUARTER_HOUR].push(model.secLogs[CLogging::TS_QUARTER_HOUR].entries[0]);
    start(model);
    m_pObject->onComPortChanged(m_pSim->portName());
    // The trigger aborts every insert once ten rows exist, so the first chunk of ten is stored and
    // the eleventh insert fails.
    QSqlQuery(QSqlDatabase::database("WorkerThread"))
        .exec("CREATE TRIGGER refuse BEFORE INSERT ON SecLogs WHEN (SELECT count(*) FROM SecLogs) >= 10 "
              "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END;");
    QSignalSpy spy(m_pObject.get(), &CMainObject::signalSecLogRetrievalProcess);
    QSignalSpy failure(m_pObject.get(), &CMainObject::signalSecLogStoreFailure);

    m_pObject->retrieveSecLog(CLogging::TS_QUARTER_HOUR, 4711, false);
    // init only deletes rows, so the trigger is dropped at once to keep later tests' inserts
    // working.
    QSqlQuery(QSqlDatabase::database("WorkerThread")).exec("DROP TRIGGER refuse");

    QCOMPARE(progress(spy), QList<int>({0, 0, CMainObject::PROGRESS_STORE_FAILED}));
    QCOMPARE(failure.count(), 1);
    QCOMPARE(failure.at(0).at(0).value<CLogging::EMaxTimeSpan>(), CLogging::TS_QUARTER_HOUR);
    // The failure reports ten entries stored out of 25.
    QCOMPARE(failure.at(0).at(1).toInt(), 10);
    QCOMPARE(failure.at(0).at(2).toInt(), 25);
    QCOMPARE(storedStamps("SecLogs", 4711).count(), 10);
}

void TestMainObject::retrievalOfPlusUnit()
{
    start(SSimUnitModel::make(EUnitType::TolVanePlus, 70001)); // five daily entries
    m_pObject->onComPortChanged(m_pSim->portName());
    QSignalSpy spy(m_pObject.get(), &CMainObject::signalSecLogRetrievalProcess);
    m_pObject->retrieveSecLog(CLogging::TS_DAY, 70001, true);
    // Five entries fit in one chunk, so a single 0 follows the opening one.
    QCOMPARE(progress(spy), QList<int>({0, 0, -1}));
    const QList<qint64> stamps = storedStamps("SecLogs70", 70001);
    QCOMPARE(stamps.count(), 5);
    // The newest daily entry is stamped 12:00 on the day before the fixed clock's day.
    QCOMPARE(stamps.last(), utc("2024-01-09T12:00:00Z"));
    QCOMPARE(storedStamps("SecLogs", 70001).count(), 0);
}

void TestMainObject::retrievalRefusesUnknownSpan()
{
    start(SSimUnitModel::make(EUnitType::TolVane100, 4711));
    m_pObject->onComPortChanged(m_pSim->portName());
    QSignalSpy spy(m_pObject.get(), &CMainObject::signalSecLogRetrievalProcess);
    m_pSim->clearRecords();
    // Span value 3 is refused outright: no progress is emitted and no request is sent.
    m_pObject->retrieveSecLog(CLogging::EMaxTimeSpan(3), 4711, false);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(requestCount(*m_pSim), 0);
}

void TestMainObject::retrievalOnlyOfTheUnitAskedFor_data()
{
    QTest::addColumn<qint64>("serialNr"); // the unit on the port is the tolVane100 4711
    QTest::addColumn<bool>("plus");
    QTest::newRow("another serial number") << qint64(4712) << false;
    QTest::newRow("a plus unit of the number") << qint64(4711) << true;
    QTest::newRow("no unit") << qint64(CMainObject::SERIAL_NR_UNKNOWN) << false;
}

// The request arrives after the unit it was made for may have gone: another is asked for nothing.
void TestMainObject::retrievalOnlyOfTheUnitAskedFor()
{
    QFETCH(qint64, serialNr);
    QFETCH(bool, plus);
    start(SSimUnitModel::make(EUnitType::TolVane100, 4711));
    m_pObject->onComPortChanged(m_pSim->portName());
    QSignalSpy spy(m_pObject.get(), &CMainObject::signalSecLogRetrievalProcess);
    m_pSim->clearRecords();
    m_pObject->retrieveSecLog(CLogging::TS_QUARTER_HOUR, serialNr, plus);
    // A serial number or unit type other than the unit on the port gets a single
    // communication-error progress and nothing is sent to the unit.
    QCOMPARE(progress(spy), QList<int>({CMainObject::PROGRESS_COMMUNICATION_ERROR}));
    QCOMPARE(requestCount(*m_pSim), 0);
}

void TestMainObject::persistentCounters()
{
    start(SSimUnitModel::make(EUnitType::TolVane100));
    QSignalSpy spy(m_pObject.get(), &CMainObject::signalPersCountersUpdated);
    // With no port, the signal still comes, carrying empty name and value lists.
    m_pObject->retrievePersCounter(); // no port yet
    m_pObject->onComPortChanged(m_pSim->portName());
    m_pObject->retrievePersCounter();
    QCOMPARE(spy.count(), 2);
    QVERIFY(spy.at(0).at(0).toStringList().isEmpty());
    QVERIFY(spy.at(0).at(1).value<QList<quint32>>().isEmpty());
    const QStringList names = spy.at(1).at(0).toStringList();
    const QList<quint32> values = spy.at(1).at(1).value<QList<quint32>>();
    // 74 counters are reported. Counter 1 holds the 1234 operating hours the poll shows in field
    // 4.
    QCOMPARE(names.count(), 74);
    QCOMPARE(values.count(), 74);
    QCOMPARE(names.at(1), QString("Total operating hours"));
    QCOMPARE(values.at(1), 1234u);
    QCOMPARE(values.at(73), 73u);
}

void TestMainObject::credentialsReachOnlyATolVane100_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("portOpen");
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("unit"); // the serial number the request was made for; the unit has 7
    QTest::addColumn<bool>("sent");
    QTest::newRow("tolVane100") << int(EUnitType::TolVane100) << true << "net" << qint64(7) << true;
    QTest::newRow("tolVane plus") << int(EUnitType::TolVanePlus) << true << "net" << qint64(7) << false;
    QTest::newRow("port closed") << int(EUnitType::TolVane100) << false << "net" << qint64(7) << false;
    // Twenty-six characters are too many for the name field, so nothing is sent.
    QTest::newRow("name longer than its field")
        << int(EUnitType::TolVane100) << true << QString(26, 'n') << qint64(7) << false;
    QTest::newRow("made for another unit")
        << int(EUnitType::TolVane100) << true << "net" << qint64(5) << false;
    QTest::newRow("made for no unit")
        << int(EUnitType::TolVane100) << true << "net" << qint64(CMainObject::SERIAL_NR_UNKNOWN) << false;
}

// Whatever keeps a request from the unit is reported, since no result will come for it.
void TestMainObject::credentialsReachOnlyATolVane100()
{
    QFETCH(int, type);
    QFETCH(bool, portOpen);
    QFETCH(QString, name);
    QFETCH(qint64, unit);
    QFETCH(bool, sent);
    start(SSimUnitModel::make(EUnitType(type), 7));
    m_pObject->onComPortChanged(m_pSim->portName());
    // The port is closed after identification, so the object still knows the unit but cannot reach
    // it.
    if (!portOpen)
        CFanBase::closeComPort();
    QSignalSpy notSent(m_pObject.get(), &CMainObject::signalCredentialsNotSent);

    const SIpAddress ip{{192, 168, 1, 20}};
    m_pObject->setNetworkCredentials(name, "secret12", "1234", "a@b.c", "", "hall", 2, ip, unit);

    const QByteArray received = m_pSim->model().lastCredentials;
    QCOMPARE(!received.isEmpty(), sent);
    if (sent)
        QCOMPARE(received.mid(73, 4), QByteArray::fromHex("c0a80114"));
    QCOMPARE(notSent.count(), sent ? 0 : 1);
    if (!sent)
        QCOMPARE(notSent.at(0).at(0).value<quint8>(), quint8(2));
}

void TestMainObject::pollingThreadHandsOverItsObject()
{
    CFanPollingThread thread(false);
    thread.start();
    CMainObject* pObject = thread.getMainObject();
    QVERIFY(pObject);
    // Repeated calls hand over the same object, and both it and its unit object live in the
    // polling thread.
    QCOMPARE(thread.getMainObject(), pObject);
    QCOMPARE(pObject->thread(), &thread);
    QCOMPARE(pObject->fan()->thread(), &thread);
    // The flag is atomic because destroyed is emitted in the polling thread while the test thread
    // reads it.
    std::atomic<bool> bDestroyed{false};
    connect(pObject, &QObject::destroyed, [&bDestroyed] { bDestroyed = true; });

    // across the threads the state arrives queued, as the main window gets it
    start(SSimUnitModel::make(EUnitType::TolVane100, 31));
    QSignalSpy spy(pObject, &CMainObject::signalRozirarionState);
    // The object lives in another thread, so the call is queued to that thread and the test waits
    // for the state signal.
    QMetaObject::invokeMethod(pObject, "onComPortChanged", Q_ARG(QString, m_pSim->portName()));
    QVERIFY(spy.wait(10000));
    QCOMPARE(spy.at(0).at(0).value<ERozirarionState>(), STATE_OK);
    QCOMPARE(spy.at(0).at(1).toInt(), 31);
    // the polling object ends with its thread, and with it the link
    thread.quit();
    QVERIFY(thread.wait(2000));
    QVERIFY(bDestroyed);
    // When the thread ends, the global port is closed and the wire pointer is cleared.
    QVERIFY(!g_SerialPort.isOpen());
    QVERIFY(!g_pLLWire);
}

// Builds the test's main function; the moc include is needed because TestMainObject is declared
// with Q_OBJECT in this source file.
QTEST_MAIN(TestMainObject)
#include "tst_mainobject.moc"
