// The restart tool on 20,000 deletes of distinct files and on 2,000 independent moves, from the
// pending list and from the "[rename]" section of wininit.ini, each beside a plain unlink() or
// rename() loop over the same files measured in the same run; and the moves from the pending list
// again with 24 drive letters whose folders lie 10 deep, beside the same moves with one letter;
// and registrations with their "already pending" check onto a list whose lines share the last name
// of the registered file, beside a list of lines with other names.
#include "BenchEnvironment.h"
#include "Restart.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace
{
const int DELETES = 20000;
const int MOVES = 2000;
const int PLUGINS = 1000;
const int REGISTRATIONS = 100;

QString g_drive; // host folder of C:

QByteArray fileName(int i)
{
    return "f" + QByteArray::number(i);
}

QByteArray movedName(int i)
{
    return "m" + QByteArray::number(i);
}

QByteArray hostPath(const QByteArray& name)
{
    return (g_drive + "/Many/").toLocal8Bit() + name;
}

// The files f0... in a folder of their own, nothing else.
void createFiles(int count)
{
    QDir(g_drive + "/Many").removeRecursively();
    QDir().mkpath(g_drive + "/Many");
    for (int i = 0; i < count; ++i)
    {
        const int fd =
            open(hostPath(fileName(i)).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0)
            qFatal("cannot create the files");
        close(fd);
    }
}

void writeList(const QString& path, const QByteArray& text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size())
        qFatal("cannot write %s", qPrintable(path));
}

void restart()
{
    int failures = win::ApplyRestartOperations([](const std::string& line)
                                               { std::fprintf(stderr, "%s\n", line.c_str()); });
    if (failures != 0)
        qFatal("the restart reported %d failures", failures);
}

// The restart on a pending list and on a wininit.ini of `count` operations, and the plain system
// call on the same files; prints the three times and the ratios.
template <class PlainCall>
void measure(const char* what, int count, const QByteArray& pendingText, const QByteArray& wininitText,
             PlainCall plainCall)
{
    const auto prepare = [count] { createFiles(count); };
    const double dPlain = best(
        [&]
        {
            for (int i = 0; i < count; ++i)
                plainCall(i);
        },
        prepare);
    const double dPending = best(restart,
                                 [&]
                                 {
                                     prepare();
                                     writeList(g_drive + "/pending", pendingText);
                                 });
    const double dWininit = best(restart,
                                 [&]
                                 {
                                     prepare();
                                     writeList(g_drive + "/WINDOWS/wininit.ini", wininitText);
                                 });
    std::printf("restart, %d %s: pending list %.1f ms (%.1f x), wininit.ini %.1f ms (%.1f x); "
                "plain loop: %.1f ms\n",
                count, what, dPending, dPending / dPlain, dWininit, dWininit / dPlain, dPlain);
}

// C: as before, and D: to Z: in folders 10 deep.
QByteArray deepDriveTable()
{
    QByteArray table = "C=" + g_drive.toLocal8Bit();
    for (char letter = 'D'; letter <= 'Z'; ++letter)
    {
        const QString root = g_drive + "/../deep/1/2/3/4/5/6/7/8/9/" + QChar(letter);
        QDir().mkpath(root);
        table += ";" + QByteArray(1, letter) + "=" + QDir::cleanPath(root).toLocal8Bit();
    }
    return table;
}
// The best times of two runs (as best() gives them) in three rounds that take turns, so that a busy
// machine slows both alike.
template <class FirstFn, class SecondFn>
std::pair<double, double> bestTakingTurns(FirstFn first, const std::function<void()>& beforeFirst,
                                          SecondFn second, const std::function<void()>& beforeSecond)
{
    double dFirst = 1e300, dSecond = 1e300;
    for (int round = 0; round < 3; ++round)
    {
        dFirst = std::min(dFirst, best(first, beforeFirst));
        dSecond = std::min(dSecond, best(second, beforeSecond));
    }
    return {dFirst, dSecond};
}

// Moves of files in plug-in folders 10 deep, each to a folder "in" beside it; the files are there.
QByteArray pluginList(const QByteArray& lastName)
{
    QByteArray list;
    for (int i = 0; i < PLUGINS; ++i)
    {
        const QByteArray folder = "C:\\Plug\\a\\b\\c\\d\\e\\f\\g\\h\\p" + QByteArray::number(i);
        list += "5\t" + folder + "\\" + lastName + "\t" + folder + "\\in\\" + lastName + "\n";
        const QString file = g_drive + "/Plug/a/b/c/d/e/f/g/h/p" + QString::number(i) + "/" + lastName;
        QDir().mkpath(QFileInfo(file).path());
        writeList(file, "x");
    }
    return list;
}

