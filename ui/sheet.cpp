#include "ui/sheet.h"

#include "calc/bearing.h"
#include "calc/codes.h"
#include "ui/dialogfont.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QPageSize>
#include <QPainterPath>
#include <QPdfWriter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace sheet {

namespace {

constexpr int kPdfDpi = 600;
constexpr double kLeft = 20.0;
constexpr double kRight = 190.0;
constexpr double kWidth = kRight - kLeft;
// The line of the project's name and the footing's number.
constexpr double kHeaderPoints = 10.5;
constexpr double kHeaderGap = 8.0; // mm between the two
// Where the signatures stand at the latest, and the foot of the page.
constexpr double kSignatures = 262.0;
constexpr double kFoot = 279.0;
const QColor kGrey(90, 90, 90);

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

struct HeaderLine
{
    QString name;
    QString footing;
};

HeaderLine Header(const Project& project)
{
    const QString none = QStringLiteral("—");
    return {QStringLiteral("工程名称：%1").arg(project.name.isEmpty() ? none : project.name),
            QStringLiteral("基础编号：%1").arg(project.footing.isEmpty() ? none : project.footing)};
}

// How the program's own texts are set: the Greek letters in the Greek face,
// and the symbols γ0, ηb, ηd, dMin and fk with their subscripts.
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
    for (const auto& [start, length] : working::Subscripts(text))
        ranges.append({int(start), int(length), subscript});
    return ranges;
}

// A number and its unit, never parted at the end of a line.
QString WithUnit(const QString& number, const QString& unit)
{
    return number + QChar(0x00A0) + working::Unit(unit);
}

// The page in millimetres from its top-left corner, drawn in device units.
class Page
{
public:
    Page(QPainter& painter, const QRectF& paper, int dpi) : m_painter(painter), m_paper(paper), m_dpi(dpi) {}

    QPainter& painter() { return m_painter; }
    double mm(double v) const { return v * m_dpi / 25.4; }
    QPointF at(double x, double y) const { return m_paper.topLeft() + QPointF(mm(x), mm(y)); }
    QRectF rect(double x, double y, double w, double h) const { return QRectF(at(x, y), QSizeF(mm(w), mm(h))); }
    // A length in device units, in millimetres.
    double toMm(double device) const { return device * 25.4 / m_dpi; }

    void setFont(double points, bool bold = false)
    {
        QFont font = ui::DialogFont();
        font.setPointSizeF(points);
        font.setBold(bold);
        font.setHintingPreference(QFont::PreferNoHinting);
        m_painter.setFont(font);
    }

    // How a text is laid out: `typeset` for the program's own texts (see
    // Typeset), not for what the user typed; `draw` false to measure only.
    struct Style
    {
        int maxLines = 4;
        Qt::Alignment align = Qt::AlignLeft;
        bool typeset = true;
        bool draw = true;
    };

    // Draws the text in the column from x, y (mm) of width w, wrapping it
    // where it must (anywhere, as long numbers need) and cutting it with "…"
    // after maxLines; returns the y below it.
    double text(double x, double y, double w, const QString& text, const Style& style)
    {
        QTextLayout layout(text, m_painter.font(), m_painter.device());
        QTextOption option(style.align);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        if (style.typeset)
            layout.setFormats(Typeset(text));
        layout.beginLayout();
        double height = 0;
        int lines = 0;
        bool cut = false;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            if (lines == style.maxLines) {
                cut = true;
                line.setNumColumns(0);
                break;
            }
            line.setLineWidth(mm(w));
            line.setPosition(QPointF(0, height));
            height += line.height();
            ++lines;
        }
        layout.endLayout();
        if (style.draw && !cut) {
            layout.draw(&m_painter, at(x, y));
        } else if (style.draw) {
            // The last line shown ends in "…".
            const QFontMetricsF metrics(m_painter.font(), m_painter.device());
            for (int i = 0; i < lines - 1; ++i)
                layout.lineAt(i).draw(&m_painter, at(x, y));
            const QTextLine last = layout.lineAt(lines - 1);
            const QString rest = text.mid(last.textStart());
            m_painter.drawText(at(x, y) + QPointF(0, last.y() + last.ascent()),
                               metrics.elidedText(rest, Qt::ElideRight, mm(w)));
        }
        return y + toMm(height);
    }

    double text(double x, double y, double w, const QString& text, int maxLines = 4,
                Qt::Alignment align = Qt::AlignLeft)
    {
        return this->text(x, y, w, text, Style{maxLines, align, true, true});
    }

    // The height of the text laid out in the column, in mm.
    double height(double w, const QString& text, int maxLines = 20, Qt::Alignment align = Qt::AlignLeft)
    {
        return this->text(0, 0, w, text, Style{maxLines, align, true, false});
    }

    // The width of the text in one line, in mm, in the painter's font.
    double width(const QString& text) const
    {
        return toMm(QFontMetricsF(m_painter.font(), m_painter.device()).horizontalAdvance(text));
    }

    void line(double x1, double y1, double x2, double y2, double pen, const QColor& colour = Qt::black)
    {
        m_painter.setPen(QPen(colour, mm(pen)));
        m_painter.drawLine(at(x1, y1), at(x2, y2));
        m_painter.setPen(Qt::black);
    }

