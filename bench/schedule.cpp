// A footing schedule of 1,000 footings (or as many as asked): `bench_schedule
// [footings] [runs]` writes it as its own file and as CSV in UTF-8 and in
// GBK, then times, over several runs, opening the file and importing each
// CSV until the table holds the footings, and sorting the table by f and by
// the footing number; then the same in the schedule's window: the file
// opened as 打开 opens it until the window has painted the table, and the
// table sorted by a click on f's header, painted again. Prints the median of
// each in ms, and the sizes.
#include "bench/building.h"
#include "ui/schedulecsv.h"
#include "ui/schedulefile.h"
#include "ui/schedulemodel.h"
#include "ui/schedulewindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QStandardPaths>
#include <QStringEncoder>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

bool Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

double MedianMs(int runs, const std::function<void()>& act)
{
    QList<double> times;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        act();
        times.append(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return runs % 2 ? times[runs / 2] : (times[runs / 2 - 1] + times[runs / 2]) / 2;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The recent files the window remembers go to a settings file of the
    // benchmark's own.
    QStandardPaths::setTestModeEnabled(true);
    const int footings = argc > 1 ? std::max(1, atoi(argv[1])) : 1000;
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 15;
    const schedule::Schedule building = bench::Building(footings);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("building.selvorin"));
    const QString utf8 = dir.filePath(QStringLiteral("building-utf8.csv"));
    const QString gbk = dir.filePath(QStringLiteral("building-gbk.csv"));
    const QByteArray fileBytes = schedule::FileBytes(building);
    const QByteArray csvBytes = schedule::CsvBytes(building, {});
    QStringEncoder toGbk("GB18030");
    const QByteArray gbkBytes = toGbk(QString::fromUtf8(csvBytes.mid(3)));
    if (!Write(file, fileBytes) || !Write(utf8, csvBytes) || !Write(gbk, gbkBytes))
        return 1;

    schedule::ScheduleModel model;
    bool allRead = true;
    const auto open = [&](const std::function<schedule::Opened()>& read) {
        return [&model, &allRead, read, footings] {
            const schedule::Opened opened = read();
            allRead = allRead && opened.schedule && opened.schedule->footings.size() == footings;
            if (opened.schedule)
                model.load(*opened.schedule);
        };
    };
    const double fileMs = MedianMs(runs, open([&] { return schedule::ReadFile(file); }));
    const double utf8Ms = MedianMs(runs, open([&] { return schedule::ReadCsv(utf8); }));
    const double gbkMs = MedianMs(runs, open([&] { return schedule::ReadCsv(gbk); }));
    const double sortFMs = MedianMs(runs, [&] {
        model.load(building);
        model.sort(schedule::ScheduleModel::F, Qt::DescendingOrder);
    });
    const double sortNumberMs = MedianMs(runs, [&] {
        model.load(building);
        model.sort(schedule::ScheduleModel::Number);
    });

    // The window, as f's context menu makes it, shown at its size.
    schedule::ScheduleWindow window(
        {[] { return schedule::Current(); }, [](const schedule::Footing&, int, const QString&) { return false; }});
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.show();
    QCoreApplication::processEvents();
    QHeaderView* header = window.findChild<QTableView*>(QStringLiteral("table"))->horizontalHeader();
    const double windowOpenMs = MedianMs(runs, [&] {
        window.openFile(file);
        allRead = allRead && window.model().rowCount() == footings;
        window.repaint();
    });
    Qt::SortOrder order = Qt::AscendingOrder;
    const double windowSortMs = MedianMs(runs, [&] {
        order = order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
        header->setSortIndicator(schedule::ScheduleModel::F, order);
        window.repaint();
    });
    std::printf("footings=%d runs=%d file_ms=%.2f csv_utf8_ms=%.2f csv_gbk_ms=%.2f sort_f_ms=%.2f "
                "sort_number_ms=%.2f window_open_ms=%.2f window_sort_ms=%.2f file_kib=%.1f csv_kib=%.1f "
                "all_read=%d\n",
                footings, runs, fileMs, utf8Ms, gbkMs, sortFMs, sortNumberMs, windowOpenMs, windowSortMs,
                double(fileBytes.size()) / 1024, double(csvBytes.size()) / 1024, allRead ? 1 : 0);
    return allRead ? 0 : 1;
}
