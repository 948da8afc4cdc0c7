/*
 * Runs a CFanBase-derived fan against a simulated unit reached through its port name, with real
 * time. Each test builds the unit from a model of one type with serial 4711 and opens the fan's
 * port on it. It may then change the model through updateModel, add faults or make the unit
 * silent. It then calls fan requests and checks both what they return and what the unit recorded:
 * received frames, upload records, counters and other model fields. cleanup drops the fan before
 * stopping the unit. A wire factory set before startUnit lets a test reach the wire the fan
 * creates.
 */
#include "FanBase.h"
#include "FastWire.h"
#include "SimRequests.h"
#include "SimUnit.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTextEdit>
#include <QtTest>

using namespace unitsim;

namespace
{
// Smallest concrete fan: fixed type text and unit type 0, so CFanBase can be instantiated without
// a real device.
class CTestFan : public CFanBase
{
public:
    QString getDeviceTypeText() const override { return QStringLiteral("tolVane100"); }
    int getUnitType() const override { return 0; }
};

// Builds expected byte strings from integers; each value is cast to char, so 0..255 map to the
// bytes written on the wire.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values)
        b.append(char(v));
    return b;
}
} // namespace

// Registered so the enums can be QTest data columns and QFETCH targets.
Q_DECLARE_METATYPE(ESimFault)
Q_DECLARE_METATYPE(EUnitType)

// The unit classes against the simulated unit over a pseudo-terminal, on the real clock.
class TestLinkUnitSim : public QObject
{
    Q_OBJECT

    std::unique_ptr<CSimUnit> m_Unit;
    // Declared after m_Unit, so if the members are ever destroyed implicitly, the fan and its port
    // go before the unit.
    std::unique_ptr<CTestFan> m_Fan;

    void startUnit(EUnitType type)
    {
        // Serial 4711 given to the model here is what identification later expects as m_SerialNr.
        m_Unit = std::make_unique<CSimUnit>(SSimUnitModel::make(type, 4711));
        QVERIFY(m_Unit->start());
        m_Fan = std::make_unique<CTestFan>();
        QVERIFY(m_Fan->openComPort(m_Unit->portName()));
    }

    // The timer request: a one-byte request with up to three attempts, then one reply.
    bool readTimer(UINT16& day)
    {
        UINT8 hour = 0;
        // minute, second and ms are passed as nullptr; only day and hour receive values here.
        return m_Fan->getTimer(&day, &hour, nullptr, nullptr, nullptr);
    }

private slots:
    void cleanup()
    {
        // The fan goes before the unit stops, so the port is closed while the unit end still
        // exists.
        m_Fan.reset(); // closes the port
        // The check covers a test that ended before a unit was made.
        if (m_Unit)
            m_Unit->stop();
        m_Unit.reset();
    }

    void identification_data()
    {
        QTest::addColumn<EUnitType>("type");
        // b70 is expected true only for the plus model, and unitType() follows it as 1 or 0.
        QTest::addColumn<bool>("b70");
        QTest::newRow("tolVane100") << EUnitType::TolVane100 << false;
        QTest::newRow("tolVane plus") << EUnitType::TolVanePlus << true;
    }
    void identification()
    {
        QFETCH(EUnitType, type);
        QFETCH(bool, b70);
        startUnit(type);
        // The model is changed before the request, so the identification reply carries these
        // values.
        m_Unit->updateModel(
            [](SSimUnitModel& m)
            {
                m.ident.hwVersion = 9;
                m.ident.bootMain = 1;
                m.ident.bootSub = 7;
                m.ident.appMain = 3;
                m.ident.appSub = 12;
                m.ident.thirdMain = 2;
                m.ident.thirdSub = 101;
            });
        SHLP_IdentData ident;
        QVERIFY(m_Fan->getIdentData(ident));
        QCOMPARE(ident.m_SerialNr, 4711u);
        QCOMPARE(int(ident.m_HWVersion), 9);
        // runningPart is not set above; 3 comes from the model that make() builds.
        QCOMPARE(int(ident.m_RunningPart), 3);
        QCOMPARE(int(ident.m_BootMainVer), 1);
        QCOMPARE(int(ident.m_BootSubVer), 7);
        QCOMPARE(int(ident.m_AppMainVer), 3);
        QCOMPARE(int(ident.m_AppSubVer), 12);
        QCOMPARE(ident.m_b70, b70);
        QCOMPARE(ident.unitType(), b70 ? 1 : 0);
        QCOMPARE(int(ident.m_WifiMainVer), 2);
        QCOMPARE(int(ident.m_WifiSubVer), 101);
        // the request went out once, with no flags
        QCOMPARE(m_Unit->receivedFrames().first().raw,
                 bytes({'q', 'x', 'v', 'o', 1, 0, 1, 0, 1, 0xD1, 0xF1}));
    }