// The files of the registrations, made again before each run.
void createRegisteredFiles()
{
    for (int i = 0; i < REGISTRATIONS; ++i)
    {
        QDir().mkpath(g_drive + "/New/" + QString::number(i));
        QDir().mkpath(g_drive + "/App/" + QString::number(i));
        writeList(g_drive + "/New/" + QString::number(i) + "/same.dll", "new");
        writeList(g_drive + "/App/" + QString::number(i) + "/same.dll", "old");
    }
}

// kolvest's registrations of moves of same.dll: each adds its line, then checks that it is pending
// while the replaced file goes.
void registerMoves()
{
    for (int i = 0; i < REGISTRATIONS; ++i)
    {
        const QString number = QString::number(i);
        QProcess kolvest;
        kolvest.start(KOLVEST_PATH, {"/nologo", "/move\"C:\\New\\" + number + "\\same.dll\"",
                                     "C:\\App\\" + number + "\\same.dll"});
        if (!kolvest.waitForFinished(-1) || kolvest.exitCode() != 0 ||
            !kolvest.readAllStandardOutput().contains("success"))
            qFatal("a registration failed");
    }
}

} // namespace

int main()
{
    QTemporaryDir folder;
    prepareBenchEnvironment(folder);
    g_drive = folder.path() + "/c";
    QDir().mkpath(g_drive + "/WINDOWS");
    setenv("TOLVANE_DRIVES", ("C=" + g_drive).toLocal8Bit().constData(), 1);
    setenv("TOLVANE_WINDIR", "C:\\WINDOWS", 1);
    setenv("TOLVANE_PENDING_OPS", (g_drive + "/pending").toLocal8Bit().constData(), 1);

    QByteArray pendingText, wininitText = "[rename]\r\n";
    for (int i = 0; i < DELETES; ++i)
    {
        pendingText += "4\tC:\\Many\\" + fileName(i) + "\t\n";
        wininitText += "NUL=C:\\Many\\" + fileName(i) + "\r\n";
    }
    measure("deletes of distinct files (unlink)", DELETES, pendingText, wininitText,
            [](int i) { unlink(hostPath(fileName(i)).constData()); });

    pendingText.clear();
    wininitText = "[rename]\r\n";
    for (int i = 0; i < MOVES; ++i)
    {
        pendingText += "5\tC:\\Many\\" + fileName(i) + "\tC:\\Many\\" + movedName(i) + "\n";
        wininitText += "C:\\Many\\" + movedName(i) + "=C:\\Many\\" + fileName(i) + "\r\n";
    }
    measure("independent moves (rename)", MOVES, pendingText, wininitText,
            [](int i)
            { std::rename(hostPath(fileName(i)).constData(), hostPath(movedName(i)).constData()); });

    // The two tables take turns.
    const QByteArray oneLetter = qgetenv("TOLVANE_DRIVES");
    const QByteArray deep = deepDriveTable();
    const auto withTable = [&](const QByteArray& table)
    {
        return [&, table]
        {
            setenv("TOLVANE_DRIVES", table.constData(), 1);
            createFiles(MOVES);
            writeList(g_drive + "/pending", pendingText);
        };
    };
    const auto [dOneLetter, dDeep] = bestTakingTurns(restart, withTable(oneLetter), restart, withTable(deep));
    std::printf("restart, %d independent moves with 24 drive letters whose folders lie 10 deep: pending "
                "list %.1f ms; with one letter %.1f ms (%.2f x)\n",
                MOVES, dDeep, dOneLetter, dDeep / dOneLetter);

    setenv("TOLVANE_DRIVES", oneLetter.constData(), 1);
    const QByteArray shared = pluginList("same.dll"), distinct = pluginList("other.dll");
    const auto withList = [&](const QByteArray& list)
    {
        return [&, list]
        {
            createRegisteredFiles();
            writeList(g_drive + "/pending", list);
        };
    };
    const auto [dShared, dDistinct] =
        bestTakingTurns(registerMoves, withList(shared), registerMoves, withList(distinct));
    std::printf("%d kolvest registrations of moves of same.dll, onto %d lines in "
                "folders 10 deep: lines of that name %.1f ms, of other names %.1f ms (%.2f x)\n",
                REGISTRATIONS, PLUGINS, dShared, dDistinct, dShared / dDistinct);
    return 0;
}
