/*
 * Exercises CUnitIdentifier against a simulated unit through a fake window that records what the
 * identification would show instead of drawing it. Each case builds an SRig: the simulated unit is
 * started, the fake window opens a unit object on its port, and an update sequence and the
 * identifier are bound to that window. The identifier reaches the unit only through the window's
 * transfer, so a test can make a chosen number of transfers fail. The checks read the window's
 * recorded panels, fields, boxes and texts, and the identification and write gate that the update
 * sequence was handed.
 */
#include "Fan.h"
#include "Fan_70_PC.h"
#include "FastWire.h"
#include "SimUnit.h"
#include "UnitIdentifier.h"
#include "UpdateSequence.h"

#include <QtTest>
#include <memory>

using unitsim::EUnitType;
using unitsim::SSimUnitModel;

// Lets SSimUnitModel travel as a QTest data column, as the unit column in identifies_data does.
Q_DECLARE_METATYPE(SSimUnitModel)

namespace
{
// The window as the identification and the update sequence see it, over a unit object on the
// simulated unit. A transfer can be made to fail before it reaches the unit.
class CFakeWindow : public IUpdateView, public IIdentificationView
{
public:
    // Always starts with the object built by CFan(false); the port name is empty when the
    // simulated unit did not start, because SRig passes an empty string then.
    explicit CFakeWindow(const QString& strPort) : m_pUnit(new CFan(false)) { m_pUnit->openComPort(strPort); }

    void showState(EUpdateState) override {}
    void showText(const QString& strText) override { texts << strText; }
    void showRebootBox(const QString&, const QString&) override {}
    void showFailure() override {}
    void showIdentifiedState() override {}
    QString deviceText() const override { return m_pUnit->getDeviceTypeText(); }
    QString serialNumberText() const override { return QString(); }
    QProgressBar* progressBar() override { return nullptr; }
    // Every call is counted, failed ones included. While failingTransfers is above zero a call
    // fails without running step, so with failingTransfers 2 the calls give false, false, then
    // whatever step returns on the unit.
    bool transfer(const std::function<bool(CFanBase&)>& step) override
    {
        ++transfers;
        if (failingTransfers > 0)
        {
            --failingTransfers;
            return false;
        }
        return step(*m_pUnit);
    }
    // Returns false without ever evaluating the condition.
    bool waitUntil(const std::function<bool()>&) override { return false; }
    void identify() override {}

    int unitObjectType() const override { return m_pUnit->getUnitType(); }
    // Keeps the old object's port name, destroys that object before the new one opens the same
    // name, and counts each call so a test can check that exactly one replacement happened.
    void replaceUnit(bool bPlusUnit) override
    {
        const QString strPort = m_pUnit->getComPortName();
        m_pUnit.reset();
        // The cast gives both branches of the conditional the common type CFanBase*.
        m_pUnit.reset(bPlusUnit ? static_cast<CFanBase*>(new CFan_70_PC) : new CFan(false));
        m_pUnit->openComPort(strPort);
        ++replaced;
    }
    QString portName() const override { return m_pUnit->getComPortName(); }
    void showPanel(bool bPlusUnit, UINT32 nSerialNr) override { panels << qMakePair(bPlusUnit, nSerialNr); }
    void showFields(const SIdentFields& shown) override { fields = shown; }
    void showDeIce(bool bOn) override { deIce = bOn; }
    // Records every title. std::exchange clears duringBox before calling it, so the callback runs
    // once, and a box shown by an identification nested inside it does not run it again.
    void showBox(EBox, const QString& strTitle, const QString&) override
    {
        boxes << strTitle;
        if (duringBox)
            std::exchange(duringBox, nullptr)();
    }

    std::unique_ptr<CFanBase> m_pUnit;
    int transfers = 0;
    int failingTransfers = 0;
    int replaced = 0;
    QStringList texts;
    QList<QPair<bool, UINT32>> panels;
    SIdentFields fields;
    bool deIce = false;
    QStringList boxes;
    std::function<void()> duringBox; // once, while the next box is up
};

// The simulated unit, a window on it, an update sequence and the identification under test.
struct SRig
{
    // Members are built in declaration order, so the unit is started before the window opens its
    // port. The fourth sequence option is true exactly when a serial number is given, and the
    // identifier receives that same number.
    SRig(const SSimUnitModel& model, const QString& strSerialNumber = QString())
        : unit(model), window(unit.start() ? unit.portName() : QString()),
          sequence(window, {false, false, false, !strSerialNumber.isEmpty(), false}),
          identifier(window, sequence, strSerialNumber)
    {
    }
    unitsim::CSimUnit unit;
    CFakeWindow window;
    CUpdateSequence sequence;
    CUnitIdentifier identifier;
};

// Fixes the bootloader at 2.12 and stores nDeIce in the unit's counter 39. For example,
// model(type, 111, 1, 2, 1, 5) gives serial 111, running part 1, application 2.01 and 5 in that
// counter.
SSimUnitModel model(EUnitType type, quint32 nSerialNr, int nRunning, int nAppMain, int nAppSub,
                    int nDeIce = 0)
{
    SSimUnitModel m = SSimUnitModel::make(type, nSerialNr);
    m.ident.serialNumber = nSerialNr;
    m.ident.runningPart = quint8(nRunning);
    m.ident.bootMain = 2;
    m.ident.bootSub = 12;
    m.ident.appMain = quint8(nAppMain);
    m.ident.appSub = quint8(nAppSub);
    m.counters[39] = quint32(nDeIce);
    return m;
}
} // namespace

