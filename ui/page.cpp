#include "ui/page.h"

#include "ui/dialogfont.h"
#include "ui/numberform.h"

#include <QCoreApplication>
#include <QFile>
#include <QFontDatabase>
#include <QTextLayout>
#include <algorithm>

namespace page {

namespace {

constexpr double kProjectGap = 8.0; // between the project's name and the footing's number

// The Greek letters of the formula in a face whose γ and η no one takes for
// a y and an n: the window's font draws them much like those.
const QString kGreekFamily = QStringLiteral("DejaVu Serif");

// The Windows package brings the Greek face along (Windows has none of that
// name); it is loaded when a page is first drawn, not at the start.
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

// The project's line: the name on the left, the footing's number on the
// right.
struct ProjectLine
{
    QString name;
    QString footing;
};

ProjectLine ProjectLineOf(const QString& project, const QString& footing)
{
    const QString none = QStringLiteral("—");
    return {QStringLiteral("工程名称：%1").arg(project.isEmpty() ? none : project),
            QStringLiteral("基础编号：%1").arg(footing.isEmpty() ? none : footing)};
}

} // namespace

Page::Page(QPainter* painter) : m_painter(painter), m_reference(1, 1, QImage::Format_Mono), m_font(ui::DialogFont())
{
    m_reference.setDotsPerMeterX(qRound(kLayoutDpi / 0.0254));
    m_reference.setDotsPerMeterY(qRound(kLayoutDpi / 0.0254));
    m_font.setHintingPreference(QFont::PreferNoHinting);
}

void Page::setFont(double points, bool bold, bool scaled)
{
    m_font.setPointSizeF(points * (scaled ? m_typeScale : 1.0));
    m_font.setBold(bold);
}

double Page::text(double x, double y, double w, const QString& text, const Style& style)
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

double Page::width(const QString& text, bool typeset)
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

void Page::line(double x1, double y1, double x2, double y2, double pen, const QColor& colour, Qt::PenStyle style)
{
    if (measuring())
        return;
    m_painter->setPen(QPen(colour, mm(pen), style));
    m_painter->drawLine(at(x1, y1), at(x2, y2));
}

void Page::frame(double x, double y, double w, double h, double pen, const QColor& colour)
{
    if (measuring())
        return;
    m_painter->setPen(QPen(colour, mm(pen)));
    m_painter->setBrush(Qt::NoBrush);
    m_painter->drawRect(rect(x, y, w, h));
}

OnPaper::OnPaper(QPainter& painter, const QRectF& paper, int dpi) : m_painter(painter), m_page(&painter)
{
    LoadGreekFace();
    painter.save();
    painter.translate(paper.topLeft());
    painter.scale(double(dpi) / kLayoutDpi, double(dpi) / kLayoutDpi);
    painter.setRenderHint(QPainter::Antialiasing);
}

OnPaper::~OnPaper()
{
    m_painter.restore();
}

double Header(Page& page, double y, const Heading& heading)
{
    page.setColour(Qt::black);
    page.setFont(kTitlePoints, true, false);
    y = page.text(kLeft, y, kWidth, QString::fromUtf8(kTitle), {Qt::AlignHCenter});
    if (!heading.subtitle.isEmpty()) {
        page.setFont(kSubtitlePoints, true, false);
        y = page.text(kLeft, y + 1, kWidth, heading.subtitle, {Qt::AlignHCenter});
    }
    page.setFont(kProgramPoints, false, false);
    y = page.text(kLeft, y + 1, kWidth,
                  QStringLiteral("%1　　计算日期：%2")
                      .arg(heading.program, heading.when.toString(QStringLiteral("yyyy年M月d日 HH:mm"))),
                  {Qt::AlignHCenter}) +
        4;
    page.setFont(kProjectPoints, false, false);
    const ProjectLine line = ProjectLineOf(heading.project, heading.footing.value_or(QString()));
    const Page::Style asTyped{Qt::AlignLeft, false, false};
    if (!heading.footing) {
        y = page.text(kLeft, y, kWidth, line.name, {Qt::AlignLeft, false, true});
    } else {
        const double footingWidth = page.width(line.footing, false);
        const bool oneLine = page.width(line.name, false) + kProjectGap + footingWidth <= kWidth;
        const double nameBottom = page.text(kLeft, y, kWidth, line.name, {Qt::AlignLeft, false, !oneLine});
        const double footingTop = oneLine ? y : nameBottom;
        const double footingBottom =
            page.text(std::max(kLeft, kRight - footingWidth), footingTop, footingWidth, line.footing, asTyped);
        y = std::max(nameBottom, footingBottom);
    }
    page.line(kLeft, y + 1, kRight, y + 1, 0.5);
    return y + 5;
}

bool ProjectLineFits(const QString& project, const QString& footing)
{
    Page page(nullptr);
    page.setFont(kProjectPoints, false, false);
    const ProjectLine line = ProjectLineOf(project, footing);
    return page.width(line.name, false) + kProjectGap + page.width(line.footing, false) <= kWidth;
}

double SectionTitle(Page& page, double y, const QString& title)
{
    page.setColour(Qt::black);
    page.setFont(kHeadingPoints, true);
    return page.text(kLeft, y + kSectionGap, kWidth, title) + 1.5;
}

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

} // namespace page
