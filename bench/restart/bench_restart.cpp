// The restart tool on 20,000 deletes of distinct files and on 2,000 independent moves, from the
// pending list and from the "[rename]" section of wininit.ini, each beside a plain unlink() or
// rename() loop over the same files measured in the same run; and the moves from the pending list
// again with 24 drive letters whose folders lie 10 deep, beside the same moves with one letter.
#include "BenchEnvironment.h"
#include "Restart.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace
{
const int DELETES = 20000;
const int MOVES = 2000;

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

    // The two tables take turns, so that a busy machine slows both alike.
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
    double dOneLetter = 1e300, dDeep = 1e300;
    for (int round = 0; round < 3; ++round)
    {
        dOneLetter = std::min(dOneLetter, best(restart, withTable(oneLetter)));
        dDeep = std::min(dDeep, best(restart, withTable(deep)));
    }
    std::printf("restart, %d independent moves with 24 drive letters whose folders lie 10 deep: pending "
                "list %.1f ms; with one letter %.1f ms (%.2f x)\n",
                MOVES, dDeep, dOneLetter, dDeep / dOneLetter);
    return 0;
}
