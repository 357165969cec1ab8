// The calculation sheet: exported from f's context menu as a user does it,
// through the project dialog and the save dialog, and read back with a real
// PDF reader (pdftotext, pdffonts, pdfinfo from poppler); a failed export
// leaves the file that was there byte for byte and says so; past a refused
// entry no sheet is made.
#include "support/driver.h"
#include "ui/sheetactions.h"

#include <QFileInfo>
#include <QRegularExpression>

#include "support/disks.h"
#include <QAbstractButton>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QXmlStreamReader>
#include <functional>

using testsupport::WindowDriver;

namespace {

using Steps = std::function<void(WindowDriver&)>;

void Enter(WindowDriver& w, const char* box, const char* text)
{
    w.typeInto(box, QString::fromUtf8(text));
    testsupport::PressTab();
}

// Answers the dialogs of an export as a user does, once each shows: the
// project's names, the file's path in the save dialog, and Yes to replacing
// a file that is there.
class ExportAnswers
{
public:
    // What a user does in the project dialog; it accepts or cancels it.
    using ProjectStep = std::function<void(QDialog* dialog)>;

    ExportAnswers(QString path, ProjectStep project) : m_path(std::move(path)), m_project(std::move(project))
    {
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { answer(); });
        m_timer.start(10);
    }
    // The names typed into the dialog, which is then accepted.
    ExportAnswers(QString path, const QString& project, const QString& footing)
        : ExportAnswers(std::move(path), [project, footing](QDialog* dialog) {
              dialog->findChild<QLineEdit*>(QStringLiteral("projectName"))->setText(project);
              dialog->findChild<QLineEdit*>(QStringLiteral("footing"))->setText(footing);
              AcceptOrCancel(dialog);
          })
    {
    }

    // Accepts the dialog as its OK button does; a dialog that refuses (its
    // notice recorded) is cancelled, so that the export ends.
    static void AcceptOrCancel(QDialog* dialog)
    {
        dialog->accept();
        if (dialog->isVisible())
            dialog->reject();
    }

    QStringList seen; // the dialogs answered, in order

private:
    // Each answer is made once the timer's turn is over, so that a dialog it
    // raises (the question whether to replace a file) is answered in turn.
    void answer()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isVisible() || modal == m_answered)
            return;
        m_answered = modal;
        if (auto* files = qobject_cast<QFileDialog*>(modal)) {
            seen << QStringLiteral("file") << files->selectedFiles().value(0);
            // A save dialog that did not take the path is given up.
            if (seen.count(QStringLiteral("file")) > 1) {
                QMetaObject::invokeMethod(files, "reject", Qt::QueuedConnection);
                return;
            }
            // The path typed into the name box and accepted in one go: the
            // dialog may still be loading a folder, and would then show its
            // first name again.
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
        } else if (modal->inherits("QPrintDialog")) {
            // The printer the print system names first, as it comes.
            seen << QStringLiteral("print");
            QMetaObject::invokeMethod(modal, "accept", Qt::QueuedConnection);
        } else if (modal->objectName() == QLatin1String("project")) {
            seen << QStringLiteral("project");
            m_project(qobject_cast<QDialog*>(modal));
        }
    }

    QString m_path;
    ProjectStep m_project;
    QPointer<QWidget> m_answered;
    QTimer m_timer;
};

// Exports the sheet from f's context menu into the path. False when the
// menu did not open.
bool ExportFromTheMenu(WindowDriver& w, const QString& path)
{
    ExportAnswers answers(path, QStringLiteral("沈北新区住宅楼"), QStringLiteral("J-3"));
    return testsupport::PickFromContextMenu(w.control("f"), QStringLiteral("导出计算书"));
}

bool ExportFromTheMenu(WindowDriver& w, const QString& path, const ExportAnswers::ProjectStep& project)
{
    ExportAnswers answers(path, project);
    return testsupport::PickFromContextMenu(w.control("f"), QStringLiteral("导出计算书"));
}

// Whether the PDF reader's tools are here (they are not under Wine: the
// Windows check reads the sheet it leaves with them afterwards).
bool Readers()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

