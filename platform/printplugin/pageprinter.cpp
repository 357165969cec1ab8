// The page printer on Qt's print support, loaded by the program when it is
// first asked to print (see platform/printing.h).
#include "platform/printing.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <algorithm>

namespace {

// The file named in the dialog, as Qt's dialog takes it: a relative name
// lies in the home folder.
QString ChosenFile(const QString& text)
{
    return QDir::isRelativePath(text) ? QDir::homePath() + QLatin1Char('/') + text : text;
}

// What Qt's print dialog asks of a file to print into when its Print button
// is pressed, in Qt's own words, without opening the file. Qt's own check
// opens it to see whether it may be written: a FIFO with no reader would
// hold the program up for good, a device would be opened for writing, and
// on a full disk a new file would be made and removed. Whether and how it
// can be written is for the program's writer to find out, which opens
// nothing but a file of its own.
bool FileAccepted(QPrintDialog& dialog, const QString& text)
{
    const QString file = ChosenFile(text);
    const QFileInfo info(file);
    if (info.isDir()) {
        QMessageBox::warning(&dialog, dialog.windowTitle(),
                             QPrintDialog::tr("%1 is a directory.\nPlease choose a different file name.").arg(file));
        return false;
    }
    if (info.exists()) {
        return QMessageBox::question(&dialog, dialog.windowTitle(),
                                     QPrintDialog::tr("%1 already exists.\nDo you want to overwrite it?").arg(file),
                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
    }
    return true;
}

// Qt's own print dialog (not the system's): its Print button asks
// FileAccepted when a file is chosen, Qt's check when a printer is. The
// dialog names its file box "filename".
void CheckFilesWithoutOpening(QPrintDialog& dialog)
{
    auto* fileName = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
    if (fileName == nullptr)
        return;
    for (QDialogButtonBox* buttons : dialog.findChildren<QDialogButtonBox*>()) {
        if (buttons->window() != &dialog)
            continue;
        // Qt's connection, to a private slot, is made with its name.
        QObject::disconnect(buttons, &QDialogButtonBox::accepted, &dialog, nullptr);
        QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&dialog, fileName] {
            if (!fileName->isEnabled())
                QMetaObject::invokeMethod(&dialog, "_q_checkFields");
            else if (FileAccepted(dialog, fileName->text()))
                dialog.accept();
        });
    }
}

class QtPagePrinter : public QObject, public platform::PagePrinter
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID PlatformPagePrinter_iid)
    Q_INTERFACES(platform::PagePrinter)

public:
    Outcome print(QWidget* parent, const QString& documentName, int pages, const platform::PagesChosen& chosen,
                  const platform::PagePainter& paint) override
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(documentName);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(QPageLayout::Portrait);
        // The page keeps margins of its own.
        printer.setFullPage(true);
        QPrintDialog dialog(&printer, parent);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, pages > 1);
        dialog.setMinMax(1, pages);
        CheckFilesWithoutOpening(dialog);
        if (dialog.exec() != QDialog::Accepted)
            return {Result::Cancelled, {}};
        int first = 0;
        int last = pages - 1;
        if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
            first = std::max(printer.fromPage(), 1) - 1;
            last = std::min(printer.toPage(), pages) - 1;
        }
        // A PDF file chosen: Qt would write it on its own, and on a full
        // disk leave a broken one in place of the old. The program writes
        // it, with the pages chosen.
        if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
            return {Result::ToFile, printer.outputFileName(), first, last};
        if (chosen)
            chosen(first, last);
        return printPages(printer, first, last, paint);
    }

private:
    static Outcome printPages(QPrinter& printer, int first, int last, const platform::PagePainter& paint)
    {
        QPainter painter;
        if (!painter.begin(&printer))
            return {Result::Failed, {}};
        const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
        for (int page = first; page <= last; ++page) {
            if (page > first && !printer.newPage())
                return {Result::Failed, {}};
            if (!paint(painter, paper, printer.resolution(), page)) {
                // Nothing of the job goes to the printer.
                printer.abort();
                painter.end();
                return {Result::Cancelled, {}};
            }
        }
        if (!painter.end() || printer.printerState() == QPrinter::Error)
            return {Result::Failed, {}};
        return {Result::Printed, {}};
    }
};

} // namespace

#include "pageprinter.moc"
