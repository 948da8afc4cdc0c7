/*
 * Tests the de-icing switch logic against a simulated unit. click() checks the pure mapping from
 * an identification to a click outcome and its box title and text. isOn() and write() open a CFan
 * on the pty of a freshly started unit, then read or write counters 39 and 40. Fault rows make the
 * unit lose single-counter requests from a chosen one onward, and the test compares the counters
 * the model holds afterwards.
 */
#include "DeIceSwitch.h"
#include "Fan.h"
#include "FastWire.h"
#include "SimMessages.h"
#include "SimUnit.h"

#include <QtTest>
#include <memory>

using unitsim::SSimUnitModel;

Q_DECLARE_METATYPE(SSimUnitModel)
Q_DECLARE_METATYPE(CDeIceSwitch::EClick)
Q_DECLARE_METATYPE(CDeIceSwitch::EWrite)
Q_DECLARE_METATYPE(unitsim::SSimFault)

// The de-icing switch without the window: what a click leads to, and its two counters as the
// simulated unit holds them.
class TestDeIceSwitch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void click_data();
    void click();
    void isOn_data();
    void isOn();
    void write_data();
    void write();
};

namespace
{
// Counter ids, used as indexes into the model's `counters`.
constexpr int FIRST = 39;
constexpr int SECOND = 40;

// Counter 39 is set only when the vector reaches it: nCount 39 leaves no counter 39, and nCount 40
// keeps counter 39 but has no counter 40.
SSimUnitModel withCounters(int nFirst, int nCount = 74)
{
    SSimUnitModel model = SSimUnitModel::make(unitsim::EUnitType::TolVane100, 4711);
    model.counters.resize(nCount);
    if (nCount > FIRST)
        model.counters[FIRST] = quint32(nFirst);
    return model;
}

// A tolVane100 unit object on the simulated unit.
struct SOnUnit
{
    // If the pty cannot be had, the fan never opens a port, and the tests catch that through the
    // empty port name.
    explicit SOnUnit(const SSimUnitModel& model) : unit(model)
    {
        if (unit.start())
            fan.openComPort(unit.portName());
    }
    unitsim::CSimUnit unit;
    // Declared after `unit`, so the fan is destroyed first and closes its port before the unit
    // stops.
    CFan fan{false};
};
} // namespace

void TestDeIceSwitch::initTestCase()
{
    CFanBase::setWireFactory([](QIODevice* pPort) { return new CFastWire(pPort); });
}

void TestDeIceSwitch::cleanupTestCase()
{
    // Clears the factory installed in initTestCase, so it does not outlive these tests.
    CFanBase::setWireFactory(nullptr);
}

void TestDeIceSwitch::click_data()
{
    QTest::addColumn<bool>("available");
    QTest::addColumn<int>("running");
    QTest::addColumn<CDeIceSwitch::EClick>("click");
    QTest::addColumn<QString>("title");

    QTest::newRow("application, firmware too old")
        << false << 3 << CDeIceSwitch::CLICK_NOT_AVAILABLE << "Update of the Firmware Required";
    QTest::newRow("bootloader, firmware too old")
        << false << 1 << CDeIceSwitch::CLICK_NOT_AVAILABLE << "Update of the Firmware Required";
    QTest::newRow("bootloader 1") << true << 1 << CDeIceSwitch::CLICK_RESTART_REQUIRED << "Restart Required";
    QTest::newRow("bootloader 2") << true << 2 << CDeIceSwitch::CLICK_RESTART_REQUIRED << "Restart Required";
    QTest::newRow("application") << true << 3 << CDeIceSwitch::CLICK_ASK << "Please Note";
}

void TestDeIceSwitch::click()
{
    QFETCH(bool, available);
    QFETCH(int, running);
    QFETCH(CDeIceSwitch::EClick, click);
    QFETCH(QString, title);

    SIdentification identification;
    identification.needs.deIceAvailable = available;
    identification.running = ERunningImage(running);
    QCOMPARE(CDeIceSwitch::click(identification), click);
    QCOMPARE(CDeIceSwitch::boxTitle(click), title);
    if (click != CDeIceSwitch::CLICK_ASK)
        QVERIFY(CDeIceSwitch::boxText(click, QStringLiteral("tolVane100")).contains("tolVane100"));
}

