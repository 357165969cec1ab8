#pragma once

#include <QObject>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace platform {

// Paints page `page` (from 0) of a document: `paper` is the whole sheet of
// paper in the painter's device units, at `dpi` dots per inch. False stops
// the document there: the user cancelled it.
using PagePainter = std::function<bool(QPainter& painter, const QRectF& paper, int dpi, int page)>;

// Told which pages are to be printed (from 0, both included) once the user
// has chosen them in the print dialog, before the first is painted: so that
// a progress counts the pages being printed, not the document's.
using PagesChosen = std::function<void(int first, int last)>;

// Printing, offered by a plugin that links Qt's print support: the program
// loads it, and with it the printing system's libraries, only when it is
// asked to print, so that they cost the start nothing.
class PagePrinter
{
public:
    enum class Result {
        Printed,
        Cancelled, // in the dialog, or by the painter while the pages were printed
        Failed,
        // The user chose to print into a PDF file: nothing is printed, and
        // the file, not opened, is left to the program to write (whole, as
        // it writes its own files).
        ToFile,
    };
    struct Outcome
    {
        Result result = Result::Cancelled;
        QString file; // the file chosen, for ToFile
        // The pages chosen, from 0, both included: for ToFile, those the
        // file is to hold, as the printer would have got them.
        int first = 0;
        int last = 0;
    };

    virtual ~PagePrinter() = default;
    // Lets the user choose a printer in Qt's print dialog, then prints the
    // document's pages (those of the range the user chooses, where it has
    // more than one), A4 in portrait unless the user chooses other paper,
    // telling `chosen` (where one is given) which pages it prints before it
    // paints the first; or, when the user chooses the dialog's printing to a
    // file, returns that file and the range of pages chosen, having printed
    // nothing.
    virtual Outcome print(QWidget* parent, const QString& documentName, int pages, const PagesChosen& chosen,
                          const PagePainter& paint) = 0;
};

// The page printer of the first of the plugin files that loads; nullptr
// when none does, with what went wrong in `error`.
PagePrinter* LoadPagePrinter(const QStringList& files, QString* error);

} // namespace platform

#define PlatformPagePrinter_iid "platform.PagePrinter/4.0"
Q_DECLARE_INTERFACE(platform::PagePrinter, PlatformPagePrinter_iid)
