#include "ui/sheet.h"

#include "ui/dialogfont.h"
#include "ui/numberform.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QPageSize>
#include <QPainterPath>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace sheet {

namespace {

// The resolution the page's text is measured at, whatever device it is
// painted on: the PDF's, a printer's, an image's. Text measured on one
// device and laid out on another, or a column exactly as wide as a measure
// that went through millimetres and back, breaks a line where the other did
// not: the footing's number was cut so.
constexpr int kLayoutDpi = 1200;
constexpr int kPdfDpi = 600;

// The page, in mm from its top-left corner.
constexpr double kPaperWidth = 210.0;
constexpr double kPaperHeight = 297.0;
constexpr double kLeft = 20.0;
constexpr double kRight = 190.0;
constexpr double kWidth = kRight - kLeft;
constexpr double kTop = 15.0;         // the title's top
constexpr double kIndent = 4.0;       // of a section's lines under its heading
constexpr double kSectionGap = 4.0;   // above a section's heading
constexpr double kLineGap = 0.5;      // between the lines of a section
constexpr double kProjectGap = 8.0;   // between the project's name and the footing's number
constexpr double kSignatures = 262.0; // the signatures' line, wherever the body ends
constexpr double kBodyBottom = 258.0; // the lowest the body may reach
constexpr double kFooterRule = 279.0; // the footer's rule
constexpr double kSketchLeast = 42.0; // a sketch lower than this has no room for its labels: left out
constexpr double kSmallestType = 0.6; // the body's type is made smaller down to this, where it must

// Type sizes, in points.
constexpr double kTitlePoints = 18.0;
constexpr double kProgramPoints = 9.0;
constexpr double kProjectPoints = 10.5;
constexpr double kMarkPoints = 10.5;
constexpr double kHeadingPoints = 11.0;
constexpr double kBodyPoints = 10.0;
constexpr double kTablePoints = 9.5;
constexpr double kNotePoints = 8.5;
constexpr double kResultPoints = 14.0;
constexpr double kSketchPoints = 8.5;
constexpr double kCaptionPoints = 7.5;
constexpr double kFooterPoints = 8.0;

const QColor kGrey(90, 90, 90);
const QColor kMarkColour(160, 0, 0);

// The columns of the table of inputs: where each begins, and its right end.
struct Columns
{
    double parameter;
    double input;
    double value;
    double basis;
    double right;
};
constexpr Columns kColumns{kLeft, kLeft + 48.0, kLeft + 74.0, kLeft + 122.0, kRight};
constexpr double kCellPadding = 1.3;

// The Greek letters of the formula in a face whose γ and η no one takes for
// a y and an n: the window's font draws them much like those.
const QString kGreekFamily = QStringLiteral("DejaVu Serif");

// The Windows package brings the Greek face along (Windows has none of that
// name); it is loaded when a sheet is first made, not at the start.
void LoadGreekFace()
{
    static const bool loaded = [] {
        const QString bundled = QCoreApplication::applicationDirPath() + QStringLiteral("/fonts/DejaVuSerif.ttf");
        return QFile::exists(bundled) && QFontDatabase::addApplicationFont(bundled) >= 0;
    }();
    Q_UNUSED(loaded);
}

// How the program's own texts are set: the Greek letters in the Greek face,
// and the symbols with their subscripts.
QList<QTextLayout::FormatRange> Typeset(const QString& text)
{
    QList<QTextLayout::FormatRange> ranges;
    QTextCharFormat greek;
    greek.setFontFamilies({kGreekFamily});
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c >= 0x0391 && c <= 0x03C9)
            ranges.append({int(i), 1, greek});
    }
    QTextCharFormat subscript;
    subscript.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    for (const auto& [start, length] : numberform::Subscripts(text))
        ranges.append({int(start), int(length), subscript});
    return ranges;
}

// What heads every page.
struct Heading
{
    QString program;
    QDateTime when;
    Project project;
};

// The project's line: the name on the left, the footing's number on the
// right.
struct ProjectLine
{
    QString name;
    QString footing;
};

ProjectLine ProjectLineOf(const Project& project)
{
    const QString none = QStringLiteral("—");
    return {QStringLiteral("工程名称：%1").arg(project.name.isEmpty() ? none : project.name),
            QStringLiteral("基础编号：%1").arg(project.footing.isEmpty() ? none : project.footing)};
}

