// The calculation book of a footing schedule, exported and printed as a user
// does it, through the real save, progress and print dialogs, and read back
// page by page with a PDF reader's tools (pdftotext, qpdf from poppler and
// qpdf): the cover's list agrees with where each footing's page really is,
// the summary's rows are the design's worked values, each footing's page is
// its single export but for its page's number, every page is numbered, and
// the outline leads to the pages. A cancelled book and one on a full disk
// leave the old file byte for byte, with nothing beside it; a schedule that
// makes no book is refused before anything is asked.
#include "support/disks.h"
#include "support/testsupport.h"
#include "ui/bookactions.h"
#include "ui/footingsheet.h"
#include "ui/sheet.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTemporaryFile>

namespace {

const QString kProject = QStringLiteral("沈北新区住宅楼");

// The design's worked examples, fk 120 kPa, γ 18 and γ0 20 kN/m³: the code
// and the stratum, b and d as entered; in the summary, the code as the
// sheets cite it, the stratum as they name it, b as the calculation takes it
// (held at 3 m), f, and whether the sheet says more (the width held).
struct Worked
{
    int code;
    int stratum;
    const char* b;
    const char* d;
    const char* cited;
    const char* stratumName;
    const char* bUsed;
    const char* f;
    bool remarked;
};

const Worked kWorked[] = {
    {1, 6, "4.0", "2.0", "GBJ 7-89", "e 及 IL 均<0.85 的粘土", "4", "173.4", false},
    {2, 6, "4.0", "2.0", "DB21-907-96", "e 及 IL 均<0.85 的粘土", "4", "140.4", false},
    {1, 2, "4.0", "2.0", "GBJ 7-89", "淤泥和淤泥质土，fk≥50 kPa", "4", "153.0", false},
    {2, 2, "4.0", "2.0", "DB21-907-96", "淤泥和淤泥质土，fk≥50 kPa", "4", "130.5", false},
    {1, 9, "2.0", "1.5", "GBJ 7-89", "中砂、粗砂、砾砂和碎石土", "3", "208.0", true},
    {2, 9, "2.0", "1.5", "DB21-907-96", "中砂、粗砂、砾砂和碎石土", "3", "120.0", true},
};

const Worked& WorkedFor(int footing)
{
    return kWorked[footing % std::size(kWorked)];
}

// J-1 … J-count, each one of the worked examples in turn.
schedule::Schedule Building(int count, const QString& project = kProject)
{
    schedule::Schedule building{project, {}};
    for (int i = 0; i < count; ++i) {
        const Worked& worked = WorkedFor(i);
        building.footings.append({QStringLiteral("J-%1").arg(i + 1), worked.code, worked.stratum, QStringLiteral("120"),
                                  QString::fromLatin1(worked.b), QString::fromLatin1(worked.d), QStringLiteral("18"),
                                  QStringLiteral("20")});
    }
    return building;
}

QString Squeezed(QString text)
{
    static const QRegularExpression blanks(QStringLiteral("[\\s\\x{3000}]"));
    return text.remove(blanks);
}

// The summary's row of the footing as a checker reads it.
QString ExpectedRow(int footing)
{
    const Worked& w = WorkedFor(footing);
    const QString row = QStringLiteral("J-%1").arg(footing + 1) + QString::fromUtf8(w.cited) +
                        QString::fromUtf8(w.stratumName) + QStringLiteral("120") + QString::fromLatin1(w.bUsed) +
                        QString::fromLatin1(w.d).remove(QStringLiteral(".0")) + QStringLiteral("18") +
                        QStringLiteral("20") + QString::fromLatin1(w.f) +
                        (w.remarked ? QStringLiteral("※") : QString());
    return Squeezed(row);
}

// Answers the dialogs of the book as a user does, once each shows: the
// file's path in the save dialog, Yes to replacing a file, the progress
// (waited for, or cancelled with its 取消), and the print dialog (a printer as
// it comes, with a range of pages where one is given; or printing into the
// file).
// Pages to print, from 1; none: all.
struct Range
{
    int from = 0;
    int to = 0;
};

class Answers
{
public:
    explicit Answers(QString path, bool cancel = false, Range range = {})
        : m_path(std::move(path)), m_cancel(cancel), m_range(range)
    {
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { answer(); });
        m_timer.start(10);
    }

    QStringList seen; // the dialogs answered, in order
    // The same but the progress, which shows only where the book takes
    // longer than half a second to make.
    QStringList asked() const
    {
        QStringList dialogs = seen;
        dialogs.removeIf([](const QString& dialog) { return dialog.startsWith(QStringLiteral("progress, ")); });
        return dialogs;
    }
    QString progressLabel;
    Qt::WindowModality progressModality = Qt::NonModal;

private:
    void answer()
    {
        // Each dialog once: a dialog that is still closing when the one it
        // raised has gone is not answered again.
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isVisible() || m_answered.contains(modal))
            return;
        m_answered << modal;
        if (auto* files = qobject_cast<QFileDialog*>(modal)) {
            seen << QStringLiteral("file");
            QMetaObject::invokeMethod(
                files,
                [files, path = m_path] {
                    if (auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                        name->setText(path);
                    QMetaObject::invokeMethod(files, "accept", Qt::DirectConnection);
                },
                Qt::QueuedConnection);
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            seen << QStringLiteral("question: ") + box->text();
            QAbstractButton* yes = box->button(QMessageBox::Yes);
            QMetaObject::invokeMethod(yes != nullptr ? yes : box->defaultButton(), "click", Qt::QueuedConnection);
        } else if (auto* progress = qobject_cast<QProgressDialog*>(modal)) {
            answerProgress(progress);
        } else if (modal->inherits("QPrintDialog")) {
            answerPrint(modal);
        }
    }

