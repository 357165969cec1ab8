#include "ui/bookactions.h"

#include "platform/notice.h"
#include "platform/printing.h"
#include "ui/footingsheet.h"
#include "ui/sheetactions.h"

#include <QCoreApplication>
#include <QPointer>
#include <QProgressDialog>
#include <optional>

namespace book {

namespace {

// How many footing numbers a notice names; it says how many more there are.
constexpr qsizetype kNamed = 20;

// Whether the schedule makes a book; where it does not, a notice says why.
bool MakesABook(const schedule::Schedule& schedule)
{
    if (schedule.footings.isEmpty()) {
        platform::ShowNotice(QStringLiteral("基础汇总表中还没有基础，没有可以生成的计算书。"));
        return false;
    }
    const QStringList tooLong = FootingsTooLong(schedule);
    if (tooLong.isEmpty())
        return true;
    QString named = tooLong.mid(0, kNamed).join(QStringLiteral("、"));
    if (tooLong.size() > kNamed)
        named += QStringLiteral(" 等 %1 个").arg(tooLong.size());
    platform::ShowNotice(QStringLiteral("以下基础编号与工程名称写在计算书的同一行上，现在一行写不下：%1。"
                                        "请缩短工程名称或这些基础编号，再生成计算书。")
                             .arg(named));
    return false;
}

// The progress of the pages being made, in a dialog that is modal to the
// window it belongs to (to the whole program where none is given), with
// 取消. Each page turns the event loop (QProgressDialog::setValue does so for
// a modal dialog that shows), so that the windows answer while the book is
// made; the dialog shows itself once the book takes longer than half a
// second.
class Progress
{
public:
    Progress(QWidget* parent, const QString& doing, int pages) : m_doing(doing), m_pages(pages)
    {
        m_dialog = new QProgressDialog(label(0), QStringLiteral("取消"), 0, pages, parent);
        m_dialog->setObjectName(QStringLiteral("bookProgress"));
        m_dialog->setWindowTitle(QString::fromUtf8(sheet::kTitle));
        m_dialog->setWindowModality(parent != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
        m_dialog->setMinimumDuration(500);
        m_dialog->setAutoClose(false);
        m_dialog->setAutoReset(false);
    }
    ~Progress() { close(); }
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // `done` pages are made; false once the user has cancelled, or the
    // window the dialog belongs to is closed or gone.
    bool pagesDone(int done)
    {
        if (stopped())
            return false;
        m_dialog->setLabelText(label(done));
        m_dialog->setValue(done);
        // Until the dialog shows, it turns no event loop: the windows are
        // painted and their timers run, while what the user does waits for
        // the dialog, which then keeps it from the window it belongs to.
        if (!stopped() && !m_dialog->isVisible())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return !stopped() && !m_dialog->wasCanceled();
    }

    void close() { delete m_dialog.data(); }

private:
    bool stopped() const
    {
        const QWidget* window = m_dialog.isNull() ? nullptr : m_dialog->parentWidget();
        return m_dialog.isNull() || (window != nullptr && !window->isVisible());
    }

    QString label(int done) const
    {
        return QStringLiteral("%1：已完成 %2 页，共 %3 页").arg(m_doing).arg(done).arg(m_pages);
    }

    QString m_doing;
    int m_pages;
    QPointer<QProgressDialog> m_dialog;
};

// The name offered for a book made on that day.
QString DefaultFileName(const QDate& day)
{
    return QStringLiteral("地基承载力计算书（基础汇总）-%1.pdf").arg(day.toString(Qt::ISODate));
}

Book BookOf(const schedule::Schedule& schedule)
{
    return Book(schedule, QDateTime::currentDateTime(), schedule::ProgramName());
}

} // namespace

bool Save(QWidget* parent, const QString& path, const Book& book, const PageRange& range)
{
    const PageRange pages = book.within(range);
    const sheet::Written written = sheet::WriteWhole(path, [&](QIODevice* device) {
        Progress progress(parent, QStringLiteral("正在生成计算书"), pages.last - pages.first + 1);
        return WritePdf(
            device, book, [&progress](int done) { return progress.pagesDone(done); }, pages);
    });
    return written == sheet::Written::Whole;
}

void Export(QWidget* parent, const schedule::Schedule& schedule)
{
    if (!MakesABook(schedule))
        return;
    // The schedule as it stands now: what changes while the book is made
    // goes into the next one.
    const Book book = BookOf(schedule);
    const QString path = sheet::AskPdfPath(parent, QStringLiteral("导出计算书"), DefaultFileName(QDate::currentDate()));
    // Cancelled: nothing is written.
    if (!path.isEmpty())
        Save(parent, path, book);
}

void Print(QWidget* parent, const schedule::Schedule& schedule, const QStringList& pluginFiles)
{
    if (!MakesABook(schedule))
        return;
    platform::PagePrinter* printer = sheet::LoadPrinter(pluginFiles);
    if (printer == nullptr)
        return;
    const Book book = BookOf(schedule);
    // The progress, made once the pages are chosen (not while the print
    // dialog is open), counts the pages being printed: a range of the book,
    // or all of it.
    std::optional<Progress> progress;
    const QString doing = QStringLiteral("正在打印计算书");
    const auto chosen = [&](int first, int last) { progress.emplace(parent, doing, last - first + 1); };
    int done = 0;
    const auto paint = [&](QPainter& painter, const QRectF& paper, int dpi, int page) {
        if (!progress) // a printer that did not say which pages: the book's
            progress.emplace(parent, doing, book.pages());
        sheet::OnA4(painter, paper, dpi,
                    [&](QPainter& onA4, const QRectF& a4, int a4Dpi) { book.paint(onA4, a4, a4Dpi, page); });
        return progress->pagesDone(++done);
    };
    const platform::PagePrinter::Outcome printed =
        printer->print(parent, QString::fromUtf8(sheet::kTitle), book.pages(), chosen, paint);
    progress.reset();
    if (printed.result == platform::PagePrinter::Result::Failed)
        platform::ShowNotice(QStringLiteral("计算书未能打印：打印机没有接受这些页。"));
    // Printed into a file: the pages chosen, as the printer would have got
    // them, in a PDF written as the export writes it, whole or not at all.
    if (printed.result == platform::PagePrinter::Result::ToFile)
        Save(parent, printed.file, book, {printed.first, printed.last});
}

} // namespace book
