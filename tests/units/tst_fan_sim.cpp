/*
 * Drives CFan and CFan_70_PC against a CSimUnit whose SSimUnitModel each test prepares, then
 * checks two things: what the class decodes from the replies, and what the simulator recorded from
 * the requests. Each test builds a model, hands it to a new simulator and opens the port through
 * connectTo. Qt runs cleanup after every test function. readSpan mirrors the second-log retrieval,
 * so ring wrapping is checked from the counts through to the entries. faultyReplies injects one
 * bad reply and checks that only the request it answers fails.
 */
#include "Fan.h"
#include "Fan_70_PC.h"
#include "SimUnit.h"
#include "UnitTestHelpers.h"

#include <QtTest>
#include <memory>

// The unit classes against the simulated unit over a pseudo-terminal (real time, short).
using namespace unitsim;

namespace
{
// A second-log entry whose bytes all hold n.
QByteArray entry(int n)
{
    // Every byte holds n, so any byte of an entry read back shows which push it came from.
    return QByteArray(SEC_LOG_ENTRY_SIZE, char(n));
}

// Fills the ring of `span` with `pushed` entries 1, 2, ...; a ring smaller than that wraps.
void fillRing(SSimUnitModel& m, int span, int size, int pushed)
{
    // resize sets the ring's capacity, and pushing past it overwrites the oldest entries. For
    // example, size 24 with 30 pushes keeps entries 7 to 30, and the oldest sits at index 6.
    m.secLogs[span].resize(size);
    for (int n = 1; n <= pushed; ++n)
        m.secLogs[span].push(entry(n));
}

// Reads a whole span as the retrieval does: the counts, then chunks of at most ten entries from
// the oldest one on, wrapping at the ring size.
template <typename Fan, typename Entry, typename Span> bool readSpan(Fan& fan, Span span, QVector<Entry>& all)
{
    // Each array has one slot per span, filled by getSecLogCnt with the ring size, the used
    // entries and the index of the oldest entry.
    UINT16 sizes[3], used[3], oldest[3];
    if (!fan.getSecLogCnt(sizes, used, oldest))
        return false;
    int index = oldest[span];
    for (int left = used[span]; left > 0;)
    {
        const int count = qMin(left, 10);
        QVector<Entry> chunk;
        if (!fan.getSecLog(chunk, span, UINT16(count), UINT16(index)))
            return false;
        all += chunk;
        left -= count;
        // For size 24, 24 used and oldest 6, the chunks start at 6 (10 entries), 16 (10 entries)
        // and 2 (4 entries); the simulator wraps within each chunk.
        index = (index + count) % sizes[span];
    }
    return true;
}
} // namespace

class TestFanSim : public QObject
{
    Q_OBJECT

    std::unique_ptr<CSimUnit> m_pSim;

    // Ownership is taken at once, so the fan is deleted if the simulator won't start or the port
    // won't open; the caller then gets null and its QVERIFY fails.
    template <typename Fan> std::unique_ptr<Fan> connectTo(Fan* fan)
    {
        std::unique_ptr<Fan> owned(fan);
        if (!m_pSim->start() || !owned->openComPort(m_pSim->portName()))
            return nullptr;
        return owned;
    }

private slots:
    // Drops the Wi-Fi receiver, whose lambda captures a page local to the test. It closes the port
    // through the static CFanBase call, and only then destroys the simulator.
    void cleanup()
    {
        CFan::setWifiResultReceiver(nullptr);
        CFanBase::closeComPort();
        m_pSim.reset();
    }

    void tolVane100();
    void tolVane100Wifi();
    void plus();
    void faultyReplies_data();
    void faultyReplies();
};

