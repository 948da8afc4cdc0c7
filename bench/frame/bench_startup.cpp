// What the check of the settings files adds to a start where no settings file exists (the usual
// case): the check alone, as main runs it before the application object, beside a whole start
// of the program without it (tables opened, polling thread started, window shown and closed at
// the first turn of its event loop).
#include "BenchEnvironment.h"
#include "MainWindow.h"
#include "SettingsCheck.h"
#include "Startup.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    QTemporaryDir folder;
    prepareBenchEnvironment(folder);
    // No settings file anywhere Qt looks.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.filePath("config")));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(folder.filePath("system")));
    nameVozudoz();

    constexpr int CHECKS = 20;
    QVector<double> checks;
    for (int i = 0; i < CHECKS; ++i)
    {
        CSettingsCheck check;
        QElapsedTimer timer;
        timer.start();
        check.run();
        checks << timer.nsecsElapsed() / 1e6;
        if (!check.findings().isEmpty())
            qFatal("the check found a settings file");
    }
    std::sort(checks.begin(), checks.end());
    // The least a process of its own costs here: forked, ended, waited for.
    QVector<double> forks;
    for (int i = 0; i < CHECKS; ++i)
    {
        QElapsedTimer timer;
        timer.start();
        const pid_t child = ::fork();
        if (child == 0)
            ::_exit(0);
        int nStatus = 0;
        ::waitpid(child, &nStatus, 0);
        forks << timer.nsecsElapsed() / 1e6;
    }
    std::sort(forks.begin(), forks.end());

    QApplication app(argc, argv);
    const double dStart = best(
        [&app]
        {
            QTimer::singleShot(0, [] { CMainWindow::getInstance()->close(); });
            if (runVozudoz(app) != 0)
                qFatal("the start failed");
        });
    const double dCheck = checks[CHECKS / 2];
    const double dFork = forks[CHECKS / 2];
    std::printf("settings check without any settings file (4 files looked for): %.2f ms (median of %d), %.1f "
                "times a plain child (%.2f ms); a start without the check: %.1f ms; the check adds %.1f%% "
                "(target: a few ms)\n",
                dCheck, CHECKS, dCheck / dFork, dFork, dStart, 100 * dCheck / dStart);
    return 0;
}
