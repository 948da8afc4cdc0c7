/*
 * Checks the pure functions of CUpdateDecision and SUpdatedUnit. decide turns an identification
 * record and the shipped versions 2.12 into the images a unit needs. The text helpers format
 * versions from a record. isShownBy and isBackFromRestartAs decide whether a later identification
 * is the unit being updated. Records are built by ident, and decide's flags are flattened into a
 * seven-character string so that each row states all of them at once.
 */
#include "UpdateDecision.h"

#include <QtTest>

Q_DECLARE_METATYPE(SHLP_IdentData)

// Which images a unit needs, from its identification and the shipped versions 2.12.
class TestUpdateDecision : public QObject
{
    Q_OBJECT

private slots:
    void decide_data();
    void decide();
    void versionTexts_data();
    void versionTexts();
    void sameUnit_data();
    void sameUnit();
};

namespace
{
// Default arguments give a non-plus unit with no flags, running part 1.
SHLP_IdentData ident(int bootMain, int bootSub, int appMain, int appSub, bool bPlus = false, int flags = 0,
                     int running = 1)
{
    SHLP_IdentData record;
    record.m_BootMainVer = UINT8(bootMain);
    record.m_BootSubVer = UINT8(bootSub);
    record.m_AppMainVer = UINT8(appMain);
    record.m_AppSubVer = UINT8(appSub);
    record.m_b70 = bPlus;
    record.m_Flags = UINT8(flags);
    record.m_RunningPart = UINT8(running);
    return record;
}
} // namespace

void TestUpdateDecision::decide_data()
{
    QTest::addColumn<SHLP_IdentData>("record");
    QTest::addColumn<bool>("forceBoot");
    QTest::addColumn<bool>("forceApp");
    // Expected flags as a string: boot, application, Wi-Fi module, bridge, old boot, not updatable, de-icing.
    QTest::addColumn<QString>("expected");

    // Against shipped 2.12, an equal or older application is written with the Wi-Fi module, and a
    // newer one is left unless forceApp is set. The bootloader is written when older or forced.
    QTest::newRow("application equal is written again") << ident(2, 12, 2, 12) << false << false << "-AW---D";
    QTest::newRow("application newer is left") << ident(2, 12, 2, 13) << false << false << "------D";
    QTest::newRow("application newer, forced") << ident(2, 12, 2, 13) << false << true << "-AW---D";
    QTest::newRow("bootloader older") << ident(2, 11, 2, 13) << false << false << "B-----D";
    QTest::newRow("bootloader equal, forced") << ident(2, 12, 2, 13) << true << false << "B-----D";
    QTest::newRow("bootloader newer") << ident(2, 13, 2, 13) << false << false << "------D";
    // Application 2.01 also needs the bridge, and 1.03 needs the bootloader.
    QTest::newRow("application 2.01 needs the bridge") << ident(2, 12, 2, 1) << false << false << "-AWb--D";
    QTest::newRow("application 1.03 needs the bootloader")
        << ident(2, 12, 1, 3, true) << false << false << "BAW----";
    // A 1.x application is marked not updatable only on the non-plus type.
    QTest::newRow("application 1.x on a tolVane100") << ident(2, 12, 1, 5) << false << false << "-AW--N-";
    QTest::newRow("application 1.x on a plus unit")
        << ident(2, 12, 1, 5, true) << false << false << "-AW----";
    // A bootloader of main version 1 brings all of B, A and W plus the old-bootloader flag. Flags
    // value 1 asks for everything even when both versions are newer.
    QTest::newRow("bootloader 1.x is old") << ident(1, 20, 2, 12) << false << false << "BAW-O-D";
    QTest::newRow("unit asks for everything") << ident(2, 13, 2, 13, false, 1) << false << false << "BAW---D";
    // De-icing is present from application 1.20 on: 1.03, 1.05 and 1.19 lack D, while 1.20 and
    // every 2.x have it.
    QTest::newRow("de-icing needs application 1.20")
        << ident(2, 12, 1, 19, true) << false << false << "-AW----";
    QTest::newRow("de-icing from 1.20 and 1.20") << ident(1, 20, 1, 20, true) << false << false << "BAW-O-D";
}