// How a text is set.
struct TextStyle
{
    Qt::Alignment align = Qt::AlignLeft;
    bool typeset = true; // the program's own words; false for what the user typed
    bool wrap = true;    // false: on one line, whole, however wide
    double hang = 0.0;   // mm by which the lines after the first stand in
};

// The page in millimetres from its top-left corner. Text is laid out on the
// reference device and drawn through the painter's transformation; with
// `measuring` set, nothing is drawn and each piece only says where it ends.
class Page
{
public:
    explicit Page(QPainter* painter)
        : m_painter(painter), m_reference(1, 1, QImage::Format_Mono), m_font(ui::DialogFont())
    {
        m_reference.setDotsPerMeterX(qRound(kLayoutDpi / 0.0254));
        m_reference.setDotsPerMeterY(qRound(kLayoutDpi / 0.0254));
        m_font.setHintingPreference(QFont::PreferNoHinting);
    }

    bool measuring() const { return m_painter == nullptr || m_measuring; }
    void setMeasuring(bool measuring) { m_measuring = measuring; }
    // The body's type is made smaller by this factor where the page cannot
    // hold it otherwise.
    void setTypeScale(double scale) { m_typeScale = scale; }

    static double mm(double v) { return v * kLayoutDpi / 25.4; }
    static double toMm(double units) { return units * 25.4 / kLayoutDpi; }
    static QPointF at(double x, double y) { return {mm(x), mm(y)}; }
    static QRectF rect(double x, double y, double w, double h) { return {at(x, y), QSizeF(mm(w), mm(h))}; }

    void setFont(double points, bool bold = false, bool scaled = true)
    {
        m_font.setPointSizeF(points * (scaled ? m_typeScale : 1.0));
        m_font.setBold(bold);
    }
    void setColour(const QColor& colour) { m_colour = colour; }

    using Style = TextStyle;

    // The text in the column from x, y of width w, wrapped where it must
    // (anywhere, as long numbers need), never cut; returns the y below it.
    double text(double x, double y, double w, const QString& text, const Style& style = {})
    {
        QTextLayout layout(text, m_font, &m_reference);
        QTextOption option(style.align);
        option.setWrapMode(style.wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
        layout.setTextOption(option);
        if (style.typeset)
            layout.setFormats(Typeset(text));
        layout.beginLayout();
        double height = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            const double hang = line.lineNumber() == 0 ? 0.0 : style.hang;
            line.setLineWidth(mm(w - hang));
            line.setPosition(QPointF(mm(hang), height));
            height += line.height();
        }
        layout.endLayout();
        if (!measuring()) {
            m_painter->setPen(m_colour);
            layout.draw(m_painter, at(x, y));
        }
        return y + toMm(height);
    }

    // The width of the text set on one line, in mm, all of its ink included.
    double width(const QString& text, bool typeset = true)
    {
        QTextLayout layout(text, m_font, &m_reference);
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(option);
        if (typeset)
            layout.setFormats(Typeset(text));
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setNumColumns(int(text.size()));
        layout.endLayout();
        return toMm(line.naturalTextWidth());
    }

    void line(double x1, double y1, double x2, double y2, double pen, const QColor& colour = Qt::black)
    {
        if (measuring())
            return;
        m_painter->setPen(QPen(colour, mm(pen)));
        m_painter->drawLine(at(x1, y1), at(x2, y2));
    }

    void frame(double x, double y, double w, double h, double pen, const QColor& colour = Qt::black)
    {
        if (measuring())
            return;
        m_painter->setPen(QPen(colour, mm(pen)));
        m_painter->setBrush(Qt::NoBrush);
        m_painter->drawRect(rect(x, y, w, h));
    }

    QPainter& painter() { return *m_painter; }

private:
    QPainter* m_painter;
    bool m_measuring = false;
    QImage m_reference;
    QFont m_font;
    QColor m_colour = Qt::black;
    double m_typeScale = 1.0;
};

