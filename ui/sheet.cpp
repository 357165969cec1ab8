#include "ui/sheet.h"

#include "platform/pdfdocument.h"
#include "ui/page.h"
#include "ui/working.h"

#include <QBuffer>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace sheet {

namespace {

using namespace page;

constexpr double kSignatures = 262.0; // the signatures' line, wherever the body ends
constexpr double kBodyBottom = 258.0; // the lowest the body may reach
constexpr double kSketchLeast = 42.0; // a sketch lower than this has no room for its labels: left out
constexpr double kSmallestType = 0.6; // the body's type is made smaller down to this, where it must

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
constexpr double kLeastBasis = 30.0; // nine hanzi a line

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

// The columns of the table of these rows, its type set. A number broken
// over two lines can be read as two, and a unit parted from itself reads
// wrong: the value's column is as wide as its widest value on one line, and
// the input's as its widest text as typed where there is room; the basis's,
// whose words wrap without harm, gives them the room. They stay as they are
// drawn for the numbers of an ordinary footing; a text typed longer than the
// room left wraps.
Columns ColumnsOf(Page& page, const QList<working::Row>& rows)
{
    // More of a typed text than this is wider than the room the input's
    // column may have: it is not measured (a box takes 100,000 characters).
    constexpr qsizetype kMeasured = 64;
    double input = 0;
    double value = 0;
    for (const working::Row& r : rows) {
        input = std::max(input, page.width(r.input.left(kMeasured), false));
        value = std::max(value, page.width(r.value));
    }
    const double padding = 3 + kCellSlack;
    const double parameter = kColumns.input - kColumns.parameter;
    const double valueWidth = std::clamp(value + padding, kColumns.basis - kColumns.value,
                                         kWidth - parameter - (kColumns.value - kColumns.input) - kLeastBasis);
    const double inputWidth =
        std::clamp(input + padding, kColumns.value - kColumns.input, kWidth - parameter - valueWidth - kLeastBasis);
    const double inputAt = kColumns.input;
    return {kColumns.parameter, inputAt, inputAt + inputWidth, inputAt + inputWidth + valueWidth, kColumns.right};
}

// The table of inputs: each as entered, the value in use, on what ground.
double Parameters(Page& page, double y, const working::Working& working)
{
    y = SectionTitle(page, y, QStringLiteral("二、计算参数"));
    page.setFont(kTablePoints);
    const Columns columns = ColumnsOf(page, working.rows);
    const double starts[] = {columns.parameter, columns.input, columns.value, columns.basis, columns.right};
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

// The section through the footing in its box (mm): where its parts stand,
// and what of it is drawn to scale. The footing as entered, whose base lies
// at the depth in use, drawn to one scale, as large as the box allows
// within bounds: a width or a depth out of proportion is drawn wider or
// narrower, deeper or shallower, and said so; a deep one drawn shorter has
// its column and its dimension broken.
struct SketchPlan
{
    double x, y, w, h;                 // the box
    double ground;                     // the ground's line
    double caption;                    // the caption's top
    double base;                       // the footing's base
    double left, width, right, centre; // the footing, drawn
    double dimension;                  // the depth's dimension line
    double widthLine;                  // the width's dimension line
    double breakAt;                    // where a deep footing is broken
    bool widthToScale;
    bool depthToScale;
    bool broken;
};

constexpr double kSlab = 5.0;
constexpr double kColumn = 8.0;
constexpr double kNarrowest = 12.0; // the slab drawn at least this wide around the column

// Left of the footing: the depth's label, then its dimension line.
constexpr double kDepthLabelFrom = 2.0;  // from the box's left side
constexpr double kDepthLabelGap = 2.0;   // between the label and the dimension line
constexpr double kDimensionLeftOf = 7.0; // the dimension line, left of the footing
constexpr double kExtensionBelow = 1.5;  // the width's extension lines, below its dimension line
// Right of the footing, the soils' labels: the one above the base between
// the hatching and the base, the stratum's under the base.
constexpr double kSoilsRightOf = 5.0;
constexpr double kAboveUnderGround = 3.0;
constexpr double kAboveOverBase = 1.2;
constexpr double kBelowUnderBase = 1.5;
constexpr double kBetweenLabels = 0.6;

// The room the plan leaves the labels around the footing (mm).
struct LabelRoom
{
    double left = 32.0;       // the depth's label, left of the footing
    double side = 52.0;       // the soils' labels, right of the footing
    double under = 15.0;      // under the base: the width's dimension and labels, the stratum's labels
    double leastDepth = 11.0; // the footing drawn at least this deep: beside it, the soil above the base
};

// The plan of the section in the box with that room for its labels.
SketchPlan Planned(double x, double y, double w, double h, const working::Section& section, const LabelRoom& room)
{
    constexpr double kGroundBelowTop = 9.0;
    constexpr double kCaptionAboveFoot = 6.5;
    constexpr double kMostPerMetre = 12.0;
    constexpr double kLeastPerMetre = 6.0;

    SketchPlan plan{};
    plan.x = x;
    plan.y = y;
    plan.w = w;
    plan.h = h;
    plan.ground = y + kGroundBelowTop;
    plan.caption = y + h - kCaptionAboveFoot;
    const double deepest = std::max(plan.caption - room.under - plan.ground, room.leastDepth);
    const double widest = std::max(w - room.left - kSoilsRightOf - room.side, kNarrowest);
    const double b = std::isfinite(section.width) && section.width > 0 ? section.width : calc::kMinWidth;
    const double d = std::isfinite(section.depth) ? std::max(section.depth, 0.0) : 0.0;
    // Millimetres to the metre: as many as the box allows a footing of this
    // depth, from 6 to 12, and no more than its width allows.
    const double scale =
        std::min(d > 0 ? std::clamp(deepest / d, kLeastPerMetre, kMostPerMetre) : kMostPerMetre, widest / b);
    const double width = std::clamp(b * scale, kNarrowest, widest);
    plan.width = width;
    plan.widthToScale = std::fabs(width - b * scale) <= 0.5;
    const double natural = d * scale;
    const double depth = std::clamp(natural, room.leastDepth, deepest);
    plan.depthToScale = std::fabs(natural - depth) <= 0.5;
    plan.broken = natural > depth + 0.5;
    plan.base = plan.ground + depth;
    plan.left = x + room.left;
    plan.right = plan.left + width;
    plan.centre = plan.left + width / 2;
    plan.dimension = plan.left - kDimensionLeftOf;
    plan.widthLine = plan.base + 5;
    plan.breakAt = plan.ground + (plan.base - kSlab - plan.ground) / 2;
    return plan;
}

// A break: a white band across what it cuts, and a zigzag over it.
void BreakAcross(QPainter& p, double from, double to, double at)
{
    p.setPen(QPen(Qt::white, Page::mm(1.4)));
    p.drawLine(Page::at(from, at), Page::at(to, at));
    p.setPen(QPen(Qt::black, Page::mm(0.25)));
    const double mid = (from + to) / 2;
    QPolygonF zigzag;
    zigzag << Page::at(from, at - 0.6) << Page::at(mid - 0.8, at - 0.6) << Page::at(mid + 0.4, at - 2)
           << Page::at(mid - 0.4, at + 2) << Page::at(mid + 0.8, at + 0.6) << Page::at(to, at + 0.6);
    p.drawPolyline(zigzag);
}

// The bearing stratum under the base, shaded, the frame, and the ground,
// hatched below but where the column and the depth's dimension pass, with
// "地面" on it at its left end.
void SketchGround(Page& page, const SketchPlan& s)
{
    page.painter().fillRect(Page::rect(s.x, s.base, s.w, s.caption - s.base), QColor(238, 238, 238));
    page.frame(s.x, s.y, s.w, s.h, 0.3);
    page.line(s.x, s.base, s.left, s.base, 0.2);
    page.line(s.right, s.base, s.x + s.w, s.base, 0.2);
    page.line(s.x + 3, s.ground, s.x + s.w - 3, s.ground, 0.35);
    for (int i = 0; s.x + 6 + 3 * i < s.x + s.w - 4; ++i) {
        const double hx = s.x + 6 + 3 * i;
        const bool clear = std::fabs(hx - 1 - s.centre) > kColumn / 2 + 2 && std::fabs(hx - 1 - s.dimension) > 2;
        if (clear)
            page.line(hx, s.ground, hx - 2, s.ground + 2, 0.2);
    }
    page.setFont(kSketchPoints, false, false);
    page.setColour(Qt::black);
    page.text(s.x + 4, s.ground - 4.8, 20, QStringLiteral("地面"), {Qt::AlignLeft, true, false});
}

// The footing: its slab on the base and the column up to the ground.
void SketchFooting(Page& page, const SketchPlan& s)
{
    QPainter& p = page.painter();
    QPainterPath footing;
    footing.addRect(Page::rect(s.left, s.base - kSlab, s.width, kSlab));
    footing.addRect(Page::rect(s.centre - kColumn / 2, s.ground - 4, kColumn, s.base - kSlab - s.ground + 4));
    p.setPen(QPen(Qt::black, Page::mm(0.4)));
    p.setBrush(QColor(210, 210, 210));
    p.drawPath(footing.simplified());
    p.setBrush(Qt::NoBrush);
    if (s.broken)
        BreakAcross(p, s.centre - kColumn / 2 - 1.5, s.centre + kColumn / 2 + 1.5, s.breakAt);
}

// The dimensions: d from the ground to the base, b along under the base.
void SketchDimensions(Page& page, const SketchPlan& s)
{
    const auto tick = [&](double tx, double ty) { page.line(tx - 0.9, ty + 0.9, tx + 0.9, ty - 0.9, 0.2); };
    page.line(s.dimension, s.ground, s.dimension, s.base, 0.2);
    tick(s.dimension, s.ground);
    tick(s.dimension, s.base);
    if (s.broken)
        BreakAcross(page.painter(), s.dimension - 1.5, s.dimension + 1.5, s.breakAt);
    page.line(s.left, s.widthLine, s.right, s.widthLine, 0.2);
    page.line(s.left, s.base + 0.5, s.left, s.widthLine + kExtensionBelow, 0.2);
    page.line(s.right, s.base + 0.5, s.right, s.widthLine + kExtensionBelow, 0.2);
    tick(s.left, s.widthLine);
    tick(s.right, s.widthLine);
}

// The depth's label beside its dimension, between the hatching and the
// base, on one line (the plan leaves the room); where the dimension is
// broken, in the longer of its two parts.
void DepthLabel(Page& page, const SketchPlan& s, const QString& label)
{
    double top = s.ground + 3;
    double bottom = s.base - 1;
    if (s.broken) {
        if (s.breakAt - 2.5 - top >= bottom - (s.breakAt + 2.5))
            bottom = s.breakAt - 2.5;
        else
            top = s.breakAt + 2.5;
    }
    const double from = s.x + kDepthLabelFrom;
    const double labelWidth = s.dimension - kDepthLabelGap - from;
    const Page::Style style{Qt::AlignRight, true, false};
    page.setMeasuring(true);
    const double height = page.text(from, 0, labelWidth, label, style);
    page.setMeasuring(false);
    page.text(from, std::max(top, (top + bottom - height) / 2), labelWidth, label, style);
}

// Right of the footing, where the soils' labels begin, and their width.
double SoilsLeft(const SketchPlan& s)
{
    return s.right + kSoilsRightOf;
}

double SoilsWidth(const SketchPlan& s)
{
    return s.x + s.w - 3 - SoilsLeft(s);
}

// Under the footing: the width drawn, and the width the calculation used
// where that is another; each centred under the footing as far as the
// labels right of it let it be, and one wider than the footing under the
// ends of the extension lines. Returns where they end.
double WidthLabels(Page& page, const SketchPlan& s, const working::Section& section)
{
    double under = s.widthLine + 0.8;
    for (const QString& label : {section.widthLabel, section.widthUsed}) {
        if (label.isEmpty())
            continue;
        const double room = SoilsLeft(s) - 2 - (s.x + 2);
        const double wide = std::min(page.width(label), room);
        const double from = std::clamp(s.centre - wide / 2, s.x + 2, SoilsLeft(s) - 2 - wide);
        if (from < s.left || from + wide > s.right)
            under = std::max(under, s.widthLine + kExtensionBelow + 0.3);
        under = page.text(from, under, wide, label, {Qt::AlignHCenter, true, wide >= room});
    }
    return under;
}

// Right of the footing, the soil above the base, as low as the room between
// the hatching and the base lets it stand. Returns the height it needs
// there, from the ground to the base.
double AboveLabel(Page& page, const SketchPlan& s, const QString& label)
{
    const bool measuring = page.measuring();
    page.setMeasuring(true);
    const double height = page.text(SoilsLeft(s), 0, SoilsWidth(s), label);
    page.setMeasuring(measuring);
    page.text(SoilsLeft(s), std::max(s.ground + kAboveUnderGround, s.base - kAboveOverBase - height), SoilsWidth(s),
              label);
    return kAboveUnderGround + height + kAboveOverBase;
}

// Under the base, right of the footing, in the stratum: its name, its unit
// weight and its fk. Returns where they end.
double BelowLabels(Page& page, const SketchPlan& s, const QStringList& labels)
{
    double below = s.base + kBelowUnderBase;
    for (const QString& label : labels)
        below = page.text(SoilsLeft(s), below, SoilsWidth(s), label) + kBetweenLabels;
    return below - kBetweenLabels;
}

// The plan of the section with room for its labels. The depth's label
// stands on one line left of the footing, as wide as it needs: a number
// broken over lines reads as two, and a unit parted from its number reads
// wrong. The soils' labels wrap between their words where the room right
// of the footing is narrower than they are: the plan leaves the lines they
// take room under the base and beside the footing, drawing the depth
// shallower or deeper; where the box is not high enough for that, the
// footing is drawn narrower, and the labels take fewer lines. Where the
// labels fit the room the sketch has always left them, it is drawn as it
// was.
SketchPlan PlanSketch(Page& page, double x, double y, double w, double h, const working::Section& section)
{
    constexpr double kWider = 4.0; // the soils' labels' room, made wider by this at each step
    constexpr double kRounding = 1e-6;
    LabelRoom room;
    const LabelRoom least = room;
    room.left = std::max(room.left, kDepthLabelFrom + page.width(section.depthLabel) + kCellSlack + kDepthLabelGap +
                                        kDimensionLeftOf);
    for (;;) {
        const SketchPlan plan = Planned(x, y, w, h, section, room);
        const bool measuring = page.measuring();
        page.setMeasuring(true);
        const double under =
            std::max(WidthLabels(page, plan, section), BelowLabels(page, plan, section.below)) - plan.base;
        const double beside = AboveLabel(page, plan, section.above);
        page.setMeasuring(measuring);
        if (plan.caption - plan.base >= under - kRounding && plan.base - plan.ground >= beside - kRounding)
            return plan;
        // More room under the base and beside the footing, where the box
        // has it; the labels need no more of it once the plan has given it
        // them, their room right of the footing only wider.
        if ((under > room.under + kRounding || beside > room.leastDepth + kRounding) &&
            std::max(under, room.under) + std::max(beside, room.leastDepth) <= plan.caption - plan.ground) {
            room.under = std::max(under, room.under);
            room.leastDepth = std::max(beside, room.leastDepth);
            continue;
        }
        // The box is not high enough for the labels' lines: fewer of them.
        if (w - room.left - kSoilsRightOf - room.side - kWider < kNarrowest)
            return plan;
        room.side += kWider;
        room.under = least.under;
        room.leastDepth = least.leastDepth;
    }
}

// What the sketch shows, and what of it is not to scale.
void SketchCaption(Page& page, const SketchPlan& s, bool asEntered)
{
    page.setFont(kCaptionPoints, false, false);
    page.setColour(kGrey);
    QString scaleNote = QStringLiteral("，按比例绘制");
    if (!s.widthToScale && !s.depthToScale)
        scaleNote = QStringLiteral("，未按比例绘制");
    else if (!s.widthToScale)
        scaleNote = QStringLiteral("；宽度未按比例绘制");
    else if (!s.depthToScale)
        scaleNote = QStringLiteral("；埋深未按比例绘制");
    page.text(s.x + 2, s.caption + 1.2, s.w - 4,
              (asEntered ? QStringLiteral("基础剖面示意，基础宽度按输入值")
                         : QStringLiteral("基础剖面示意，基础宽度按计算取值")) +
                  scaleNote,
              {Qt::AlignHCenter});
    page.setColour(Qt::black);
}

// A section through the footing in the box (mm): the ground, the footing,
// the soil above the base (γ0) and the bearing stratum under it (γ, its
// name and fk), dimensioned. No label crosses a line: each stands in a
// place of its own.
void Sketch(Page& page, double x, double y, double w, double h, const working::Section& section)
{
    if (page.measuring())
        return;
    page.painter().save();
    page.setFont(kSketchPoints, false, false);
    const SketchPlan plan = PlanSketch(page, x, y, w, h, section);
    SketchGround(page, plan);
    SketchFooting(page, plan);
    SketchDimensions(page, plan);
    page.setFont(kSketchPoints, false, false);
    DepthLabel(page, plan, section.depthLabel);
    WidthLabels(page, plan, section);
    AboveLabel(page, plan, section.above);
    BelowLabels(page, plan, section.below);
    SketchCaption(page, plan, section.asEntered);
    page.painter().restore();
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
    OnPaper onPaper(painter, paper, dpi);
    Page& drawn = onPaper.page();
    const working::Project& project = sheet.working.project;
    const double top = Header(drawn, kTop, {sheet.program, sheet.when, project.name, project.footing, QString()});
    const Fit fit = FitBody(drawn, top, sheet.working);
    drawn.setTypeScale(fit.typeScale);
    Body(drawn, top, sheet.working, fit.sketchHeight);
    drawn.setTypeScale(1);
    Signatures(drawn);
    Footer(drawn, sheet.program, page, pages);
}

bool ProjectFitsItsLine(const Project& project)
{
    return ProjectLineFits(project.name, project.footing);
}

namespace {

platform::PdfDocument::Information Information(const Sheet& sheet)
{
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
    return {QString::fromUtf8(kTitle), sheet.program, subject, sheet.program};
}

} // namespace

bool WritePdf(QIODevice* device, const Sheet& sheet)
{
    const platform::PdfDocument document(Information(sheet), kPdfDpi);
    return document.write(device, 1, [&sheet](QPainter& painter, const QRectF& paper, int dpi, int /*page*/) {
        Paint(painter, paper, dpi, sheet);
        return true;
    }) == platform::PdfDocument::Outcome::Written;
}

QByteArray Pdf(const Sheet& sheet)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    return WritePdf(&buffer, sheet) ? buffer.data() : QByteArray();
}

} // namespace sheet