    void startupMode()
    {
        startUnit(EUnitType::TolVane100);
        // Starting from 1 makes the later 3 observable as the effect of setStartupMode.
        m_Unit->updateModel([](SSimUnitModel& m) { m.ident.runningPart = 1; });
        SHLP_IdentData ident;
        QVERIFY(m_Fan->getIdentData(ident));
        QCOMPARE(int(ident.m_RunningPart), 1);
        QVERIFY(m_Fan->setStartupMode(2));
        QVERIFY(m_Unit->waitForFrames(4, 2000)); // request 18, its acknowledgement's answer, request 17
        // QTRY_COMPARE polls until the model changes, because the unit applies it while handling
        // the frames, not within the fan's call.
        QTRY_COMPARE(m_Unit->model().ident.runningPart, quint8(3));
        QCOMPARE(m_Unit->model().startupMode, 2);
        QVERIFY(m_Fan->getIdentData(ident));
        QCOMPARE(int(ident.m_RunningPart), 3);
    }

    void serviceRequests()
    {
        startUnit(EUnitType::TolVane100);
        QVERIFY(m_Fan->getCounters());
        // The expected values come from the model's defaults: index 73 holds its own index and 74
        // reads as all ones.
        QCOMPARE(m_Fan->getCounterValue(1), 1234u);
        QCOMPARE(m_Fan->getCounterValue(73), 73u);
        QCOMPARE(m_Fan->getCounterValue(74), 0xFFFFFFFFu);
        QCOMPARE(m_Fan->getCounterText(2), QStringLiteral("Filter operating hours"));

        UINT32 value = 0;
        QVERIFY(m_Fan->readWriteCounterValue(CPersCounter_ReadOnly::CNT_FILTER_HOURS, &value, false));
        QCOMPARE(value, 321u);
        value = 22;
        QVERIFY(m_Fan->readWriteCounterValue(CPersCounter_ReadOnly::CNT_DEICE_SWITCH_OFF_TEMP, &value, true));
        // A write of this counter lands at index 39 of the model's counters.
        QCOMPARE(m_Unit->model().counters[39], 22u);

        UINT16 day = 0, ms = 0;
        UINT8 hour = 0, minute = 0, second = 0;
        QVERIFY(m_Fan->getTimer(&day, &hour, &minute, &second, &ms));
        // The model's default timer is day 12, 03:04:05 and 678 ms.
        QCOMPARE(QList<int>({day, hour, minute, second, ms}), QList<int>({12, 3, 4, 5, 678}));

        UINT16 sizes[3] = {}, used[3] = {}, oldest[3] = {};
        QVERIFY(m_Fan->getSecLogCnt(sizes, used, oldest));
        QCOMPARE(QList<int>({sizes[0], sizes[1], sizes[2], used[0], used[1], used[2]}),
                 QList<int>({96, 60, 24, 12, 5, 2}));
        quint8 result = 9;
        QVERIFY(m_Fan->checkSecLog(CLogging::TS_DAY, result));
        QCOMPARE(int(result), 0);
        QVERIFY(m_Fan->eraseSecLog(CLogging::TS_DAY));
        QVERIFY(m_Fan->getSecLogCnt(sizes, used, oldest));
        // used[1] was 5 before the erase and is 0 after it, so TS_DAY is the second of the three
        // slots.
        QCOMPARE(int(used[1]), 0);

        QVERIFY(m_Fan->calcAveSenVal());
        QCOMPARE(m_Unit->model().averageRequests, 1);

        m_Unit->updateModel(
            [](SSimUnitModel& m)
            {
                // Memory starts at 0x100, so a read of 2 bytes at 0x101 starts at offset 1 and
                // returns {2, 3}.
                m.memoryBase = 0x100;
                m.memory = bytes({1, 2, 3, 4});
            });
        QVector<unsigned char> memory;
        QVERIFY(m_Fan->reportMemory(0x101, 2, memory));
        QCOMPARE(memory, QVector<unsigned char>({2, 3}));
    }