    void answerProgress(QProgressDialog* progress)
    {
        QPushButton* cancel = progress->findChild<QPushButton*>();
        seen << QStringLiteral("progress, %1").arg(cancel != nullptr ? cancel->text() : QStringLiteral("no button"));
        progressLabel = progress->labelText();
        progressModality = progress->windowModality();
        if (m_cancel && cancel != nullptr)
            QMetaObject::invokeMethod(cancel, "click", Qt::QueuedConnection);
    }

    void answerPrint(QWidget* dialog)
    {
        auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
        QAbstractButton* print = nullptr;
        for (auto* buttons : dialog->findChildren<QDialogButtonBox*>()) {
            if (buttons->window() == dialog)
                print = buttons->button(QDialogButtonBox::Ok);
        }
        if (m_path.isEmpty()) {
            seen << QStringLiteral("print, pages %1 to %2").arg(m_range.from).arg(m_range.to);
            QMetaObject::invokeMethod(
                dialog,
                [dialog, print, range = m_range] {
                    if (range.from > 0) {
                        dialog->findChild<QRadioButton*>(QStringLiteral("printRange"))->setChecked(true);
                        dialog->findChild<QSpinBox*>(QStringLiteral("to"))->setValue(range.to);
                        dialog->findChild<QSpinBox*>(QStringLiteral("from"))->setValue(range.from);
                    }
                    QTest::mouseClick(print, Qt::LeftButton);
                },
                Qt::QueuedConnection);
            return;
        }
        // Printing into the file: its entry picked in the list of printers,
        // the path typed into its box, the range where one is given, and
        // Print clicked.
        seen << QStringLiteral("print into a file");
        QMetaObject::invokeMethod(
            dialog,
            [dialog, printers, print, path = m_path, range = m_range] {
                printers->setCurrentIndex(printers->count() - 1);
                auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
                name->selectAll();
                QTest::keyClicks(name, path);
                if (range.from > 0)
                    ChooseRange(dialog, range);
                QTest::mouseClick(print, Qt::LeftButton);
            },
            Qt::QueuedConnection);
    }

    // The range chosen as a user chooses it: its button clicked, the pages
    // typed into its boxes.
    static void ChooseRange(QWidget* dialog, Range range)
    {
        auto* button = dialog->findChild<QRadioButton*>(QStringLiteral("printRange"));
        QTest::mouseClick(button, Qt::LeftButton);
        for (const auto& [box, page] : {std::pair{"to", range.to}, std::pair{"from", range.from}}) {
            auto* spin = dialog->findChild<QSpinBox*>(QString::fromLatin1(box));
            spin->setFocus(Qt::TabFocusReason);
            spin->selectAll();
            QTest::keyClicks(spin, QString::number(page));
            QTest::keyClick(spin, Qt::Key_Tab);
        }
    }

    QString m_path;
    bool m_cancel;
    Range m_range;
    QList<QPointer<QWidget>> m_answered;
    QTimer m_timer;
};

// Whether the PDF reader's tools are here (they are not under Wine: the
// Windows check reads the book it leaves with them afterwards).
bool Readers()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

