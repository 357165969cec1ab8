// The page printer on Qt's print support, loaded by the program when it is
// first asked to print (see platform/printing.h).
#include "platform/printing.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>

namespace {

class QtPagePrinter : public QObject, public platform::PagePrinter
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID PlatformPagePrinter_iid)
    Q_INTERFACES(platform::PagePrinter)

public:
    Result print(QWidget* parent, const QString& documentName, const platform::PagePainter& paint) override
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(documentName);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(QPageLayout::Portrait);
        // The page keeps margins of its own.
        printer.setFullPage(true);
        QPrintDialog dialog(&printer, parent);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
        if (dialog.exec() != QDialog::Accepted)
            return Result::Cancelled;
        QPainter painter;
        if (!painter.begin(&printer))
            return Result::Failed;
        paint(painter, printer.paperRect(QPrinter::DevicePixel), printer.resolution());
        if (!painter.end() || printer.printerState() == QPrinter::Error)
            return Result::Failed;
        return Result::Printed;
    }
};

} // namespace

#include "pageprinter.moc"
