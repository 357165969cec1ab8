#include "ui/book.h"

#include "calc/codes.h"
#include "ui/footingsheet.h"
#include "ui/lists.h"
#include "ui/numberform.h"
#include "ui/page.h"
#include "ui/sheet.h"
#include "ui/working.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace book {

namespace {

using namespace page;

constexpr double kBodyLimit = 275.0;    // the lowest the list or the table may reach
constexpr double kSignatureTop = 238.0; // the cover's signature block
constexpr double kSignatureRow = 8.5;
constexpr double kListGap = 1.6;     // between the rows of the cover's list
constexpr double kColumnGap = 8.0;   // between its columns
constexpr double kLeastLeader = 6.0; // the dots between a name and its page, at least
constexpr int kMostColumns = 4;
constexpr double kCellPadding = 1.3;

QString Subtitle()
{
    return QStringLiteral("（基础汇总）");
}

Heading BookHeading(const schedule::Schedule& schedule, const QDateTime& when, const QString& program,
                    const QString& subtitle = QString())
{
    return {program, when, schedule.project, std::nullopt, subtitle};
}

// The codes the footings are calculated after, in the order of their item
// data.
QList<int> CodesUsed(const schedule::Schedule& schedule)
{
    QList<int> codes;
    for (const schedule::Footing& footing : schedule.footings) {
        if (!codes.contains(footing.code))
            codes << footing.code;
    }
    std::sort(codes.begin(), codes.end());
    return codes;
}

// The cover's first section: each code as the sheets cite it, with the note
// they set under it.
double Codes(Page& page, double y, const QList<int>& codes)
{
    y = SectionTitle(page, y, QStringLiteral("一、采用规范"));
    for (const int code : codes) {
        page.setFont(kBodyPoints);
        y = page.text(kLeft + kIndent, y, kWidth - kIndent, working::Cited(code)) + kLineGap;
        const QString note = working::CodeNote(code);
        if (note.isEmpty())
            continue;
        page.setFont(kNotePoints);
        page.setColour(kGrey);
        y = page.text(kLeft + kIndent, y, kWidth - kIndent, note) + kLineGap;
        page.setColour(Qt::black);
    }
    return y;
}

QString ListTitle(const schedule::Schedule& schedule, bool continued)
{
    return continued ? QStringLiteral("二、目录（续）")
                     : QStringLiteral("二、目录（共 %1 个基础）").arg(schedule.footings.size());
}

// An entry of the cover's list: the summary, or a footing by its number
// (as typed).
struct Entry
{
    QString name;
    bool typed;
};

Entry EntryOf(const schedule::Schedule& schedule, qsizetype entry)
{
    if (entry == 0)
        return {QStringLiteral("基础汇总表"), false};
    return {schedule.footings.at(entry - 1).number, true};
}

// The columns of the cover's list: how many, and how wide each is.
struct ListColumns
{
    int count = 1;
    double width = kWidth - kIndent;
    double pageNumber = 0; // the room for a page's number, at the right of each
};

ListColumns ColumnsOf(Page& page, const schedule::Schedule& schedule, int mostPages)
{
    page.setFont(kBodyPoints);
    ListColumns columns;
    columns.pageNumber = page.width(QString(QString::number(mostPages).size(), QLatin1Char('8')));
    double widest = 0;
    for (qsizetype entry = 0; entry <= schedule.footings.size(); ++entry) {
        const Entry e = EntryOf(schedule, entry);
        widest = std::max(widest, page.width(e.name, !e.typed));
    }
    const double room = kWidth - kIndent;
    const double need = widest + kLeastLeader + columns.pageNumber;
    columns.count = std::clamp(int((room + kColumnGap) / (need + kColumnGap)), 1, kMostColumns);
    columns.width = (room - (columns.count - 1) * kColumnGap) / columns.count;
    return columns;
}

// A row of the cover's list, from its first entry; returns where it ends.
// Each entry: the name, dots, and the page's number at the right; a name
// too long for its column (in a list of one column) goes on over lines, its
// page's number beside its first.
double ListRow(Page& page, double y, const schedule::Schedule& schedule, const ListColumns& columns, qsizetype first,
               const std::function<int(qsizetype entry)>& pageOf)
{
    page.setFont(kBodyPoints);
    const bool measuring = page.measuring();
    page.setMeasuring(true);
    const double oneLine = page.text(0, 0, kWidth, QStringLiteral("8"));
    page.setMeasuring(measuring);
    const double nameRoom = columns.width - columns.pageNumber - 3;
    double bottom = y;
    for (int column = 0; column < columns.count && first + column <= schedule.footings.size(); ++column) {
        const Entry entry = EntryOf(schedule, first + column);
        const double x = kLeft + kIndent + column * (columns.width + kColumnGap);
        const double nameBottom = page.text(x, y, nameRoom, entry.name, {Qt::AlignLeft, !entry.typed, true});
        page.text(x + columns.width - columns.pageNumber, y, columns.pageNumber,
                  QString::number(pageOf(first + column) + 1), {Qt::AlignRight, false, false});
        if (nameBottom - y < 1.5 * oneLine) {
            const double dots = y + 0.8 * oneLine;
            page.line(x + page.width(entry.name, !entry.typed) + 1, dots, x + columns.width - columns.pageNumber - 1,
                      dots, 0.3, kGrey, Qt::DotLine);
        }
        bottom = std::max(bottom, nameBottom);
    }
    return bottom + kListGap;
}

// The signature block on the cover: who calculated, checked, reviewed and
// approved the book, each with a line for the name and one for the date.
void SignatureBlock(Page& page)
{
    const QString roles[] = {QStringLiteral("计　算"), QStringLiteral("校　对"), QStringLiteral("审　核"),
                             QStringLiteral("审　定")};
    constexpr double kRole = 22.0;
    constexpr double kName = 70.0;
    constexpr double kDateLabel = 22.0;
    page.setFont(kBodyPoints, false, false);
    page.setColour(Qt::black);
    for (int i = 0; i < 4; ++i) {
        const double top = kSignatureTop + i * kSignatureRow;
        const double textTop = top + 2.2;
        page.text(kLeft, textTop, kRole, roles[i], {Qt::AlignHCenter, true, false});
        page.text(kLeft + kRole + kName, textTop, kDateLabel, QStringLiteral("日　期"),
                  {Qt::AlignHCenter, true, false});
        page.line(kLeft, top + kSignatureRow, kRight, top + kSignatureRow, 0.2);
    }
    page.frame(kLeft, kSignatureTop, kWidth, 4 * kSignatureRow, 0.4);
    for (const double x : {kRole, kRole + kName, kRole + kName + kDateLabel})
        page.line(kLeft + x, kSignatureTop, kLeft + x, kSignatureTop + 4 * kSignatureRow, 0.2);
}

// The summary's columns, as wide as each is drawn unless its cells need
// more (mm), and how each is set.
constexpr int kCells = 10;
constexpr double kSummaryWidths[kCells] = {20, 21, 49, 13, 10, 10, 13, 13, 15, 6};
constexpr int kFootingCell = 0;
constexpr int kStratumCell = 2;
constexpr int kFirstNumber = 3; // fk, b, d, γ, γ0, f
constexpr int kLastNumber = 8;
constexpr double kLeastStratum = 24.0; // seven hanzi a line
// The longest numbers the schedule takes, in every column, fit at 0.6; this
// only ends the search.
constexpr double kSmallestSummaryType = 0.3;
constexpr double kSummaryPoints = 9.0;

bool IsNumberCell(int cell)
{
    return cell >= kFirstNumber && cell <= kLastNumber;
}

// A row of the summary: what each cell says, and whether it was typed.
struct SummaryRow
{
    std::array<QString, kCells> cells;
};

SummaryRow HeadingRow()
{
    const QChar lineBreak(QChar::LineSeparator);
    const auto withUnit = [lineBreak](const char* symbol, const char* unit) {
        return QString::fromUtf8(symbol) + lineBreak + QStringLiteral("(") + numberform::Unit(QString::fromUtf8(unit)) +
               QStringLiteral(")");
    };
    return {{QStringLiteral("基础编号"), QStringLiteral("规范"), QStringLiteral("持力层"), withUnit("fk", "kPa"),
             withUnit("b", "m"), withUnit("d", "m"), withUnit("γ", "kN/m3"), withUnit("γ0", "kN/m3"),
             withUnit("f", "kPa"), QStringLiteral("注")}};
}

QString StratumNamed(int stratum)
{
    for (const lists::Item& item : lists::kStratumNames) {
        if (item.itemData == stratum)
            return QString::fromUtf8(item.text);
    }
    return QString();
}

// The footing's row: its number, its code and stratum as its sheet names
// them, the values in use, f, and ※ where its sheet carries a remark.
SummaryRow RowOf(const schedule::Footing& footing, const QString& project)
{
    const calc::Outcome outcome = schedule::Compute(footing);
    const calc::BearingParams& used = outcome.used;
    const calc::CodeInfo* code = calc::FindCode(footing.code);
    const bool remarked = !schedule::WorkingOf(footing, project).remarks.isEmpty();
    const QString f =
        outcome.outOfRange == calc::Operation::None ? numberform::Result(outcome.terms.f) : QStringLiteral("溢出");
    return {{footing.number, code != nullptr ? QString::fromUtf8(code->designation) : QString(),
             StratumNamed(footing.stratum), numberform::Number(used.fk), numberform::Number(used.b),
             numberform::Number(used.d), numberform::Number(used.gamma), numberform::Number(used.gamma0), f,
             remarked ? QStringLiteral("※") : QString()}};
}

// The summary's columns and the size of its type, as the layout has them.
struct SummaryColumns
{
    QList<double> starts;
    double scale = 1;
};

// A row of the summary's table from y; returns where it ends. The footing's
// number is set as typed, numbers centred and each on one line, whole.
double TableRow(Page& page, double y, const SummaryRow& row, bool heading, const SummaryColumns& columns)
{
    page.setFont(kSummaryPoints * columns.scale, heading, false);
    double bottom = y + 6.0;
    for (int i = 0; i < kCells; ++i) {
        const double x = kLeft + columns.starts.at(i);
        const double w = columns.starts.at(i + 1) - columns.starts.at(i);
        const bool left = !heading && i < 3;
        const Page::Style style{left ? Qt::AlignLeft : Qt::AlignHCenter, heading || i != 0,
                                heading || !IsNumberCell(i)};
        bottom = std::max(bottom, page.text(x + 1, y + kCellPadding, w - 2, row.cells[i], style) + kCellPadding);
    }
    page.line(kLeft, bottom, kRight, bottom, 0.2);
    return bottom;
}

// What each column of the summary needs, in mm at a size of its type: the
// longest line of its heading and the widest of its cells, each on one line.
// The texts widest at full size are kept and measured again at the size
// asked (type narrows in proportion, within the slack).
class Needs
{
public:
    explicit Needs(const QList<SummaryRow>& rows)
    {
        const SummaryRow heading = HeadingRow();
        for (int i = 0; i < kCells; ++i)
            m_headings[i] = heading.cells[i].split(QChar(QChar::LineSeparator));
        Page page(nullptr);
        page.setFont(kSummaryPoints, false, false);
        double widths[kCells] = {};
        for (const SummaryRow& row : rows) {
            for (int i = 0; i < kCells; ++i) {
                if (i == kStratumCell)
                    continue;
                const double width = page.width(row.cells[i], i != kFootingCell);
                if (width > widths[i]) {
                    widths[i] = width;
                    m_widest[i] = row.cells[i];
                }
            }
        }
    }