QString Run(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QStringLiteral("%1 failed: %2").arg(tool, QString::fromLocal8Bit(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Each page's text, as a PDF reader lays it out.
QStringList PagesOf(const QString& path)
{
    QStringList pages = Run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")})
                            .split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.constLast().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

QStringList PagesOf(const QByteArray& pdf)
{
    QTemporaryFile file;
    if (!file.open() || file.write(pdf) != pdf.size() || !file.flush())
        return {};
    return PagesOf(file.fileName());
}

// The page's lines, squeezed, without empty ones.
QStringList Lines(const QString& page)
{
    QStringList lines;
    for (const QString& line : page.split(QLatin1Char('\n'))) {
        if (!Squeezed(line).isEmpty())
            lines << Squeezed(line);
    }
    return lines;
}

const QRegularExpression kPageNumber(QStringLiteral("第\\s*(\\d+)\\s*页\\s*共\\s*(\\d+)\\s*页"));

// The page's text with its number taken out of the footer.
QString Unnumbered(QString page)
{
    return page.replace(kPageNumber, QStringLiteral("第 n 页 共 N 页"));
}

// The footing whose sheet the page is ("J-3"); empty for a page of the
// book's own.
QString FootingOf(const QString& page)
{
    return QRegularExpression(QStringLiteral("基础编号：\\s*(\\S+)")).match(page).captured(1);
}

bool IsSummary(const QString& page)
{
    const QStringList lines = Lines(page);
    return lines.contains(QStringLiteral("基础汇总表")) || lines.contains(QStringLiteral("基础汇总表（续）"));
}

// The book as a checker reads it: where its parts begin, the cover's list
// (each entry with its page) and the summary's rows, from every page.
struct ReadBook
{
    int summaryFrom = 0; // the first page of each part, from 1
    int footingsFrom = 0;
    QList<std::pair<QString, int>> list;
    QStringList rows;
    QStringList problems; // pages not where they belong
};

ReadBook Read(const QStringList& pages)
{
    ReadBook book;
    static const QRegularExpression entry(QStringLiteral("(基础汇总表|J-\\d+)\\s+(\\d+)(?=\\s|$)"));
    for (qsizetype i = 0; i < pages.size(); ++i) {
        const QString& page = pages.at(i);
        const int number = int(i) + 1;
        const bool summary = IsSummary(page);
        const bool footing = !FootingOf(page).isEmpty();
        if (summary && book.summaryFrom == 0)
            book.summaryFrom = number;
        if (footing && book.footingsFrom == 0)
            book.footingsFrom = number;
        const bool inCover = book.summaryFrom == 0 && !footing;
        const bool inSummary = summary && book.footingsFrom == 0;
        const bool inFootings = footing && book.summaryFrom > 0;
        if (!inCover && !inSummary && !inFootings)
            book.problems << QStringLiteral("page %1 out of place").arg(number);
        if (inCover) {
            const QString list = page.mid(page.indexOf(QStringLiteral("二、目录")));
            QRegularExpressionMatchIterator each = entry.globalMatch(list.left(list.lastIndexOf(kPageNumber)));
            while (each.hasNext()) {
                const QRegularExpressionMatch match = each.next();
                book.list.append({match.captured(1), match.captured(2).toInt()});
            }
        }
        if (inSummary) {
            for (const QString& line : Lines(page)) {
                if (line.startsWith(QStringLiteral("J-")))
                    book.rows << line;
            }
            if (!page.contains(QRegularExpression(QStringLiteral("基础编号\\s+规范\\s+持力层"))))
                book.problems << QStringLiteral("page %1: the table has no heading row").arg(number);
        }
    }
    return book;
}

// The page rendered by a PDF reader at 100 dpi, above the footer's rule
// (279 mm from the top).
QImage AboveTheFooter(const QString& path, int page)
{
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("page"));
    Run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-f"),
         QString::number(page), QStringLiteral("-l"), QString::number(page), QStringLiteral("-singlefile"), path, png});
    const QImage image(png + QStringLiteral(".png"));
    return image.copy(0, 0, image.width(), qRound(278.0 / 25.4 * 100));
}

QImage AboveTheFooter(const QByteArray& pdf, int page)
{
    QTemporaryFile file;
    if (!file.open() || file.write(pdf) != pdf.size() || !file.flush())
        return {};
    return AboveTheFooter(file.fileName(), page);
}

QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList Listing(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
}

// The PDF's outline as qpdf reads it: each bookmark's title and the page it
// leads to, from 1.
QStringList Outline(const QString& path)
{
    const QJsonArray outline =
        QJsonDocument::fromJson(Run(QStringLiteral("qpdf"), {QStringLiteral("--json"), path}).toUtf8())
            .object()
            .value(QStringLiteral("outlines"))
            .toArray();
    QStringList entries;
    for (const auto& item : outline)
        entries << QStringLiteral("%1 %2")
                       .arg(item.toObject().value(QStringLiteral("title")).toString())
                       .arg(item.toObject().value(QStringLiteral("destpageposfrom1")).toInt());
    return entries;
}

// The date and time the book's pages give.
QDateTime MadeAt(const QString& page)
{
    const QString made = QRegularExpression(QStringLiteral("计算日期：(\\S+\\s+\\d+:\\d+)")).match(page).captured(1);
    return QDateTime::fromString(made, QStringLiteral("yyyy年M月d日 HH:mm"));
}

} // namespace

Q_DECLARE_METATYPE(schedule::Schedule)
Q_DECLARE_METATYPE(Range)

class TestBook : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();

    void readBack_data();
    void readBack();
    void outlineAndInformation();
    void refusedBeforeAnythingIsAsked_data();
    void refusedBeforeAnythingIsAsked();
    void cancelledExportLeavesTheOldFile();
    void bookOnAFullDisk();
    void printIntoAFile_data();
    void printIntoAFile();
    void printedRangeFromInsideThePart();
    void printThroughCups();
    void printProgressCountsTheRange();
    void summaryNumbersWhole_data();
    void summaryNumbersWhole();

private:
    QTemporaryDir m_dir;
    QWidget m_window; // where the schedule's window stands
};

void TestBook::initTestCase()
{
    // Qt's own dialogs on every platform, so that they can be answered.
    QStandardPaths::setTestModeEnabled(true);
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QVERIFY(m_dir.isValid());
    m_window.setWindowTitle(QStringLiteral("基础汇总表"));
    m_window.resize(400, 300);
    m_window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_window));
}

void TestBook::readBack_data()
{
    QTest::addColumn<int>("footings");
    QTest::addColumn<QList<int>>("compared"); // the footings whose page is compared with their single export
    QTest::newRow("12 footings: a cover, a summary page, the sheets")
        << 12 << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    QTest::newRow("200 footings: the list and the table run over pages") << 200 << QList<int>{0, 99, 199};
}

