/*
 * Runs CUpdaterStartup::run as the program would be started and checks the exit code, the boxes
 * CBoxAnswerer records, and what the main dialog shows. That dialog is read by runAndClose's
 * closer before being closed. The single-instance cases compare a refused start against an
 * unwritable key folder and against another user's copy. The option rows map each command line to
 * the visible debug and de-icing parts, the burn-button text, the serial field and any warning
 * box. The translation case loads German and then English.
 */
#include "ModalAnswerer.h"
#include "SingleInstanceSituation.h"
#include "UpdaterStartup.h"
#include "WindowCloser.h"
#include "maindialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSharedMemory>
#include <QtTest>

// Start-up: single instance, options, translations and exit codes.
class TestUpdaterStartup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // First: later runs of this process hold the key themselves.
    void singleInstanceCheck_data();
    void singleInstanceCheck();
    void singleInstanceOfTwoUsers_data();
    void singleInstanceOfTwoUsers();
    void options_data();
    void options();
    void germanTranslation();

private:
    struct SDialogSeen
    {
        bool found = false;
        bool debugButtons = false, debugEdit = false, deIce = false;
        QString burnText, closeText, serial;
    };
    // Runs the updater, notes what its dialog shows and closes it.
    int runAndClose(const QStringList& options, SDialogSeen& seen, CBoxAnswerer& answerer);
};

// Every run in this process uses the test's own single-instance segments. Unsetting the variable
// keeps any TOLVANE_UNIT_PORT value set outside the test from reaching the runs.
void TestUpdaterStartup::initTestCase()
{
    SingleInstanceSituation::useOwnSegments();
    qunsetenv("TOLVANE_UNIT_PORT");
}

// The closer and the answerer live across run, so the dialog is found and read from inside run's
// event loop. The finder returns the first visible top-level CMainDialog. seen.found stays false
// when no dialog appears, as when start-up refuses.
int TestUpdaterStartup::runAndClose(const QStringList& options, SDialogSeen& seen, CBoxAnswerer& answerer)
{
    const CWindowCloser<CMainDialog> closer(
        []() -> CMainDialog*
        {
            for (QWidget* pWidget : QApplication::topLevelWidgets())
                if (auto* pDialog = qobject_cast<CMainDialog*>(pWidget); pDialog && pDialog->isVisible())
                    return pDialog;
            return nullptr;
        },
        [&seen](CMainDialog& dialog)
        {
            seen.found = true;
            seen.debugButtons = dialog.findChild<QWidget*>("DebugButtons")->isVisibleTo(&dialog);
            seen.debugEdit = dialog.findChild<QWidget*>("DebugEdit")->isVisibleTo(&dialog);
            seen.deIce = dialog.findChild<QWidget*>("GroupDeIce")->isVisibleTo(&dialog);
            seen.burnText = dialog.findChild<QPushButton*>("ButtonBurn")->text();
            seen.closeText = dialog.findChild<QPushButton*>("ButtonClose")->text();
            seen.serial = dialog.findChild<QLineEdit*>("LineEditSerialNumber")->text();
        });
    // The first list element takes the place of the program name, so options starts at the second.
    Q_UNUSED(answerer) // it answers the start-up's boxes while it lives
    return CUpdaterStartup::run(QStringList{"Update-tolVane"} + options);
}

void TestUpdaterStartup::singleInstanceCheck_data()
{
    SingleInstanceSituation::addRows();
}

void TestUpdaterStartup::singleInstanceCheck()
{
    // A temporary folder that cannot be written was taken for another instance; where TMPDIR named
    // a missing folder, the key's files went into the root folder.
    QFETCH(QString, situation);
    QFETCH(bool, otherInstance);
    const SingleInstanceSituation::CSituation current(situation);
    QVERIFY(current.isReady());
    CBoxAnswerer answerer;
    SDialogSeen seen;
    // The refusal returns -1 before any dialog exists. Because the options are not yet read, the
    // stray argument produces no second box.
    QCOMPARE(runAndClose({"-d", "stray"}, seen, answerer), -1);
    QVERIFY(!seen.found);
    // An empty list means no key file ended up in the root folder.
    QCOMPARE(current.putIntoRoot(), QStringList());
    // Before any option is read: no word about the stray argument.
    QCOMPARE(answerer.seen.size(), 1);
    QCOMPARE(answerer.seen[0].title, QStringLiteral("Quorvanix Firmware Update"));
    QCOMPARE(
        answerer.seen[0].text,
        otherInstance
            ? QStringLiteral("An instance of Update-tolVane100 or tolVane-Vozudoz is already running.\nIt is "
                             "not possible to run more than one of those applications at the same time.")
            : QStringLiteral("The folder '%1' for the single-instance check cannot be written.")
                  .arg(current.folder()));
    QCOMPARE(answerer.seen[0].icon, QMessageBox::Warning);
}

// Another user's copy, running or killed, neither keeps nobody out nor is taken for an unwritable
// folder; nobody's own copy is another instance while it runs, and not once it was killed.
void TestUpdaterStartup::singleInstanceOfTwoUsers_data()
{
    SingleInstanceSituation::addTwoUserRows();
}

