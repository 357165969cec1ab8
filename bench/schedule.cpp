// A footing schedule of 1,000 footings (or as many as asked): `bench_schedule
// [footings] [runs]` writes it as its own file and as CSV in UTF-8 and in
// GBK, then times, over several runs, opening the file and importing each
// CSV until the table holds the footings, and sorting the table by f and by
// the footing number; then the same in the schedule's window: the file
// opened as 打开 opens it until the window has painted the table, and the
// table sorted by a click on f's header, painted again; the table just opened
// scrolled from its top to its end a page at a time, painted after each
// page (each row's note is made when the row is first shown: the longest
// page is the stall a user would feel), and sorted by a click on 说明's
// header, which makes every note not yet made. Prints the median of each in
// ms, and the sizes.
#include "bench/building.h"
#include "ui/schedulecsv.h"
#include "ui/schedulefile.h"
#include "ui/schedulemodel.h"
#include "ui/schedulewindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QScrollBar>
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
    auto* table = window.findChild<QTableView*>(QStringLiteral("table"));
    QHeaderView* header = table->horizontalHeader();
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
    // Scrolled as Page Down scrolls it, each run from a table just opened
    // and painted: the whole scroll, and its longest page.
    QList<double> scrolls;
    QList<double> longestPages;
    int pages = 0;
    for (int run = 0; run < runs; ++run) {
        window.openFile(file);
        window.repaint();
        QScrollBar* bar = table->verticalScrollBar();
        QElapsedTimer scroll;
        scroll.start();
        double longest = 0;
        pages = 0;
        while (bar->value() < bar->maximum()) {
            ++pages;
            QElapsedTimer page;
            page.start();
            bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
            window.repaint();
            longest = std::max(longest, double(page.nsecsElapsed()) / 1e6);
        }
        scrolls.append(double(scroll.nsecsElapsed()) / 1e6);
        longestPages.append(longest);
    }
    std::sort(scrolls.begin(), scrolls.end());
    std::sort(longestPages.begin(), longestPages.end());
    const double windowScrollMs = scrolls.at(runs / 2);
    const double longestPageMs = longestPages.at(runs / 2);
    // Sorted by 说明 as a click on its header sorts it, in a table just
    // opened and painted (only the rows shown have their notes).
    QList<double> noteSorts;
    for (int run = 0; run < runs; ++run) {
        window.openFile(file);
        window.repaint();
        QElapsedTimer sort;
        sort.start();
        header->setSortIndicator(schedule::ScheduleModel::Note, Qt::AscendingOrder);
        window.repaint();
        noteSorts.append(double(sort.nsecsElapsed()) / 1e6);
    }
    std::sort(noteSorts.begin(), noteSorts.end());
    const double windowSortNoteMs = noteSorts.at(runs / 2);
    std::printf("footings=%d runs=%d file_ms=%.2f csv_utf8_ms=%.2f csv_gbk_ms=%.2f sort_f_ms=%.2f "
                "sort_number_ms=%.2f window_open_ms=%.2f window_sort_ms=%.2f window_scroll_ms=%.2f "
                "window_longest_page_ms=%.2f window_pages=%d window_sort_note_ms=%.2f file_kib=%.1f csv_kib=%.1f "
                "all_read=%d\n",
                footings, runs, fileMs, utf8Ms, gbkMs, sortFMs, sortNumberMs, windowOpenMs, windowSortMs,
                windowScrollMs, longestPageMs, pages, windowSortNoteMs, double(fileBytes.size()) / 1024,
                double(csvBytes.size()) / 1024, allRead ? 1 : 0);
    return allRead ? 0 : 1;
}