void TestBook::readBack()
{
    QFETCH(int, footings);
    QFETCH(QList<int>, compared);
    const schedule::Schedule building = Building(footings);
    const QString path = QDir(testsupport::ArtifactsDir()).filePath(QStringLiteral("book-%1.pdf").arg(footings));
    QFile::remove(path);
    Answers answers(path);
    testsupport::NoticeRecorder notices;
    book::Export(&m_window, building);
    QCOMPARE(notices.texts, QStringList());
    QCOMPARE(answers.seen.value(0), QStringLiteral("file"));
    QVERIFY(Contents(path).startsWith("%PDF-"));
    if (!Readers())
        QSKIP("no PDF reader's tools here");
    const QStringList pages = PagesOf(path);
    const ReadBook read = Read(pages);
    QCOMPARE(read.problems, QStringList());

    // Every page numbered, n of N.
    for (qsizetype i = 0; i < pages.size(); ++i) {
        const QRegularExpressionMatch number = kPageNumber.match(pages.at(i));
        QCOMPARE(number.captured(1).toInt(), int(i) + 1);
        QCOMPARE(number.captured(2).toInt(), int(pages.size()));
    }
    // The project on every page; the cover's first page says what the book is.
    for (const QString& page : pages)
        QVERIFY(Squeezed(page).contains(QStringLiteral("工程名称：") + kProject));
    QVERIFY(Lines(pages.constFirst()).contains(QStringLiteral("（基础汇总）")));
    QVERIFY(Squeezed(pages.constFirst()).contains(QStringLiteral("《建筑地基基础设计规范》GBJ7-89")));
    QVERIFY(Squeezed(pages.constFirst()).contains(QStringLiteral("《沈阳城区地基规范》DB21-907-96")));
    const QString signatures = Squeezed(pages.constFirst());
    for (const QString& role : {QStringLiteral("计算日期"), QStringLiteral("校对日期"), QStringLiteral("审核日期"),
                                QStringLiteral("审定日期")})
        QVERIFY2(signatures.contains(role), qPrintable(role));

    // The cover's list: the summary, then each footing once, in order, each
    // with the page where it really is.
    QCOMPARE(read.list.size(), footings + 1);
    QCOMPARE(read.list.constFirst(), std::make_pair(QStringLiteral("基础汇总表"), read.summaryFrom));
    for (int i = 0; i < footings; ++i) {
        const auto& [name, page] = read.list.at(i + 1);
        QCOMPARE(name, QStringLiteral("J-%1").arg(i + 1));
        QCOMPARE(FootingOf(pages.value(page - 1)), name);
    }
    QCOMPARE(pages.size(), read.footingsFrom + footings - 1);
    if (footings > 150) {
        QVERIFY(read.summaryFrom > 2);                     // the list over more than one page
        QVERIFY(read.footingsFrom - read.summaryFrom > 1); // the table too
    }

    // The summary: a row each, in order, the design's values in use.
    QCOMPARE(read.rows.size(), footings);
    for (int i = 0; i < footings; ++i)
        QCOMPARE(read.rows.at(i), ExpectedRow(i));
    QVERIFY(Squeezed(pages.at(read.summaryFrom - 1)).contains(QStringLiteral("※该基础的计算书中另有说明")));

    // Each footing's page is its single export, line for line, but for the
    // page's number; and drawn the same above the footer.
    const QDateTime when = MadeAt(pages.constFirst());
    QVERIFY(when.isValid());
    for (const int i : compared) {
        const QByteArray single =
            sheet::Pdf(schedule::SheetOf(building.footings.at(i), kProject, when, schedule::ProgramName()));
        const QString text = PagesOf(single).value(0);
        QVERIFY(text.contains(QStringLiteral("第 1 页 共 1 页")));
        QCOMPARE(Lines(Unnumbered(pages.at(read.footingsFrom - 1 + i))), Lines(Unnumbered(text)));
        if (i == compared.constFirst())
            QCOMPARE(AboveTheFooter(path, read.footingsFrom + i), AboveTheFooter(single, 1));
    }

    // To look at.
    if (footings == 12) {
        const QString png = QString(path).chopped(4);
        for (const int page : {1, read.summaryFrom, read.footingsFrom})
            Run(QStringLiteral("pdftoppm"),
                {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("110"), QStringLiteral("-f"),
                 QString::number(page), QStringLiteral("-l"), QString::number(page), QStringLiteral("-singlefile"),
                 path, png + QStringLiteral("-page%1").arg(page)});
        qInfo("the cover, the summary and a footing's page rendered to %s-page*.png", qPrintable(png));
    }
}

void TestBook::outlineAndInformation()
{
    // Title, author and subject as the single sheet has them, in the
    // document's information; the outline leads to the cover, the summary
    // and each footing; the update that adds them is one a strict reader
    // takes.
    const QString path = m_dir.filePath(QStringLiteral("outline.pdf"));
    Answers answers(path);
    testsupport::NoticeRecorder notices;
    book::Export(&m_window, Building(12));
    QCOMPARE(notices.texts, QStringList());
    if (!Readers())
        QSKIP("no PDF reader's tools here");
    const QString info = Run(QStringLiteral("pdfinfo"), {path});
    QVERIFY2(info.contains(QStringLiteral("Title:           地基承载力设计值计算书\n")), qPrintable(info));
    QVERIFY2(info.contains(QStringLiteral("Author:          Selvorin 0.1.0\n")), qPrintable(info));
    QVERIFY2(info.contains(QStringLiteral("Subject:         沈北新区住宅楼，共 12 个基础\n")), qPrintable(info));
    QVERIFY2(info.contains(QStringLiteral("Pages:           14\n")), qPrintable(info));
    if (QStandardPaths::findExecutable(QStringLiteral("qpdf")).isEmpty())
        QSKIP("no qpdf here to read the outline");
    const QString checked = Run(QStringLiteral("qpdf"), {QStringLiteral("--check"), path});
    QVERIFY2(checked.contains(QStringLiteral("No syntax or stream encoding errors found")), qPrintable(checked));
    QStringList expected{QStringLiteral("封面 1"), QStringLiteral("汇总表 2")};
    for (int i = 1; i <= 12; ++i)
        expected << QStringLiteral("J-%1 %2").arg(i).arg(i + 2);
    QCOMPARE(Outline(path), expected);
}