// The identification without the window: the unit object and panel for the unit's type, the fields,
// the de-icing setting, the boxes, the retries, and what the update sequence is handed.
class TestUnitIdentifier : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Every unit object created from here on talks through a CFastWire on its port;
        // cleanupTestCase resets the factory to nullptr.
        CFanBase::setWireFactory([](QIODevice* pPort) { return new CFastWire(pPort); });
    }
    void cleanupTestCase() { CFanBase::setWireFactory(nullptr); }
    void identifies_data();
    void identifies();
    void retries_data();
    void retries();
    void anotherUnitWithinABoxDecides();
};

void TestUnitIdentifier::identifies_data()
{
    QTest::addColumn<SSimUnitModel>("unit");
    QTest::addColumn<QString>("sn");
    QTest::addColumn<bool>("atPlugIn");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("serialField"); // "keep": the field is left to option sn
    QTest::addColumn<QString>("fields");      // board, bootloader, application
    QTest::addColumn<bool>("deIce");
    QTest::addColumn<QStringList>("boxes");

    // This box appears only when sn names a number other than the unit's set one and the
    // identification is at plug-in.
    const QString ALREADY_SET = QStringLiteral("Seriennummer bereits gesetzt");
    const SSimUnitModel t100 = model(EUnitType::TolVane100, 111, 1, 2, 1, 5);
    QTest::newRow("tolVane100 in bootloader 1, de-icing on") << t100 << "" << true << true << "111"
                                                             << "3 2.12.A 2.01" << true << QStringList();
    QTest::newRow("tolVane plus in bootloader 2, de-icing off")
        << model(EUnitType::TolVanePlus, 7001, 2, 2, 12, 22) << "" << true << true << "7001"
        << "3 2.12.B 2.12" << false << QStringList();
    QTest::newRow("application 1.19: no de-icing yet")
        << model(EUnitType::TolVanePlus, 7001, 3, 1, 19, 5) << "" << true << true << "7001"
        << "3 2.12.C 1.19" << false << QStringList();
    QTest::newRow("sn, another number, at plug-in") << t100 << "4711" << true << true << "keep"
                                                    << "3 2.12.A 2.01" << true << QStringList{ALREADY_SET};
    QTest::newRow("sn, another number, within an update") << t100 << "4711" << false << true << "keep"
                                                          << "3 2.12.A 2.01" << true << QStringList();
    QTest::newRow("sn, the same number") << t100 << "111" << true << true << "keep"
                                         << "3 2.12.A 2.01" << true << QStringList();
    // The erased-number rows show the difference sn makes. With sn the field is kept and no box
    // appears; without sn the serial field is set to an empty text.
    SSimUnitModel erased = t100;
    erased.ident.serialNumber = 0xFFFFFFFF;
    QTest::newRow("sn, erased number") << erased << "4711" << true << true << "keep"
                                       << "3 2.12.A 2.01" << true << QStringList();
    QTest::newRow("erased number") << erased << "" << true << true << ""
                                   << "3 2.12.A 2.01" << true << QStringList();
    // Application 1.05 on the non-plus type is refused with this box, and de-icing stays off even
    // though counter 39 holds 5.
    QTest::newRow("tolVane100 1.x") << model(EUnitType::TolVane100, 111, 1, 1, 5) << "" << true << true
                                    << "111"
                                    << "3 2.12.A 1.05" << false << QStringList{"Update not Possible"};
    QTest::newRow("corrupted running code")
        << model(EUnitType::TolVane100, 111, 5, 2, 1, 5) << "" << true << false << "111"
        << "3 2.12.- 2.01" << false << QStringList();
}

