#pragma once

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>
#include <optional>

// The page that the calculation sheet and the calculation book are drawn
// on: A4 in portrait, laid out in millimetres from its top-left corner, its
// text measured once on a reference device of a fixed resolution and then
// painted on any device (a PDF, a printer, an image) through a
// transformation: the same lines, the same breaks, whatever the device. Here
// too the pieces that every page of theirs carries: the running header, a
// section's heading and the footer with the page's number.

namespace page {

// The resolution the page's text is measured at, whatever device it is
// painted on: the PDF's, a printer's, an image's. Text measured on one
// device and laid out on another, or a column exactly as wide as a measure
// that went through millimetres and back, breaks a line where the other did
// not: the footing's number was cut so.
inline constexpr int kLayoutDpi = 1200;
// The resolution of the PDFs the program writes.
inline constexpr int kPdfDpi = 600;

// The page, in mm.
inline constexpr double kPaperWidth = 210.0;
inline constexpr double kPaperHeight = 297.0;
inline constexpr double kLeft = 20.0;
inline constexpr double kRight = 190.0;
inline constexpr double kWidth = kRight - kLeft;
inline constexpr double kTop = 15.0;         // the title's top
inline constexpr double kIndent = 4.0;       // of a section's lines under its heading
inline constexpr double kSectionGap = 4.0;   // above a section's heading
inline constexpr double kLineGap = 0.5;      // between the lines of a section
inline constexpr double kFooterRule = 279.0; // the footer's rule
// Beyond a text as measured, where a box is made as wide as its text: a
// column exactly as wide as a measure that went through millimetres and
// back may not hold it.
inline constexpr double kCellSlack = 0.5;

// Type sizes, in points.
inline constexpr double kTitlePoints = 18.0;
inline constexpr double kSubtitlePoints = 14.0;
inline constexpr double kProgramPoints = 9.0;
inline constexpr double kProjectPoints = 10.5;
inline constexpr double kMarkPoints = 10.5;
inline constexpr double kHeadingPoints = 11.0;
inline constexpr double kBodyPoints = 10.0;
inline constexpr double kTablePoints = 9.5;
inline constexpr double kNotePoints = 8.5;
inline constexpr double kResultPoints = 14.0;
inline constexpr double kSketchPoints = 8.5;
inline constexpr double kCaptionPoints = 7.5;
inline constexpr double kFooterPoints = 8.0;

inline const QColor kGrey(90, 90, 90);
inline const QColor kMarkColour(160, 0, 0);

// How a text is set.
struct TextStyle
{
    Qt::Alignment align = Qt::AlignLeft;
    bool typeset = true; // the program's own words (Greek, subscripts); false for what the user typed
    bool wrap = true;    // false: on one line, whole, however wide
    double hang = 0.0;   // mm by which the lines after the first stand in
};

// The page in millimetres. Text is laid out on the reference device and
// drawn through the painter's transformation; with no painter, or while
// `measuring` is set, nothing is drawn and each piece only says where it
// ends.
class Page
{
public:
    explicit Page(QPainter* painter);

    bool measuring() const { return m_painter == nullptr || m_measuring; }
    void setMeasuring(bool measuring) { m_measuring = measuring; }
    // The body's type is made smaller by this factor where the page cannot
    // hold it otherwise.
    void setTypeScale(double scale) { m_typeScale = scale; }

    static double mm(double v) { return v * kLayoutDpi / 25.4; }
    static double toMm(double units) { return units * 25.4 / kLayoutDpi; }
    static QPointF at(double x, double y) { return {mm(x), mm(y)}; }
    static QRectF rect(double x, double y, double w, double h) { return {at(x, y), QSizeF(mm(w), mm(h))}; }

    void setFont(double points, bool bold = false, bool scaled = true);
    void setColour(const QColor& colour) { m_colour = colour; }

    using Style = TextStyle;

    // The text in the column from x, y of width w, wrapped where it must
    // (anywhere, as long numbers need), never cut; returns the y below it.
    double text(double x, double y, double w, const QString& text, const Style& style = {});
    // The width of the text set on one line, in mm, all of its ink included.
    double width(const QString& text, bool typeset = true);

    void line(double x1, double y1, double x2, double y2, double pen, const QColor& colour = Qt::black,
              Qt::PenStyle style = Qt::SolidLine);
    void frame(double x, double y, double w, double h, double pen, const QColor& colour = Qt::black);

    QPainter& painter() { return *m_painter; }

private:
    QPainter* m_painter;
    bool m_measuring = false;
    QImage m_reference;
    QFont m_font;
    QColor m_colour = Qt::black;
    double m_typeScale = 1.0;
};

// The painter made ready to draw a page in the page's units on paper that
// is `paper` in its device units, at `dpi` dots per inch; as it was when
// this goes.
class OnPaper
{
public:
    OnPaper(QPainter& painter, const QRectF& paper, int dpi);
    ~OnPaper();
    OnPaper(const OnPaper&) = delete;
    OnPaper& operator=(const OnPaper&) = delete;

    Page& page() { return m_page; }

private:
    QPainter& m_painter;
    Page m_page;
};

// What heads every page: the title (with a subtitle under it, where there
// is one), the program and the date, the project's name and, on a
// footing's page, the footing's number ("—" for none).
struct Heading
{
    QString program;
    QDateTime when;
    QString project;
    std::optional<QString> footing;
    QString subtitle;
};

inline constexpr const char* kTitle = "地基承载力设计值计算书";

// The running header, from y; returns where the body begins. The project's
// line holds both names where they fit, else the footing's number goes on a
// line of its own: never cut.
double Header(Page& page, double y, const Heading& heading);

// Whether the project's name and the footing's number fit the one line of
// the header that holds them both.
bool ProjectLineFits(const QString& project, const QString& footing);

// A section's heading, with the gap above it; returns where its lines begin.
double SectionTitle(Page& page, double y, const QString& title);

// The foot of the page, with its number: "第 n 页 共 N 页".
void Footer(Page& page, const QString& program, int number, int pages);

} // namespace page