void TestUpdaterStartup::singleInstanceOfTwoUsers()
{
    QFETCH(bool, refused);
    const std::optional<QString> told = SingleInstanceSituation::toldNobody(
        [this]
        {
            CBoxAnswerer answerer;
            SDialogSeen seen;
            // value(0) yields an empty text when a refused run showed no box.
            return runAndClose({}, seen, answerer) == -1 ? answerer.seen.value(0).text
                                                         : QString("past the check");
        });
    // toldNobody gives no value when the run as the user nobody cannot be made.
    if (!told)
        QSKIP("needs root and a user nobody");
    QCOMPARE(*told, refused ? QString("An instance of Update-tolVane100 or tolVane-Vozudoz is already "
                                      "running.\nIt is not possible to run more than one of those "
                                      "applications at the same time.")
                            : QString("past the check"));
}

void TestUpdaterStartup::options_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("shown"); // d: debug area, e: debug text only, o: de-icing group
    QTest::addColumn<QString>("burn");
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QString>("warning");

    const QString strUpdate = "&Update Firmware";
    const QString strUnrecognized =
        "The command line to start this application contains unrecognized parameters:\n%1\nThey are ignored.";
    // -D and /d both show the debug area, so case and a leading slash do not matter, while --d is
    // unrecognised. Each unrecognised word is listed followed by one space.
    QTest::newRow("none") << QStringList() << "" << strUpdate << ""
                          << "";
    QTest::newRow("-D") << QStringList{"-D"} << "d" << strUpdate << ""
                        << "";
    QTest::newRow("/d") << QStringList{"/d"} << "d" << strUpdate << ""
                        << "";
    QTest::newRow("--d") << QStringList{"--d"} << "" << strUpdate << "" << strUnrecognized.arg("--d ");
    // -m shows only the debug text and changes the burn button's text.
    QTest::newRow("-m") << QStringList{"-m"} << "e"
                        << "Install and test"
                        << ""
                        << "";
    QTest::newRow("/OWNER") << QStringList{"/OWNER"} << "o" << strUpdate << ""
                            << "";
    // COM9 is taken as a value here and is not reported as unrecognised.
    QTest::newRow("flags taken") << QStringList{"-fb", "-fa", "-fc", "-ec", "COM9"} << "" << strUpdate << ""
                                 << "";
    QTest::newRow("-sn 4711") << QStringList{"-sn", "4711"} << "" << strUpdate << "4711"
                              << "";
    // -sn with nothing after it leaves the field empty and raises no warning.
    QTest::newRow("-sn last") << QStringList{"-sn"} << "" << strUpdate << ""
                              << "";
    QTest::newRow("two stray words") << QStringList{"stray", "-d", "words"} << "d" << strUpdate << ""
                                     << strUnrecognized.arg("stray words ");
    QTest::newRow("-l without translation") << QStringList{"-l", "xx"} << "" << strUpdate << ""
                                            << "Unable to load translations for locale 'xx'.";
}

void TestUpdaterStartup::options()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, shown);
    QFETCH(QString, burn);
    QFETCH(QString, serial);
    QFETCH(QString, warning);

    CBoxAnswerer answerer;
    SDialogSeen seen;
    // A started dialog that the closer shuts ends run with 0.
    QCOMPARE(runAndClose(arguments, seen, answerer), 0);
    QVERIFY(seen.found);
    QCOMPARE(seen.debugButtons, shown.contains('d'));
    // Option d shows the debug text as well as the buttons.
    QCOMPARE(seen.debugEdit, shown.contains('d') || shown.contains('e'));
    QCOMPARE(seen.deIce, shown.contains('o'));
    QCOMPARE(seen.burnText, burn);
    QCOMPARE(seen.serial, serial);
    QCOMPARE(answerer.seen.size(), warning.isEmpty() ? 0 : 1);
    if (!warning.isEmpty())
    {
        QCOMPARE(answerer.seen[0].text, warning);
        QCOMPARE(answerer.seen[0].title, QStringLiteral("Quorvanix Firmware Update"));
    }
}

// The same seen and answerer serve both runs. The second run overwrites the texts, and the
// answerer's count must still be 0 after it.
void TestUpdaterStartup::germanTranslation()
{
    CBoxAnswerer answerer;
    SDialogSeen seen;
    QCOMPARE(runAndClose({"-l", "de_AT"}, seen, answerer), 0);
    QCOMPARE(seen.burnText, QStringLiteral("Firmware &aktualisieren"));
    QCOMPARE(seen.closeText, QStringLiteral("Schließen"));
    QCOMPARE(answerer.seen.size(), 0);
    // English is the source language and loads as well.
    QCOMPARE(runAndClose({"-l", "en_GB"}, seen, answerer), 0);
    QCOMPARE(seen.burnText, QStringLiteral("&Update Firmware"));
    QCOMPARE(answerer.seen.size(), 0);
}

QTEST_MAIN(TestUpdaterStartup)
#include "tst_updaterstartup.moc"