void TestBook::refusedBeforeAnythingIsAsked_data()
{
    QTest::addColumn<bool>("print");
    QTest::addColumn<schedule::Schedule>("building");
    QTest::addColumn<QString>("notice");
    // The longest project's name beside which J-1 stands whole, and footing
    // numbers that are longer.
    QString name;
    while (sheet::ProjectFitsItsLine({name + QStringLiteral("沈"), QStringLiteral("J-1")}))
        name += QStringLiteral("沈");
    schedule::Schedule tooLong = Building(3, name);
    tooLong.footings[1].number = QStringLiteral("J-1000");
    tooLong.footings[2].number = QStringLiteral("ZJ-101");
    const QString notice = QStringLiteral("以下基础编号与工程名称写在计算书的同一行上，现在一行写不下：J-1000、ZJ-101。"
                                          "请缩短工程名称或这些基础编号，再生成计算书。");
    const QString empty = QStringLiteral("基础汇总表中还没有基础，没有可以生成的计算书。");
    for (const bool print : {false, true}) {
        const char* act = print ? "printed" : "exported";
        QTest::addRow("no footing, %s", act) << print << schedule::Schedule{kProject, {}} << empty;
        QTest::addRow("footing numbers too long beside the project's name, %s", act) << print << tooLong << notice;
    }
}

void TestBook::refusedBeforeAnythingIsAsked()
{
    QFETCH(bool, print);
    QFETCH(schedule::Schedule, building);
    QFETCH(QString, notice);
    const QString path = m_dir.filePath(QStringLiteral("refused.pdf"));
    Answers answers(path);
    testsupport::NoticeRecorder notices;
    if (print)
        book::Print(&m_window, building, {});
    else
        book::Export(&m_window, building);
    QCOMPARE(notices.texts, QStringList{notice});
    QCOMPARE(answers.seen, QStringList());
    QVERIFY(!QFile::exists(path));
}

void TestBook::cancelledExportLeavesTheOldFile()
{
    // A book long enough for its progress to show; 取消 pressed as it
    // shows. Nothing is written, no notice is given, and the old file stays
    // byte for byte with nothing beside it.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.pdf"));
    const QByteArray old = QByteArrayLiteral("%PDF-1.4 the book of last week\n");
    QVERIFY(disks::WriteFile(path, old));
    const QStringList listing = Listing(dir.path());
    Answers answers(path, true);
    testsupport::NoticeRecorder notices;
    book::Export(&m_window, Building(1000));
    // Asked whether to replace the file, then the progress with its 取消.
    QVERIFY2(answers.seen.size() == 3 && answers.seen.at(0) == QLatin1String("file") &&
                 answers.seen.at(1).startsWith(QStringLiteral("question: ")) &&
                 answers.seen.at(2) == QStringLiteral("progress, 取消"),
             qPrintable(answers.seen.join(QStringLiteral(" | "))));
    QVERIFY2(QRegularExpression(QStringLiteral("^正在生成计算书：已完成 \\d+ 页，共 \\d+ 页$"))
                 .match(answers.progressLabel)
                 .hasMatch(),
             qPrintable(answers.progressLabel));
    QCOMPARE(answers.progressModality, Qt::WindowModal);
    QCOMPARE(notices.texts, QStringList());
    QCOMPARE(Contents(path), old);
    QCOMPARE(Listing(dir.path()), listing);
}

void TestBook::bookOnAFullDisk()
{
    // The book is larger than the room the disk has left: the notice names
    // the cause, and the old file stays byte for byte with nothing beside it.
    if (disks::Mounted().isEmpty())
        QSKIP("needs the small file systems of tests/disk_test.sh");
    const QString path = QDir(disks::FullFolder()).filePath(QStringLiteral("old.pdf"));
    const QByteArray old = QByteArrayLiteral("%PDF-1.4 the book of last week\n");
    QVERIFY(disks::FillDisk({{path, old}}, 8192));
    const QStringList listing = Listing(disks::FullFolder());
    Answers answers(path);
    testsupport::NoticeRecorder notices;
    book::Export(&m_window, Building(12));
    QCOMPARE(notices.texts,
             QStringList{QStringLiteral("计算书未能保存到“%1”：磁盘空间不足。该处原有的同名文件没有改动。")
                             .arg(QDir::toNativeSeparators(path))});
    QCOMPARE(Contents(path), old);
    QCOMPARE(Listing(disks::FullFolder()), listing);
}