void TestFanSim::tolVane100()
{
    SSimUnitModel model = SSimUnitModel::make(EUnitType::TolVane100);
    fillRing(model, CLogging::TS_QUARTER_HOUR, 24, 30); // wrapped: oldest at 6
    fillRing(model, CLogging::TS_DAY, 60, 0);
    // Cleared so that the log holds only the nine records pushed below.
    model.primLog.clear();
    for (int n = 1; n <= 9; ++n)
        model.primLog << QByteArray(STATE_RECORD_100, char(n));
    // Every vent byte is 0x5A, so any byte checked of any vent must show it.
    model.vents = QByteArray(VENT_RECORD_SIZE * VENT_COUNT, char(0x5A));
    m_pSim.reset(new CSimUnit(model));
    auto fan = connectTo(new CFan(true));
    QVERIFY(fan);

    SPrimLogEntry state;
    QVERIFY(fan->getCurrentState(state));
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(state.m_Bytes), STATE_RECORD_100), model.state);

    QVector<SSecLogEntry> quarter;
    QVERIFY((readSpan<CFan, SSecLogEntry, CLogging::EMaxTimeSpan>(*fan, CLogging::TS_QUARTER_HOUR, quarter)));
    QList<int> expected;
    for (int n = 7; n <= 30; ++n)
        expected << n;
    QCOMPARE(firstBytes(quarter), expected);

    // Starts with one element, so isEmpty below proves getSecLog clears its output when the ring
    // has no entries.
    QVector<SSecLogEntry> day(1);
    QVERIFY(fan->getSecLog(day, CLogging::TS_DAY, 10, 0)); // an empty log
    QVERIFY(day.isEmpty());

    QVector<SPrimLogEntry> prim;
    QVERIFY(fan->getPrimLog(prim));
    QCOMPARE(firstBytes(prim), QList<int>({1, 2, 3, 4, 5, 6, 7, 8, 9}));

    CVents::SVentInfo vents[4];
    QVERIFY(fan->getVentInfo(vents));
    QCOMPARE(vents[3].m_Bytes[35], quint8(0x5A));

    SHLP_SetSimulationValues sim;
    sim.m_Values8[0] = 7;
    sim.m_Values16[7] = 0xBEEF;
    QVERIFY(fan->setSimulationValues(sim));
    // Expected frame: byte 0 is 16, m_Values8 fills bytes 1 to 5, and the eight 16-bit values
    // follow little-endian from byte 6, so m_Values16[7] = 0xBEEF arrives as EF BE at bytes 20 and
    // 21.
    QByteArray simBytes(22, '\0');
    simBytes[0] = 16;
    simBytes[1] = 7;
    simBytes[20] = char(0xEF);
    simBytes[21] = char(0xBE);
    QCOMPARE(m_pSim->model().lastSimulationValues, simBytes);
}

// The outcome of a credentials request comes back with the Wi-Fi status of later polls.
void TestFanSim::tolVane100Wifi()
{
    m_pSim.reset(new CSimUnit(SSimUnitModel::make(EUnitType::TolVane100)));
    auto fan = connectTo(new CFan(false));
    QVERIFY(fan);
    CWifiPage page;
    // page.calls lists, in order, the Wi-Fi outcomes CFan reports to the page returned here.
    CFan::setWifiResultReceiver([&page]() { return &page; });

    qint8 rssi = 0;
    QVERIFY(fan->getWifiData(rssi));
    QCOMPARE(rssi, qint8(-55));
    QCOMPARE(page.calls, QStringList({"Enable"}));

    quint8 ip[4] = {10, 0, 0, 7};
    // The 2 lands at byte 72, which the simulator reads as an update; that sets the status the
    // next polls report.
    QVERIFY(fan->setNetworkCredentials("HomeNet", "secret", "1234", "a@example.org", "", "Hall", 2, ip));
    const QByteArray sent = m_pSim->model().lastCredentials;
    QCOMPARE(sent.size(), 200);
    // The frame is 200 bytes: the name from byte 2, then the passed 2 at byte 72, the four address
    // bytes after it, and the location text from byte 77.
    QCOMPARE(sent.mid(0, 9), QByteArray("\x1d\0HomeNet", 9));
    QCOMPARE(sent.mid(72, 5), QByteArray("\x02\x0a\x00\x00\x07", 5));
    QCOMPARE(sent.mid(77, 5), QByteArray("Hall\0", 5));

    page.calls.clear();
    QVERIFY(fan->getWifiData(rssi));
    QVERIFY(fan->getWifiData(rssi));
    // The status stays at the update result, so each later poll reports it again.
    QCOMPARE(page.calls, QStringList({"OK", "OK"}));

    m_pSim->updateModel([](SSimUnitModel& m) { m.wifiCredentialsFail = true; });
    // 1 at byte 72 asks for a delete; with the failure flag set, the status becomes 5 + 1 = 6,
    // reported as DelNOK.
    QVERIFY(fan->setNetworkCredentials("", "", "", "", "", "", 1, ip));
    page.calls.clear();
    QVERIFY(fan->getWifiData(rssi));
    QCOMPARE(page.calls, QStringList({"DelNOK"}));

    // Refused texts never reach the unit.
    m_pSim->clearRecords();
    QVERIFY(!fan->setNetworkCredentials(QString(26, 'n'), "", "", "", "", "", 2, ip));
    QVERIFY(!fan->setNetworkCredentials("\u0141\u00f3d\u017a", "", "", "", "", "", 2, ip));
    for (const SSimFrame& frame : m_pSim->receivedFrames())
        QVERIFY(frame.isAck()); // at most the acknowledgement of the last reply, late
}

