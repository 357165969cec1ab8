#pragma once

#include "platform/pdfdocument.h"
#include "platform/printing.h"
#include "ui/sheet.h"

#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

// What the f box's context menu does with the calculation sheet: asks for
// the project, then saves it as a PDF or prints it. Every failure is told in
// a notice; a file that a failed save would have replaced stays as it was.

namespace sheet {

// Asks for the project's name and the footing's number, as the last sheet
// had them (remembered between runs); none when the user cancels.
std::optional<Project> AskProject(QWidget* parent);

// Asks for them in the same dialog, with its own title and prompt, offering
// what `offer` makes of the remembered names; remembers what is accepted.
std::optional<Project> AskProject(QWidget* parent, const QString& title, const QString& prompt,
                                  const std::function<Project(const Project& remembered)>& offer);

// The project's name remembered for the next sheet; empty when there is none.
QString RememberedProject(QWidget* parent);

// Remembers the project's name for the next sheet (the footing's number
// remembered stays), as the dialog remembers it.
void RememberProject(QWidget* parent, const QString& name);

// Asks where to save the sheet, with the platform's save dialog, and writes
// it there as a PDF, whole or not at all.
void Export(QWidget* parent, const Sheet& sheet);

// Prints the sheet with the print dialog of Qt's print support, loaded from
// the first of the plugin files that has it; printed into a file, the sheet
// is saved there as Export saves it.
void Print(QWidget* parent, const Sheet& sheet, const QStringList& pluginFiles);

// Asks where to save a PDF, with the platform's save dialog, offering
// `fileName` in the user's documents folder; ".pdf" is added to a name typed
// without it. Empty when the user cancels.
QString AskPdfPath(QWidget* parent, const QString& title, const QString& fileName);

// The print support of the first of the plugin files that has it; nullptr,
// with a notice, when none loads.
platform::PagePrinter* LoadPrinter(const QStringList& pluginFiles);

// How writing a document into a file ended.
enum class Written { Whole, Cancelled, Failed };

// Writes into the file at the path what `write` puts onto the stream it is
// given, whole or not at all: the sheet's export and the book's. Cancelled
// or failed, what stood there stays byte for byte and nothing is left beside
// it; a failure is told in a notice that names the file and the cause.
Written WriteWhole(const QString& path, const std::function<platform::PdfDocument::Outcome(QIODevice*)>& write);

// Paints an A4 page by `paint` on paper that is `paper` in the painter's
// device units at `dpi`, made smaller where the paper is smaller.
void OnA4(QPainter& painter, const QRectF& paper, int dpi,
          const std::function<void(QPainter& painter, const QRectF& a4, int dpi)>& paint);

} // namespace sheet