// The title, the program and the date, the project and the footing, and the
// rule under them: the running header, the same on every page of a
// document. The project's line holds both names where they fit, else the
// footing's number goes on a line of its own: never cut.
double Header(Page& page, double y, const Heading& heading)
{
    page.setColour(Qt::black);
    page.setFont(kTitlePoints, true, false);
    y = page.text(kLeft, y, kWidth, QString::fromUtf8(kTitle), {Qt::AlignHCenter});
    page.setFont(kProgramPoints, false, false);
    y = page.text(kLeft, y + 1, kWidth,
                  QStringLiteral("%1　　计算日期：%2")
                      .arg(heading.program, heading.when.toString(QStringLiteral("yyyy年M月d日 HH:mm"))),
                  {Qt::AlignHCenter}) +
        4;
    page.setFont(kProjectPoints, false, false);
    const ProjectLine line = ProjectLineOf(heading.project);
    const Page::Style asTyped{Qt::AlignLeft, false, false};
    const double footingWidth = page.width(line.footing, false);
    const bool oneLine = page.width(line.name, false) + kProjectGap + footingWidth <= kWidth;
    const double nameBottom = page.text(kLeft, y, kWidth, line.name, {Qt::AlignLeft, false, !oneLine});
    const double footingTop = oneLine ? y : nameBottom;
    const double footingBottom =
        page.text(std::max(kLeft, kRight - footingWidth), footingTop, footingWidth, line.footing, asTyped);
    y = std::max(nameBottom, footingBottom);
    page.line(kLeft, y + 1, kRight, y + 1, 0.5);
    return y + 5;
}

// Where the inputs are not settled enough for anyone to sign: the mark and
// its reasons, framed.
double Mark(Page& page, double y, const working::Working& working)
{
    if (working.unfit.isEmpty())
        return y;
    const double inside = kWidth - 6;
    const auto content = [&](double top) {
        page.setColour(kMarkColour);
        page.setFont(kMarkPoints, true);
        double bottom = page.text(kLeft + 3, top, inside, QString::fromUtf8(working::kUnfitMark), {Qt::AlignHCenter});
        page.setFont(kBodyPoints);
        bottom = page.text(kLeft + 3, bottom + kLineGap, inside,
                           QStringLiteral("原因：") + working.unfit.join(QStringLiteral("；")), {Qt::AlignHCenter});
        page.setColour(Qt::black);
        return bottom;
    };
    const bool measuring = page.measuring();
    page.setMeasuring(true);
    const double height = content(y + 2) - y + 2;
    page.setMeasuring(measuring);
    content(y + 2);
    page.frame(kLeft, y, kWidth, height, 0.6, kMarkColour);
    return y + height + kSectionGap;
}

// A section's heading, with the gap above it.
double SectionTitle(Page& page, double y, const QString& title)
{
    page.setColour(Qt::black);
    page.setFont(kHeadingPoints, true);
    return page.text(kLeft, y + kSectionGap, kWidth, title) + 1.5;
}

// Lines of the program's own words, each where the last ends; notes smaller
// and in grey. A line of the formula that goes on ("  = …") goes on under
// its numbers.
double Lines(Page& page, double y, const QList<working::Line>& lines, double points)
{
    constexpr double kHang = 6.0;
    for (const working::Line& line : lines) {
        page.setFont(line.note ? kNotePoints : points);
        page.setColour(line.note ? kGrey : Qt::black);
        const double hang = line.text.startsWith(QLatin1String("  ")) ? kHang : 0.0;
        y = page.text(kLeft + kIndent, y, kWidth - kIndent, line.text, {Qt::AlignLeft, true, true, hang}) + kLineGap;
    }
    page.setColour(Qt::black);
    return y;
}

double Basis(Page& page, double y, const working::Working& working)
{
    y = SectionTitle(page, y, QStringLiteral("一、设计依据"));
    return Lines(page, y, working.basis, kBodyPoints);
}

