// The calculation book of a schedule, made as the schedule window's export
// makes it once the file is chosen: laid out, then written page by page into
// the file through the whole-file stream, with its progress dialog turning
// the event loop.
//
//   bench_book footings runs     prints the medians over the runs: the
//                                book's pages, the ms to lay it out and to
//                                write it, the ms per page, the longest time
//                                the event loop did not turn while it was
//                                made (a timer of 0 ms counts each turn), the
//                                file's size, and the process's peak of
//                                resident memory (VmHWM)
//   bench_book --write path n    writes the book of n footings into the path
#include "bench/building.h"
#include "ui/bookactions.h"
#include "ui/program.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>

namespace {

double Median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The peak of resident memory so far, in KiB.
long PeakKib()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

schedule::Schedule Building(int footings)
{
    schedule::Schedule building = bench::Building(footings, false);
    building.project = QStringLiteral("沈北新区住宅楼");
    return building;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ui::SetUpApplication(app);
    const QDateTime when(QDate(2026, 12, 18), QTime(9, 0));
    if (argc == 4 && QByteArray(argv[1]) == "--write") {
        const book::Book book(Building(std::max(1, atoi(argv[3]))), when, QStringLiteral("Selvorin 0.1.0"));
        return book::Save(nullptr, QString::fromLocal8Bit(argv[2]), book) ? 0 : 1;
    }
    const int footings = argc > 1 ? std::max(1, atoi(argv[1])) : 1000;
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 3;
    const schedule::Schedule building = Building(footings);

    // The schedule's window, which the progress dialog belongs to.
    QWidget window;
    window.resize(600, 400);
    window.show();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("book.pdf"));

    QList<double> layout;
    QList<double> written;
    QList<double> gaps;
    int pages = 0;
    bool allWritten = true;
    for (int run = 0; run < runs; ++run) {
        // Every turn of the event loop, from before the book is laid out
        // until it is written.
        QElapsedTimer sinceTurn;
        double longest = 0;
        QTimer turns;
        turns.setInterval(0);
        QObject::connect(&turns, &QTimer::timeout, &turns, [&] {
            longest = std::max(longest, double(sinceTurn.nsecsElapsed()) / 1e6);
            sinceTurn.restart();
        });
        turns.start();
        QCoreApplication::processEvents();
        sinceTurn.start();
        QElapsedTimer timer;
        timer.start();
        const book::Book book(building, when, QStringLiteral("Selvorin 0.1.0"));
        layout << double(timer.nsecsElapsed()) / 1e6;
        timer.restart();
        allWritten = book::Save(&window, path, book) && allWritten;
        written << double(timer.nsecsElapsed()) / 1e6;
        longest = std::max(longest, double(sinceTurn.nsecsElapsed()) / 1e6);
        turns.stop();
        gaps << longest;
        pages = book.pages();
    }
    std::printf("footings=%d runs=%d pages=%d layout_ms=%.1f write_ms=%.1f ms_per_page=%.2f longest_gap_ms=%.1f "
                "file_kib=%.0f vmhwm_kib=%ld written=%d\n",
                footings, runs, pages, Median(layout), Median(written), (Median(layout) + Median(written)) / pages,
                Median(gaps), double(QFileInfo(path).size()) / 1024, PeakKib(), allWritten ? 1 : 0);
    return allWritten ? 0 : 1;
}