    double heading(int cell, double scale) const
    {
        Page page(nullptr);
        page.setFont(kSummaryPoints * scale, true, false);
        double widest = 0;
        for (const QString& line : m_headings[cell])
            widest = std::max(widest, page.width(line));
        return widest + 2 + kCellSlack;
    }

    double cells(int cell, double scale) const
    {
        Page page(nullptr);
        page.setFont(kSummaryPoints * scale, false, false);
        return page.width(m_widest[cell], cell != kFootingCell) + 2 + kCellSlack;
    }

private:
    QStringList m_headings[kCells];
    QString m_widest[kCells];
};

// The columns of the summary of these rows. A number broken over two lines
// can be read as two ("2." over "65×10³⁰⁰"), and one cut is wrong: each
// number's column is as wide as its widest number set on one line, the
// footing number's too where there is room; the stratum's column, whose
// words wrap without harm, gives them the room, down to seven hanzi a line.
// An ordinary schedule's summary keeps the columns as they are drawn; where
// the numbers need more room than that leaves, every other column is made
// as narrow as its heading and its cells let it be, and where even then
// they do not fit the page, the table's type is made smaller until they do
// (numbers of thirteen digits and more in several columns at once).
SummaryColumns SummaryColumnsOf(const QList<SummaryRow>& rows)
{
    const Needs needs(rows);
    SummaryColumns columns;
    double widths[kCells];
    // As they are drawn; then, at each size of the type, as narrow as they
    // may be.
    bool asDrawn = true;
    for (;;) {
        const auto least = [&](int cell) {
            return asDrawn ? kSummaryWidths[cell] : needs.heading(cell, columns.scale);
        };
        double others = 0;
        for (int i = 0; i < kCells; ++i) {
            if (i == kFootingCell || i == kStratumCell)
                continue;
            widths[i] = std::max(least(i), needs.cells(i, columns.scale));
            others += widths[i];
        }
        const double stratumLeast = std::max(kLeastStratum * columns.scale, needs.heading(kStratumCell, columns.scale));
        widths[kFootingCell] = std::max(
            least(kFootingCell), std::min(needs.cells(kFootingCell, columns.scale), kWidth - others - stratumLeast));
        widths[kStratumCell] = kWidth - others - widths[kFootingCell];
        if (widths[kStratumCell] >= stratumLeast || columns.scale <= kSmallestSummaryType)
            break;
        if (asDrawn)
            asDrawn = false;
        else
            columns.scale -= 0.05;
    }
    columns.starts << 0;
    for (const double width : widths)
        columns.starts << columns.starts.constLast() + width;
    // The last column's right end is the page's right margin, to the dot.
    columns.starts.last() = kWidth;
    return columns;
}

// The notes under the summary's table; returns where they end.
double TableNotes(Page& page, double y, bool remarked)
{
    page.setFont(kNotePoints);
    page.setColour(kGrey);
    y = page.text(kLeft, y + 1, kWidth,
                  QStringLiteral("注：fk、b、d、γ、γ0 为各基础计算书中的取值（b 按 3～6 m 取值），"
                                 "f 为地基承载力设计值，取一位小数。")) +
        kLineGap;
    if (remarked)
        y = page.text(kLeft, y, kWidth,
                      QStringLiteral("※ 该基础的计算书中另有说明：取值与输入值不同、fk 与持力层的名称不符，"
                                     "或 f 的取舍，详见该基础的计算书。")) +
            kLineGap;
    page.setColour(Qt::black);
    return y;
}

QString SummaryTitle(bool continued)
{
    return continued ? QStringLiteral("基础汇总表（续）") : QStringLiteral("基础汇总表");
}

// Rows of the given heights, from the first, that fit between top and
// bottom: at least one, so that a page always moves the book on.
int RowsThatFit(const QList<double>& heights, qsizetype first, double top, double bottom)
{
    int rows = 0;
    for (double y = top; first + rows < heights.size(); ++rows) {
        y += heights.at(first + rows);
        if (y > bottom && rows > 0)
            break;
    }
    return rows;
}

// Splits rows of the given heights onto pages: the first page's room from
// `firstTop` to `firstBottom`, every other's from `top` to `bottom`.
QList<int> Pages(const QList<double>& heights, double firstTop, double firstBottom, double top, double bottom)
{
    QList<int> pages;
    qsizetype done = 0;
    do {
        const int rows = pages.isEmpty() ? RowsThatFit(heights, done, firstTop, firstBottom)
                                         : RowsThatFit(heights, done, top, bottom);
        pages << rows;
        done += rows;
    } while (done < heights.size());
    return pages;
}

// The cover's list in rows, measured, and cut into pages.
void LayCover(Layout& layout, const schedule::Schedule& schedule, const QDateTime& when, const QString& program)
{
    Page page(nullptr);
    const ListColumns columns = ColumnsOf(page, schedule, 2 * int(schedule.footings.size()) + 10);
    layout.listColumns = columns.count;
    layout.listColumnWidth = columns.width;
    layout.listPageNumber = columns.pageNumber;
    QList<double> heights;
    const qsizetype entries = schedule.footings.size() + 1;
    for (qsizetype first = 0; first < entries; first += columns.count)
        heights << ListRow(page, 0, schedule, columns, first, [](qsizetype) { return 0; });
    double firstTop = Header(page, kTop, BookHeading(schedule, when, program, Subtitle()));
    firstTop = SectionTitle(page, Codes(page, firstTop, CodesUsed(schedule)), ListTitle(schedule, false));
    const double top =
        SectionTitle(page, Header(page, kTop, BookHeading(schedule, when, program)), ListTitle(schedule, true));
    layout.listRowsOnPage = Pages(heights, firstTop, kSignatureTop - 3, top, kBodyLimit);
}

// The summary's rows, measured, and cut into pages under their heading row
// and above their notes.
void LaySummary(Layout& layout, const schedule::Schedule& schedule, const QDateTime& when, const QString& program)
{
    Page page(nullptr);
    QList<SummaryRow> rows;
    rows.reserve(schedule.footings.size());
    for (const schedule::Footing& footing : schedule.footings) {
        rows << RowOf(footing, schedule.project);
        layout.remarked = layout.remarked || !rows.constLast().cells[kCells - 1].isEmpty();
    }
    const SummaryColumns columns = SummaryColumnsOf(rows);
    layout.summaryStarts = columns.starts;
    layout.summaryScale = columns.scale;
    QList<double> heights;
    heights.reserve(rows.size());
    for (const SummaryRow& row : std::as_const(rows))
        heights << TableRow(page, 0, row, false, columns);
    const double headingRow = TableRow(page, 0, HeadingRow(), true, columns);
    const double notes = TableNotes(page, 0, layout.remarked);
    const double header = Header(page, kTop, BookHeading(schedule, when, program));
    const double top = SectionTitle(page, header, SummaryTitle(false)) + headingRow;
    layout.footingsOnPage = Pages(heights, top, kBodyLimit - notes, top, kBodyLimit - notes);
}

} // namespace