// The table of inputs: each as entered, the value in use, on what ground.
double Parameters(Page& page, double y, const working::Working& working)
{
    y = SectionTitle(page, y, QStringLiteral("二、计算参数"));
    const double starts[] = {kColumns.parameter, kColumns.input, kColumns.value, kColumns.basis, kColumns.right};
    const auto row = [&](double top, const QString(&cells)[4], bool heading) {
        page.setFont(kTablePoints, heading);
        double bottom = top + 6.5;
        for (int i = 0; i < 4; ++i) {
            // What the user typed is set as typed.
            const Page::Style style{Qt::AlignLeft, heading || i != 1, true};
            const double cellBottom =
                page.text(starts[i] + 1.5, top + kCellPadding, starts[i + 1] - starts[i] - 3, cells[i], style);
            bottom = std::max(bottom, cellBottom + kCellPadding);
        }
        page.line(kLeft, bottom, kRight, bottom, 0.2);
        return bottom;
    };
    page.line(kLeft, y, kRight, y, 0.2);
    const double top = y;
    y = row(y, {QStringLiteral("参数"), QStringLiteral("输入值"), QStringLiteral("取值"), QStringLiteral("依据")},
            true);
    for (const working::Row& r : working.rows)
        y = row(y, {r.parameter, r.input, r.value, r.basis}, false);
    for (const double x : starts)
        page.line(x, top, x, y, 0.2);
    return y;
}

double Calculation(Page& page, double y, const working::Working& working)
{
    y = SectionTitle(page, y, QStringLiteral("三、计算过程"));
    return Lines(page, y, working.lines, kBodyPoints);
}