// What a PDF reader's tool prints for the file.
QString Run(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("%1 failed: %2").arg(tool, QString::fromLocal8Bit(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The settings file where the program remembers the names.
QString RememberedIn()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Selvorin"), QStringLiteral("Selvorin"))
        .fileName();
}

} // namespace

Q_DECLARE_METATYPE(Steps)

class TestSheet : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanup() { QApplication::restoreOverrideCursor(); }

    void pdfReadBack_data();
    void pdfReadBack();
    void realPdf();
    void pastARefusalNoSheet_data();
    void pastARefusalNoSheet();
    void failedExportKeepsTheOldFile_data();
    void failedExportKeepsTheOldFile();
    void settingsOnAFullDisk();
    void namesOnOneLine_data();
    void namesOnOneLine();
    void longestNameOnThePageWhole();
    void overlongPasteRefused();
    void projectRemembered_data();
    void projectRemembered();
    void damagedSettings();
    void render_data();
    void render();
    void printThroughCups();

private:
    QTemporaryDir m_dir;
};

void TestSheet::initTestCase()
{
    // The settings the program remembers go to a folder of the test's own;
    // Qt's save dialog is used on every platform, so that it can be answered.
    QStandardPaths::setTestModeEnabled(true);
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Selvorin"), QStringLiteral("Selvorin"))
        .clear();
    QVERIFY(m_dir.isValid());
}

void TestSheet::pdfReadBack_data()
{
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<QStringList>("expected");
    // Each input as typed with its unit and the value in use, and f, from the
    // worked numbers of the program's rules.
    const QString gb = QStringLiteral("《建筑地基基础设计规范GB7-89》");
    const QString db = QStringLiteral("《沈阳城区地基规范》DB21-907-96");
    QTest::newRow("GB7-89, kind 9, b held at 3") << Steps([](WindowDriver& w) { w.pickWithMouse("SelSubsoil", 8); })
                                                 << QStringList{gb,
                                                                QStringLiteral("GB 50007"),
                                                                QStringLiteral("中砂、粗砂、砾砂和碎石土"),
                                                                QStringLiteral("ηb = 3.0，ηd = 4.4"),
                                                                QStringLiteral("dMin = 0.5 m"),
                                                                QStringLiteral("120 kPa"),
                                                                QStringLiteral("2.0"),
                                                                QStringLiteral("3 m"),
                                                                QStringLiteral("框内为 2.0，宽度取 3～6 m"),
                                                                QStringLiteral("18 kN/m³"),
                                                                QStringLiteral("20 kN/m³"),
                                                                QStringLiteral("= 120 + 3×18×(3−3) + 4.4×20×(1.5−0.5)"),
                                                                QStringLiteral("f = 208.0 kPa")};
    QTest::newRow("DB21-907-96, kind 6, b 4, d 2.0") << Steps([](WindowDriver& w) {
        w.pickWithMouse("SelCode", 1);
        w.pickWithMouse("SelSubsoil", 5);
        Enter(w, "dwidth", "4.0");
        w.pickWithMouse("depth", 2);
    })
                                                     << QStringList{db,
                                                                    QStringLiteral("e(Il)<0.85粘土"),
                                                                    QStringLiteral("ηb = 0.3，ηd = 1.5"),
                                                                    QStringLiteral("dMin = 1.5 m"),
                                                                    QStringLiteral("4 m"),
                                                                    QStringLiteral("2 m"),
                                                                    QStringLiteral("f = 140.4 kPa")};
    QTest::newRow("b held at 6") << Steps([](WindowDriver& w) {
        w.pickWithMouse("SelSubsoil", 8);
        Enter(w, "dwidth", "8");
    })
                                 << QStringList{QStringLiteral("6 m"), QStringLiteral("框内为 8，宽度取 3～6 m"),
                                                QStringLiteral("f = 370.0 kPa")};
    QTest::newRow("d kept below dMin by a change of code")
        << Steps([](WindowDriver& w) {
               w.pickWithMouse("depth", 0); // 1.0 under GB7-89
               w.pickWithMouse("SelCode", 1);
           })
        << QStringList{QStringLiteral("1 m"), QStringLiteral("小于 dMin = 1.5 m"), QStringLiteral("深度一项按负值计入"),
                       QStringLiteral("f = 110.0 kPa")};
    QTest::newRow("fk not a number") << Steps([](WindowDriver& w) { w.typeInto("fk", QStringLiteral("abc")); })
                                     << QStringList{QStringLiteral("abc"), QStringLiteral("0 kPa"),
                                                    QStringLiteral("框内的“abc”不是数值"),
                                                    QStringLiteral("f = 20.0 kPa")};
    QTest::newRow("overflow") << Steps([](WindowDriver& w) {
        w.pickWithMouse("SelSubsoil", 8);
        Enter(w, "unitr0", "1e308");
    }) << QStringList{QStringLiteral("1e308"), QStringLiteral("ηd×γ0 超出了数的范围"), QStringLiteral("f 无法算出")};
    QTest::newRow("f rounded the way its terms do not add up")
        << Steps([](WindowDriver& w) {
               w.pickWithMouse("SelSubsoil", 4);
               Enter(w, "dwidth", "4");
               Enter(w, "depth", "0.5");
               Enter(w, "unitr", "19");
               w.typeInto("fk", QStringLiteral("100"));
           })
        << QStringList{QStringLiteral("= 100 + 2.85 + 0"), QStringLiteral("f 取舍前为 102.849999999999994…"),
                       QStringLiteral("四舍五入"), QStringLiteral("f = 102.8 kPa")};
}