void TestFanSim::plus()
{
    SSimUnitModel model = SSimUnitModel::make(EUnitType::TolVanePlus);
    fillRing(model, CLogging_70::TS_MONTH, 12, 17); // wrapped: oldest at 5
    model.primLog.clear();
    for (int n = 1; n <= 7; ++n)
        model.primLog << QByteArray(STATE_RECORD_PLUS, char(n));
    m_pSim.reset(new CSimUnit(model));
    auto fan = connectTo(new CFan_70_PC);
    QVERIFY(fan);

    SPrimLogEntry_70 state;
    QVERIFY(fan->getCurrentState(state));
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(state.m_Bytes), STATE_RECORD_PLUS), model.state);

    QVector<SSecLogEntry_70> month;
    QVERIFY((readSpan<CFan_70_PC, SSecLogEntry_70, CLogging_70::EMaxTimeSpan>(*fan, CLogging_70::TS_MONTH,
                                                                              month)));
    // A ring of 12 after 17 pushes holds 6 to 17 from index 5. readSpan reads 10 entries from
    // index 5, then 2 from (5 + 10) % 12 = 3.
    QCOMPARE(firstBytes(month), QList<int>({6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}));

    QVector<SPrimLogEntry_70> prim;
    QVERIFY(fan->getPrimLog(prim));
    QCOMPARE(firstBytes(prim), QList<int>({1, 2, 3, 4, 5, 6, 7}));

    SHLP_SetSimulationValues_70 sim;
    sim.m_Values8[3] = 0x44;
    sim.m_Values16[0] = 0x0201;
    QVERIFY(fan->setSimulationValues(sim));
    const QByteArray sent = m_pSim->model().lastSimulationValues;
    QCOMPARE(sent.size(), 30);
    // Same layout as the 100 but 30 bytes long: byte 4 is m_Values8[3], and m_Values16[0] = 0x0201
    // goes out as 01 02 at bytes 6 and 7.
    QCOMPARE(sent.left(8), QByteArray("\x10\0\0\0\x44\0\x01\x02", 8));
}

void TestFanSim::faultyReplies_data()
{
    // value travels with the fault to the simulator; result is what getCurrentState must return
    // under that fault.
    QTest::addColumn<int>("fault");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("result");
    // another id is no answer: passed over, and the unit's resend (the right one) taken
    QTest::newRow("wrong id") << int(ESimFault::WrongReplyId) << 20 << true;
    QTest::newRow("one byte short") << int(ESimFault::WrongReplyLength) << -1 << false;
    QTest::newRow("one byte long") << int(ESimFault::WrongReplyLength) << 1 << false;
    QTest::newRow("corrupt CRC") << int(ESimFault::CorruptCrc) << 0 << false;
}

// A refused reply fails its request only; the next request gets its own reply.
void TestFanSim::faultyReplies()
{
    QFETCH(int, fault);
    QFETCH(int, value);
    QFETCH(bool, result);
    SSimUnitModel model = SSimUnitModel::make(EUnitType::TolVanePlus);
    m_pSim.reset(new CSimUnit(model));
    auto fan = connectTo(new CFan_70_PC);
    QVERIFY(fan);
    m_pSim->setAckTimeoutMs(50);

    SPrimLogEntry_70 state;
    // Prefilled with 0xAB so a failed request can be seen leaving the output untouched, which the
    // first-byte check below relies on.
    std::fill(std::begin(state.m_Bytes), std::end(state.m_Bytes), quint8(0xAB));
    m_pSim->addFault({ESimFault(fault), value});
    QCOMPARE(fan->getCurrentState(state), result);
    QCOMPARE(state.m_Bytes[0], quint8(result ? model.state.at(0) : 0xAB));
    // The fault hits one reply only; this next request must get the full state back.
    QVERIFY(fan->getCurrentState(state));
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(state.m_Bytes), STATE_RECORD_PLUS), model.state);
}

QTEST_GUILESS_MAIN(TestFanSim)
#include "tst_fan_sim.moc"