void TestUnitIdentifier::identifies()
{
    QFETCH(SSimUnitModel, unit);
    QFETCH(QString, sn);
    QFETCH(bool, atPlugIn);
    QFETCH(bool, valid);
    QFETCH(QString, serialField);
    QFETCH(QString, fields);
    QFETCH(bool, deIce);
    QFETCH(QStringList, boxes);
    unit.ident.hwVersion = 3;
    SRig rig(unit, sn);
    // A unit object of the other type first: the identification replaces it.
    const bool bPlus = unit.type == EUnitType::TolVanePlus;
    // Installs an object of the opposite type so that the identifier has to replace it. replaced
    // is reset afterwards so that only the identifier's replacement is counted.
    rig.window.replaceUnit(!bPlus);
    rig.window.replaced = 0;

    QCOMPARE(rig.identifier.identifyOnce(atPlugIn), valid);
    QCOMPARE(rig.window.replaced, 1);
    // The expected object type is 1 for the plus type and 0 otherwise.
    QCOMPARE(rig.window.unitObjectType(), bPlus ? 1 : 0);
    QCOMPARE(rig.window.panels, (QList<QPair<bool, UINT32>>{{bPlus, unit.ident.serialNumber}}));
    // serialNr is optional: left unset, the field is untouched, which the rows write as "keep".
    QCOMPARE(rig.window.fields.serialNr.value_or(QStringLiteral("keep")), serialField);
    QCOMPARE(
        QStringList({rig.window.fields.board, rig.window.fields.bootloader, rig.window.fields.application})
            .join(' '),
        fields);
    QCOMPARE(rig.window.deIce, deIce);
    QCOMPARE(rig.window.boxes, boxes);
    // What the update rests on: the unit's record when valid, nothing otherwise.
    const SIdentification& identification = rig.sequence.identification();
    // A failed identification leaves running at 0 and plusUnit false, and the write gate stays
    // closed.
    QCOMPARE(int(identification.running), valid ? int(unit.ident.runningPart) : 0);
    QCOMPARE(identification.plusUnit, valid && bPlus);
    QCOMPARE(rig.sequence.writeGate().isIdentified(), valid);
    QCOMPARE(rig.window.texts.contains("- Communication failed (corrupted sender address) - "), !valid);
}

// Two failures still end identified and three do not, so these rows rest on there being three
// attempts.
void TestUnitIdentifier::retries_data()
{
    QTest::addColumn<int>("failing"); // identification transfers that fail before reaching the unit
    QTest::addColumn<bool>("identified");
    QTest::newRow("first answered") << 0 << true;
    QTest::newRow("third answered") << 2 << true;
    QTest::newRow("none answered") << 3 << false;
}

void TestUnitIdentifier::retries()
{
    QFETCH(int, failing);
    QFETCH(bool, identified);
    // No de-icing argument is given, so counter 39 is 0.
    SRig rig(model(EUnitType::TolVanePlus, 7001, 2, 2, 12));
    // An earlier identification, which a failed one must not leave behind.
    QVERIFY(rig.identifier.identifyOnce(true));
    rig.window.transfers = 0;
    rig.window.failingTransfers = failing;

    QCOMPARE(rig.identifier.identify(true), identified);
    // The failed ones, and then the record and the de-icing counter.
    QCOMPARE(rig.window.transfers, identified ? failing + 2 : CUnitIdentifier::ATTEMPTS);
    QCOMPARE(rig.sequence.writeGate().isIdentified(), identified);
    QCOMPARE(rig.sequence.identification().serialNr, identified ? 7001u : 0u);
}

// A box lets another unit come, which is identified within it: that identification decides, and the
// first one's later boxes are not shown (the second unit's own are).
void TestUnitIdentifier::anotherUnitWithinABoxDecides()
{
    SRig rig(model(EUnitType::TolVane100, 111, 1, 1, 5), QStringLiteral("4711"));
    // Runs inside the first unit's serial box. The second model's number equals the option 4711,
    // so its own identification shows no serial box, only the refusal caused by its application
    // 1.06.
    rig.window.duringBox = [&rig]
    {
        rig.unit.updateModel([](SSimUnitModel& m) { m = model(EUnitType::TolVane100, 4711, 2, 1, 6); });
        QVERIFY(rig.identifier.identifyOnce(true));
    };
    QVERIFY(rig.identifier.identifyOnce(true));
    QCOMPARE(rig.window.boxes, (QStringList{"Seriennummer bereits gesetzt", "Update not Possible"}));
    QCOMPARE(rig.sequence.identification().serialNr, 4711u);
    // Running part 2 of the second model is what the sequence keeps.
    QCOMPARE(rig.sequence.identification().running, RUNNING_BOOTLOADER_2);
    QCOMPARE(rig.window.fields.application, QStringLiteral("1.06"));
}

QTEST_GUILESS_MAIN(TestUnitIdentifier)
#include "tst_unitidentifier.moc"