    void upload()
    {
        startUnit(EUnitType::TolVane100);
        QByteArray data(200, 'd');
        // 200 bytes are uploaded to 0x4000. The expected start record holds 198 and 0x1234 in
        // little-endian order.
        QVERIFY(m_Fan->uploadPartition(0x4000, 200, 198, CPartitionTable::PT_APPLICATION, 1, 2, 0x4000,
                                       0x1234, false, reinterpret_cast<const UINT8*>(data.constData()),
                                       nullptr, false));
        const QList<QByteArray> records = m_Unit->model().uploadRecords;
        // One start record, two data records and one end record.
        QCOMPARE(records.size(), 4);
        QCOMPARE(records[0], bytes({7, 0, 0x40, 0, 0, 198, 0, 3, 1, 2, 0, 0x40, 0, 0, 0x34, 0x12}));
        QCOMPARE(records[1].left(8), bytes({8, 0, 192, 0, 0, 0x40, 0, 0}));
        // The 200 bytes are split as 192 and then 8. The second chunk's address is 0x40C0 = 0x4000
        // + 192, and its record is padded with 184 zero bytes.
        QCOMPARE(records[2].left(16),
                 bytes({8, 2, 8, 0, 0xC0, 0x40, 0, 0, 'd', 'd', 'd', 'd', 'd', 'd', 'd', 'd'}));
        QCOMPARE(records[2].mid(16), QByteArray(184, 0));
        QCOMPARE(records[3], bytes({9}));
    }

    // Each fault hits the timer request once; the request ends with its documented result.
    void faults_data()
    {
        QTest::addColumn<ESimFault>("fault");
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("result");
        QTest::newRow("lost request: the next attempt") << ESimFault::LoseRequest << 0 << true;
        QTest::newRow("dropped acknowledgement: the next attempt") << ESimFault::DropAck << 0 << true;
        QTest::newRow("late acknowledgement") << ESimFault::DelayAck << 300 << true;
        QTest::newRow("acknowledgement and reply merged") << ESimFault::MergeAckAndReply << 0 << true;
        QTest::newRow("corrupt reply") << ESimFault::CorruptCrc << 0 << false;
        // another id is no answer: passed over, and the unit's resend (the right one) taken
        QTest::newRow("wrong reply id: the resend") << ESimFault::WrongReplyId << 15 << true;
        QTest::newRow("reply too long") << ESimFault::WrongReplyLength << 1 << false;
        QTest::newRow("reply too short") << ESimFault::WrongReplyLength << -1 << false;
        QTest::newRow("noise before the reply") << ESimFault::LeadingGarbage << 7 << true;
        QTest::newRow("debug packets before the reply") << ESimFault::DebugBeforeReply << 2 << true;
        QTest::newRow("packets split in pieces") << ESimFault::SplitWrites << 4 << true;
    }
    void faults()
    {
        QFETCH(ESimFault, fault);
        QFETCH(int, value);
        QFETCH(bool, result);
        startUnit(EUnitType::TolVane100);
        // With 200 ms, a reply that is not acknowledged is sent again before the fan stops
        // waiting.
        m_Unit->setAckTimeoutMs(200); // a reply not acknowledged goes out again within the PC's wait
        SSimFault f{fault};
        f.value = value;
        m_Unit->addFault(f);
        UINT16 day = 0;
        QCOMPARE(readTimer(day), result);
        // On failure day stays 0, so a failed request leaves the output untouched.
        QCOMPARE(day, UINT16(result ? 12 : 0));
        // the link is usable again afterwards
        QVERIFY(readTimer(day));
        QCOMPARE(int(day), 12);
    }