void TestSheet::pdfReadBack()
{
    QFETCH(Steps, steps);
    QFETCH(QStringList, expected);
    WindowDriver w;
    steps(w);
    const QString path = m_dir.filePath(QStringLiteral("%1.pdf").arg(QTest::currentDataTag()).remove(QLatin1Char(',')));
    QVERIFY(ExportFromTheMenu(w, path));
    QVERIFY(w.notices().texts.isEmpty());
    QVERIFY(Contents(path).startsWith("%PDF-"));
    if (!Readers())
        QSKIP("no PDF reader's tools here");
    // Selectable, searchable text; the lines as the reader lays them out.
    // The reader keeps the words and may drop a narrow space between them.
    const QString text = Run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    const auto squeezed = [](QString s) { return s.remove(QRegularExpression(QStringLiteral("\\s"))); };
    const QString all = squeezed(text);
    for (const QString& common : {QStringLiteral("地基承载力设计值计算书"), QStringLiteral("Selvorin 0.1.0"),
                                  QStringLiteral("工程名称：沈北新区住宅楼"), QStringLiteral("基础编号：J-3"),
                                  QStringLiteral("f = fk + ηb·γ·(b−3) + ηd·γ0·(d−dMin)")})
        QVERIFY2(all.contains(squeezed(common)), qPrintable(common + QStringLiteral(" not in:\n") + text));
    for (const QString& want : expected)
        QVERIFY2(all.contains(squeezed(want)), qPrintable(want + QStringLiteral(" not in:\n") + text));
}

void TestSheet::realPdf()
{
    WindowDriver w;
    w.pickWithMouse("SelSubsoil", 8);
    const QString png = QDir(testsupport::ArtifactsDir()).filePath(QStringLiteral("sheet"));
    const QString path = png + QStringLiteral(".pdf");
    QFile::remove(path);
    QVERIFY(ExportFromTheMenu(w, path));
    QVERIFY(Contents(path).startsWith("%PDF-"));
    if (!Readers())
        QSKIP("no PDF reader's tools here");
    // The font is embedded: only the glyphs used, a small part of the font.
    const QString fonts = Run(QStringLiteral("pdffonts"), {path});
    QVERIFY2(fonts.contains(QRegularExpression(QStringLiteral("WenQuanYi\\S*\\s+CID TrueType\\s+Identity-H\\s+yes"))),
             qPrintable(fonts));
    QVERIFY(QFileInfo(path).size() < qint64(200) * 1024);
    // Title, author and subject.
    const QString info =
        Run(QStringLiteral("pdfinfo"), {path}) + Run(QStringLiteral("pdfinfo"), {QStringLiteral("-meta"), path});
    QVERIFY2(info.contains(QStringLiteral("Title:           地基承载力设计值计算书")), qPrintable(info));
    QVERIFY2(info.contains(QStringLiteral("Pages:           1")), qPrintable(info));
    QVERIFY2(info.contains(QStringLiteral("Page size:       595 x 842 pts (A4)")), qPrintable(info));
    QVERIFY2(info.contains(QStringLiteral("<dc:creator><rdf:Seq><rdf:li>Selvorin 0.1.0</rdf:li>")), qPrintable(info));
    QVERIFY2(info.contains(QStringLiteral("地基承载力设计值 f = 208.0 kPa（沈北新区住宅楼 J-3）")), qPrintable(info));
    // What a user looks at: the page as a reader renders it.
    Run(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("110"),
                                     QStringLiteral("-singlefile"), path, png});
    QVERIFY(QFile::exists(png + QStringLiteral(".png")));
    qInfo("the sheet rendered to %s.png", qPrintable(png));
}

