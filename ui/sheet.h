#pragma once

#include "ui/working.h"

#include <QByteArray>
#include <QDateTime>
#include <QPainter>
#include <QString>

// The calculation sheet (计算书) an engineer files with a design: one A4 page
// in portrait that lays out the working of f (working::Working, made once by
// the working; the page adds no words of its own to the calculation), under
// a running header with the program, the date, the project and the footing,
// and above the signatures and the footer.
//
// The page is laid out in millimetres, its text measured once on a
// reference device of a fixed resolution, and then painted on any device (a
// PDF, a printer, an image) through a transformation: the same lines, the
// same breaks, whatever the device. It is drawn by small pieces, each from a
// y to the y where it ends, none of which assumes that it is the only page
// of a document: a calculation book of many footings can draw the same
// pieces on page after page.

namespace sheet {

using Project = working::Project;

struct Sheet
{
    working::Working working; // with the project
    QDateTime when;
    QString program; // name and version
};

inline constexpr const char* kTitle = "地基承载力设计值计算书";

// Paints the sheet on the page whose paper, in the painter's device units,
// is `paper`, at `dpi` dots per inch, as page `page` of `pages`.
void Paint(QPainter& painter, const QRectF& paper, int dpi, const Sheet& sheet, int page = 1, int pages = 1);

// The sheet as a one-page PDF, with its title, author and subject in the
// document's information and its metadata, made in memory; empty when it
// could not be painted. The one function that makes a sheet's PDF.
QByteArray Pdf(const Sheet& sheet);

// Whether the project's name and the footing's number fit the one line of
// the page that holds them both.
bool ProjectFitsItsLine(const Project& project);

} // namespace sheet
