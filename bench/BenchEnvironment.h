#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtGlobal>
#include <algorithm>
#include <cstdio>
#include <functional>

// A benchmark keeps its database in its own temporary folder, draws off screen, and prints only
// warnings and errors of the code it measures, so its figures stay readable.
inline void prepareBenchEnvironment(const QTemporaryDir& folder)
{
    qputenv("XDG_DATA_HOME", folder.path().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext&, const QString& text)
        {
            if (type != QtDebugMsg && type != QtInfoMsg)
                std::fprintf(stderr, "%s\n", qPrintable(text));
        });
}

// The best time of three runs of fn in milliseconds; before prepares each run outside the timing.
template <class Fn>
double best(
    Fn fn, std::function<void()> before = [] {})
{
    double dBest = 1e300;
    for (int r = 0; r < 3; ++r)
    {
        before();
        QElapsedTimer timer;
        timer.start();
        fn();
        dBest = std::min(dBest, timer.nsecsElapsed() / 1e6);
    }
    return dBest;
}

// One run of the sqlite3 shell: the script on a new database file at shellDb, in milliseconds from
// the moment the shell has started; *pOutput is what it printed.
inline double shellRun(const QString& shellDb, const QString& script, QByteArray* pOutput)
{
    QFile::remove(shellDb);
    QProcess shell;
    shell.start("sqlite3", {shellDb});
    if (!shell.waitForStarted())
        qFatal("the sqlite3 shell is missing (Debian package sqlite3)");
    QElapsedTimer timer;
    timer.start();
    shell.write(script.toLocal8Bit());
    shell.closeWriteChannel();
    shell.waitForFinished(-1);
    const double dMs = timer.nsecsElapsed() / 1e6;
    *pOutput = shell.readAllStandardOutput().trimmed();
    return dMs;
}