Book::Book(schedule::Schedule schedule, QDateTime when, QString program)
    : m_schedule(std::move(schedule)), m_when(std::move(when)), m_program(std::move(program))
{
    LayCover(m_layout, m_schedule, m_when, m_program);
    LaySummary(m_layout, m_schedule, m_when, m_program);
}

int Book::pages() const
{
    return coverPages() + summaryPages() + int(m_schedule.footings.size());
}

void Book::paint(QPainter& painter, const QRectF& paper, int dpi, int page) const
{
    if (page < coverPages()) {
        paintCover(painter, paper, dpi, page);
    } else if (page < coverPages() + summaryPages()) {
        paintSummary(painter, paper, dpi, page - coverPages());
    } else {
        const schedule::Footing& footing = m_schedule.footings.at(page - coverPages() - summaryPages());
        sheet::Paint(painter, paper, dpi, schedule::SheetOf(footing, m_schedule.project, m_when, m_program), page + 1,
                     pages());
    }
}

void Book::paintCover(QPainter& painter, const QRectF& paper, int dpi, int coverPage) const
{
    OnPaper onPaper(painter, paper, dpi);
    Page& drawn = onPaper.page();
    const bool first = coverPage == 0;
    double y = Header(drawn, kTop, BookHeading(m_schedule, m_when, m_program, first ? Subtitle() : QString()));
    if (first)
        y = Codes(drawn, y, CodesUsed(m_schedule));
    y = SectionTitle(drawn, y, ListTitle(m_schedule, !first));
    const ListColumns columns{m_layout.listColumns, m_layout.listColumnWidth, m_layout.listPageNumber};
    int row = 0;
    for (int i = 0; i < coverPage; ++i)
        row += m_layout.listRowsOnPage.at(i);
    const auto pageOf = [this](qsizetype entry) { return entry == 0 ? summaryPage() : footingPage(entry - 1); };
    for (int i = 0; i < m_layout.listRowsOnPage.at(coverPage); ++i)
        y = ListRow(drawn, y, m_schedule, columns, qsizetype(row + i) * columns.count, pageOf);
    if (first)
        SignatureBlock(drawn);
    Footer(drawn, m_program, coverPage + 1, pages());
}