void TestSheet::pastARefusalNoSheet_data()
{
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("notice");
    QTest::newRow("γ refused") << Steps([](WindowDriver& w) { w.typeInto("unitr", QStringLiteral("-5")); }) << "unitr"
                               << "IQ=20，需要补点智慧哟！";
    // d in use is raised to dMin, while the box shows 1.0, which its rule
    // refuses when the box is left.
    QTest::newRow("d picked below dMin") << Steps([](WindowDriver& w) {
        w.pickWithMouse("SelCode", 1);
        w.pickWithMouse("depth", 0);
    }) << "depth"
                                         << "基础埋深应为数值且大于最小埋深！";
}

void TestSheet::pastARefusalNoSheet()
{
    // f's menu acts on f: past a refused entry it does not open, and no
    // sheet is made.
    QFETCH(Steps, steps);
    QFETCH(QString, box);
    QFETCH(QString, notice);
    WindowDriver w;
    steps(w);
    const QString path = m_dir.filePath(QStringLiteral("refused.pdf"));
    QVERIFY(!ExportFromTheMenu(w, path));
    QCOMPARE(w.notices().texts, QStringList{notice});
    QVERIFY(!QFile::exists(path));
    QCOMPARE(w.focusName(), box);
}

void TestSheet::failedExportKeepsTheOldFile_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("notice"); // after "计算书未能保存到“path”："
    const QString kept = QStringLiteral("该处原有的同名文件没有改动。");
#ifdef Q_OS_LINUX
    // Not even root writes there.
    QTest::newRow("a folder nobody may write")
        << "proc" << QStringLiteral("没有在该处写入的权限。没有留下不完整的文件。");
    const QString notRegular =
        QStringLiteral("该名称指向的不是普通文件（而是设备、管道、套接字或文件夹）。它没有被改动。");
    QTest::newRow("a link to a device node") << "link to a device" << notRegular;
    QTest::newRow("a FIFO") << "fifo" << notRegular;
#endif
    QTest::newRow("the disk full while the sheet is written") << "full disk" << QStringLiteral("磁盘空间不足。") + kept;
    QTest::newRow("a read-only disk") << "read-only disk" << QStringLiteral("该处的磁盘只读，不能写入。") + kept;
#ifdef Q_OS_WIN
    QTest::newRow("a name Windows forbids") << "forbidden name" << QString();
#endif
}

void TestSheet::failedExportKeepsTheOldFile()
{
    QFETCH(QString, where);
    QFETCH(QString, notice);
    WindowDriver w;
    w.pickWithMouse("SelSubsoil", 8);
    const QByteArray old = QByteArrayLiteral("%PDF-1.4 the sheet of last week\n");
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("old.pdf"));
    QVERIFY(disks::WriteFile(path, old));
    if (where == QLatin1String("proc")) {
        path = QStringLiteral("/proc/self/old.pdf");
    } else if (where == QLatin1String("forbidden name")) {
        path = dir.filePath(QStringLiteral("a<b.pdf"));
#ifdef Q_OS_UNIX
    } else if (where == QLatin1String("link to a device")) {
        // The link answered Yes to as the file to replace: the node it
        // leads to must stay as it is.
        path = dir.filePath(QStringLiteral("x.pdf"));
        if (!disks::MakeDeviceNode(dir.filePath(QStringLiteral("node"))))
            QSKIP("a device node needs root");
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("node")), path));
    } else if (where == QLatin1String("fifo")) {
        path = dir.filePath(QStringLiteral("x.pdf"));
        QVERIFY(disks::MakeFifo(path));
#endif
    } else if (where == QLatin1String("full disk")) {
        if (disks::Mounted().isEmpty())
            QSKIP("needs the small file systems of tests/disk_test.sh");
        path = QDir(disks::FullFolder()).filePath(QStringLiteral("old.pdf"));
        QVERIFY(disks::FillDisk({{path, old}}, 8192));
    } else if (where == QLatin1String("read-only disk")) {
        if (disks::Mounted().isEmpty())
            QSKIP("needs the small file systems of tests/disk_test.sh");
        path = QDir(disks::Mounted()).filePath(QStringLiteral("read-only/old.pdf"));
        QCOMPARE(disks::Contents(path), old);
    }
    const QString folder = QFileInfo(path).path();
    const QStringList listing = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