// A section through the footing in the box (mm): the ground, the footing as
// entered, whose base lies at the depth in use, the soil above the base (γ0)
// and the bearing stratum under it (γ, its name and fk), dimensioned. Drawn
// to one scale, as large as the box allows within bounds: a width or a depth
// out of proportion is drawn wider or narrower, deeper or shallower, and
// said so; a deep one drawn shorter has its column and its dimension
// broken. No label crosses a line: each stands in a place of its own.
void Sketch(Page& page, double x, double y, double w, double h, const working::Section& section)
{
    if (page.measuring())
        return;
    QPainter& p = page.painter();
    p.save();
    constexpr double kGroundBelowTop = 9.0;
    constexpr double kCaptionAboveFoot = 6.5;
    constexpr double kUnderBase = 15.0;  // the width's dimension and its labels, under the base
    constexpr double kLeftLabels = 32.0; // the depth's label, left of the footing
    constexpr double kSideLabels = 52.0; // the soils' labels, right of the footing
    constexpr double kSlab = 5.0;
    constexpr double kColumn = 8.0;
    constexpr double kNarrowest = 12.0; // the slab drawn at least this wide around the column
    constexpr double kMostPerMetre = 12.0;
    constexpr double kLeastPerMetre = 6.0;

    const double ground = y + kGroundBelowTop;
    const double caption = y + h - kCaptionAboveFoot;
    const double deepest = std::max(caption - kUnderBase - ground, 11.0);
    const double widest = w - kLeftLabels - 5 - kSideLabels;
    const double b = std::isfinite(section.width) && section.width > 0 ? section.width : calc::kMinWidth;
    const double d = std::isfinite(section.depth) ? std::max(section.depth, 0.0) : 0.0;
    // Millimetres to the metre: as many as the box allows a footing of this
    // depth, from 6 to 12, and no more than its width allows.
    const double scale =
        std::min(d > 0 ? std::clamp(deepest / d, kLeastPerMetre, kMostPerMetre) : kMostPerMetre, widest / b);
    const double width = std::clamp(b * scale, kNarrowest, widest);
    const bool widthToScale = std::fabs(width - b * scale) <= 0.5;
    const double natural = d * scale;
    const double depth = std::clamp(natural, kSlab + 6, deepest);
    const bool depthToScale = std::fabs(natural - depth) <= 0.5;
    const bool broken = natural > depth + 0.5;
    const double base = ground + depth;
    const double left = x + kLeftLabels;
    const double right = left + width;
    const double centre = left + width / 2;
    const double dimension = left - 7; // the depth's dimension line
    const double breakAt = ground + (base - kSlab - ground) / 2;

    // The bearing stratum under the base, shaded, and the frame.
    p.fillRect(Page::rect(x, base, w, caption - base), QColor(238, 238, 238));
    page.frame(x, y, w, h, 0.3);
    page.line(x, base, left, base, 0.2);
    page.line(right, base, x + w, base, 0.2);

    // The ground, hatched below, but where the column and the depth's
    // dimension pass; "地面" stands on it at its left end.
    page.line(x + 3, ground, x + w - 3, ground, 0.35);
    for (int i = 0; x + 6 + 3 * i < x + w - 4; ++i) {
        const double hx = x + 6 + 3 * i;
        const bool clear = std::fabs(hx - 1 - centre) > kColumn / 2 + 2 && std::fabs(hx - 1 - dimension) > 2;
        if (clear)
            page.line(hx, ground, hx - 2, ground + 2, 0.2);
    }
    page.setFont(kSketchPoints, false, false);
    page.setColour(Qt::black);
    page.text(x + 4, ground - 4.8, 20, QStringLiteral("地面"), {Qt::AlignLeft, true, false});

    // The footing: its slab on the base and the column up to the ground.
    QPainterPath footing;
    footing.addRect(Page::rect(left, base - kSlab, width, kSlab));
    footing.addRect(Page::rect(centre - kColumn / 2, ground - 4, kColumn, base - kSlab - ground + 4));
    p.setPen(QPen(Qt::black, Page::mm(0.4)));
    p.setBrush(QColor(210, 210, 210));
    p.drawPath(footing.simplified());
    p.setBrush(Qt::NoBrush);

    // A break: a white band across what it cuts, and a zigzag over it.
    const auto breakAcross = [&](double from, double to) {
        p.setPen(QPen(Qt::white, Page::mm(1.4)));
        p.drawLine(Page::at(from, breakAt), Page::at(to, breakAt));
        p.setPen(QPen(Qt::black, Page::mm(0.25)));
        const double mid = (from + to) / 2;
        QPolygonF zigzag;
        zigzag << Page::at(from, breakAt - 0.6) << Page::at(mid - 0.8, breakAt - 0.6)
               << Page::at(mid + 0.4, breakAt - 2) << Page::at(mid - 0.4, breakAt + 2)
               << Page::at(mid + 0.8, breakAt + 0.6) << Page::at(to, breakAt + 0.6);
        p.drawPolyline(zigzag);
    };
    if (broken)
        breakAcross(centre - kColumn / 2 - 1.5, centre + kColumn / 2 + 1.5);

    // Dimensions: d from the ground to the base, b along under the base.
    const auto tick = [&](double tx, double ty) { page.line(tx - 0.9, ty + 0.9, tx + 0.9, ty - 0.9, 0.2); };
    page.line(dimension, ground, dimension, base, 0.2);
    tick(dimension, ground);
    tick(dimension, base);
    if (broken)
        breakAcross(dimension - 1.5, dimension + 1.5);
    const double by = base + 5;
    page.line(left, by, right, by, 0.2);
    page.line(left, base + 0.5, left, by + 1.5, 0.2);
    page.line(right, base + 0.5, right, by + 1.5, 0.2);
    tick(left, by);
    tick(right, by);

    // The labels, each in a place of its own.
    page.setFont(kSketchPoints, false, false);
    // Beside the depth's dimension, between the hatching and the base; where
    // the dimension is broken, in the longer of its two parts.
    double top = ground + 3;
    double bottom = base - 1;
    if (broken) {
        if (breakAt - 2.5 - top >= bottom - (breakAt + 2.5))
            bottom = breakAt - 2.5;
        else
            top = breakAt + 2.5;
    }
    const double labelWidth = dimension - 2 - (x + 2);
    page.setMeasuring(true);
    const double dHeight = page.text(x + 2, 0, labelWidth, section.depthLabel, {Qt::AlignRight}) - 0;
    page.setMeasuring(false);
    page.text(x + 2, std::max(top, (top + bottom - dHeight) / 2), labelWidth, section.depthLabel, {Qt::AlignRight});
    // Under the footing: the width drawn, and the width the calculation used
    // where that is another; each centred under the footing as far as the
    // labels right of it let it be.
    const double side = right + 5;
    double under = by + 0.8;
    for (const QString& label : {section.widthLabel, section.widthUsed}) {
        if (label.isEmpty())
            continue;
        const double room = side - 2 - (x + 2);
        const double wide = std::min(page.width(label), room);
        const double from = std::clamp(centre - wide / 2, x + 2, side - 2 - wide);
        under = page.text(from, under, wide, label, {Qt::AlignHCenter, true, wide >= room});
    }
    // Right of the footing: the soil above the base; under it, in the
    // stratum, its name, its unit weight and its fk.
    const double sideWidth = x + w - 3 - side;
    page.setMeasuring(true);
    const double aboveHeight = page.text(side, 0, sideWidth, section.above);
    page.setMeasuring(false);
    page.text(side, std::max(ground + 3, base - 1.2 - aboveHeight), sideWidth, section.above);
    double below = base + 1.5;
    for (const QString& label : section.below)
        below = page.text(side, below, sideWidth, label) + 0.6;

    page.setFont(kCaptionPoints, false, false);
    page.setColour(kGrey);
    QString scaleNote = QStringLiteral("，按比例绘制");
    if (!widthToScale && !depthToScale)
        scaleNote = QStringLiteral("，未按比例绘制");
    else if (!widthToScale)
        scaleNote = QStringLiteral("；宽度未按比例绘制");
    else if (!depthToScale)
        scaleNote = QStringLiteral("；埋深未按比例绘制");
    page.text(x + 2, caption + 1.2, w - 4,
              (section.asEntered ? QStringLiteral("基础剖面示意，基础宽度按输入值")
                                 : QStringLiteral("基础剖面示意，基础宽度按计算取值")) +
                  scaleNote,
              {Qt::AlignHCenter});
    page.setColour(Qt::black);
    p.restore();
}