private:
    QPainter& m_painter;
    QRectF m_paper;
    int m_dpi;
};

// A section through the footing in the box (mm): the ground, the footing of
// width b whose base lies at depth d, the soil above the base (γ0) and the
// bearing stratum under it (γ, its name and fk), dimensioned with the values
// in use. Drawn to one scale, as large as the box allows, within bounds: a
// depth out of proportion with the width is drawn deeper or shallower, its
// column and its dimension broken where a deep one is drawn shorter. No label
// crosses a line: each stands in a place of its own, clear of the hatching,
// the footing, the dimensions and the breaks.
void Sketch(Page& page, double x, double y, double w, double h, const working::Working& working)
{
    QPainter& p = page.painter();
    const working::Values& v = working.values;
    p.save();

    const double ground = y + 12;
    const double caption = y + h - 6.5; // the caption's line, under the stratum
    // Under the base: the width's dimension and its label, and beside them
    // the three lines of the stratum.
    const double deepest = std::max(caption - 15 - ground, 11.0);
    const double b = std::isfinite(v.b.used) ? v.b.used : calc::kMinWidth;
    const double d = std::isfinite(v.d.used) ? std::max(v.d.used, 0.0) : 0.0;
    // Millimetres to the metre: as many as the box allows a footing of this
    // depth, from 6 to 12.
    const double scale = d > 0 ? std::clamp(deepest / d, 6.0, 12.0) : 12.0;
    const double width = b * scale;
    const double natural = d * scale;
    const double slab = 5;
    const double depth = std::clamp(natural, slab + 6, deepest);
    // Out of proportion: a shallow footing is drawn deeper, a deep one
    // shallower, with its column and its dimension broken.
    const bool scaled = std::fabs(natural - depth) > 0.5;
    const bool broken = natural > depth + 0.5;
    const double base = ground + depth;
    // Room on the left for the depth's label.
    const double left = x + 32;
    const double right = left + width;
    const double centre = left + width / 2;
    const double column = 8;
    const double dimension = left - 7; // the depth's dimension line
    const double breakAt = ground + (base - slab - ground) / 2;

    // The bearing stratum under the base, shaded, and the frame.
    p.fillRect(page.rect(x, base, w, caption - base), QColor(238, 238, 238));
    p.setPen(QPen(Qt::black, page.mm(0.3)));
    p.drawRect(page.rect(x, y, w, h));
    page.line(x, base, left, base, 0.2);
    page.line(right, base, x + w, base, 0.2);

    // The ground, hatched below, but where the column and the depth's
    // dimension pass; "地面" stands on it at its left end.
    page.line(x + 3, ground, x + w - 3, ground, 0.35);
    for (int i = 0; x + 6 + 3 * i < x + w - 4; ++i) {
        const double hx = x + 6 + 3 * i;
        const bool clear = std::fabs(hx - 1 - centre) > column / 2 + 2 && std::fabs(hx - 1 - dimension) > 2;
        if (clear)
            page.line(hx, ground, hx - 2, ground + 2, 0.2);
    }
    page.setFont(8.5);
    page.text(x + 4, ground - 4.8, 20, QStringLiteral("地面"), 1);

    // The footing: its slab on the base and the column up to the ground.
    QPainterPath footing;
    footing.addRect(page.rect(left, base - slab, width, slab));
    footing.addRect(page.rect(centre - column / 2, ground - 4, column, base - slab - ground + 4));
    p.setPen(QPen(Qt::black, page.mm(0.4)));
    p.setBrush(QColor(210, 210, 210));
    p.drawPath(footing.simplified());
    p.setBrush(Qt::NoBrush);

    // A break: a white band across what it cuts, and a zigzag over it.
    const auto breakAcross = [&](double from, double to) {
        p.setPen(QPen(Qt::white, page.mm(1.4)));
        p.drawLine(page.at(from, breakAt), page.at(to, breakAt));
        p.setPen(QPen(Qt::black, page.mm(0.25)));
        const double mid = (from + to) / 2;
        QPolygonF zigzag;
        zigzag << page.at(from, breakAt - 0.6) << page.at(mid - 0.8, breakAt - 0.6) << page.at(mid + 0.4, breakAt - 2)
               << page.at(mid - 0.4, breakAt + 2) << page.at(mid + 0.8, breakAt + 0.6) << page.at(to, breakAt + 0.6);
        p.drawPolyline(zigzag);
    };
    if (broken)
        breakAcross(centre - column / 2 - 1.5, centre + column / 2 + 1.5);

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
    page.setFont(8.5);
    p.setPen(Qt::black);
    const QString dLabel = QStringLiteral("d = ") + WithUnit(v.d.usedText, v.d.unit);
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
    const double dHeight = page.height(labelWidth, dLabel, 2, Qt::AlignRight);
    page.text(x + 2, std::max(top, (top + bottom - dHeight) / 2), labelWidth, dLabel, 2, Qt::AlignRight);
    page.text(left - 14, by + 0.8, width + 28, QStringLiteral("b = ") + WithUnit(v.b.usedText, v.b.unit), 1,
              Qt::AlignHCenter);
    // Right of the footing: the soil above the base; under it, in the
    // stratum, its unit weight, its name and its fk.
    const double side = right + 5;
    const double sideWidth = x + w - 3 - side;
    const QString above =
        QStringLiteral("γ0 = %1（基底以上土的加权平均重度）").arg(WithUnit(v.gamma0.usedText, v.gamma0.unit));
    const double aboveHeight = page.height(sideWidth, above, 2);
    page.text(side, std::max(ground + 3, base - 1.2 - aboveHeight), sideWidth, above, 2);
    double below = page.text(side, base + 1.5, sideWidth,
                             QStringLiteral("持力层：%1")
                                 .arg(working.stratumEntry.isEmpty() ? QStringLiteral("未选定") : working.stratumEntry),
                             2);
    below = page.text(side, below + 0.6, sideWidth,
                      QStringLiteral("γ = %1（基底以下土的重度）").arg(WithUnit(v.gamma.usedText, v.gamma.unit)), 2);
    page.text(side, below + 0.6, sideWidth, QStringLiteral("fk = ") + WithUnit(v.fk.usedText, v.fk.unit), 1);

    page.setFont(7.5);
    p.setPen(kGrey);
    page.text(x + 2, caption + 1.2, w - 4,
              scaled ? QStringLiteral("基础剖面示意，尺寸为计算取值；埋深未按比例绘制")
                     : QStringLiteral("基础剖面示意，尺寸为计算取值，按比例绘制"),
              1, Qt::AlignHCenter);
    p.restore();
}