#ifdef Q_OS_UNIX
    const QString node = disks::Node(path);
    const QString target = disks::Node(dir.filePath(QStringLiteral("node")));
#endif
    const QByteArray before = QFileInfo(path).isFile() ? disks::Contents(path) : QByteArray();
    QVERIFY(ExportFromTheMenu(w, path));
    // One notice, naming the cause.
    const QString prefix = QStringLiteral("计算书未能保存到“%1”：").arg(QDir::toNativeSeparators(path));
    QCOMPARE(w.notices().texts.size(), 1);
    if (!notice.isEmpty())
        QCOMPARE(w.notices().texts.constFirst(), prefix + notice);
    else
        QVERIFY2(w.notices().texts.constFirst().startsWith(prefix), qPrintable(w.notices().texts.constFirst()));
    // What stood there stands as it was, and nothing is left beside it.
    QCOMPARE(QFileInfo(path).isFile() ? disks::Contents(path) : QByteArray(), before);
#ifdef Q_OS_UNIX
    QCOMPARE(disks::Node(path), node);
    QCOMPARE(disks::Node(dir.filePath(QStringLiteral("node"))), target);
#endif
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System), listing);
    QCOMPARE(disks::Contents(dir.filePath(QStringLiteral("old.pdf"))), old);
    QCOMPARE(w.result(), QStringLiteral("208.0"));
}

void TestSheet::settingsOnAFullDisk()
{
    // The names are remembered in a settings file on a full disk: they are
    // lost for next time, the file that was there is not, and the sheet is
    // still made.
    if (disks::Mounted().isEmpty())
        QSKIP("needs the small file systems of tests/disk_test.sh");
    const QByteArray old = QByteArrayLiteral("[sheet]\nfooting=J-1\nproject=旧工程\n");
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, disks::FullFolder());
    const QString file = RememberedIn();
    QVERIFY(disks::FillDisk({{file, old}}, 0));
    WindowDriver w;
    const QString path = m_dir.filePath(QStringLiteral("settings on a full disk.pdf"));
    const bool opened = ExportFromTheMenu(w, path);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                       QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    QVERIFY(opened);
    QCOMPARE(
        w.notices().texts,
        QStringList{QStringLiteral("工程名称和基础编号未能记下，下次需重新填写：磁盘空间不足。设置文件“%1”保持原样。")
                        .arg(QDir::toNativeSeparators(file))});
    QCOMPARE(disks::Contents(file), old);
    QVERIFY(QFile::exists(path));
}

namespace {

// Puts the text into the dialog's box the way named: set by the program,
// pasted with Ctrl+V over what it holds, or set by an assistive technology.
void Deliver(QLineEdit* box, const QString& how, const QString& text)
{
    if (how == QLatin1String("set")) {
        box->setText(text);
    } else if (how == QLatin1String("paste")) {
        QGuiApplication::clipboard()->setText(text);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    } else {
        testsupport::SetTextAsAssistiveTechnology(box, text);
    }
}

QLineEdit* NameBox(QDialog* dialog)
{
    return dialog->findChild<QLineEdit*>(QStringLiteral("projectName"));
}

QLineEdit* FootingBox(QDialog* dialog)
{
    return dialog->findChild<QLineEdit*>(QStringLiteral("footing"));
}

// The page's text, as a PDF reader lays it out.
QString PageText(const QString& path)
{
    return Run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
}

} // namespace

void TestSheet::namesOnOneLine_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("set by the program") << "set";
    QTest::newRow("pasted") << "paste";
    QTest::newRow("set by an assistive technology") << "assistive";
}