void TestDeIceSwitch::isOn_data()
{
    QTest::addColumn<SSimUnitModel>("unit");
    QTest::addColumn<bool>("on");

    QTest::newRow("0") << withCounters(0) << false;
    QTest::newRow("1") << withCounters(1) << true;
    QTest::newRow("9") << withCounters(9) << true;
    QTest::newRow("10") << withCounters(10) << false;
    QTest::newRow("22, switched off") << withCounters(22) << false;
    // Without counter 39 the switch is expected to read as off, even with a first value that would
    // be on.
    QTest::newRow("no such counter") << withCounters(1, FIRST) << false;
}

void TestDeIceSwitch::isOn()
{
    QFETCH(SSimUnitModel, unit);
    QFETCH(bool, on);
    SOnUnit rig(unit);
    QVERIFY(!rig.fan.getComPortName().isEmpty());
    QCOMPARE(CDeIceSwitch::isOn(rig.fan), on);
}

void TestDeIceSwitch::write_data()
{
    QTest::addColumn<SSimUnitModel>("unit");
    QTest::addColumn<bool>("on");
    QTest::addColumn<QList<unitsim::SSimFault>>("faults");
    QTest::addColumn<CDeIceSwitch::EWrite>("result");
    QTest::addColumn<quint32>("first"); // the counters afterwards
    QTest::addColumn<quint32>("second");

    const QList<unitsim::SSimFault> none;
    QTest::newRow("on") << withCounters(22) << true << none << CDeIceSwitch::SWITCHED << 1u << 19u;
    QTest::newRow("off") << withCounters(1) << false << none << CDeIceSwitch::SWITCHED << 22u << 11u;
    // Without counter 40 its write is refused: the first counter goes back.
    QTest::newRow("second refused") << withCounters(22, SECOND) << true << none << CDeIceSwitch::UNCHANGED
                                    << 22u << 0u;
    // The read, the first write and the refused second go through; nothing after them arrives.
    QTest::newRow("second refused, the first not restored")
        << withCounters(22, SECOND) << true
        << QList<unitsim::SSimFault>{{unitsim::ESimFault::LoseRequest, 0, 4, 0, unitsim::MSG_SINGLE_COUNTER}}
        << CDeIceSwitch::NOT_RESTORED << 1u << 0u;
    // nth 2 with times 0 lets the first single-counter request (the read) through and loses every
    // later one, so neither counter changes.
    QTest::newRow("first write lost")
        << withCounters(22) << true
        << QList<unitsim::SSimFault>{{unitsim::ESimFault::LoseRequest, 0, 2, 0, unitsim::MSG_SINGLE_COUNTER}}
        << CDeIceSwitch::NOT_RESTORED << 22u << 40u;
}

void TestDeIceSwitch::write()
{
    QFETCH(SSimUnitModel, unit);
    QFETCH(bool, on);
    QFETCH(QList<unitsim::SSimFault>, faults);
    QFETCH(CDeIceSwitch::EWrite, result);
    QFETCH(quint32, first);
    QFETCH(quint32, second);
    SOnUnit rig(unit);
    QVERIFY(!rig.fan.getComPortName().isEmpty());
    for (const unitsim::SSimFault& fault : faults)
        rig.unit.addFault(fault);

    QCOMPARE(CDeIceSwitch::write(rig.fan, on), result);
    const SSimUnitModel model = rig.unit.model();
    // value() yields 0 for a missing counter, which the refused rows expect for counter 40.
    QCOMPARE(model.counters.value(FIRST), first);
    QCOMPARE(model.counters.value(SECOND), second);
}

QTEST_GUILESS_MAIN(TestDeIceSwitch)
#include "tst_deiceswitch.moc"