// The sketch's section, `height` high; none where the page has no room for
// it, with a line that says so.
double SketchSection(Page& page, double y, double height, const working::Working& working)
{
    y = SectionTitle(page, y, QStringLiteral("四、基础剖面示意"));
    if (height > 0) {
        Sketch(page, kLeft, y, kWidth, height, working.section);
        return y + height;
    }
    page.setFont(kNotePoints);
    page.setColour(kGrey);
    y = page.text(kLeft + kIndent, y, kWidth - kIndent, QStringLiteral("（本页篇幅所限，剖面示意从略。）"));
    page.setColour(Qt::black);
    return y;
}

// The result, framed; where nobody can sign, the mark and its reasons in the
// frame under it.
double Result(Page& page, double y, const working::Working& working)
{
    y = SectionTitle(page, y, QStringLiteral("五、计算结果"));
    const double inside = kWidth - 8;
    const auto content = [&](double top) {
        page.setColour(Qt::black);
        page.setFont(working.result.startsWith(QStringLiteral("f 无法算出")) ? kHeadingPoints : kResultPoints, true);
        double bottom = page.text(kLeft + 4, top, inside, working.result, {Qt::AlignHCenter});
        if (!working.unfit.isEmpty()) {
            page.setColour(kMarkColour);
            page.setFont(kMarkPoints, true);
            bottom = page.text(kLeft + 4, bottom + 1, inside, working::UnfitLine(working), {Qt::AlignHCenter});
            page.setColour(Qt::black);
        }
        return bottom;
    };
    const bool measuring = page.measuring();
    page.setMeasuring(true);
    const double textHeight = content(0);
    page.setMeasuring(measuring);
    const double boxHeight = std::max(14.0, textHeight + 7);
    content(y + (boxHeight - textHeight) / 2);
    page.frame(kLeft, y, kWidth, boxHeight, 0.5);
    y += boxHeight + 1;
    for (const working::Line& note : working.resultNotes) {
        page.setFont(kNotePoints);
        page.setColour(kGrey);
        y = page.text(kLeft, y, kWidth, note.text) + kLineGap;
    }
    page.setColour(Qt::black);
    return y;
}

// Everything between the header and the signatures, from y; returns where it
// ends.
double Body(Page& page, double y, const working::Working& working, double sketchHeight)
{
    y = Mark(page, y, working);
    y = Basis(page, y, working);
    y = Parameters(page, y, working);
    y = Calculation(page, y, working);
    y = SketchSection(page, y, sketchHeight, working);
    return Result(page, y, working);
}

// Who made, checked and approved the calculation sign here, in the same
// place on every page.
void Signatures(Page& page)
{
    page.setColour(Qt::black);
    page.setFont(kBodyPoints, false, false);
    const QString signatures[] = {QStringLiteral("计算："), QStringLiteral("校对："), QStringLiteral("审核："),
                                  QStringLiteral("日期：")};
    const double slot = kWidth / 4;
    for (int i = 0; i < 4; ++i) {
        const double sx = kLeft + i * slot;
        const double label = page.width(signatures[i]);
        page.text(sx, kSignatures, label, signatures[i], {Qt::AlignLeft, true, false});
        page.line(sx + label + 1, kSignatures + 5, sx + slot - 4, kSignatures + 5, 0.2);
    }
}