void TestBook::printIntoAFile_data()
{
    QTest::addColumn<Range>("range"); // chosen in the print dialog; none: all
    QTest::addColumn<QStringList>("outline");
    // The book of twelve footings: the cover on page 1, the summary on page
    // 2, J-n on page n + 2, of 14.
    QStringList all{QStringLiteral("封面 1"), QStringLiteral("汇总表 2")};
    for (int i = 1; i <= 12; ++i)
        all << QStringLiteral("J-%1 %2").arg(i).arg(i + 2);
    QTest::newRow("all pages") << Range{} << all;
    QTest::newRow("pages 3 to 4, two footings")
        << Range{3, 4} << QStringList{QStringLiteral("J-1 1"), QStringLiteral("J-2 2")};
    QTest::newRow("pages 2 to 5, the summary and three footings")
        << Range{2, 5}
        << QStringList{QStringLiteral("汇总表 1"), QStringLiteral("J-1 2"), QStringLiteral("J-2 3"),
                       QStringLiteral("J-3 4")};
    QTest::newRow("page 1, the cover") << Range{1, 1} << QStringList{QStringLiteral("封面 1")};
    QTest::newRow("page 14, the last footing") << Range{14, 14} << QStringList{QStringLiteral("J-12 1")};
}

void TestBook::printIntoAFile()
{
    // Printed into a PDF file from the print dialog, the file holds the
    // pages chosen there, as the printer would get them: each as the
    // exported book's page of that number, numbered as in the whole book,
    // and the outline names the parts whose pages it holds. Written as the
    // export writes it: Qt opens nothing.
#ifdef Q_OS_WIN
    QSKIP("Windows' print dialog is the system's, and prints into a file through the printer's driver, not Qt's PDF");
#endif
    QFETCH(Range, range);
    QFETCH(QStringList, outline);
    const QString path = m_dir.filePath(QStringLiteral("printed book.pdf"));
    QFile::remove(path);
    const QDir folder(QCoreApplication::applicationDirPath());
    testsupport::NoticeRecorder notices;
    {
        Answers answers(path, false, range);
        book::Print(&m_window, Building(12), {folder.filePath(QStringLiteral("selvorin-print"))});
        QCOMPARE(answers.asked(), QStringList{QStringLiteral("print into a file")});
    }
    const QString exported = m_dir.filePath(QStringLiteral("exported book.pdf"));
    QFile::remove(exported);
    {
        Answers answers(exported);
        book::Export(&m_window, Building(12));
    }
    QCOMPARE(notices.texts, QStringList());
    if (!Readers())
        QSKIP("no PDF reader's tools here");
    const QStringList whole = PagesOf(exported);
    QCOMPARE(whole.size(), 14);
    const int from = range.from > 0 ? range.from : 1;
    const int to = range.from > 0 ? range.to : 14;
    const QStringList pages = PagesOf(path);
    QCOMPARE(pages.size(), to - from + 1);
    // The time the pages were made at aside, each page the whole book's.
    static const QRegularExpression made(QStringLiteral("计算日期：\\S+\\s+\\d+:\\d+"));
    for (qsizetype i = 0; i < pages.size(); ++i) {
        const int number = from + int(i);
        QVERIFY2(pages.at(i).contains(QStringLiteral("第 %1 页 共 14 页").arg(number)), qPrintable(pages.at(i)));
        QCOMPARE(Lines(QString(pages.at(i)).remove(made)), Lines(QString(whole.at(number - 1)).remove(made)));
    }
    const QString info = Run(QStringLiteral("pdfinfo"), {path});
    QVERIFY2(info.contains(QStringLiteral("Pages:           %1\n").arg(pages.size())), qPrintable(info));
    QVERIFY2(info.contains(QStringLiteral("Subject:         沈北新区住宅楼，共 12 个基础\n")), qPrintable(info));
    if (QStandardPaths::findExecutable(QStringLiteral("qpdf")).isEmpty())
        QSKIP("no qpdf here to read the outline");
    QCOMPARE(Outline(path), outline);
}

void TestBook::printedRangeFromInsideThePart()
{
    // A range that begins on the summary's second page of a long book: its
    // outline leads 汇总表 to the file's first page, then to the footing
    // whose page it holds.
#ifdef Q_OS_WIN
    QSKIP("Windows' print dialog is the system's");
#endif
    const QString exported = m_dir.filePath(QStringLiteral("long book.pdf"));
    QFile::remove(exported);
    testsupport::NoticeRecorder notices;
    {
        Answers answers(exported);
        book::Export(&m_window, Building(200));
    }
    if (!Readers())
        QSKIP("no PDF reader's tools here");
    const QStringList whole = PagesOf(exported);
    const ReadBook read = Read(whole);
    QVERIFY(read.footingsFrom - read.summaryFrom > 1);
    const Range range{read.summaryFrom + 1, read.footingsFrom};
    const QString path = m_dir.filePath(QStringLiteral("printed long book.pdf"));
    QFile::remove(path);
    {
        Answers answers(path, false, range);
        const QDir folder(QCoreApplication::applicationDirPath());
        book::Print(&m_window, Building(200), {folder.filePath(QStringLiteral("selvorin-print"))});
    }
    QCOMPARE(notices.texts, QStringList());
    const QStringList pages = PagesOf(path);
    QCOMPARE(pages.size(), range.to - range.from + 1);
    QVERIFY(IsSummary(pages.constFirst()));
    QVERIFY(Lines(pages.constFirst()).contains(QStringLiteral("基础汇总表（续）")));
    QCOMPARE(FootingOf(pages.constLast()), QStringLiteral("J-1"));
    QVERIFY2(pages.constLast().contains(QStringLiteral("第 %1 页 共 %2 页").arg(range.to).arg(whole.size())),
             qPrintable(pages.constLast()));
    if (QStandardPaths::findExecutable(QStringLiteral("qpdf")).isEmpty())
        QSKIP("no qpdf here to read the outline");
    QCOMPARE(Outline(path), (QStringList{QStringLiteral("汇总表 1"), QStringLiteral("J-1 %1").arg(pages.size())}));
}