    void debugMessagesReachTheView()
    {
        startUnit(EUnitType::TolVane100);
        QTextEdit view;
        m_Fan->setDebugOutput(&view);
        m_Unit->sendDebugText("fan ");
        m_Unit->sendDebugValue(-2);
        // Both debug writes must be in the port before the request, so the fan reads them while it
        // waits for its answer.
        QVERIFY(m_Unit->waitForWrites(2, 2000));
        QVERIFY(m_Fan->calcAveSenVal());
        // The text and the number arrive as separate packets and appear joined in the view.
        QCOMPARE(view.toPlainText(), QStringLiteral("fan -2"));
    }

    void silentUnit()
    {
        startUnit(EUnitType::TolVane100);
        m_Unit->setSilent(true);
        QVERIFY(!m_Fan->eraseSecLog(CLogging::TS_DAY));
        // One attempt: once the unit answers the next request, it has read all that came before.
        m_Unit->setSilent(false);
        UINT16 day = 0;
        QVERIFY(readTimer(day));
        int attempts = 0;
        // receivedFrames also holds the frames the silent unit read without answering, so this
        // counts every erase attempt.
        for (const SSimFrame& frame : m_Unit->receivedFrames())
            attempts += frame.messageCode() == HLP_ERASE_SEC_LOG ? 1 : 0;
        QCOMPARE(attempts, 1);
    }

    // A unit that answers nothing but keeps sending packets of another id (a reply it is stuck on)
    // fails a request in the time a silent unit takes: three attempts of 1000 idle polls, counted
    // on the link's clock. A packet on the wire when a wait ends is read whole: a poll or two more.
    void streamOfAnotherIdFailsLikeSilence_data()
    {
        QTest::addColumn<int>("intervalMs"); // 0: no stream
        QTest::newRow("silent") << 0;
        QTest::newRow("every 20 ms") << 20;
        QTest::newRow("every 200 ms") << 200;
        QTest::newRow("every second") << 1000;
    }
    void streamOfAnotherIdFailsLikeSilence()
    {
        QFETCH(int, intervalMs);
        CPollClockWire* pWire = nullptr;
        // The factory keeps a pointer to the wire the fan creates, so the test can read its poll
        // clock.
        CFanBase::setWireFactory([&pWire](QIODevice* pPort) { return pWire = new CPollClockWire(pPort); });
        startUnit(EUnitType::TolVane100);
        // Reset right after the port opens, so later tests get the default wire.
        CFanBase::setWireFactory(nullptr);
        QVERIFY(pWire);
        m_Unit->setSilent(true);
        if (intervalMs > 0)
        {
            // A packet of one code byte and 27 zero bytes is repeated every intervalMs, and the
            // test waits for the first write so the stream is running before the request.
            m_Unit->setStream(bytes({HLP_REPORT_CURRENT_STATE}) + QByteArray(27, '\0'), intervalMs);
            QVERIFY(m_Unit->waitForWrites(1, 2000));
        }
        const qint64 start = pWire->now;
        UINT16 day = 0;
        QVERIFY(!readTimer(day));
        const qint64 elapsed = pWire->now - start;
        // The bounds are 3000 to 3006 polls: three full waits plus at most two extra polls each.
        QVERIFY2(elapsed >= 3 * 1000 && elapsed <= 3 * (1000 + 2), qPrintable(QString::number(elapsed)));
        // The request went out three times, so the foreign packets neither ended it early nor
        // stretched it.
        QCOMPARE(requestCount(*m_Unit), 3);
    }

    void unitDisappears()
    {
        startUnit(EUnitType::TolVane100);
        // The wall-clock bound shows the erase gives up instead of blocking on a port whose unit
        // is gone.
        m_Unit->disappear();
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!m_Fan->eraseSecLog(CLogging::TS_DAY));
        QVERIFY(clock.elapsed() < 5000);
    }
};

QTEST_MAIN(TestLinkUnitSim)
#include "tst_link_unitsim.moc"