// The foot of the page, with its number.
void Footer(Page& page, const QString& program, int number, int pages)
{
    page.setFont(kFooterPoints, false, false);
    page.line(kLeft, kFooterRule, kRight, kFooterRule, 0.2, kGrey);
    page.setColour(kGrey);
    page.text(kLeft, kFooterRule + 1.5, kWidth,
              QStringLiteral("本计算书由 %1 生成。f = fk + ηb·γ·(b−3) + ηd·γ0·(d−dMin)，b 取 3～6 m。第 %2 页 共 %3 页")
                  .arg(program)
                  .arg(number)
                  .arg(pages),
              {Qt::AlignHCenter});
    page.setColour(Qt::black);
}

// The sketch's height and the body's type size that let the body end above
// the signatures: the sketch as tall as the room left, or none where less
// room is left than it needs; the type smaller only where the body does not
// fit without the sketch.
struct Fit
{
    double sketchHeight = 0;
    double typeScale = 1;
};

Fit FitBody(Page& page, double top, const working::Working& working)
{
    const bool measuring = page.measuring();
    page.setMeasuring(true);
    Fit fit;
    for (;; fit.typeScale -= 0.05) {
        page.setTypeScale(fit.typeScale);
        // The body with the line that stands for a sketch left out.
        const double bottom = Body(page, top, working, 0);
        const double omitted = SketchSection(page, 0, 0, working) - SectionTitle(page, 0, QString());
        const double room = kBodyBottom - bottom + omitted;
        if (room >= kSketchLeast) {
            fit.sketchHeight = room;
            break;
        }
        if (bottom <= kBodyBottom || fit.typeScale <= kSmallestType)
            break;
    }
    page.setMeasuring(measuring);
    return fit;
}

} // namespace

void Paint(QPainter& painter, const QRectF& paper, int dpi, const Sheet& sheet, int page, int pages)
{
    LoadGreekFace();
    painter.save();
    painter.translate(paper.topLeft());
    painter.scale(double(dpi) / kLayoutDpi, double(dpi) / kLayoutDpi);
    painter.setRenderHint(QPainter::Antialiasing);
    Page drawn(&painter);
    const double top = Header(drawn, kTop, {sheet.program, sheet.when, sheet.working.project});
    const Fit fit = FitBody(drawn, top, sheet.working);
    drawn.setTypeScale(fit.typeScale);
    Body(drawn, top, sheet.working, fit.sketchHeight);
    drawn.setTypeScale(1);
    Signatures(drawn);
    Footer(drawn, sheet.program, page, pages);
    painter.restore();
}

bool ProjectFitsItsLine(const Project& project)
{
    Page page(nullptr);
    page.setFont(kProjectPoints, false, false);
    const ProjectLine line = ProjectLineOf(project);
    return page.width(line.name, false) + kProjectGap + page.width(line.footing, false) <= kWidth;
}