double Heading(Page& page, double y, const QString& text)
{
    page.setFont(11, true);
    page.painter().setPen(Qt::black);
    return page.text(kLeft, y, kWidth, text, 1) + 1.5;
}

} // namespace

void Paint(QPainter& painter, const QRectF& paper, int dpi, const Sheet& sheet)
{
    LoadGreekFace();
    Page page(painter, paper, dpi);
    const working::Working& working = sheet.working;
    const working::Values& values = working.values;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::black);

    // Title, program and date, project.
    page.setFont(18, true);
    double y = page.text(kLeft, 18, kWidth, QString::fromUtf8(kTitle), 1, Qt::AlignHCenter);
    page.setFont(9);
    y = page.text(kLeft, y + 1, kWidth,
                  QStringLiteral("%1　　计算日期：%2")
                      .arg(sheet.program, sheet.when.toString(QStringLiteral("yyyy年M月d日 HH:mm"))),
                  1, Qt::AlignHCenter);
    y += 4;
    // The project's name on the left and the footing's number on the right
    // of one line, the rule under the taller of the two.
    page.setFont(kHeaderPoints);
    const HeaderLine projectLine = Header(sheet.project);
    const double footingWidth = std::min(page.width(projectLine.footing), kWidth);
    const Page::Style asTyped{1, Qt::AlignLeft, false, true};
    const double nameBottom =
        page.text(kLeft, y, std::max(kWidth - footingWidth - kHeaderGap, 10.0), projectLine.name, asTyped);
    const double footingBottom = page.text(kRight - footingWidth, y, footingWidth, projectLine.footing,
                                           Page::Style{1, Qt::AlignRight, false, true});
    y = std::max({nameBottom, footingBottom, y + 5});
    page.line(kLeft, y + 1, kRight, y + 1, 0.5);
    y += 5;

    // The code and the stratum, and where the coefficients come from.
    y = Heading(page, y, QStringLiteral("一、设计依据"));
    page.setFont(10);
    const double indent = kLeft + 4;
    const double column = kRight - indent;
    const QString code = working::CodeCited(working);
    y = page.text(indent, y, column, QStringLiteral("规范：%1").arg(code.isEmpty() ? QStringLiteral("未选定") : code),
                  2);
    if (sheet.supersededCode) {
        page.setFont(8.5);
        painter.setPen(kGrey);
        y = page.text(indent, y + 0.5, column,
                      QStringLiteral("注：GB7-89 已被 GB 50007 代替。本计算书按 GB7-89 的规定计算，"
                                     "使用前请确认工程应遵循的规范。"),
                      2);
        painter.setPen(Qt::black);
        page.setFont(10);
    }
    y = page.text(indent, y + 0.5, column,
                  QStringLiteral("基础持力层：%1")
                      .arg(working.stratumEntry.isEmpty() ? QStringLiteral("未选定") : working.stratumEntry),
                  2);
    QString coefficients;
    if (code.isEmpty())
        coefficients = QStringLiteral("承载力修正系数：ηb = %1，ηd = %2（未选定规范，为窗口中所示的值）");
    else if (working.stratum == 0)
        coefficients = QStringLiteral("承载力修正系数：未选定持力层，按 ηb = %1、ηd = %2 计算");
    else
        coefficients = QStringLiteral("承载力修正系数：按规范表取 ηb = %1，ηd = %2");
    y = page.text(indent, y + 0.5, column,
                  coefficients.arg(working.etaB, working.etaD) + QStringLiteral("；最小埋深 dMin = ") +
                      WithUnit(working.dMin, QStringLiteral("m")),
                  2);
    if (calc::FkOutsideStratum(working.stratum, values.fk.used)) {
        page.setFont(9);
        y = page.text(indent, y + 0.5, column,
                      QStringLiteral("注：所选持力层为“%1”，而 fk 取 %2，两者不符，请核对持力层的选择与 fk 的取值。")
                          .arg(working.stratumEntry, WithUnit(values.fk.usedText, values.fk.unit)),
                      2);
    }
    y += 4;

    // Each input as typed, and the value in use with why.
    y = Heading(page, y, QStringLiteral("二、计算参数"));
    const double columns[] = {kLeft, kLeft + 48, kLeft + 76, kLeft + 114, kRight};
    const auto row = [&](double top, const QString(&cells)[4], bool bold, bool typedCell) {
        page.setFont(9.5, bold);
        double bottom = top + 6.5;
        for (int i = 0; i < 4; ++i) {
            const Page::Style style{i == 3 ? 3 : 2, Qt::AlignLeft, !(typedCell && i == 1), true};
            bottom = std::max(
                bottom, page.text(columns[i] + 1.5, top + 1.3, columns[i + 1] - columns[i] - 3, cells[i], style) + 1.3);
        }
        page.line(kLeft, bottom, kRight, bottom, 0.2);
        return bottom;
    };
    page.line(kLeft, y, kRight, y, 0.2);
    const double tableTop = y;
    y = row(y, {QStringLiteral("参数"), QStringLiteral("框内输入"), QStringLiteral("计算取值"), QStringLiteral("说明")},
            true, false);
    for (const working::Value* value : values.inOrder()) {
        QString reason = working::ExplainWhy(*value, working);
        if (reason.isEmpty())
            reason = QStringLiteral("按框内输入");
        const QString cells[4] = {value->symbol + QLatin1Char(' ') + value->name,
                                  value->typed.isEmpty() ? QStringLiteral("（空）") : value->typed,
                                  WithUnit(value->usedText, value->unit), reason};
        y = row(y, cells, false, !value->typed.isEmpty());
    }
    for (double x : columns)
        page.line(x, tableTop, x, y, 0.2);
    y += 6;

    // The calculation, line by line, never cut.
    y = Heading(page, y, QStringLiteral("三、计算过程"));
    page.setFont(10);
    y = page.text(indent, y, column, working.formula, 4) + 1;
    y = page.text(indent, y, column, QStringLiteral("  = ") + working.substituted, 8) + 1;
    y = page.text(indent, y, column, QStringLiteral("  = ") + working.terms, 8) + 1;
    if (working.inRange)
        y = page.text(indent, y, column, QStringLiteral("  = ") + WithUnit(working.result, QStringLiteral("kPa")), 20) +
            1;
    else
        y = page.text(indent, y, column, working::OutOfRangeSentence(working) + QStringLiteral("。"), 3) + 1;
    if (!working.unrounded.isEmpty())
        y = page.text(indent, y, column, working::UnroundedSentence(working) + QStringLiteral("。"), 4) + 1;
    page.setFont(8.5);
    painter.setPen(kGrey);
    y = page.text(indent, y + 1, column,
                  QStringLiteral("f 取一位小数，四舍五入。式中各数写出至多十二位有效数字，"
                                 "很大或很小的数写作有效数字乘以 10 的幂。"),
                  2);
    painter.setPen(Qt::black);
    y += 4;

    // The result, laid out first: the sketch takes the room that is left.
    QString result;
    double resultPoints = 14;
    if (working.inRange) {
        result = QStringLiteral("地基承载力设计值 f = ") + WithUnit(working.result, QStringLiteral("kPa"));
    } else {
        result =
            QStringLiteral("f 无法算出：计算中 %1 超出了数的范围（溢出），请检查输入的数值。").arg(working.outOfRange);
        resultPoints = 11;
    }
    const QString note = working::ResultNote(working);
    const double inside = kWidth - 8;
    page.setFont(resultPoints, true);
    // f whole and its note on one line where they fit, else the note on a
    // line of its own under f.
    QStringList resultLines{result + note};
    if (page.height(inside, result + note) > page.height(inside, QStringLiteral("f")) * 1.5 && !note.isEmpty())
        resultLines = QStringList{result, note};
    // A result of hundreds of digits in a smaller size, so that the page holds it.
    const auto resultHeight = [&] {
        double height = 0;
        for (const QString& line : std::as_const(resultLines))
            height += page.height(inside, line, 20, Qt::AlignHCenter);
        return height;
    };
    if (resultHeight() > 24) {
        resultPoints = 10;
        page.setFont(resultPoints, true);
    }
    const double textHeight = resultHeight();
    const double boxHeight = std::max(14.0, textHeight + 7);
    page.setFont(8.5);
    const QString typedOver =
        working.resultBox.isEmpty()
            ? QString()
            : QStringLiteral("窗口中的 f 框已被改写为“%1”；本计算书按上式的结果。").arg(working.resultBox);
    const double typedOverHeight = typedOver.isEmpty() ? 0 : page.height(kWidth, typedOver, 2) + 1;
    page.setFont(11, true);
    const double headingHeight = page.height(kWidth, QStringLiteral("四"), 1) + 1.5;
    const double resultSection = headingHeight + boxHeight + 1 + typedOverHeight;

    // The sketch, as large as the page allows above the result.
    y = Heading(page, y, QStringLiteral("四、基础剖面示意"));
    const double sketchHeight = std::max(46.0, kSignatures - 6 - resultSection - 4 - y);
    Sketch(page, kLeft, y, kWidth, sketchHeight, working);
    y += sketchHeight + 4;

    y = Heading(page, y, QStringLiteral("五、计算结果"));
    page.setFont(resultPoints, true);
    painter.setPen(Qt::black);
    double ty = y + (boxHeight - textHeight) / 2;
    for (const QString& line : std::as_const(resultLines))
        ty = page.text(kLeft + 4, ty, inside, line, 20, Qt::AlignHCenter);
    painter.setPen(QPen(Qt::black, page.mm(0.5)));
    painter.drawRect(page.rect(kLeft, y, kWidth, boxHeight));
    painter.setPen(Qt::black);
    y += boxHeight + 1;
    if (!typedOver.isEmpty()) {
        page.setFont(8.5);
        y = page.text(kLeft, y, kWidth, typedOver, 2);
    }

    // Who made, checked and approved the calculation sign below it.
    page.setFont(10);
    y = std::max(y + 4, kSignatures);
    const QString signatures[] = {QStringLiteral("计算："), QStringLiteral("校对："), QStringLiteral("审核："),
                                  QStringLiteral("日期：")};
    for (int i = 0; i < 4; ++i) {
        const double sx = kLeft + i * kWidth / 4;
        page.text(sx, y, 14, signatures[i], 1);
        page.line(sx + 12, y + 5, sx + kWidth / 4 - 4, y + 5, 0.2);
    }

    // The foot of the page.
    page.setFont(8);
    page.line(kLeft, kFoot, kRight, kFoot, 0.2, kGrey);
    painter.setPen(kGrey);
    page.text(kLeft, kFoot + 1.5, kWidth,
              QStringLiteral("本计算书由 %1 生成。f = fk + ηb·γ·(b−3) + ηd·γ0·(d−dMin)，b 取 3～6 m。第 1 页 共 1 页")
                  .arg(sheet.program),
              2, Qt::AlignHCenter);
    painter.restore();
}