void Book::paintSummary(QPainter& painter, const QRectF& paper, int dpi, int summaryPage) const
{
    OnPaper onPaper(painter, paper, dpi);
    Page& drawn = onPaper.page();
    double y = Header(drawn, kTop, BookHeading(m_schedule, m_when, m_program));
    y = SectionTitle(drawn, y, SummaryTitle(summaryPage > 0));
    const double top = y;
    const SummaryColumns columns{m_layout.summaryStarts, m_layout.summaryScale};
    drawn.line(kLeft, y, kRight, y, 0.2);
    y = TableRow(drawn, y, HeadingRow(), true, columns);
    qsizetype footing = 0;
    for (int i = 0; i < summaryPage; ++i)
        footing += m_layout.footingsOnPage.at(i);
    for (int i = 0; i < m_layout.footingsOnPage.at(summaryPage); ++i, ++footing)
        y = TableRow(drawn, y, RowOf(m_schedule.footings.at(footing), m_schedule.project), false, columns);
    for (const double x : columns.starts)
        drawn.line(kLeft + x, top, kLeft + x, y, 0.2);
    TableNotes(drawn, y, m_layout.remarked);
    Footer(drawn, m_program, coverPages() + summaryPage + 1, pages());
}

platform::PdfDocument::Information Book::information() const
{
    const QString count = QStringLiteral("共 %1 个基础").arg(m_schedule.footings.size());
    const QString subject = m_schedule.project.isEmpty() ? count : m_schedule.project + QStringLiteral("，") + count;
    return {QString::fromUtf8(kTitle), m_program, subject, m_program};
}