namespace {

// A text string of a PDF: UTF-16BE with its byte order mark, in hex.
QByteArray PdfText(const QString& text)
{
    QByteArray utf16("\xFE\xFF", 2);
    for (const QChar c : text) {
        utf16.append(char(c.unicode() >> 8));
        utf16.append(char(c.unicode() & 0xFF));
    }
    return '<' + utf16.toHex().toUpper() + '>';
}

// The document's information (Title, Author, Subject, …), as PDF readers
// show it, added to the PDF Qt made as an incremental update: a new
// information dictionary, a cross-reference section for it alone and a
// trailer that points to it and to the previous one. Qt 6.4's QPdfWriter
// writes only the title and the creator there, and offers no way to add
// more. Empty when the PDF is not one whose trailer this can read.
QByteArray WithInformation(const QByteArray& pdf, const QList<std::pair<const char*, QString>>& fields)
{
    const qsizetype trailer = pdf.lastIndexOf("trailer");
    const qsizetype startXref = pdf.lastIndexOf("startxref");
    if (trailer < 0 || startXref < trailer)
        return QByteArray();
    const QString tail = QString::fromLatin1(pdf.mid(trailer));
    const QRegularExpressionMatch size = QRegularExpression(QStringLiteral("/Size\\s+(\\d+)")).match(tail);
    const QRegularExpressionMatch root = QRegularExpression(QStringLiteral("/Root\\s+(\\d+\\s+\\d+)\\s+R")).match(tail);
    const QRegularExpressionMatch previous = QRegularExpression(QStringLiteral("startxref\\s+(\\d+)")).match(tail);
    if (!size.hasMatch() || !root.hasMatch() || !previous.hasMatch())
        return QByteArray();
    const QRegularExpressionMatch created =
        QRegularExpression(QStringLiteral("/CreationDate\\s*(\\([^)]*\\))")).match(QString::fromLatin1(pdf));
    const int object = size.captured(1).toInt();
    QByteArray update = pdf.endsWith('\n') ? QByteArray() : QByteArray("\n");
    const qsizetype offset = pdf.size() + update.size();
    update += QByteArray::number(object) + " 0 obj\n<<\n";
    for (const auto& [key, value] : fields)
        update += QByteArray("/") + key + ' ' + PdfText(value) + '\n';
    if (created.hasMatch())
        update += "/CreationDate " + created.captured(1).toLatin1() + '\n';
    update += ">>\nendobj\n";
    const qsizetype xref = pdf.size() + update.size();
    update += "xref\n" + QByteArray::number(object) + " 1\n" + QByteArray::number(offset).rightJustified(10, '0') +
              " 00000 n \n";
    update += "trailer\n<<\n/Size " + QByteArray::number(object + 1) + "\n/Root " + root.captured(1).toLatin1() +
              " R\n/Info " + QByteArray::number(object) + " 0 R\n/Prev " + previous.captured(1).toLatin1() +
              "\n>>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf + update;
}

} // namespace

QByteArray Pdf(const Sheet& sheet)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(kPdfDpi);
    const QString title = QString::fromUtf8(kTitle);
    writer.setTitle(title);
    writer.setCreator(sheet.program);
    // The subject: f and the project; where nobody can sign, the mark.
    const working::Working& working = sheet.working;
    const Project& project = working.project;
    QString subject = working.result;
    if (!project.name.isEmpty() || !project.footing.isEmpty())
        subject +=
            QStringLiteral("（%1）").arg(QStringList{project.name, project.footing}.join(QLatin1Char(' ')).trimmed());
    if (!working.unfit.isEmpty())
        subject += QStringLiteral("；") + QString::fromUtf8(working::kUnfitMark);
    subject.replace(QChar(0x00A0), QLatin1Char(' '));
    // The author: the engineers sign on the paper (计算, 校对, 审核), and the
    // one who runs the program is not known to be one of them; the program
    // wrote the sheet, and is named as its author.
    const QString author = sheet.program;
    // The same in the metadata that readers take from XMP (Dublin Core).
    const QString xmp = QStringLiteral(
        "<?xpacket begin=\"\uFEFF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
        "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
        "xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\">\n"
        "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">%1</rdf:li></rdf:Alt></dc:title>\n"
        "<dc:creator><rdf:Seq><rdf:li>%2</rdf:li></rdf:Seq></dc:creator>\n"
        "<dc:description><rdf:Alt><rdf:li xml:lang=\"x-default\">%3</rdf:li></rdf:Alt></dc:description>\n"
        "<xmp:CreatorTool>%4</xmp:CreatorTool>\n"
        "<pdf:Producer>%4</pdf:Producer>\n"
        "</rdf:Description></rdf:RDF></x:xmpmeta>\n"
        "<?xpacket end=\"w\"?>");
    writer.setDocumentXmpMetadata(
        xmp.arg(title.toHtmlEscaped(), author.toHtmlEscaped(), subject.toHtmlEscaped(), sheet.program.toHtmlEscaped())
            .toUtf8());
    QPainter painter;
    if (!painter.begin(&writer))
        return QByteArray();
    Paint(painter, QRectF(QPointF(0, 0), writer.pageLayout().fullRectPixels(kPdfDpi).size()), kPdfDpi, sheet);
    if (!painter.end())
        return QByteArray();
    return WithInformation(buffer.data(), {{"Title", title},
                                           {"Author", author},
                                           {"Subject", subject},
                                           {"Creator", sheet.program},
                                           {"Producer", QStringLiteral("Qt ") + QString::fromLatin1(qVersion())}});
}

} // namespace sheet