void TestBook::printThroughCups()
{
    // Run by print_test.sh with a CUPS server of its own, whose printer
    // keeps what it got in the file named here: pages 3 and 4 of the book,
    // chosen in the print dialog, printed as its pages.
    const QString printed = qEnvironmentVariable("SELVORIN_PRINTED");
    if (printed.isEmpty())
        QSKIP("needs the print system of print_test.sh");
    QFile::remove(printed);
    Answers answers(QString(), false, {3, 4});
    testsupport::NoticeRecorder notices;
    const QDir folder(QCoreApplication::applicationDirPath());
    book::Print(&m_window, Building(12), {folder.filePath(QStringLiteral("selvorin-print"))});
    QCOMPARE(notices.texts, QStringList());
    QCOMPARE(answers.asked(), QStringList{QStringLiteral("print, pages 3 to 4")});
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(printed).size() > 0 &&
                                 Run(QStringLiteral("pdfinfo"), {printed}).contains(QStringLiteral("Pages:")),
                             30000);
    const QStringList pages = PagesOf(printed);
    QCOMPARE(pages.size(), 2);
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(FootingOf(pages.at(i)), QStringLiteral("J-%1").arg(i + 1));
        QVERIFY2(Squeezed(pages.at(i)).contains(QStringLiteral("第%1页共14页").arg(i + 3)), qPrintable(pages.at(i)));
    }
}

void TestBook::printProgressCountsTheRange()
{
    // Run by print_test.sh, as printThroughCups. A range of a long book
    // chosen in the print dialog, printed to the printer: the progress that
    // shows counts the pages being printed, not the book's. 取消 is pressed
    // as it shows, so as not to wait for 900 pages; nothing is told.
    if (qEnvironmentVariable("SELVORIN_PRINTED").isEmpty())
        QSKIP("needs the print system of print_test.sh");
    const schedule::Schedule building = Building(1000);
    QVERIFY(book::Book(building, QDateTime::currentDateTime(), schedule::ProgramName()).pages() > 1000);
    Answers answers(QString(), true, {2, 901});
    testsupport::NoticeRecorder notices;
    const QDir folder(QCoreApplication::applicationDirPath());
    book::Print(&m_window, building, {folder.filePath(QStringLiteral("selvorin-print"))});
    QCOMPARE(notices.texts, QStringList());
    QCOMPARE(answers.seen, (QStringList{QStringLiteral("print, pages 2 to 901"), QStringLiteral("progress, 取消")}));
    const QRegularExpressionMatch label =
        QRegularExpression(QStringLiteral("^正在打印计算书：已完成 (\\d+) 页，共 900 页$"))
            .match(answers.progressLabel);
    QVERIFY2(label.hasMatch(), qPrintable(answers.progressLabel));
    QVERIFY(label.captured(1).toInt() <= 900);
    QCOMPARE(answers.progressModality, Qt::WindowModal);
}

namespace {

// A footing of the clay of the worked examples (GB7-89: ηb 0.3, ηd 1.6,
// dMin 0.5 m) with the values given, as typed.
schedule::Footing Clay(const QString& number, const char* fk, const char* b, const char* d, const char* gamma,
                       const char* gamma0)
{
    return {number,
            1,
            6,
            QString::fromLatin1(fk),
            QString::fromLatin1(b),
            QString::fromLatin1(d),
            QString::fromLatin1(gamma),
            QString::fromLatin1(gamma0)};
}

} // namespace

