#include "ui/sheet.h"

#include "ui/dialogfont.h"

#include <QBuffer>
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
// The line of the project's name and the footing's number.
constexpr double kHeaderPoints = 10.5;
constexpr double kHeaderGap = 8.0; // mm between the two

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

    // Draws the text in the column from x, y (mm) of width w, wrapping it
    // where it must (anywhere, as long numbers need) and cutting it with "…"
    // after maxLines; returns the y below it. Measures only, when not `draw`.
    double text(double x, double y, double w, const QString& text, int maxLines = 4,
                Qt::Alignment align = Qt::AlignLeft, bool draw = true)
    {
        QTextLayout layout(text, m_painter.font(), m_painter.device());
        QTextOption option(align);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        double height = 0;
        int lines = 0;
        bool cut = false;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            if (lines == maxLines) {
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
        if (draw && !cut) {
            layout.draw(&m_painter, at(x, y));
        } else if (draw) {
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

    // The width of the text in one line, in mm, in the painter's font.
    double width(const QString& text) const
    {
        return toMm(QFontMetricsF(m_painter.font(), m_painter.device()).horizontalAdvance(text));
    }

private:
    QPainter& m_painter;
    QRectF m_paper;
    int m_dpi;
};

// A number as a label of the sketch writes it: short, for numbers of any size.
QString Short(const working::Value& value)
{
    if (value.usedText.size() <= 10)
        return value.usedText;
    return QLocale().toString(value.used, 'g', 6);
}

QString Unit(const QString& unit)
{
    return unit == QLatin1String("kN/m3") ? QStringLiteral("kN/m³") : unit;
}

// A section through the footing in the box (mm): the ground, the footing of
// width b whose base lies at depth d, the soil above the base (γ0) and below
// it (γ), dimensioned with the values in use. Widths are drawn from 3 to 6 m
// in proportion; a depth out of proportion with the width is drawn within
// bounds and its column broken.
void Sketch(Page& page, double x, double y, double w, double h, const working::Working& working)
{
    QPainter& p = page.painter();
    const working::Value& b = working.values.at(1);
    const working::Value& d = working.values.at(2);
    const working::Value& gamma = working.values.at(3);
    const working::Value& gamma0 = working.values.at(4);
    p.save();
    p.setPen(QPen(Qt::black, page.mm(0.3)));
    p.drawRect(page.rect(x, y, w, h));

    const double ground = y + 13;
    const double centre = x + w / 2 + 8;
    const double width = std::isfinite(b.used) ? 22 + std::clamp(b.used - 3.0, 0.0, 3.0) / 3.0 * 14 : 30;
    const double natural = std::isfinite(d.used) && b.used > 0 ? width * d.used / b.used : 0;
    const double depth = std::clamp(natural, 10.0, 30.0);
    // Out of proportion: a shallow footing is drawn deeper, a deep one
    // shallower, with its column broken.
    const bool scaled = std::fabs(natural - depth) > 0.5;
    const bool broken = natural > depth + 0.5;
    const double base = ground + depth;
    const double slab = 4.5;
    const double left = centre - width / 2;
    const double right = centre + width / 2;
    const double column = 7;

    // The ground and the soil under it.
    p.setPen(QPen(Qt::black, page.mm(0.35)));
    p.drawLine(page.at(x + 3, ground), page.at(x + w - 3, ground));
    p.setPen(QPen(Qt::black, page.mm(0.2)));
    for (int i = 0; x + 5 + 3 * i < x + w - 4; ++i)
        p.drawLine(page.at(x + 5 + 3 * i, ground), page.at(x + 3 + 3 * i, ground + 2));

    // The footing: its slab on the base and the column up to the ground.
    QPainterPath footing;
    footing.addRect(page.rect(left, base - slab, width, slab));
    footing.addRect(page.rect(centre - column / 2, ground - 4, column, base - slab - ground + 4));
    p.setPen(QPen(Qt::black, page.mm(0.4)));
    p.setBrush(QColor(225, 225, 225));
    p.drawPath(footing.simplified());
    p.setBrush(Qt::NoBrush);
    if (broken) {
        // The column is broken where its depth is not drawn to scale.
        const double mid = ground + (base - slab - ground) / 2;
        p.setPen(QPen(Qt::white, page.mm(1.2)));
        p.drawLine(page.at(centre - column / 2 - 1, mid), page.at(centre + column / 2 + 1, mid));
        p.setPen(QPen(Qt::black, page.mm(0.3)));
        QPolygonF zigzag;
        zigzag << page.at(centre - column / 2 - 2, mid - 1) << page.at(centre - 1, mid - 1)
               << page.at(centre + 0.5, mid - 2.5) << page.at(centre - 0.5, mid + 2.5) << page.at(centre + 1, mid + 1)
               << page.at(centre + column / 2 + 2, mid + 1);
        p.drawPolyline(zigzag);
    }

    // Dimensions: d from the ground to the base, b along the base.
    p.setPen(QPen(Qt::black, page.mm(0.2)));
    const auto tick = [&](double tx, double ty) {
        p.drawLine(page.at(tx - 0.9, ty + 0.9), page.at(tx + 0.9, ty - 0.9));
    };
    const double dx = left - 5;
    p.drawLine(page.at(dx, ground), page.at(dx, base));
    p.drawLine(page.at(dx - 1.5, base), page.at(left - 0.5, base));
    tick(dx, ground);
    tick(dx, base);
    const double by = base + 5;
    p.drawLine(page.at(left, by), page.at(right, by));
    p.drawLine(page.at(left, base + 0.5), page.at(left, by + 1.5));
    p.drawLine(page.at(right, base + 0.5), page.at(right, by + 1.5));
    tick(left, by);
    tick(right, by);

    // The layers by their symbols; their values below the drawing, where a
    // number of any length has room.
    page.setFont(8);
    p.setPen(Qt::black);
    const double labelWidth = dx - x - 2;
    page.text(x + 1.5, ground + depth / 2 - 2, labelWidth, QStringLiteral("d = %1 m").arg(Short(d)), 2, Qt::AlignRight);
    page.text(left - 10, by + 1, width + 20, QStringLiteral("b = %1 m").arg(Short(b)), 1, Qt::AlignHCenter);
    page.setFont(9);
    page.text(centre + column / 2 + 2.5, ground + (depth - slab) / 2 - 1.5, 8, QStringLiteral("γ0"), 1);
    page.text(right + 3, base + 0.5, 6, QStringLiteral("γ"), 1);
    page.text(x + 2, y + 2, w - 4, QStringLiteral("地面"), 1);
    page.setFont(8);
    double legend = by + 6;
    legend = page.text(x + 3, legend, w - 6,
                       QStringLiteral("γ0 = %1 %2（基底以上）").arg(Short(gamma0), Unit(gamma0.unit)), 2);
    page.text(x + 3, legend + 0.5, w - 6, QStringLiteral("γ = %1 %2（基底以下）").arg(Short(gamma), Unit(gamma.unit)),
              2);
    page.setFont(7);
    p.setPen(QColor(90, 90, 90));
    page.text(x + 2, y + h - 5, w - 4,
              scaled ? QStringLiteral("基础剖面示意，尺寸为计算取值；埋深未按比例")
                     : QStringLiteral("基础剖面示意，尺寸为计算取值"),
              1, Qt::AlignHCenter);
    p.restore();
}

double Heading(Page& page, double y, const QString& text)
{
    page.setFont(11, true);
    page.painter().setPen(Qt::black);
    return page.text(kLeft, y, kRight - kLeft, text, 1) + 1.5;
}

} // namespace

void Paint(QPainter& painter, const QRectF& paper, int dpi, const Sheet& sheet)
{
    Page page(painter, paper, dpi);
    const working::Working& working = sheet.working;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::black);

    // Title, program and date, project.
    page.setFont(18, true);
    double y = page.text(kLeft, 18, kRight - kLeft, QString::fromUtf8(kTitle), 1, Qt::AlignHCenter);
    page.setFont(9);
    y = page.text(kLeft, y + 1, kRight - kLeft,
                  QStringLiteral("%1　　计算日期：%2")
                      .arg(sheet.program, sheet.when.toString(QStringLiteral("yyyy年M月d日 HH:mm"))),
                  1, Qt::AlignHCenter);
    y += 4;
    // The project's name on the left and the footing's number on the right
    // of one line, the rule under them.
    page.setFont(kHeaderPoints);
    const HeaderLine projectLine = Header(sheet.project);
    const double footingWidth = std::min(page.width(projectLine.footing), kRight - kLeft);
    const double nameBottom =
        page.text(kLeft, y, std::max(kRight - kLeft - footingWidth - kHeaderGap, 10.0), projectLine.name, 1);
    const double footingBottom =
        page.text(kRight - footingWidth, y, footingWidth, projectLine.footing, 1, Qt::AlignRight);
    y = std::max({nameBottom, footingBottom, y + 5});
    painter.setPen(QPen(Qt::black, page.mm(0.5)));
    painter.drawLine(page.at(kLeft, y + 1), page.at(kRight, y + 1));
    y += 5;

    // The code and the stratum.
    y = Heading(page, y, QStringLiteral("一、设计依据"));
    page.setFont(10);
    y = page.text(kLeft + 4, y, kRight - kLeft - 4,
                  QStringLiteral("规范：%1").arg(working.code.isEmpty() ? QStringLiteral("未选定") : working.code), 2);
    if (sheet.supersededCode) {
        page.setFont(8.5);
        painter.setPen(QColor(90, 90, 90));
        y = page.text(kLeft + 4, y + 0.5, kRight - kLeft - 4,
                      QStringLiteral("注：GB7-89 已被 GB 50007 代替。本计算书按 GB7-89 的规定计算，"
                                     "使用前请确认工程应遵循的规范。"),
                      2);
        painter.setPen(Qt::black);
        page.setFont(10);
    }
    y = page.text(
        kLeft + 4, y + 0.5, kRight - kLeft - 4,
        QStringLiteral("基础持力层：%1").arg(working.stratum.isEmpty() ? QStringLiteral("未选定") : working.stratum),
        2);
    y = page.text(kLeft + 4, y + 0.5, kRight - kLeft - 4,
                  QStringLiteral("承载力修正系数（按规范表取值）：ηb = %1，ηd = %2；最小埋深 dMin = %3 m")
                      .arg(working.etaB, working.etaD, working.dMin),
                  2);
    y += 4;

    // Each input as typed, and the value in use with why.
    y = Heading(page, y, QStringLiteral("二、计算参数"));
    const double columns[] = {kLeft, kLeft + 50, kLeft + 78, kLeft + 108, kRight};
    const QString header[] = {QStringLiteral("参数"), QStringLiteral("框内输入"), QStringLiteral("计算取值"),
                              QStringLiteral("说明")};
    const auto row = [&](double top, const QString(&cells)[4], bool bold) {
        page.setFont(9.5, bold);
        double bottom = top + 6;
        for (int i = 0; i < 4; ++i)
            bottom = std::max(bottom, page.text(columns[i] + 1.5, top + 1.2, columns[i + 1] - columns[i] - 3, cells[i],
                                                i == 3 ? 3 : 2) +
                                          1.2);
        painter.setPen(QPen(Qt::black, page.mm(0.2)));
        painter.drawLine(page.at(kLeft, bottom), page.at(kRight, bottom));
        painter.setPen(Qt::black);
        return bottom;
    };
    painter.setPen(QPen(Qt::black, page.mm(0.2)));
    painter.drawLine(page.at(kLeft, y), page.at(kRight, y));
    const double tableTop = y;
    y = row(y, header, true);
    const QString names[] = {QStringLiteral("fk 地基承载力标准值"), QStringLiteral("b 基础宽度"),
                             QStringLiteral("d 基础埋深"), QStringLiteral("γ 基底以下土的重度"),
                             QStringLiteral("γ0 基底以上土的加权平均重度")};
    for (int i = 0; i < working.values.size(); ++i) {
        const working::Value& value = working.values.at(i);
        const QString unit = Unit(value.unit);
        QString reason = working::Reason(value, working);
        if (reason.isEmpty())
            reason = QStringLiteral("按框内输入");
        const QString cells[4] = {names[i], value.typed.isEmpty() ? QStringLiteral("（空）") : value.typed,
                                  QStringLiteral("%1 %2").arg(value.usedText, unit), reason};
        y = row(y, cells, false);
    }
    painter.setPen(QPen(Qt::black, page.mm(0.2)));
    for (double x : columns)
        painter.drawLine(page.at(x, tableTop), page.at(x, y));
    y += 6;

    // The calculation, beside the sketch.
    const double sketchWidth = 64;
    const double textWidth = kRight - kLeft - sketchWidth - 6;
    const double calculationTop = y;
    y = Heading(page, y, QStringLiteral("三、计算过程"));
    page.setFont(10);
    const double x = kLeft + 4;
    const double w = textWidth - 4;
    y = page.text(x, y, w, working.formula, 2) + 1;
    y = page.text(x, y, w, QStringLiteral("  = ") + working.substituted, 5) + 1;
    y = page.text(x, y, w, QStringLiteral("  = ") + working.terms, 4) + 1;
    if (working.inRange) {
        y = page.text(x, y, w, QStringLiteral("  = %1 kPa").arg(working.result), 3) + 1;
    } else {
        y = page.text(x, y, w,
                      QStringLiteral("%1 超出了数的范围（约 ±1.8×10³⁰⁸），f 无法算出。").arg(working.outOfRange), 3) +
            1;
    }
    if (!working.unrounded.isEmpty())
        y = page.text(x, y, w,
                      QStringLiteral("f 取舍前为 %1，取一位小数为 %2 kPa。").arg(working.unrounded, working.result),
                      3) +
            1;
    page.setFont(8.5);
    painter.setPen(QColor(90, 90, 90));
    y = page.text(
        x, y + 1, w,
        QStringLiteral("各项按上式的次序以双精度数计算；式中的数取十二位有效数字。") + working::RoundingRule(), 4);
    painter.setPen(Qt::black);
    Sketch(page, kRight - sketchWidth, calculationTop + 1, sketchWidth, 72, working);
    y = std::max(y, calculationTop + 1 + 72) + 6;

    // The result.
    y = Heading(page, y, QStringLiteral("四、计算结果"));
    // The box as tall as what it holds: f whole, however many digits it has.
    QString result;
    if (working.inRange) {
        page.setFont(14, true);
        result = QStringLiteral("地基承载力设计值 f = %1 kPa").arg(working.result);
    } else {
        page.setFont(11, true);
        result =
            QStringLiteral("f 无法算出：计算中 %1 超出了数的范围（溢出），请检查输入的数值。").arg(working.outOfRange);
    }
    const double inside = kRight - kLeft - 8;
    double resultHeight = page.text(kLeft + 4, 0, inside, result, 20, Qt::AlignHCenter, false);
    // A result of hundreds of digits in a smaller size, so that the page holds it.
    if (resultHeight > 24) {
        page.setFont(10, true);
        resultHeight = page.text(kLeft + 4, 0, inside, result, 20, Qt::AlignHCenter, false);
    }
    const double boxHeight = std::max(14.0, resultHeight + 7);
    painter.setPen(Qt::black);
    page.text(kLeft + 4, y + (boxHeight - resultHeight) / 2, inside, result, 20, Qt::AlignHCenter);
    painter.setPen(QPen(Qt::black, page.mm(0.5)));
    painter.drawRect(page.rect(kLeft, y, kRight - kLeft, boxHeight));
    painter.setPen(Qt::black);
    y += boxHeight + 4;
    if (!working.resultBox.isEmpty()) {
        page.setFont(8.5);
        y = page.text(kLeft, y, kRight - kLeft,
                      QStringLiteral("窗口中的 f 框已被改写为“%1”；本计算书按上式的结果。").arg(working.resultBox), 2);
    }

    // Who made, checked and approved the calculation sign below it.
    page.setFont(10);
    y = std::max(y + 4, 262.0);
    const QString signatures[] = {QStringLiteral("计算："), QStringLiteral("校对："), QStringLiteral("审核："),
                                  QStringLiteral("日期：")};
    for (int i = 0; i < 4; ++i) {
        const double sx = kLeft + i * (kRight - kLeft) / 4;
        page.text(sx, y, 14, signatures[i], 1);
        painter.setPen(QPen(Qt::black, page.mm(0.2)));
        painter.drawLine(page.at(sx + 12, y + 5), page.at(sx + (kRight - kLeft) / 4 - 4, y + 5));
        painter.setPen(Qt::black);
    }

    // The foot of the page.
    page.setFont(8);
    painter.setPen(QColor(90, 90, 90));
    painter.setPen(QPen(QColor(90, 90, 90), page.mm(0.2)));
    painter.drawLine(page.at(kLeft, 279), page.at(kRight, 279));
    page.text(kLeft, 280.5, kRight - kLeft,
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
    return page.width(header.name) + kHeaderGap + page.width(header.footing) <= 0.98 * (kRight - kLeft);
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