bool ProjectFitsItsLine(const Project& project)
{
    // Measured as the PDF sets it, at its resolution, with a little to spare
    // for a printer's.
    QImage device(1, 1, QImage::Format_Mono);
    device.setDotsPerMeterX(qRound(kPdfDpi / 0.0254));
    device.setDotsPerMeterY(qRound(kPdfDpi / 0.0254));
    QPainter painter(&device);
    Page page(painter, QRectF(0, 0, 1, 1), kPdfDpi);
    page.setFont(kHeaderPoints);
    const HeaderLine header = Header(project);
    return page.width(header.name) + kHeaderGap + page.width(header.footing) <= 0.98 * kWidth;
}

QByteArray Pdf(const Sheet& sheet)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(kPdfDpi);
    writer.setTitle(QString::fromUtf8(kTitle));
    writer.setCreator(sheet.program);
    const QString subject = sheet.working.inRange
                                ? QStringLiteral("地基承载力设计值 f = %1 kPa").arg(sheet.working.result)
                                : QStringLiteral("地基承载力设计值 f 无法算出（溢出）");
    // Title, author and subject as readers take them (XMP, Dublin Core).
    const QString xmp = QStringLiteral(
        "<?xpacket begin=\"\uFEFF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
        "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
        "xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\">\n"
        "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">%1</rdf:li></rdf:Alt></dc:title>\n"
        "<dc:creator><rdf:Seq><rdf:li>%2</rdf:li></rdf:Seq></dc:creator>\n"
        "<dc:description><rdf:Alt><rdf:li xml:lang=\"x-default\">%3</rdf:li></rdf:Alt></dc:description>\n"
        "<xmp:CreatorTool>%2</xmp:CreatorTool>\n"
        "<pdf:Producer>%2</pdf:Producer>\n"
        "</rdf:Description></rdf:RDF></x:xmpmeta>\n"
        "<?xpacket end=\"w\"?>");
    const QString project = sheet.project.name.isEmpty() && sheet.project.footing.isEmpty()
                                ? QString()
                                : QStringLiteral("（%1 %2）")
                                      .arg(sheet.project.name, sheet.project.footing)
                                      .replace(QStringLiteral("（ "), QStringLiteral("（"));
    writer.setDocumentXmpMetadata(xmp.arg(QString::fromUtf8(kTitle).toHtmlEscaped(), sheet.program.toHtmlEscaped(),
                                          (subject + project).toHtmlEscaped())
                                      .toUtf8());
    QPainter painter;
    if (!painter.begin(&writer))
        return QByteArray();
    Paint(painter, QRectF(QPointF(0, 0), writer.pageLayout().fullRectPixels(kPdfDpi).size()), kPdfDpi, sheet);
    if (!painter.end())
        return QByteArray();
    return buffer.data();
}

} // namespace sheet