PageRange Book::within(const PageRange& range) const
{
    const int first = std::clamp(range.first, 0, pages() - 1);
    return {first, std::clamp(range.last, first, pages() - 1)};
}

QList<platform::PdfDocument::Bookmark> Book::bookmarks(const PageRange& range) const
{
    const PageRange pages = within(range);
    QList<platform::PdfDocument::Bookmark> marks;
    // A part of the book from its page `from` to `to`, where some are in the range.
    const auto mark = [&](const QString& title, int from, int to) {
        if (to >= pages.first && from <= pages.last)
            marks.append({title, std::max(from, pages.first) - pages.first});
    };
    mark(QStringLiteral("封面"), 0, coverPages() - 1);
    mark(QStringLiteral("汇总表"), summaryPage(), summaryPage() + summaryPages() - 1);
    for (qsizetype i = 0; i < m_schedule.footings.size(); ++i)
        mark(m_schedule.footings.at(i).number, footingPage(i), footingPage(i));
    return marks;
}

QStringList FootingsTooLong(const schedule::Schedule& schedule)
{
    QStringList numbers;
    for (const schedule::Footing& footing : schedule.footings) {
        if (!sheet::ProjectFitsItsLine({schedule.project, footing.number}))
            numbers << footing.number;
    }
    return numbers;
}

platform::PdfDocument::Outcome WritePdf(QIODevice* device, const Book& book,
                                        const std::function<bool(int pagesDone)>& painted, const PageRange& range)
{
    const PageRange pages = book.within(range);
    platform::PdfDocument document(book.information(), kPdfDpi);
    document.setBookmarks(book.bookmarks(pages));
    return document.write(device, pages.last - pages.first + 1,
                          [&](QPainter& painter, const QRectF& paper, int dpi, int page) {
                              book.paint(painter, paper, dpi, pages.first + page);
                              return !painted || painted(page + 1);
                          });
}

} // namespace book