void TestSheet::namesOnOneLine()
{
    // Every control character, and the line and paragraph separators, in
    // both names: each run of them becomes one blank, on the page, in the
    // PDF's metadata (still well-formed XML) and in the settings.
    QFETCH(QString, how);
    QString controls;
    for (char16_t c = 0; c < 0x20; ++c)
        controls += QChar(c);
    // And what is no character at all: a surrogate without its pair, U+FFFE
    // and U+FFFF, which XML cannot carry either; they go.
    const QString name = QStringLiteral("沈北") + controls + QStringLiteral("新区") + QChar(0x7F) + QChar(0x2028) +
                         QStringLiteral("住宅") + QChar(0xD800) + QChar(0xFFFE) + QChar(0xFFFF) + QStringLiteral("楼") +
                         QChar(0x2029);
    const QString footing = QStringLiteral("J\t-\r\n3");
    WindowDriver w;
    const QString path = m_dir.filePath(QStringLiteral("one line %1.pdf").arg(how));
    QVERIFY(ExportFromTheMenu(w, path, [&](QDialog* dialog) {
        Deliver(NameBox(dialog), how, name);
        Deliver(FootingBox(dialog), how, footing);
        ExportAnswers::AcceptOrCancel(dialog);
    }));
    QCOMPARE(w.notices().texts, QStringList());
    QSettings remembered(RememberedIn(), QSettings::IniFormat);
    QCOMPARE(remembered.value(QStringLiteral("sheet/project")).toString(), QStringLiteral("沈北 新区 住宅楼"));
    QCOMPARE(remembered.value(QStringLiteral("sheet/footing")).toString(), QStringLiteral("J - 3"));
    if (!Readers())
        QSKIP("no PDF reader's tools here");
    const QStringList lines = PageText(path).split(QLatin1Char('\n'));
    const auto header = std::find_if(lines.begin(), lines.end(),
                                     [](const QString& line) { return line.contains(QStringLiteral("工程名称")); });
    QVERIFY(header != lines.end());
    QVERIFY2(header->contains(QStringLiteral("工程名称：沈北 新区 住宅楼")) &&
                 header->contains(QStringLiteral("基础编号：J - 3")),
             qPrintable(*header));
    // The metadata parsed as XML, to its end.
    const QString meta = Run(QStringLiteral("pdfinfo"), {QStringLiteral("-meta"), path});
    QXmlStreamReader xmp(meta.mid(meta.indexOf(QStringLiteral("<?xpacket"))));
    QString description;
    bool inDescription = false;
    while (!xmp.atEnd()) {
        if (xmp.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xmp.name() == QLatin1String("description"))
            inDescription = true;
        else if (inDescription && xmp.name() == QLatin1String("li"))
            description = xmp.readElementText();
    }
    QVERIFY2(!xmp.hasError(), qPrintable(xmp.errorString()));
    QCOMPARE(description, QStringLiteral("地基承载力设计值 f = 140.0 kPa（沈北 新区 住宅楼 J - 3）"));
}

void TestSheet::longestNameOnThePageWhole()
{
    // The dialog takes a name only as long as the page's line can hold it
    // beside the footing's number: the longest it takes is on the page whole,
    // and one character more is refused with a notice.
    WindowDriver w;
    const QString footing = QStringLiteral("JC-12");
    const QString path = m_dir.filePath(QStringLiteral("longest name.pdf"));
    QStringList refusals;
    // Whether the dialog takes a name of n characters (it is cancelled when not).
    const auto taken = [&](int n) {
        bool accepted = false;
        ExportFromTheMenu(w, path, [&](QDialog* dialog) {
            NameBox(dialog)->setText(QString(n, QChar(u'沈')));
            FootingBox(dialog)->setText(footing);
            const qsizetype before = w.notices().texts.size();
            dialog->accept();
            accepted = !dialog->isVisible();
            if (!accepted) {
                refusals << w.notices().texts.mid(before);
                dialog->reject();
            }
        });
        return accepted;
    };
    int low = 1;     // taken
    int high = 1000; // refused
    QVERIFY(taken(low));
    QVERIFY(!taken(high));
    while (high - low > 1) {
        const int mid = (low + high) / 2;
        (taken(mid) ? low : high) = mid;
    }
    QVERIFY(taken(low)); // the sheet of the longest, saved last
    // A line of A4 in the sheet's font holds some dozens of characters.
    QVERIFY2(low > 20 && low < 60, qPrintable(QString::number(low)));
    QVERIFY(!refusals.isEmpty());
    for (const QString& refusal : std::as_const(refusals))
        QCOMPARE(refusal,
                 QStringLiteral("工程名称和基础编号写在计算书的同一行上，现在一行写不下，请缩短工程名称或基础编号。"));
    if (!Readers())
        QSKIP("no PDF reader's tools here");
    const QString text = PageText(path);
    QVERIFY2(text.contains(QStringLiteral("工程名称：") + QString(low, QChar(u'沈'))) &&
                 text.contains(QStringLiteral("基础编号：") + footing),
             qPrintable(text));
    QVERIFY(!text.contains(QStringLiteral("…")));
}

