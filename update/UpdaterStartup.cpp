/*
 * Starts the updater. It installs the update and common translations for the system locale, then
 * claims the single-instance key shared with the main program. Next it reads the command-line
 * options, and if option l names a language it reloads both translations for it, falling back to
 * the system locale. Finally it builds CMainDialog and runs the event loop. The translators live
 * on run()'s stack and a local guard removes them when it returns, while the instance key stays
 * held until the process ends.
 */
#include "UpdaterStartup.h"

#include "CmdLineArgs.h"
#include "CommonTranslations.h"
#include "SingleInstance.h"
#include "maindialog.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QLocale>
#include <QMessageBox>
#include <QSharedMemory>
#include <QTranslator>
#include <memory>

// Resources of a static library are registered only when initialised by name, from the
// global namespace.
static void initUpdateTranslationResources()
{
    // A function-local static initialised by a lambda, so the resource registration runs only once
    // however often a translation is loaded.
    static const bool s_bDone = []
    {
        Q_INIT_RESOURCE(update_translations);
        return true;
    }();
    Q_UNUSED(s_bDone)
}

namespace
{
bool loadUpdateTranslation(QTranslator& rTranslator, const QString& strLocale)
{
    initUpdateTranslationResources();
    // The file name is the prefix followed by the locale name. For example, "de_DE" looks for the
    // prefix plus "de_DE" under :/translations, and QTranslator also tries shorter forms such as
    // "de".
    return rTranslator.load(QLatin1String(CUpdaterStartup::TRANSLATION_PREFIX) + strLocale,
                            QStringLiteral(":/translations"));
}

void warn(const QString& strText)
{
    // Has no parent, so it can be shown before the dialog exists.
    QMessageBox::warning(nullptr, QLatin1String(CUpdaterStartup::APPLICATION_NAME), strText, QMessageBox::Ok);
}

// The key is held until the process ends and released at its end: System V segments outlive
// their process, so one never freed would keep both programs out. Returns what the user is told
// when it cannot be held; empty once it is.
QString holdSingleInstanceKey()
{
    // The static keeps the segment attached until the process ends. A second call within the
    // process returns empty at once.
    static std::unique_ptr<QSharedMemory> s_pInstance;
    if (s_pInstance)
        return QString(); // this process holds it already
    auto pMemory = std::make_unique<QSharedMemory>();
    const ESingleInstance eResult = acquireSingleInstance(*pMemory);
    // The three other results fall through to singleInstanceProblemText. pMemory then stays local
    // and is destroyed on return, so nothing is held.
    switch (eResult)
    {
    case ESingleInstance::HELD:
        s_pInstance = std::move(pMemory);
        return QString();
    case ESingleInstance::OTHER_INSTANCE:
        return QCoreApplication::translate("main", "An instance of Update-tolVane100 or tolVane-Vozudoz is "
                                                   "already running.\nIt is not possible to run more than "
                                                   "one of those applications at the same time.");
    case ESingleInstance::OTHER_USERS_LEFTOVER:
    case ESingleInstance::FOLDER_REFUSED:
    case ESingleInstance::FAILED:
        break;
    }
    return singleInstanceProblemText(eResult, *pMemory);
}
} // namespace

QString CUpdaterStartup::testValuesPath()
{
    // The path is always relative to the user's home directory, whatever the working directory is.
    return QDir::home().filePath(QStringLiteral("Quorvanix/cormisto70_TestValues.csv"));
}

int CUpdaterStartup::run(const QStringList& arguments)
{
    QCoreApplication::setApplicationName(QLatin1String(APPLICATION_NAME));
    const QString strLocale = QLocale::system().name();
    qDebug() << "strLocale: " << strLocale;

    QTranslator updateTranslator;
    QTranslator commonTranslator;
    // A failed load is ignored here, so texts then stay untranslated.
    loadUpdateTranslation(updateTranslator, strLocale);
    loadCommonTranslation(commonTranslator, strLocale);
    // Installed last, searched first: the shared texts.
    QCoreApplication::installTranslator(&updateTranslator);
    QCoreApplication::installTranslator(&commonTranslator);

    // Declared after the translators, so it is destroyed first and removes them while they still
    // exist, in reverse order of installation.
    struct SRemoveTranslators
    {
        QTranslator* pUpdate;
        QTranslator* pCommon;
        ~SRemoveTranslators()
        {
            QCoreApplication::removeTranslator(pCommon);
            QCoreApplication::removeTranslator(pUpdate);
        }
    } removeTranslators{&updateTranslator, &commonTranslator};

    const QString strRefusal = holdSingleInstanceKey();
    if (!strRefusal.isEmpty())
    {
        warn(strRefusal);
        // Leaves before any options are read and before the dialog is built.
        return EXIT_CODE_OTHER_INSTANCE;
    }

    CCmdLineArgs args(arguments);
    // Every flag defaults to false. bFound is shared by the three value options below, each call
    // overwrites it, and its value is never read.
    bool bDebug = false, bInstall = false, bForceBoot = false, bForceApp = false, bFc = false, bOwner = false,
         bAutomatic = false, bFound = false;
    args.getOption(QStringLiteral("d"), &bDebug, false);
    args.getOption(QStringLiteral("m"), &bInstall, false);
    args.getOption(QStringLiteral("fb"), &bForceBoot, false);
    args.getOption(QStringLiteral("fa"), &bForceApp, false);
    args.getOption(QStringLiteral("fc"), &bFc, false);
    args.getOption(QStringLiteral("owner"), &bOwner, false);
    args.getOption(QStringLiteral("ap"), &bAutomatic, false);
    const QString strLanguage = args.getOption(QStringLiteral("l"), &bFound, true);
    const QString strExcludedPort = args.getOption(QStringLiteral("ec"), &bFound, true);
    const QString strSerialNumber = args.getOption(QStringLiteral("sn"), &bFound, true);

    // Unknown arguments only bring a warning, and the start goes on.
    const QString strUnused = args.getUnusedArgs();
    if (!strUnused.isEmpty())
        warn(QCoreApplication::translate("main", "The command line to start this application contains "
                                                 "unrecognized parameters:\n%1\nThey are ignored.")
                 .arg(strUnused));

    if (!strLanguage.isEmpty())
    {
        // Because of &&, the common translation is not tried when the update one fails. Since
        // loading discards a translator's earlier contents, both are then reloaded for the system
        // locale.
        const bool bLoaded = loadUpdateTranslation(updateTranslator, strLanguage) &&
                             loadCommonTranslation(commonTranslator, strLanguage);
        if (!bLoaded)
        {
            loadUpdateTranslation(updateTranslator, strLocale);
            loadCommonTranslation(commonTranslator, strLocale);
            warn(QCoreApplication::translate("main", "Unable to load translations for locale '%1'.")
                     .arg(strLanguage));
        }
    }

    // The sn text reaches the dialog, whose sequence writes it on every run when it is not empty.
    CMainDialog dialog(bInstall, bForceBoot, bForceApp, bFc, bOwner, bAutomatic, strExcludedPort,
                       strSerialNumber, bDebug, testValuesPath(), nullptr);
    dialog.show();
    // The event loop's exit code becomes the process's, including any code the dialog passes to
    // QCoreApplication::exit.
    return QApplication::exec();
}
