#pragma once

#include "ui/page.h"
#include "ui/working.h"

#include <QByteArray>
#include <QDateTime>
#include <QIODevice>
#include <QPainter>
#include <QString>

// The calculation sheet (计算书) an engineer files with a design: one A4 page
// in portrait that lays out the working of f (working::Working, made once by
// the working; the page adds no words of its own to the calculation), under
// a running header with the program, the date, the project and the footing,
// and above the signatures and the footer.
//
// The page (ui/page.h) is laid out in millimetres, its text measured once on
// a reference device of a fixed resolution, and then painted on any device
// (a PDF, a printer, an image) through a transformation: the same lines, the
// same breaks, whatever the device. It is drawn by small pieces, each from a
// y to the y where it ends, none of which assumes that it is the only page
// of a document: the calculation book (ui/book.h) paints each footing's
// sheet with Paint, as page n of N, between pages of its own that share the
// running header and the footer.

namespace sheet {

using Project = working::Project;

struct Sheet
{
    working::Working working; // with the project
    QDateTime when;
    QString program; // name and version
};

inline constexpr const char* kTitle = page::kTitle;

// Paints the sheet on the page whose paper, in the painter's device units,
// is `paper`, at `dpi` dots per inch, as page `page` of `pages`.
void Paint(QPainter& painter, const QRectF& paper, int dpi, const Sheet& sheet, int page = 1, int pages = 1);

// Writes the sheet as a one-page PDF onto the device, open for writing,
// with its title, author and subject in the document's information and its
// metadata: the one function that makes a sheet's PDF. False when the device
// did not take it whole.
bool WritePdf(QIODevice* device, const Sheet& sheet);

// The same PDF made in memory; empty when it could not be made.
QByteArray Pdf(const Sheet& sheet);

// Whether the project's name and the footing's number fit the one line of
// the page that holds them both.
bool ProjectFitsItsLine(const Project& project);

} // namespace sheet