void TestSheet::overlongPasteRefused()
{
    // A paste longer than a box takes is refused whole, never cut: the box
    // keeps what it held, and the dialog refuses a name the page cannot hold.
    WindowDriver w;
    const QString path = m_dir.filePath(QStringLiteral("overlong.pdf"));
    QString held;
    QVERIFY(ExportFromTheMenu(w, path, [&](QDialog* dialog) {
        Deliver(NameBox(dialog), QStringLiteral("paste"), QString(100000, QChar(u'沈')));
        held = NameBox(dialog)->text();
        Deliver(NameBox(dialog), QStringLiteral("paste"), QString(100001, QChar(u'北')));
        QCoreApplication::processEvents(); // the refusal's notice comes when the loop turns
        QCOMPARE(NameBox(dialog)->text(), held);
        dialog->accept();
        QVERIFY(dialog->isVisible());
        NameBox(dialog)->setText(QStringLiteral("沈北新区住宅楼"));
        ExportAnswers::AcceptOrCancel(dialog);
    }));
    QCOMPARE(held.size(), 100000);
    QCOMPARE(w.notices().texts,
             (QStringList{QStringLiteral("输入的内容超过十万个字符，未被接受！"),
                          QStringLiteral(
                              "工程名称和基础编号写在计算书的同一行上，现在一行写不下，请缩短工程名称或基础编号。")}));
    QVERIFY(QFile::exists(path));
}

void TestSheet::projectRemembered_data()
{
    // Names with what the settings file's format gives a meaning of its own.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("footing");
    QTest::newRow("plain") << QStringLiteral("沈北新区住宅楼") << QStringLiteral("J-3");
    QTest::newRow("separators") << QStringLiteral("一期;二期,三期=全部") << QStringLiteral("J-1,J-2");
    QTest::newRow("backslashes and quotes") << QStringLiteral("D:\\工程\\\"甲\"") << QStringLiteral("\"J\"\\3");
    QTest::newRow("leading @") << QStringLiteral("@Variant(住宅)") << QStringLiteral("@@J");
    QTest::newRow("a section and a comment") << QStringLiteral("[sheet]") << QStringLiteral("#1 ;2");
    QTest::newRow("beyond the basic plane") << QStringLiteral("𠀀工程🏗") << QStringLiteral("J-𝟑");
    QTest::newRow("empty") << QString() << QString();
}

void TestSheet::projectRemembered()
{
    QFETCH(QString, name);
    QFETCH(QString, footing);
    WindowDriver w;
    const QString path = m_dir.filePath(QStringLiteral("remembered.pdf"));
    {
        ExportAnswers answers(path, name, footing);
        QVERIFY(testsupport::PickFromContextMenu(w.control("f"), QStringLiteral("导出计算书")));
    }
    QCOMPARE(w.notices().texts, QStringList());
    // The next sheet's dialog offers the names of the last.
    QStringList offered;
    QVERIFY(ExportFromTheMenu(w, path, [&offered](QDialog* dialog) {
        offered << NameBox(dialog)->text() << FootingBox(dialog)->text();
        dialog->reject();
    }));
    QCOMPARE(offered, (QStringList{name, footing}));
}

void TestSheet::damagedSettings()
{
    // A settings file that is not one: the sheet is still made.
    const QString file =
        QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Selvorin"), QStringLiteral("Selvorin"))
            .fileName();
    QDir().mkpath(QFileInfo(file).path());
    QFile damaged(file);
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    static const char kNotSettings[] = "[sheet\x00\xff\xfe project=\"\n";
    damaged.write(kNotSettings, sizeof kNotSettings - 1);
    damaged.close();
    WindowDriver w;
    const QString path = m_dir.filePath(QStringLiteral("damaged-settings.pdf"));
    QVERIFY(ExportFromTheMenu(w, path));
    QVERIFY2(QFile::exists(path), qPrintable(w.notices().texts.join(QLatin1Char('|'))));
    QVERIFY(w.window().isVisible());
    QFile::remove(file);
}