void TestBook::summaryNumbersWhole_data()
{
    QTest::addColumn<QList<schedule::Footing>>("footings");
    // Each footing's fk, b, d, γ, γ0 in use and f, as the summary writes
    // them: 12 significant digits, beyond 13 digits before the point or
    // below 0.0001 times a power of ten.
    QTest::addColumn<QList<QStringList>>("numbers");
    QTest::newRow("fk 2.65e300, 1e300 and 1.23456789012e11, γ0 1e308 overflowing")
        << QList<schedule::Footing>{Clay(QStringLiteral("J-1"), "2.65e300", "4.0", "2.0", "18", "20"),
                                    Clay(QStringLiteral("J-2"), "1e300", "4.0", "2.0", "18", "20"),
                                    Clay(QStringLiteral("J-3"), "1.23456789012e11", "4.0", "2.0", "18", "20"),
                                    Clay(QStringLiteral("J-4"), "120", "4.0", "2.0", "18", "1e308")}
        // 2.65×10³⁰⁰ + 5.4 + 48; 123456789012 + 5.4 + 48 = 123456789065.4;
        // 1.6 × 1×10³⁰⁸ overflows.
        << QList<QStringList>{{"2.65×10³⁰⁰", "4", "2", "18", "20", "2.65×10³⁰⁰"},
                              {"1×10³⁰⁰", "4", "2", "18", "20", "1×10³⁰⁰"},
                              {"123456789012", "4", "2", "18", "20", "123456789065"},
                              {"120", "4", "2", "18", "1×10³⁰⁸", "溢出"}};
    QTest::newRow("twelve digits times 10³⁰⁰ in fk and f")
        << QList<schedule::Footing>{Clay(QStringLiteral("J-1"), "1.23456789012e300", "4.0", "2.0", "18", "20"),
                                    Clay(QStringLiteral("J-2"), "120", "4.0", "2.0", "18", "20")}
        << QList<QStringList>{{"1.23456789012×10³⁰⁰", "4", "2", "18", "20", "1.23456789012×10³⁰⁰"},
                              {"120", "4", "2", "18", "20", "173.4"}};
    // The longest numbers the schedule takes (γ not below 0, γ0 not below
    // 10, d not below dMin, b held within 3 to 6 m), in every column.
    QTest::newRow("the longest numbers in every column")
        << QList<schedule::Footing>{Clay(QStringLiteral("J-1"), "1.23456789012e300", "3.14159265359", "1.23456789012",
                                         "1.23456789012e-300", "12.3456789012"),
                                    Clay(QStringLiteral("J-2"), "-1.23456789012e-300", "5.98765432109", "0.5",
                                         "9.87654321098e-300", "1.23456789012e300"),
                                    Clay(QStringLiteral("J-3"), "120", "4.0", "1.23456789012e300", "18", "10"),
                                    Clay(QStringLiteral("J-4"), "-1.23456789012e300", "4.0", "2.0", "18", "20")}
        // J-2: −1.23456789012×10⁻³⁰⁰ + 0.3×9.87654321098×10⁻³⁰⁰×2.98765432109
        // + 0, to one decimal; J-3: 120 + 5.4 + 1.6×10×(1.23456789012×10³⁰⁰
        // − 0.5) = 1.975308624192×10³⁰¹ + 125.4; J-4: −1.23456789012×10³⁰⁰
        // + 53.4.
        << QList<QStringList>{
               {"1.23456789012×10³⁰⁰", "3.14159265359", "1.23456789012", "1.23456789012×10⁻³⁰⁰", "12.3456789012",
                "1.23456789012×10³⁰⁰"},
               {"-1.23456789012×10⁻³⁰⁰", "5.98765432109", "0.5", "9.87654321098×10⁻³⁰⁰", "1.23456789012×10³⁰⁰", "0.0"},
               {"120", "4", "1.23456789012×10³⁰⁰", "18", "10", "1.97530862419×10³⁰¹"},
               {"-1.23456789012×10³⁰⁰", "4", "2", "18", "20", "-1.23456789012×10³⁰⁰"}};
}

void TestBook::summaryNumbersWhole()
{
    // The summary of footings with long numbers, exported and read back:
    // on the first line of each footing's row stand its number and all its
    // numbers, each whole and in its column's order; nothing is cut. The
    // cover's list still names each footing with its page.
    QFETCH(QList<schedule::Footing>, footings);
    QFETCH(QList<QStringList>, numbers);
    const schedule::Schedule building{kProject, footings};
    const QString name = QStringLiteral("book-numbers-%1")
                             .arg(QString::fromUtf8(QTest::currentDataTag()))
                             .replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9.]+")), QStringLiteral("-"));
    const QString path = QDir(testsupport::ArtifactsDir()).filePath(name + QStringLiteral(".pdf"));
    QFile::remove(path);
    testsupport::NoticeRecorder notices;
    {
        Answers answers(path);
        book::Export(&m_window, building);
    }
    QCOMPARE(notices.texts, QStringList());
    if (!Readers())
        QSKIP("no PDF reader's tools here");
    const QStringList pages = PagesOf(path);
    const ReadBook read = Read(pages);
    QCOMPARE(read.problems, QStringList());
    QCOMPARE(read.list.size(), footings.size() + 1);
    for (qsizetype i = 0; i < footings.size(); ++i)
        QCOMPARE(read.list.at(i + 1), std::make_pair(footings.at(i).number, read.footingsFrom + int(i)));
    const QString summary = pages.value(read.summaryFrom - 1);
    QVERIFY(!summary.contains(QStringLiteral("…")));
    const QStringList lines = Lines(summary);
    for (qsizetype i = 0; i < footings.size(); ++i) {
        const QString starts = footings.at(i).number + QStringLiteral("GBJ7-89");
        const auto row =
            std::find_if(lines.begin(), lines.end(), [&](const QString& l) { return l.startsWith(starts); });
        QVERIFY2(row != lines.end(), qPrintable(starts));
        QString line = *row;
        if (line.endsWith(QStringLiteral("※")))
            line.chop(1);
        QVERIFY2(line.endsWith(numbers.at(i).join(QString())), qPrintable(summary));
    }
    // To look at.
    Run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-f"),
         QString::number(read.summaryFrom), QStringLiteral("-l"), QString::number(read.summaryFrom),
         QStringLiteral("-singlefile"), path, QString(path).chopped(4) + QStringLiteral("-summary")});
}

SELVORIN_TEST_MAIN(TestBook)
#include "tst_book.moc"