void TestUpdateDecision::decide()
{
    QFETCH(SHLP_IdentData, record);
    QFETCH(bool, forceBoot);
    QFETCH(bool, forceApp);
    QFETCH(QString, expected);

    // Both shipped versions, bootloader first, are 2.12.
    const SUpdateNeeds needs = CUpdateDecision::decide(record, {{2, 12}, {2, 12}}, forceBoot, forceApp);
    const QString actual = QString() + (needs.bootloaderNeeded ? 'B' : '-') +
                           (needs.applicationNeeded ? 'A' : '-') + (needs.wifiModuleNeeded ? 'W' : '-') +
                           (needs.wifiBridgeNeeded ? 'b' : '-') + (needs.oldBootloader ? 'O' : '-') +
                           (needs.notUpdatable ? 'N' : '-') + (needs.deIceAvailable ? 'D' : '-');
    QCOMPARE(actual, expected);
}

void TestUpdateDecision::versionTexts_data()
{
    QTest::addColumn<int>("running");
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("bootloader");

    // The bootloader text is main.sub with a two-digit sub, then A, B or C for running parts 1 to
    // 3, "-" for 0 or any other part such as 7, and an X when flags is 1.
    QTest::newRow("nothing identified") << 0 << 0 << "2.05.-";
    QTest::newRow("bootloader 1") << 1 << 0 << "2.05.A";
    QTest::newRow("bootloader 2, forced") << 2 << 1 << "2.05.BX";
    QTest::newRow("application") << 3 << 0 << "2.05.C";
    QTest::newRow("corrupted code") << 7 << 0 << "2.05.-";
}

void TestUpdateDecision::versionTexts()
{
    QFETCH(int, running);
    QFETCH(int, flags);
    QFETCH(QString, bootloader);

    SHLP_IdentData record = ident(2, 5, 2, 1, false, flags, running);
    record.m_WifiMainVer = 3;
    record.m_WifiSubVer = 7;
    QCOMPARE(CUpdateDecision::bootloaderText(record), bootloader);
    // Sub-versions are padded to two digits: 2.1 becomes "2.01" and 3.7 becomes "3.07".
    QCOMPARE(CUpdateDecision::applicationVersion(record).text(), QStringLiteral("2.01"));
    QCOMPARE(CUpdateDecision::wifiVersion(record).text(), QStringLiteral("3.07"));
}

// A unit identified is the one updated when it is of its type and shows the number it showed or the
// one written to it (which a unit with a number may ignore). Showing none tells it only after the
// update's own swap or restart, and only when none was written: an unnumbered unit met anew is new.
void TestUpdateDecision::sameUnit_data()
{
    QTest::addColumn<quint32>("shown");   // before
    QTest::addColumn<quint32>("written"); // 0: none
    QTest::addColumn<bool>("plusAfter");
    QTest::addColumn<quint32>("showsAfter");
    QTest::addColumn<bool>("metAnew");      // the same unit when plugged in anew
    QTest::addColumn<bool>("afterRestart"); // the same unit back from the update's own restart

    // A unit keeping 111 or taking the written 4711 is the same both ways. Another number, or the
    // other type, is never the same.
    QTest::newRow("keeps its number") << 111u << 4711u << false << 111u << true << true;
    QTest::newRow("takes the written number") << 111u << 4711u << false << 4711u << true << true;
    QTest::newRow("nothing written, same number") << 111u << 0u << false << 111u << true << true;
    QTest::newRow("another number") << 111u << 4711u << false << 5000u << false << false;
    QTest::newRow("other type with the written number") << 111u << 4711u << true << 4711u << false << false;
    // With no number before, a number written that still does not show means the unit is not
    // recognised either way.
    QTest::newRow("none before, still none after the write") << 0u << 4711u << false << 0u << false << false;
    // Only here does an unnumbered unit count, and only when it is back from a restart.
    QTest::newRow("none before, nothing written, none after") << 0u << 0u << false << 0u << false << true;
    QTest::newRow("none before, nothing written, other type") << 0u << 0u << true << 0u << false << false;
    QTest::newRow("a number before, nothing written, none after")
        << 111u << 0u << false << 0u << false << false;
}

void TestUpdateDecision::sameUnit()
{
    QFETCH(quint32, shown);
    QFETCH(quint32, written);
    QFETCH(bool, plusAfter);
    QFETCH(quint32, showsAfter);
    QFETCH(bool, metAnew);
    QFETCH(bool, afterRestart);

    SIdentification before;
    before.serialNr = shown;
    // written is set after of(), and 0 stands for nothing written.
    SUpdatedUnit unit = SUpdatedUnit::of(before);
    unit.written = written;
    SIdentification after;
    after.plusUnit = plusAfter;
    after.serialNr = showsAfter;
    QCOMPARE(unit.isShownBy(after), metAnew);
    QCOMPARE(unit.isBackFromRestartAs(after), afterRestart);
}

QTEST_GUILESS_MAIN(TestUpdateDecision)
#include "tst_updatedecision.moc"