void TestSheet::render_data()
{
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<QString>("name");
    QTest::newRow("ordinary") << Steps([](WindowDriver& w) { w.pickWithMouse("SelSubsoil", 5); }) << "sheet-ordinary";
    QTest::newRow("d 30 m, b held at 6") << Steps([](WindowDriver& w) {
        w.pickWithMouse("SelSubsoil", 8);
        Enter(w, "dwidth", "9");
        Enter(w, "depth", "30");
    }) << "sheet-deep";
    QTest::newRow("d 0.5 m, b held at 3") << Steps([](WindowDriver& w) {
        Enter(w, "dwidth", "1");
        Enter(w, "depth", "0.5");
    }) << "sheet-shallow";
    QTest::newRow("overflow") << Steps([](WindowDriver& w) {
        w.pickWithMouse("SelSubsoil", 8);
        Enter(w, "unitr0", "1e308");
    }) << "sheet-overflow";
    QTest::newRow("fk 1e300") << Steps([](WindowDriver& w) { w.typeInto("fk", QStringLiteral("1e300")); })
                              << "sheet-large";
}

void TestSheet::render()
{
    // The sheet as an image, to look at: the same Paint as the PDF's.
    QFETCH(Steps, steps);
    QFETCH(QString, name);
    WindowDriver w;
    steps(w);
    const QString png = QDir(testsupport::ArtifactsDir()).filePath(name);
    const QString path = png + QStringLiteral(".pdf");
    QFile::remove(path);
    QVERIFY(ExportFromTheMenu(w, path));
    if (!Readers())
        QSKIP("no PDF reader's tools here");
    Run(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("110"),
                                     QStringLiteral("-singlefile"), path, png});
    QVERIFY(QFile::exists(png + QStringLiteral(".png")));
    qInfo("rendered to %s.png", qPrintable(png));
}

void TestSheet::printThroughCups()
{
    // Run by print_test.sh with a CUPS server of its own, whose printer
    // keeps what it got in the file named here.
    const QString printed = qEnvironmentVariable("SELVORIN_PRINTED");
    if (printed.isEmpty())
        QSKIP("needs the print system of print_test.sh");
    // Qt's print support and the printing system's libraries are loaded
    // when the program is first asked to print, not before.
    const auto loaded = [] {
        QFile maps(QStringLiteral("/proc/self/maps"));
        const QByteArray all = maps.open(QIODevice::ReadOnly) ? maps.readAll() : QByteArray();
        return QStringList{QStringLiteral("Qt6PrintSupport:%1").arg(all.contains("libQt6PrintSupport")),
                           QStringLiteral("cups:%1").arg(all.contains("libcups"))};
    };
    WindowDriver w;
    w.pickWithMouse("SelSubsoil", 8);
    QCOMPARE(loaded(), (QStringList{QStringLiteral("Qt6PrintSupport:0"), QStringLiteral("cups:0")}));
    ExportAnswers answers(QString(), QStringLiteral("沈北新区住宅楼"), QStringLiteral("J-3"));
    QVERIFY(testsupport::PickFromContextMenu(w.control("f"), QStringLiteral("打印计算书")));
    QVERIFY(w.notices().texts.isEmpty());
    QCOMPARE(answers.seen, (QStringList{QStringLiteral("project"), QStringLiteral("print")}));
    QCOMPARE(loaded(), (QStringList{QStringLiteral("Qt6PrintSupport:1"), QStringLiteral("cups:1")}));
    // The job goes through the server, its filter and the printer's device.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(printed).size() > 0 &&
                                 Run(QStringLiteral("pdfinfo"), {printed}).contains(QStringLiteral("Pages:")),
                             30000);
    const QString info = Run(QStringLiteral("pdfinfo"), {printed});
    QVERIFY2(info.contains(QStringLiteral("Pages:           1")), qPrintable(info));
    QVERIFY2(info.contains(QStringLiteral("(A4)")), qPrintable(info));
    const QString text = Run(QStringLiteral("pdftotext"), {printed, QStringLiteral("-")});
    for (const QString& want : {QStringLiteral("地基承载力设计值计算书"), QStringLiteral("工程名称：沈北新区住宅楼"),
                                QStringLiteral("中砂、粗砂、砾砂和碎石土"), QStringLiteral("208.0 kPa")})
        QVERIFY2(text.contains(want), qPrintable(want + QStringLiteral(" not in:\n") + text));
}

SELVORIN_TEST_MAIN(TestSheet)
#include "tst_sheet.moc"
