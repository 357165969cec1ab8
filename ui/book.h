#pragma once

#include "platform/pdfdocument.h"
#include "ui/schedule.h"

#include <QDateTime>
#include <QList>
#include <QPainter>
#include <QString>
#include <QStringList>
#include <functional>
#include <limits>

// The calculation book (计算书) of a footing schedule, the one document an
// engineer files for a building: a cover (the title, the project, the date,
// the program, the codes used, the list of its footings with the page of
// each, and the signature block 计算 / 校对 / 审核 / 审定), a summary table of
// the footings, and each footing's sheet, exactly as the window exports it:
// painted by sheet::Paint, only numbered as a page of the book. The list and
// the table run over as many pages as they need. Every page is numbered "第
// n 页 共 N 页" under a running header with the project, and on a footing's
// page the footing.
//
// The book is laid out first, its pages counted, and then painted page by
// page on any device (a PDF, a printer, an image), each page as soon as it
// is asked for: a footing's sheet is made when its page is painted, so that
// a book of a thousand footings holds no more than one page at a time.

namespace book {

// Pages of a book from `first` to `last`, from 0, both included; by default
// all of them.
struct PageRange
{
    int first = 0;
    int last = std::numeric_limits<int>::max();
};

// Where each part of the book begins, and how the cover's list and the
// summary's table are cut into pages.
struct Layout
{
    // The cover's list: footings side by side in a row, as wide as each
    // column is, with room at its right for a page's number (mm).
    int listColumns = 1;
    double listColumnWidth = 0;
    double listPageNumber = 0;
    QList<int> listRowsOnPage; // the cover's pages: how many of the list's rows each holds
    QList<int> footingsOnPage; // the summary's pages: how many footings each holds
    bool remarked = false;     // some footing's sheet carries a remark (※)
    // The summary's columns, the same on each of its pages: where each
    // begins (mm from the table's left edge), the last its right end; and
    // the factor by which its type is made smaller where its numbers do not
    // fit the page whole otherwise.
    QList<double> summaryStarts;
    double summaryScale = 1;
};

class Book
{
public:
    // The schedule as it stands, made into a book at `when` by `program`
    // (name and version), laid out.
    Book(schedule::Schedule schedule, QDateTime when, QString program);

    const schedule::Schedule& schedule() const { return m_schedule; }
    int pages() const;
    int coverPages() const { return int(m_layout.listRowsOnPage.size()); }
    int summaryPages() const { return int(m_layout.footingsOnPage.size()); }
    // The page of the summary and of the footing's sheet, from 0.
    int summaryPage() const { return coverPages(); }
    int footingPage(qsizetype footing) const { return coverPages() + summaryPages() + int(footing); }

    // Paints page `page` (from 0) on paper that is `paper` in the painter's
    // device units, at `dpi` dots per inch.
    void paint(QPainter& painter, const QRectF& paper, int dpi, int page) const;

    // The PDF's information, as the single sheet's: the title, the program
    // as author, and the project and the number of footings as subject.
    platform::PdfDocument::Information information() const;
    // The range within the book's pages, one page at least.
    PageRange within(const PageRange& range) const;
    // The outline of the pages of the range (within the book), each
    // bookmark at its page among them: 封面 and 汇总表 at the first of their
    // pages there, then each footing whose page is there.
    QList<platform::PdfDocument::Bookmark> bookmarks(const PageRange& range = {}) const;

private:
    void paintCover(QPainter& painter, const QRectF& paper, int dpi, int coverPage) const;
    void paintSummary(QPainter& painter, const QRectF& paper, int dpi, int summaryPage) const;

    schedule::Schedule m_schedule;
    QDateTime m_when;
    QString m_program;
    Layout m_layout;
};

// The footings whose number cannot stand whole with the project's name on
// the one line of a sheet's header that holds them: a book of them would
// cut a name, and is not made.
QStringList FootingsTooLong(const schedule::Schedule& schedule);

// Writes the pages of the range of the book (all by default) as a PDF onto
// the device, open for writing, page after page, each numbered as in the
// whole book; `painted(n)` is called after each page (n pages done) and
// stops the book where it returns false (Cancelled).
platform::PdfDocument::Outcome WritePdf(QIODevice* device, const Book& book,
                                        const std::function<bool(int pagesDone)>& painted = {},
                                        const PageRange& range = {});

} // namespace book
