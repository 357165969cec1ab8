// The calculation sheet: exported from f's context menu as a user does it,
// through the project dialog and the save dialog, and read back with a real
// PDF reader (pdftotext, pdffonts, pdfinfo from poppler); a failed export
// leaves the file that was there byte for byte and says so; past a refused
// entry no sheet is made.
#include "platform/settingsfile.h"
#include "support/driver.h"
#include "ui/footingsheet.h"
#include "ui/sheetactions.h"

#include <QBuffer>
#include <QPageSize>
#include <QPdfWriter>
#include <QTemporaryFile>
#include <QTextDocument>
#include <cmath>

#include <QFileInfo>
#include <QRegularExpression>

#include "support/disks.h"
#include <QAbstractButton>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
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
        } else if (modal->inherits("QPrintDialog") && m_path.isEmpty()) {
            // The printer the print system names first, as it comes.
            seen << QStringLiteral("print");
            QMetaObject::invokeMethod(modal, "accept", Qt::QueuedConnection);
        } else if (modal->inherits("QPrintDialog")) {
            // Printing into the file: its entry picked in the list of
            // printers, the path typed into its box, and Print clicked.
            auto* printers = modal->findChild<QComboBox*>(QStringLiteral("printers"));
            seen << QStringLiteral("print into a file, picked as “%1”").arg(printers->itemText(printers->count() - 1));
            QMetaObject::invokeMethod(
                modal,
                [modal, printers, path = m_path] {
                    printers->setCurrentIndex(printers->count() - 1);
                    auto* name = modal->findChild<QLineEdit*>(QStringLiteral("filename"));
                    name->selectAll();
                    QTest::keyClicks(name, path);
                    QAbstractButton* print = nullptr;
                    for (auto* buttons : modal->findChildren<QDialogButtonBox*>()) {
                        if (buttons->window() == modal)
                            print = buttons->button(QDialogButtonBox::Ok);
                    }
                    QTest::mouseClick(print, Qt::LeftButton);
                },
                Qt::QueuedConnection);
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

// The page's text, as a PDF reader lays it out.
QString PageText(const QString& path)
{
    return Run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
}

QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The settings file where the program remembers the names.
QString RememberedIn()
{
    return platform::SettingsFile::userFile(QStringLiteral("Selvorin"), QStringLiteral("Selvorin"));
}

} // namespace

Q_DECLARE_METATYPE(Steps)
Q_DECLARE_METATYPE(schedule::Footing)

class TestSheet : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanup() { QApplication::restoreOverrideCursor(); }

    // First: it needs a run in which no file dialog has been made yet.
    void sharedDialogSettingsLeftAlone();
    void pdfReadBack_data();
    void pdfReadBack();
    void namesWhole_data();
    void namesWhole();
    void nothingOverprints_data();
    void nothingOverprints();
    void shortestSketchHoldsItsLabels_data();
    void shortestSketchHoldsItsLabels();
    void realPdf();
    void pdfSuffixAdded_data();
    void pdfSuffixAdded();
    void copyCarriesTheSheet();
    void pastARefusalNoSheet_data();
    void pastARefusalNoSheet();
    void failedExportKeepsTheOldFile_data();
    void failedExportKeepsTheOldFile();
    void settingsOnAFullDisk();
    void dialogStateOnAFullDisk_data();
    void dialogStateOnAFullDisk();
    void namesOnOneLine_data();
    void namesOnOneLine();
    void longestNameOnThePageWhole();
    void overlongPasteRefused();
    void projectRemembered_data();
    void projectRemembered();
    void damagedSettings();
    void printToFile_data();
    void printToFile();
    void unreadableSettingsToldOnce_data();
    void unreadableSettingsToldOnce();
    void otherSettingsKept();
    void printThroughCups();
    void printedNamesWhole_data();
    void printedNamesWhole();

private:
    QTemporaryDir m_dir;
};

void TestSheet::initTestCase()
{
    // The settings the program remembers go to a folder of the test's own
    // (testsupport::KeepSettingsApart); Qt's save dialog is used on every
    // platform, so that it can be answered.
    QStandardPaths::setTestModeEnabled(true);
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    // Whatever an earlier run left there, a FIFO too, goes unread.
    QFile::remove(RememberedIn());
    QFile::remove(RememberedIn() + QStringLiteral(".fifo"));
    QVERIFY(m_dir.isValid());
}

namespace {

// The sheet as a checker reads it: each section's lines, as a PDF reader
// lays the page out, without the blanks the layout puts between words.
struct CheckedSheet
{
    QString project;         // the line of the project's name and the footing's number
    QString mark;            // what stands between it and the first section
    QStringList basis;       // 一、设计依据
    QStringList table;       // 二、计算参数
    QStringList calculation; // 三、计算过程
    QStringList sketch;      // 四、基础剖面示意
    QString result;          // 五、计算结果, up to the signatures
    QString signatures;      // their line
};

QString Squeezed(QString text)
{
    static const QRegularExpression blanks(QStringLiteral("[\\s\\x{3000}]"));
    return text.remove(blanks);
}

// The page's lines, as a PDF reader lays them out.
CheckedSheet Check(const QStringList& lines)
{
    CheckedSheet sheet;
    QStringList* section = nullptr;
    QStringList mark;
    QStringList result;
    for (const QString& line : lines) {
        const QString squeezed = Squeezed(line);
        if (squeezed.startsWith(QStringLiteral("工程名称："))) {
            sheet.project = squeezed;
            section = &mark;
        } else if (squeezed == QStringLiteral("一、设计依据")) {
            section = &sheet.basis;
        } else if (squeezed == QStringLiteral("二、计算参数")) {
            section = &sheet.table;
        } else if (squeezed == QStringLiteral("三、计算过程")) {
            section = &sheet.calculation;
        } else if (squeezed == QStringLiteral("四、基础剖面示意")) {
            section = &sheet.sketch;
        } else if (squeezed == QStringLiteral("五、计算结果")) {
            section = &result;
        } else if (squeezed.startsWith(QStringLiteral("计算："))) {
            sheet.signatures = squeezed;
            section = nullptr;
        } else if (section != nullptr && !squeezed.isEmpty()) {
            *section << squeezed;
        }
    }
    sheet.mark = mark.join(QString());
    sheet.result = result.join(QString());
    return sheet;
}

CheckedSheet Check(const QString& pdf)
{
    return Check(Run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
                     .split(QLatin1Char('\n')));
}

// The row of the table that begins with the parameter's name, with the lines
// its cells wrap onto: what stands in it, left to right.
QString Row(const QStringList& table, const QString& name)
{
    static const QStringList names{QStringLiteral("fk地基承载力标准值"), QStringLiteral("b基础宽度"),
                                   QStringLiteral("d基础埋深"), QStringLiteral("γ基底以下土的重度"),
                                   QStringLiteral("γ0基底以上土的加权平均重度")};
    QString row;
    bool in = false;
    for (const QString& line : table) {
        const bool starts =
            std::any_of(names.begin(), names.end(), [&](const QString& n) { return line.startsWith(n); });
        if (starts)
            in = line.startsWith(Squeezed(name));
        if (in)
            row += line;
    }
    return row;
}

// A row as the design has it: the name, the box's text, the value in use
// with its unit, and on what ground.
struct ExpectedRow
{
    QString name;
    QString typed;
    QString used;
    QString why;
};

// The mark of a sheet nobody can sign.
const QString kUnfit = QStringLiteral("本计算书的输入未完整确定，不得作为设计依据");

} // namespace

Q_DECLARE_METATYPE(QList<ExpectedRow>)

void TestSheet::pdfReadBack_data()
{
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<QStringList>("unfit"); // its reasons; none where one can sign
    QTest::addColumn<QStringList>("basis");
    QTest::addColumn<QList<ExpectedRow>>("rows");
    QTest::addColumn<QStringList>("calculation");
    QTest::addColumn<QStringList>("sketch");
    QTest::addColumn<QString>("result");
    // The worked numbers of the program's rules; every row of the table that
    // a case changes, every line of the calculation, the labels of the
    // sketch, and the result as its box holds it.
    const ExpectedRow fk120{QStringLiteral("fk 地基承载力标准值"), QStringLiteral("120"), QStringLiteral("120 kPa"),
                            QStringLiteral("按输入值")};
    const ExpectedRow b2{QStringLiteral("b 基础宽度"), QStringLiteral("2.0"), QStringLiteral("3 m"),
                         QStringLiteral("b<3 m，按 3 m 取值")};
    const ExpectedRow d15{QStringLiteral("d 基础埋深"), QStringLiteral("1.5"), QStringLiteral("1.5 m"),
                          QStringLiteral("按输入值")};
    const ExpectedRow gamma18{QStringLiteral("γ 基底以下土的重度"), QStringLiteral("18"), QStringLiteral("18 kN/m³"),
                              QStringLiteral("按输入值")};
    const ExpectedRow gamma020{QStringLiteral("γ0 基底以上土的加权平均重度"), QStringLiteral("20"),
                               QStringLiteral("20 kN/m³"), QStringLiteral("按输入值")};
    const QString formula = QStringLiteral("f = fk + ηb·γ·(b−3) + ηd·γ0·(d−dMin)");
    const QString gb = QStringLiteral("规范：《建筑地基基础设计规范》GBJ 7-89");
    const QString superseded = QStringLiteral("注：GBJ 7-89 已由 GB 50007-2002 代替，现行为 GB 50007-2011。"
                                              "本计算书按 GBJ 7-89 的规定计算，使用前请确认工程应遵循的规范。");
    const QString db = QStringLiteral("规范：《沈阳城区地基规范》DB21-907-96");
    const QString kind1 = QStringLiteral("淤泥和淤泥质土，fk<50 kPa");
    const QString kind9 = QStringLiteral("中砂、粗砂、砾砂和碎石土");
    const QString oneDecimal = QStringLiteral("注：f 取一位小数，四舍五入。");
    const QString mismatch1 = QStringLiteral("注：所选持力层为“淤泥和淤泥质土，fk<50 kPa”，而 fk 取 %1 kPa，两者不符，"
                                             "请核对持力层的选择与 fk 的取值。");

    QTest::newRow("start-up, b 2.0")
        << Steps([](WindowDriver&) {}) << QStringList{}
        << QStringList{gb, superseded, QStringLiteral("基础持力层：") + kind1,
                       QStringLiteral("承载力修正系数：按规范表取 ηb = 0.0，ηd = 1.0；最小埋深 dMin = 0.5 m"),
                       mismatch1.arg(QStringLiteral("120"))}
        << QList<ExpectedRow>{fk120, b2, d15, gamma18, gamma020}
        << QStringList{formula, QStringLiteral("= 120 + 0×18×(3−3) + 1×20×(1.5−0.5)"), QStringLiteral("= 120 + 0 + 20"),
                       QStringLiteral("= 140.0 kPa"), oneDecimal}
        << QStringList{QStringLiteral("d = 1.5 m"),      QStringLiteral("b = 2 m"),
                       QStringLiteral("计算取 b = 3 m"), QStringLiteral("γ0 = 20 kN/m³"),
                       QStringLiteral("γ = 18 kN/m³"),   QStringLiteral("持力层：") + kind1,
                       QStringLiteral("fk = 120 kPa"),   QStringLiteral("基础剖面示意，基础宽度按输入值，按比例绘制")}
        << QStringLiteral("地基承载力设计值 f = 140.0 kPa");
    QTest::newRow("b 8") << Steps([](WindowDriver& w) {
        w.pickWithMouse("SelSubsoil", 8);
        Enter(w, "dwidth", "8");
    }) << QStringList{} << QStringList{gb}
                         << QList<ExpectedRow>{{b2.name, QStringLiteral("8"), QStringLiteral("6 m"),
                                                QStringLiteral("b>6 m，按 6 m 取值")}}
                         << QStringList{formula, QStringLiteral("= 120 + 3×18×(6−3) + 4.4×20×(1.5−0.5)"),
                                        QStringLiteral("= 120 + 162 + 88"), QStringLiteral("= 370.0 kPa")}
                         << QStringList{QStringLiteral("d = 1.5 m"), QStringLiteral("b = 8 m"),
                                        QStringLiteral("计算取 b = 6 m")}
                         << QStringLiteral("地基承载力设计值 f = 370.0 kPa");
    QTest::newRow("no stratum") << Steps([](WindowDriver& w) { w.pickWithMouse("SelCode", 1); })
                                << QStringList{QStringLiteral("未选定持力层")}
                                << QStringList{db, QStringLiteral("基础持力层：未选定"),
                                               QStringLiteral(
                                                   "承载力修正系数：未选定持力层，按 ηb = 0.0、ηd = 1.0 计算；"
                                                   "最小埋深 dMin = 1.5 m")}
                                << QList<ExpectedRow>{fk120, b2, d15}
                                << QStringList{formula, QStringLiteral("= 120 + 0×18×(3−3) + 1×20×(1.5−1.5)"),
                                               QStringLiteral("= 120 + 0 + 0"), QStringLiteral("= 120.0 kPa")}
                                << QStringList{QStringLiteral("持力层：未选定"), QStringLiteral("d = 1.5 m")}
                                << QStringLiteral("地基承载力设计值 f = 120.0 kPa");
    QTest::newRow("fk not a number") << Steps([](WindowDriver& w) { w.typeInto("fk", QStringLiteral("120kPa")); })
                                     << QStringList{QStringLiteral("fk 的输入值不是数值，按 0 计")} << QStringList{gb}
                                     << QList<ExpectedRow>{{fk120.name, QStringLiteral("120kPa"),
                                                            QStringLiteral("0 kPa"),
                                                            QStringLiteral("不是数值，按 0 取值")}}
                                     << QStringList{formula, QStringLiteral("= 0 + 0×18×(3−3) + 1×20×(1.5−0.5)"),
                                                    QStringLiteral("= 0 + 0 + 20"), QStringLiteral("= 20.0 kPa")}
                                     << QStringList{QStringLiteral("fk = 0 kPa")}
                                     << QStringLiteral("地基承载力设计值 f = 20.0 kPa");
    QTest::newRow("fk empty") << Steps([](WindowDriver& w) { w.typeInto("fk", QString()); })
                              << QStringList{QStringLiteral("fk 未输入，按 0 计")} << QStringList{gb}
                              << QList<ExpectedRow>{{fk120.name, QStringLiteral("（空）"), QStringLiteral("0 kPa"),
                                                     QStringLiteral("未输入，按 0 取值")}}
                              << QStringList{formula} << QStringList{QStringLiteral("fk = 0 kPa")}
                              << QStringLiteral("地基承载力设计值 f = 20.0 kPa");
    QTest::newRow("d below dMin after a change of code")
        << Steps([](WindowDriver& w) {
               w.pickWithMouse("depth", 0); // 1.0 under GB7-89
               w.pickWithMouse("SelCode", 1);
           })
        << QStringList{QStringLiteral("未选定持力层"), QStringLiteral("d = 1 m 小于 DB21-907-96 的最小埋深 1.5 m")}
        << QStringList{db}
        << QList<ExpectedRow>{{d15.name, QStringLiteral("1.0"), QStringLiteral("1 m"),
                               QStringLiteral("d 小于 DB21-907-96 的最小埋深 1.5 m，深度修正项为负")}}
        << QStringList{formula, QStringLiteral("= 120 + 0×18×(3−3) + 1×20×(1−1.5)"), QStringLiteral("= 120 + 0 − 10"),
                       QStringLiteral("= 110.0 kPa")}
        << QStringList{QStringLiteral("d = 1 m")} << QStringLiteral("地基承载力设计值 f = 110.0 kPa");
    QTest::newRow("γ0 1e308, overflow")
        << Steps([](WindowDriver& w) {
               w.pickWithMouse("SelSubsoil", 8);
               Enter(w, "unitr0", "1e308");
           })
        << QStringList{QStringLiteral("计算溢出，f 无法算出")}
        << QStringList{gb, superseded, QStringLiteral("基础持力层：") + kind9}
        << QList<ExpectedRow>{{gamma020.name, QStringLiteral("1e308"), QStringLiteral("1×10³⁰⁸ kN/m³"),
                               QStringLiteral("按输入值")}}
        << QStringList{formula, QStringLiteral("= 120 + 3×18×(3−3) + 4.4×1×10³⁰⁸×(1.5−0.5)"),
                       QStringLiteral("= 120 + 0 + 超出范围"),
                       QStringLiteral("ηd×γ0 超出计算的数值范围（约 ±1.8×10³⁰⁸），f 无法算出。")}
        << QStringList{QStringLiteral("γ0 = 1×10³⁰⁸ kN/m³")}
        << QStringLiteral("f 无法算出：ηd×γ0 超出计算的数值范围（溢出），请检查输入值");
    QTest::newRow("fk 1e300")
        << Steps([](WindowDriver& w) { w.typeInto("fk", QStringLiteral("1e300")); }) << QStringList{}
        << QStringList{gb, superseded, QStringLiteral("基础持力层：") + kind1,
                       QStringLiteral("承载力修正系数：按规范表取 ηb = 0.0，ηd = 1.0；最小埋深 dMin = 0.5 m"),
                       mismatch1.arg(QStringLiteral("1×10³⁰⁰"))}
        << QList<ExpectedRow>{{fk120.name, QStringLiteral("1e300"), QStringLiteral("1×10³⁰⁰ kPa"),
                               QStringLiteral("按输入值")}}
        << QStringList{formula, QStringLiteral("= 1×10³⁰⁰ + 0×18×(3−3) + 1×20×(1.5−0.5)"),
                       QStringLiteral("= 1×10³⁰⁰ + 0 + 20"), QStringLiteral("≈ 1×10³⁰⁰ kPa"),
                       QStringLiteral("注：“≈”表示该行数值已舍入为十二位有效数字。")}
        << QStringList{QStringLiteral("fk = 1×10³⁰⁰ kPa")} << QStringLiteral("地基承载力设计值 f ≈ 1×10³⁰⁰ kPa");
    // Numbers of twelve significant digits and more in every box the window
    // takes them in: each whole in its cell, as typed and in use with its
    // unit, the row on one line.
    QTest::newRow("twelve digits and more in every box")
        << Steps([](WindowDriver& w) {
               Enter(w, "dwidth", "3.14159265359");
               Enter(w, "depth", "1.23456789012");
               Enter(w, "unitr", "1.23456789012e-300");
               Enter(w, "unitr0", "12.3456789012");
               w.typeInto("fk", QStringLiteral("-1.23456789012e300"));
           })
        << QStringList{} << QStringList{gb}
        << QList<ExpectedRow>{{fk120.name, QStringLiteral("-1.23456789012e300"),
                               QStringLiteral("-1.23456789012×10³⁰⁰ kPa"), QStringLiteral("按输入值")},
                              {b2.name, QStringLiteral("3.14159265359"), QStringLiteral("3.14159265359 m"),
                               QStringLiteral("按输入值")},
                              {d15.name, QStringLiteral("1.23456789012"), QStringLiteral("1.23456789012 m"),
                               QStringLiteral("按输入值")},
                              {gamma18.name, QStringLiteral("1.23456789012e-300"),
                               QStringLiteral("1.23456789012×10⁻³⁰⁰ kN/m³"), QStringLiteral("按输入值")},
                              {gamma020.name, QStringLiteral("12.3456789012"), QStringLiteral("12.3456789012 kN/m³"),
                               QStringLiteral("按输入值")}}
        << QStringList{formula} // −1.23456789012×10³⁰⁰ + 0 + 1×12.3456789012×(1.23456789012 − 0.5).
        << QStringList{QStringLiteral("d = 1.23456789012 m"), QStringLiteral("b = 3.14159265359 m"),
                       QStringLiteral("γ0 = 12.3456789012 kN/m³"), QStringLiteral("γ = 1.23456789012×10⁻³⁰⁰ kN/m³"),
                       QStringLiteral("fk = -1.23456789012×10³⁰⁰ kPa")}
        << QStringLiteral("地基承载力设计值 f ≈ -1.23456789012×10³⁰⁰ kPa");
    QTest::newRow("a deep footing, d 12.5, f 1000 or more")
        << Steps([](WindowDriver& w) {
               w.pickWithMouse("SelSubsoil", 8);
               Enter(w, "depth", "12.5");
           })
        << QStringList{} << QStringList{gb}
        << QList<ExpectedRow>{{d15.name, QStringLiteral("12.5"), QStringLiteral("12.5 m"), QStringLiteral("按输入值")}}
        << QStringList{formula, QStringLiteral("= 120 + 3×18×(3−3) + 4.4×20×(12.5−0.5)"),
                       QStringLiteral("= 120 + 0 + 1056"), QStringLiteral("= 1176.0 kPa")}
        << QStringList{QStringLiteral("d = 12.5 m"), QStringLiteral("b = 2 m"), QStringLiteral("埋深未按比例绘制")}
        << QStringLiteral("地基承载力设计值 f = 1176.0 kPa");
    QTest::newRow("DB21-907-96, kind 6, b 4, d 2.0")
        << Steps([](WindowDriver& w) {
               w.pickWithMouse("SelCode", 1);
               w.pickWithMouse("SelSubsoil", 5);
               Enter(w, "dwidth", "4.0");
               w.pickWithMouse("depth", 2);
           })
        << QStringList{}
        << QStringList{db, QStringLiteral("基础持力层：e 及 IL 均<0.85 的粘土"),
                       QStringLiteral("承载力修正系数：按规范表取 ηb = 0.3，ηd = 1.5；最小埋深 dMin = 1.5 m")}
        << QList<ExpectedRow>{{b2.name, QStringLiteral("4.0"), QStringLiteral("4 m"), QStringLiteral("按输入值")},
                              {d15.name, QStringLiteral("2.0"), QStringLiteral("2 m"), QStringLiteral("按输入值")}}
        << QStringList{formula, QStringLiteral("= 120 + 0.3×18×(4−3) + 1.5×20×(2−1.5)"),
                       QStringLiteral("= 120 + 5.4 + 15"), QStringLiteral("= 140.4 kPa")}
        << QStringList{QStringLiteral("d = 2 m"), QStringLiteral("b = 4 m")}
        << QStringLiteral("地基承载力设计值 f = 140.4 kPa");
    QTest::newRow("a half-way sum, f rounded the other way")
        << Steps([](WindowDriver& w) {
               w.pickWithMouse("SelSubsoil", 4);
               Enter(w, "dwidth", "4");
               Enter(w, "depth", "0.5");
               Enter(w, "unitr", "19");
               w.typeInto("fk", QStringLiteral("100"));
           })
        << QStringList{} << QStringList{gb, superseded, QStringLiteral("基础持力层：红粘土，αw≤0.8")}
        << QList<ExpectedRow>{}
        << QStringList{formula, QStringLiteral("= 100 + 0.15×19×(4−3) + 1.4×20×(0.5−0.5)"),
                       QStringLiteral("= 100 + 2.85 + 0"), QStringLiteral("= 102.8 kPa"),
                       QStringLiteral(
                           "上式各项之和为 102.85，恰在 102.8 与 102.9 的正中；计算中各数保留约十六位有效数字，"
                           "f 的计算值为 102.849999999999994…，略小于 102.85，四舍五入取 f = 102.8 kPa。")}
        << QStringList{QStringLiteral("d = 0.5 m"), QStringLiteral("b = 4 m")}
        << QStringLiteral("地基承载力设计值 f = 102.8 kPa");
    QTest::newRow("a negative half-way sum")
        << Steps([](WindowDriver& w) {
               Enter(w, "depth", "0.5");
               w.typeInto("fk", QStringLiteral("-102.85"));
           })
        << QStringList{} << QStringList{gb} << QList<ExpectedRow>{}
        << QStringList{formula, QStringLiteral("= -102.85 + 0×18×(3−3) + 1×20×(0.5−0.5)"),
                       QStringLiteral("= -102.85 + 0 + 0"), QStringLiteral("= -102.8 kPa"),
                       QStringLiteral(
                           "上式各项之和为 -102.85，恰在 -102.9 与 -102.8 的正中；计算中各数保留约十六位有效数字，"
                           "f 的计算值为 -102.849999999999994…，略大于 -102.85，四舍五入取 f = -102.8 kPa。")}
        << QStringList{QStringLiteral("fk = -102.85 kPa")} << QStringLiteral("地基承载力设计值 f = -102.8 kPa");
}

void TestSheet::pdfReadBack()
{
    QFETCH(Steps, steps);
    QFETCH(QStringList, unfit);
    QFETCH(QStringList, basis);
    QFETCH(QList<ExpectedRow>, rows);
    QFETCH(QStringList, calculation);
    QFETCH(QStringList, sketch);
    QFETCH(QString, result);
    WindowDriver w;
    steps(w);
    const QString name = QStringLiteral("sheet-%1")
                             .arg(QString::fromUtf8(QTest::currentDataTag()))
                             .replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9.]+")), QStringLiteral("-"));
    const QString path = QDir(testsupport::ArtifactsDir()).filePath(name + QStringLiteral(".pdf"));
    QFile::remove(path);
    QVERIFY(ExportFromTheMenu(w, path));
    QVERIFY(w.notices().texts.isEmpty());
    QVERIFY(Contents(path).startsWith("%PDF-"));
    if (!Readers())
        QSKIP("no PDF reader's tools here");
    // To look at.
    Run(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("110"),
                                     QStringLiteral("-singlefile"), path, QString(path).chopped(4)});
    const CheckedSheet sheet = Check(path);
    QCOMPARE(sheet.project, QStringLiteral("工程名称：沈北新区住宅楼基础编号：J-3"));
    // The mark under the header and in the result's box, with its reasons,
    // where nobody can sign; none elsewhere.
    const QString reasons = unfit.join(QStringLiteral("；"));
    QCOMPARE(sheet.mark, unfit.isEmpty() ? QString() : Squeezed(kUnfit + QStringLiteral("原因：") + reasons));
    QCOMPARE(sheet.result, Squeezed(unfit.isEmpty() ? result : result + kUnfit + QStringLiteral("：") + reasons));
    // The design basis line by line, from its first line (a note may wrap
    // onto the next line).
    const QString based = sheet.basis.join(QString());
    QVERIFY2(based.startsWith(Squeezed(basis.join(QString()))), qPrintable(based));
    // Each row whole: name, as typed, in use with its unit, on what ground.
    for (const ExpectedRow& row : rows)
        QCOMPARE(Row(sheet.table, row.name), Squeezed(row.name + row.typed + row.used + row.why));
    // The calculation from its first line, in order, none cut (a sentence
    // may wrap onto the next line).
    const QString worked = sheet.calculation.join(QString());
    QVERIFY2(worked.startsWith(Squeezed(calculation.join(QString()))), qPrintable(worked));
    // The sketch's labels, in the sketch.
    const QString drawn = sheet.sketch.join(QString());
    for (const QString& label : sketch)
        QVERIFY2(drawn.contains(Squeezed(label)), qPrintable(label + QStringLiteral(" not in the sketch: ") + drawn));
    QCOMPARE(sheet.signatures, QStringLiteral("计算：校对：审核：日期："));
    // Nothing on the page is cut.
    QVERIFY(!PageText(path).contains(QStringLiteral("…")) || calculation.join(QString()).contains(QStringLiteral("…")));
}

namespace {

// The footings' numbers and the projects' names a sheet is read back for:
// ordinary numbers, and names of every length the line takes beside a
// footing's number, in Latin letters, Chinese, digits and full-width forms.
QList<sheet::Project> NameRows()
{
    QList<sheet::Project> rows;
    QStringList footings;
    for (int i = 1; i <= 20; ++i)
        footings << QStringLiteral("J-%1").arg(i);
    footings << QStringLiteral("J-14A") << QStringLiteral("ZJ-101") << QStringLiteral("基础10")
             << QStringLiteral("DJ-1") << QStringLiteral("DJ-9") << QStringLiteral("JL-10") << QStringLiteral("JL-30")
             << QStringLiteral("JC-19") << QStringLiteral("ff") << QStringLiteral("iii")
             << QStringLiteral("Ｊ－１４Ａ");
    for (const QString& footing : std::as_const(footings))
        rows.append({QStringLiteral("沈北新区住宅楼"), footing});
    for (const QString& cycle : {QStringLiteral("Shenbeixinqu"), QStringLiteral("沈北新区住宅楼工程"),
                                 QStringLiteral("0123456789"), QStringLiteral("ＳＨＥＮ０１２３")}) {
        for (int n = 1;; ++n) {
            QString name;
            for (int i = 0; i < n; ++i)
                name += cycle.at(i % cycle.size());
            const sheet::Project project{name, QStringLiteral("J-14A")};
            if (!sheet::ProjectFitsItsLine(project))
                break;
            rows.append(project);
        }
    }
    return rows;
}

// A sheet of the window's state at start-up, named as given.
sheet::Sheet StartupSheet(const sheet::Project& project)
{
    calc::BearingParams params = calc::StartupParams();
    const calc::Outcome outcome = calc::Compute(params);
    const working::Shown shown{1,
                               QStringLiteral("《建筑地基基础设计规范GB7-89》"),
                               1,
                               QStringLiteral("淤泥和淤泥质土fk<50kPa"),
                               QStringLiteral("0.0"),
                               QStringLiteral("1.0"),
                               QStringLiteral("2.0"),
                               QStringLiteral("1.5"),
                               QStringLiteral("120"),
                               QStringLiteral("18"),
                               QStringLiteral("20"),
                               QStringLiteral("140.0")};
    ui::Record record;
    record.b = {ui::Why::Shown, shown.width, false};
    record.d = {ui::Why::Shown, shown.depth, false};
    record.fk = {ui::Why::Shown, shown.fk, false};
    record.gamma = {ui::Why::Shown, shown.gamma, false};
    record.gamma0 = {ui::Why::Shown, shown.gamma0, false};
    return {working::Set(outcome, shown.result, record, shown, project), QDateTime(QDate(2026, 12, 18), QTime(9, 0)),
            QStringLiteral("Selvorin 0.1.0")};
}

// The sheets painted on the pages of one PDF at the resolution, each as the
// sheet's own page: what a device of that resolution is given.
QByteArray PaintedAt(int dpi, const QList<sheet::Sheet>& sheets)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(dpi);
    QPainter painter(&writer);
    for (qsizetype i = 0; i < sheets.size(); ++i) {
        if (i > 0)
            writer.newPage();
        sheet::Paint(painter, QRectF(QPointF(0, 0), writer.pageLayout().fullRectPixels(dpi).size()), dpi, sheets.at(i));
    }
    painter.end();
    return buffer.data();
}

// Each page's text of the PDF, as a PDF reader lays it out.
QStringList PagesOf(const QByteArray& pdf)
{
    QTemporaryFile file;
    if (!file.open() || file.write(pdf) != pdf.size() || !file.flush())
        return {};
    QStringList pages = PageText(file.fileName()).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.constLast().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

} // namespace

void TestSheet::namesWhole_data()
{
    QTest::addColumn<int>("row");
    const QList<sheet::Project> rows = NameRows();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const sheet::Project& project = rows.at(i);
        if (project.footing != QLatin1String("J-14A") || project.name == QLatin1String("沈北新区住宅楼"))
            QTest::addRow("footing %s", qPrintable(project.footing)) << int(i);
        else
            QTest::addRow("name %s, %d characters", qPrintable(project.name.left(4)), int(project.name.size()))
                << int(i);
    }
}

void TestSheet::namesWhole()
{
    // Each name whole on its line, on the page as it is exported and as
    // devices of other resolutions (printers', screens') are given it: the
    // page is laid out the same on all of them.
    QFETCH(int, row);
    if (!Readers())
        QSKIP("no PDF reader's tools here");
    static const QList<sheet::Project> rows = NameRows();
    static const QList<int> resolutions{72, 300, 600, 1200, 2400};
    static const QList<QStringList> painted = [] {
        QList<sheet::Sheet> sheets;
        for (const sheet::Project& project : rows)
            sheets << StartupSheet(project);
        QList<QStringList> pages;
        for (const int dpi : resolutions)
            pages << PagesOf(PaintedAt(dpi, sheets));
        return pages;
    }();
    const sheet::Project& project = rows.at(row);
    const QString line =
        Squeezed(QStringLiteral("工程名称：") + project.name + QStringLiteral("基础编号：") + project.footing);
    for (qsizetype i = 0; i < resolutions.size(); ++i) {
        const QString page = painted.at(i).value(row);
        QVERIFY2(Check(page.split(QLatin1Char('\n'))).project == line,
                 qPrintable(QStringLiteral("at %1 dpi: %2").arg(resolutions.at(i)).arg(page.left(400))));
        QVERIFY(!page.contains(QStringLiteral("…")));
    }
    // The sheet as the export writes it.
    const QString exported = PagesOf(sheet::Pdf(StartupSheet(project))).value(0);
    QCOMPARE(Check(exported.split(QLatin1Char('\n'))).project, line);
}

void TestSheet::nothingOverprints_data()
{
    QTest::addColumn<Steps>("steps");
    // The sketch's labels, each with its number and its unit, that stand
    // whole on a line of the sketch; none where the page leaves the sketch
    // out.
    QTest::addColumn<QStringList>("whole");
    QTest::newRow("fk 1e300") << Steps([](WindowDriver& w) { w.typeInto("fk", QStringLiteral("1e300")); })
                              << QStringList{QStringLiteral("fk = 1×10³⁰⁰ kPa"), QStringLiteral("d = 1.5 m")};
    QTest::newRow("γ0 1e308") << Steps([](WindowDriver& w) {
        w.pickWithMouse("SelSubsoil", 8);
        Enter(w, "unitr0", "1e308");
    }) << QStringList{QStringLiteral("γ0 = 1×10³⁰⁸ kN/m³")};
    QTest::newRow("a half-way sum") << Steps([](WindowDriver& w) {
        w.pickWithMouse("SelSubsoil", 4);
        Enter(w, "dwidth", "4");
        Enter(w, "depth", "0.5");
        Enter(w, "unitr", "19");
        w.typeInto("fk", QStringLiteral("100"));
    })
                                    << QStringList{QStringLiteral("b = 4 m"), QStringLiteral("d = 0.5 m"),
                                                   QStringLiteral("γ = 19 kN/m³"), QStringLiteral("fk = 100 kPa")};
    // No code, no stratum, d below dMin, fk a long text that is no number.
    QTest::newRow("every reason at once") << Steps([](WindowDriver& w) {
        w.pickWithMouse("depth", 0);
        w.pickWithMouse("SelCode", 1);
        w.typeInto("fk", QString(300, QLatin1Char('x')));
        w.typeInto("SelCode", QStringLiteral("规范"));
    }) << QStringList{};
    QTest::newRow("long numbers everywhere")
        << Steps([](WindowDriver& w) {
               w.pickWithMouse("SelSubsoil", 8);
               Enter(w, "dwidth", "4.12345678901234567890");
               Enter(w, "depth", "123456789.123456789012");
               Enter(w, "unitr", "17.1234567890123456789");
               Enter(w, "unitr0", "19.9876543210987654321");
               w.typeInto("fk", QStringLiteral("-0.000012345678901234567"));
           })
        << QStringList{QStringLiteral("d = 123456789.123 m"), QStringLiteral("b = 4.12345678901 m"),
                       QStringLiteral("γ = 17.123456789 kN/m³"), QStringLiteral("γ0 = 19.9876543211 kN/m³"),
                       QStringLiteral("fk = -1.23456789012×10⁻⁵ kPa")};
    // The longest numbers each box takes (b any, d not below dMin, γ not
    // below 0, γ0 not below 10, fk any), a different one in each, and the
    // longest strata's names: the footing drawn as narrow, as wide and as
    // deep as it is drawn, the labels right of it over the most lines.
    QTest::newRow("the longest numbers in every box, a narrow footing")
        << Steps([](WindowDriver& w) {
               w.pickWithMouse("SelSubsoil", 2);
               Enter(w, "dwidth", "2.34567890123e-300");
               Enter(w, "depth", "3.45678901234e300");
               Enter(w, "unitr", "4.56789012345e-300");
               Enter(w, "unitr0", "5.67890123456e300");
               w.typeInto("fk", QStringLiteral("-1.23456789012e-300"));
           })
        << QStringList{QStringLiteral("d = 3.45678901234×10³⁰⁰ m"),
                       QStringLiteral("b = 2.34567890123×10⁻³⁰⁰ m"),
                       QStringLiteral("计算取 b = 3 m"),
                       QStringLiteral("γ = 4.56789012345×10⁻³⁰⁰ kN/m³"),
                       QStringLiteral("5.67890123456×10³⁰⁰ kN/m³"),
                       QStringLiteral("fk = -1.23456789012×10⁻³⁰⁰ kPa")};
    QTest::newRow("a wide and deep footing, the soils' labels over more lines")
        << Steps([](WindowDriver& w) {
               w.pickWithMouse("SelSubsoil", 2);
               Enter(w, "dwidth", "2.34567890123e300");
               Enter(w, "depth", "3.45678901234e300");
               Enter(w, "unitr", "4.56789012345e-300");
           })
        << QStringList{QStringLiteral("d = 3.45678901234×10³⁰⁰ m"),
                       QStringLiteral("b = 2.34567890123×10³⁰⁰ m"),
                       QStringLiteral("计算取 b = 6 m"),
                       QStringLiteral("4.56789012345×10⁻³⁰⁰ kN/m³"),
                       QStringLiteral("fk = 120 kPa"),
                       QStringLiteral("20 kN/m³")};
    QTest::newRow("a wide footing drawn shallow, fk≥50 kPa")
        << Steps([](WindowDriver& w) {
               w.pickWithMouse("SelSubsoil", 1);
               Enter(w, "dwidth", "2.34567890123e300");
               Enter(w, "depth", "12.3456789012");
               Enter(w, "unitr0", "5.67890123456e300");
               w.typeInto("fk", QStringLiteral("-1.23456789012e300"));
           })
        << QStringList{QStringLiteral("d = 12.3456789012 m"), QStringLiteral("fk≥50 kPa"),
                       QStringLiteral("5.67890123456×10³⁰⁰ kN/m³"), QStringLiteral("-1.23456789012×10³⁰⁰ kPa")};
    QTest::newRow("a wide and deep footing on sand")
        << Steps([](WindowDriver& w) {
               w.pickWithMouse("SelSubsoil", 7);
               Enter(w, "dwidth", "20");
               Enter(w, "depth", "100");
           })
        << QStringList{QStringLiteral("d = 100 m"), QStringLiteral("b = 20 m"), QStringLiteral("计算取 b = 6 m"),
                       QStringLiteral("γ = 18 kN/m³"), QStringLiteral("fk = 120 kPa")};
}

namespace {

// A word of the page and its box, in points from the page's top left.
struct Word
{
    QRectF box;
    QString text;
};

// The page's words as pdftotext -bbox reads them; with -bbox-layout, its
// lines (each with the words of it joined, its box in `box`).
QList<Word> WordsOf(const QString& path, bool lines = false)
{
    const QString boxes =
        Run(QStringLiteral("pdftotext"),
            {lines ? QStringLiteral("-bbox-layout") : QStringLiteral("-bbox"), path, QStringLiteral("-")});
    static const QRegularExpression element(QStringLiteral(
        R"re(<(word|line) xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)(?:</word>)?)re"));
    QList<Word> words;
    for (auto it = element.globalMatch(boxes); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QRectF box(QPointF(match.captured(2).toDouble(), match.captured(3).toDouble()),
                         QPointF(match.captured(4).toDouble(), match.captured(5).toDouble()));
        if (match.captured(1) == QLatin1String("line"))
            words.append({box, QString()});
        else if (lines && !words.isEmpty())
            words.last().text += match.captured(6);
        else
            words.append({box, match.captured(6)});
    }
    return words;
}

// What overprints what on the page, and the sketch's labels among `whole`
// that do not stand whole on one of its lines: each a sentence; none when
// the page is right. No two words' ink overprints: their boxes, but for the
// top of a box, above the letters, and its lower part, where the descenders
// and a subscript's lowered line reach, share no more than the width of a
// hair (a subscript stands right at the end of its letter). In the sketch,
// between its section's heading and the next, the caption stands under
// every label, and each label of `whole` (a number with its unit) on one
// line.
QStringList Overprints(const QString& path, const QStringList& whole)
{
    QStringList problems;
    const QList<Word> words = WordsOf(path);
    constexpr double kHair = 0.1;
    const auto ink = [](const QRectF& box) { return box.adjusted(0, 0.15 * box.height(), 0, -0.3 * box.height()); };
    for (qsizetype i = 0; i < words.size(); ++i) {
        for (qsizetype j = i + 1; j < words.size(); ++j) {
            const QRectF shared = ink(words.at(i).box).intersected(ink(words.at(j).box));
            if (shared.width() > kHair && shared.height() > kHair)
                problems << QStringLiteral("“%1” over “%2”").arg(words.at(i).text, words.at(j).text);
        }
    }
    const auto at = [&](const QString& text) {
        const auto found =
            std::find_if(words.begin(), words.end(), [&](const Word& word) { return word.text == text; });
        return found != words.end() ? found->box : QRectF();
    };
    const double sketchTop = at(QStringLiteral("四、基础剖面示意")).bottom();
    const double sketchBottom = at(QStringLiteral("五、计算结果")).top();
    if (sketchTop <= 0 || sketchBottom <= sketchTop)
        return problems << QStringLiteral("no sketch's section");
    const auto inSketch = [&](const Word& word) {
        return word.box.top() >= sketchTop && word.box.bottom() <= sketchBottom;
    };
    const auto caption = std::find_if(words.begin(), words.end(), [&](const Word& word) {
        return inSketch(word) && word.text.startsWith(QStringLiteral("基础剖面示意，"));
    });
    if (caption != words.end()) {
        for (const Word& word : words) {
            if (inSketch(word) && &word != &*caption && word.box.bottom() > caption->box.top() + kHair)
                problems << QStringLiteral("“%1” beside the caption").arg(word.text);
        }
    }
    QStringList lines;
    for (const Word& line : WordsOf(path, true)) {
        if (inSketch(line))
            lines << Squeezed(line.text);
    }
    for (const QString& label : whole) {
        if (std::none_of(lines.begin(), lines.end(),
                         [&](const QString& line) { return line.contains(Squeezed(label)); }))
            problems << label + QStringLiteral(" not on one line of the sketch: ") + lines.join(QStringLiteral(" | "));
    }
    return problems;
}

} // namespace

void TestSheet::nothingOverprints()
{
    // With the longest names the dialog takes, in the states that write the
    // most: every word of the body stands above the signatures, which stand
    // where they always do, above the footer; no word overprints another;
    // the sketch's caption stands under all its labels, and each number of
    // the sketch stands whole on one line with its unit.
    QFETCH(Steps, steps);
    QFETCH(QStringList, whole);
    QString name;
    while (sheet::ProjectFitsItsLine({name + QChar(u'沈'), QStringLiteral("J-14A")}))
        name += QChar(u'沈');
    WindowDriver w;
    steps(w);
    const QString path =
        QDir(testsupport::ArtifactsDir())
            .filePath(QStringLiteral("sheet-worst-%1.pdf")
                          .arg(QString::fromUtf8(QTest::currentDataTag()))
                          .replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9.]+")), QStringLiteral("-")));
    QFile::remove(path);
    ExportAnswers answers(path, name, QStringLiteral("J-14A"));
    QVERIFY(testsupport::PickFromContextMenu(w.control("f"), QStringLiteral("导出计算书")));
    QVERIFY2(QFile::exists(path), qPrintable(w.notices().texts.join(QLatin1Char('|'))));
    if (!Readers())
        QSKIP("no PDF reader's tools here");
    Run(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("110"),
                                     QStringLiteral("-singlefile"), path, QString(path).chopped(4)});
    // Each word and its box, in points from the top of the page.
    const QList<Word> words = WordsOf(path);
    constexpr double kPointsPerMm = 72 / 25.4;
    const QStringList signatureWords{QStringLiteral("计算："), QStringLiteral("校对："), QStringLiteral("审核："),
                                     QStringLiteral("日期：")};
    double bodyBottom = 0;
    double footerTop = 1e9;
    QStringList signatures;
    for (const Word& word : words) {
        if (signatureWords.contains(word.text)) {
            signatures << word.text;
            // Where the signatures always stand: 262 mm from the top.
            QVERIFY2(std::fabs(word.box.top() - 262 * kPointsPerMm) < 3, qPrintable(word.text));
        } else if (word.box.top() > 279 * kPointsPerMm) {
            footerTop = std::min(footerTop, word.box.top());
        } else {
            bodyBottom = std::max(bodyBottom, word.box.bottom());
        }
    }
    QCOMPARE(signatures, signatureWords);
    QVERIFY2(bodyBottom < 262 * kPointsPerMm, qPrintable(QString::number(bodyBottom / kPointsPerMm)));
    QVERIFY(footerTop < 1e9);
    QCOMPARE(Check(path).project, QStringLiteral("工程名称：") + name + QStringLiteral("基础编号：J-14A"));

    QCOMPARE(Overprints(path, whole), QStringList());
}

void TestSheet::shortestSketchHoldsItsLabels_data()
{
    QTest::addColumn<schedule::Footing>("footing");
    QTest::addColumn<QStringList>("whole"); // as nothingOverprints has them
    // The longest numbers each box takes, a different one in each; the
    // strata whose names take the most room.
    QTest::newRow("a narrow footing") << schedule::Footing{QStringLiteral("J-3"),
                                                           1,
                                                           3,
                                                           QStringLiteral("-1.23456789012e-300"),
                                                           QStringLiteral("2.34567890123e-300"),
                                                           QStringLiteral("3.45678901234e300"),
                                                           QStringLiteral("4.56789012345e-300"),
                                                           QStringLiteral("5.67890123456e300")}
                                      << QStringList{QStringLiteral("d = 3.45678901234×10³⁰⁰ m"),
                                                     QStringLiteral("b = 2.34567890123×10⁻³⁰⁰ m"),
                                                     QStringLiteral("计算取 b = 3 m"),
                                                     QStringLiteral("4.56789012345×10⁻³⁰⁰ kN/m³"),
                                                     QStringLiteral("5.67890123456×10³⁰⁰ kN/m³"),
                                                     QStringLiteral("-1.23456789012×10⁻³⁰⁰ kPa")};
    QTest::newRow("a wide and deep footing on sand") << schedule::Footing{QStringLiteral("J-3"),
                                                                          1,
                                                                          8,
                                                                          QStringLiteral("-1.23456789012e-300"),
                                                                          QStringLiteral("2.34567890123e300"),
                                                                          QStringLiteral("3.45678901234e300"),
                                                                          QStringLiteral("4.56789012345e-300"),
                                                                          QStringLiteral("5.67890123456e300")}
                                                     << QStringList{QStringLiteral("d = 3.45678901234×10³⁰⁰ m"),
                                                                    QStringLiteral("b = 2.34567890123×10³⁰⁰ m"),
                                                                    QStringLiteral("计算取 b = 6 m"),
                                                                    QStringLiteral("4.56789012345×10⁻³⁰⁰ kN/m³"),
                                                                    QStringLiteral("5.67890123456×10³⁰⁰ kN/m³"),
                                                                    QStringLiteral("-1.23456789012×10⁻³⁰⁰ kPa")};
    QTest::newRow("a wide and deep footing on fill")
        << schedule::Footing{QStringLiteral("J-3"),
                             2,
                             3,
                             QStringLiteral("120"),
                             QStringLiteral("2.34567890123e300"),
                             QStringLiteral("3.45678901234e300"),
                             QStringLiteral("4.56789012345e-300"),
                             QStringLiteral("20")}
        << QStringList{QStringLiteral("d = 3.45678901234×10³⁰⁰ m"), QStringLiteral("计算取 b = 6 m"),
                       QStringLiteral("4.56789012345×10⁻³⁰⁰ kN/m³"), QStringLiteral("fk = 120 kPa")};
    QTest::newRow("a wide footing drawn shallow, fk≥50 kPa")
        << schedule::Footing{QStringLiteral("J-3"),
                             1,
                             2,
                             QStringLiteral("-1.23456789012e300"),
                             QStringLiteral("2.34567890123e300"),
                             QStringLiteral("12.3456789012"),
                             QStringLiteral("18"),
                             QStringLiteral("5.67890123456e300")}
        << QStringList{QStringLiteral("d = 12.3456789012 m"), QStringLiteral("fk≥50 kPa"),
                       QStringLiteral("5.67890123456×10³⁰⁰ kN/m³"), QStringLiteral("-1.23456789012×10³⁰⁰ kPa")};
}

void TestSheet::shortestSketchHoldsItsLabels()
{
    // The sketch as short as a page draws it (a line more above it and it is
    // left out), with the longest labels: nothing overprints, and each number
    // stands whole on a line with its unit. The page is made longer by lines
    // of its design basis, one at a time.
    QFETCH(schedule::Footing, footing);
    QFETCH(QStringList, whole);
    if (!Readers())
        QSKIP("no PDF reader's tools here");
    sheet::Sheet sheet = schedule::SheetOf(footing, QStringLiteral("沈北新区住宅楼"),
                                           QDateTime(QDate(2026, 12, 18), QTime(9, 0)), schedule::ProgramName());
    const QString path =
        QDir(testsupport::ArtifactsDir())
            .filePath(QStringLiteral("sheet-shortest-%1.pdf")
                          .arg(QString::fromUtf8(QTest::currentDataTag()))
                          .replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9.]+")), QStringLiteral("-")));
    QByteArray shortest;
    for (int lines = 0; lines < 60; ++lines) {
        const QByteArray pdf = sheet::Pdf(sheet);
        if (PagesOf(pdf).value(0).contains(QStringLiteral("剖面示意从略")))
            break;
        shortest = pdf;
        sheet.working.basis << working::Line{QStringLiteral("注：第 %1 条补充说明。").arg(lines + 1)};
    }
    QVERIFY2(!shortest.isEmpty(), "the page draws no sketch");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(shortest) == shortest.size());
    file.close();
    // To look at.
    Run(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("110"),
                                     QStringLiteral("-singlefile"), path, QString(path).chopped(4)});
    QCOMPARE(Overprints(path, whole), QStringList());
}

void TestSheet::pdfSuffixAdded_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::newRow("no suffix") << QStringLiteral("J-3") << QStringLiteral("J-3.pdf");
    QTest::newRow("its suffix") << QStringLiteral("J-3.pdf") << QStringLiteral("J-3.pdf");
    QTest::newRow("its suffix in capitals") << QStringLiteral("J-3.PDF") << QStringLiteral("J-3.PDF");
}

// A name typed without ".pdf" gets it, as a PDF reader opens the file by it.
void TestSheet::pdfSuffixAdded()
{
    QFETCH(QString, typed);
    QFETCH(QString, written);
    const QTemporaryDir dir;
    WindowDriver w;
    QVERIFY(ExportFromTheMenu(w, dir.filePath(typed)));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{written});
    QVERIFY(Contents(dir.filePath(written)).startsWith("%PDF-"));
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
    // Title, author and subject in the document's information, as readers
    // show them, and in its metadata.
    const QString info =
        Run(QStringLiteral("pdfinfo"), {path}) + Run(QStringLiteral("pdfinfo"), {QStringLiteral("-meta"), path});
    QVERIFY2(info.contains(QStringLiteral("Title:           地基承载力设计值计算书\n")), qPrintable(info));
    QVERIFY2(info.contains(QStringLiteral("Author:          Selvorin 0.1.0\n")), qPrintable(info));
    QVERIFY2(info.contains(QStringLiteral("Subject:         地基承载力设计值 f = 208.0 kPa（沈北新区住宅楼 J-3）\n")),
             qPrintable(info));
    QVERIFY2(info.contains(QStringLiteral("Pages:           1")), qPrintable(info));
    QVERIFY2(info.contains(QStringLiteral("Page size:       595 x 842 pts (A4)")), qPrintable(info));
    QVERIFY2(info.contains(QStringLiteral("<dc:creator><rdf:Seq><rdf:li>Selvorin 0.1.0</rdf:li>")), qPrintable(info));
    QVERIFY2(info.contains(QStringLiteral("<dc:description><rdf:Alt><rdf:li xml:lang=\"x-default\">"
                                          "地基承载力设计值 f = 208.0 kPa（沈北新区住宅楼 J-3）</rdf:li>")),
             qPrintable(info));
    // The update that carries them is one a strict reader takes.
    if (!QStandardPaths::findExecutable(QStringLiteral("qpdf")).isEmpty()) {
        const QString checked = Run(QStringLiteral("qpdf"), {QStringLiteral("--check"), path});
        QVERIFY2(checked.contains(QStringLiteral("No syntax or stream encoding errors found")), qPrintable(checked));
    }
    // What a user looks at: the page as a reader renders it.
    Run(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("110"),
                                     QStringLiteral("-singlefile"), path, png});
    QVERIFY(QFile::exists(png + QStringLiteral(".png")));
    qInfo("the sheet rendered to %s.png", qPrintable(png));
}

void TestSheet::copyCarriesTheSheet()
{
    // The working copied after a sheet is made carries what the sheet
    // carries, in the same words: the project and the footing, the mark and
    // its reasons, the code cited, the notes, the inputs not used as
    // entered, the lines of the formula.
    WindowDriver w;
    w.pickWithMouse("SelSubsoil", 1);        // kind 2, named for fk of 50 kPa or more
    w.typeInto("fk", QStringLiteral("abc")); // counted as 0
    const QString path = m_dir.filePath(QStringLiteral("copy carries the sheet.pdf"));
    QVERIFY(ExportFromTheMenu(w, path));
    QGuiApplication::clipboard()->clear();
    QVERIFY(testsupport::PickFromContextMenu(w.control("f"), QStringLiteral("复制计算过程")));
    const QStringList copied =
        QGuiApplication::clipboard()->text().replace(QChar(0x00A0), QLatin1Char(' ')).split(QLatin1Char('\n'));
    const QStringList carried{QStringLiteral("工程名称：沈北新区住宅楼　基础编号：J-3"),
                              kUnfit + QStringLiteral("：fk 的输入值不是数值，按 0 计"),
                              QStringLiteral("规范：《建筑地基基础设计规范》GBJ 7-89"),
                              QStringLiteral("注：GBJ 7-89 已由 GB 50007-2002 代替，现行为 GB 50007-2011。"
                                             "本计算书按 GBJ 7-89 的规定计算，使用前请确认工程应遵循的规范。"),
                              QStringLiteral("基础持力层：淤泥和淤泥质土，fk≥50 kPa"),
                              QStringLiteral("承载力修正系数：按规范表取 ηb = 0.0，ηd = 1.1；最小埋深 dMin = 0.5 m"),
                              QStringLiteral("注：所选持力层为“淤泥和淤泥质土，fk≥50 kPa”，而 fk 取 0 kPa，两者不符，"
                                             "请核对持力层的选择与 fk 的取值。"),
                              QStringLiteral("fk 地基承载力标准值：输入值 abc，取值 0 kPa（不是数值，按 0 取值）"),
                              QStringLiteral("b 基础宽度：输入值 2.0，取值 3 m（b<3 m，按 3 m 取值）"),
                              QStringLiteral("f = fk + ηb·γ·(b−3) + ηd·γ0·(d−dMin)"),
                              QStringLiteral("  = 0 + 0×18×(3−3) + 1.1×20×(1.5−0.5)"),
                              QStringLiteral("  = 0 + 0 + 22"),
                              QStringLiteral("  = 22.0 kPa"),
                              QStringLiteral("注：f 取一位小数，四舍五入。")};
    QCOMPARE(copied, carried);
    // The HTML for a calculation book says the same.
    QTextDocument document;
    document.setHtml(QGuiApplication::clipboard()->mimeData()->html());
    const QString html = Squeezed(document.toPlainText());
    for (const QString& line : carried) {
        if (!line.contains(QStringLiteral("：输入值")))
            QVERIFY2(html.contains(Squeezed(line)), qPrintable(line));
    }
    if (!Readers())
        QSKIP("no PDF reader's tools here");
    // And so does the sheet: its project's line, its mark, its lines.
    const CheckedSheet sheet = Check(path);
    QCOMPARE(sheet.project, QStringLiteral("工程名称：沈北新区住宅楼基础编号：J-3"));
    QCOMPARE(sheet.mark, Squeezed(kUnfit + QStringLiteral("原因：fk 的输入值不是数值，按 0 计")));
    QCOMPARE(sheet.basis.join(QString()), Squeezed(carried.mid(2, 5).join(QString())));
    QVERIFY(sheet.calculation.join(QString()).startsWith(Squeezed(carried.mid(9).join(QString()))));
    QCOMPARE(Row(sheet.table, QStringLiteral("fk 地基承载力标准值")),
             Squeezed(QStringLiteral("fk 地基承载力标准值 abc 0 kPa 不是数值，按 0 取值")));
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
#ifdef Q_OS_WIN
    // Wine reports a read-only file system as a place that may not be written.
    QTest::newRow("a read-only disk") << "read-only disk" << QStringLiteral("没有在该处写入的权限。") + kept;
#else
    QTest::newRow("a read-only disk") << "read-only disk" << QStringLiteral("该处的磁盘只读，不能写入。") + kept;
#endif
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
    testsupport::KeepSettingsApart();
    QVERIFY(opened);
    QCOMPARE(
        w.notices().texts,
        QStringList{QStringLiteral("工程名称和基础编号未能记下，下次需重新填写：磁盘空间不足。设置文件“%1”保持原样。")
                        .arg(QDir::toNativeSeparators(file))});
    QCOMPARE(disks::Contents(file), old);
    QVERIFY(QFile::exists(path));
}

void TestSheet::sharedDialogSettingsLeftAlone()
{
    // The program as it starts: Qt's file dialogs read and write the file
    // that every Qt program of the user shares, until the program's first
    // dialog gives them a copy. Exported through the menu, the sheet's save
    // dialog reads the shared file and keeps its state in the copy, and the
    // shared file stays byte for byte.
#ifndef Q_OS_LINUX
    QSKIP("elsewhere Qt keeps these in the registry");
#endif
    // Where Qt keeps them before the first dialog: the user's folder of
    // settings, in which this test puts its own.
    const QString before = QSettings(QSettings::UserScope, QStringLiteral("QtProject")).fileName();
    const QString users = qEnvironmentVariable("XDG_CONFIG_HOME", QDir::homePath() + QStringLiteral("/.config"));
    QVERIFY2(
        QFileInfo(before).absolutePath() == QFileInfo(users).absoluteFilePath(),
        qPrintable(QStringLiteral("the dialogs' settings are already in %1: run this before any dialog").arg(before)));
    const QString folder = m_dir.filePath(QStringLiteral("user's settings"));
    QVERIFY(QDir().mkpath(folder));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
    const QString shared = QDir(folder).filePath(QStringLiteral("QtProject.conf"));
    const QByteArray old = "[OtherProgram]\nrecent=/home/张工/基础表.csv\n\n[FileDialog]\nviewMode=Detail\n";
    QVERIFY(disks::WriteFile(shared, old));
    WindowDriver w;
    const QString path = m_dir.filePath(QStringLiteral("shared dialog settings.pdf"));
    QFile::remove(path);
    QVERIFY(ExportFromTheMenu(w, path));
    QVERIFY(QFile::exists(path));
    QCOMPARE(disks::Contents(shared), old);
    const QSettings dialogs(QSettings::UserScope, QStringLiteral("QtProject"));
    QVERIFY(dialogs.fileName() != shared);
    QCOMPARE(dialogs.value(QStringLiteral("OtherProgram/recent")).toString(), QStringLiteral("/home/张工/基础表.csv"));
    QVERIFY(dialogs.contains(QStringLiteral("FileDialog/sidebarWidth")));
}

void TestSheet::dialogStateOnAFullDisk_data()
{
    // Room left on the disk; whether the program's private copy can be made
    // (not without a folder of temporary files), and so the dialog's state
    // kept for the run.
    QTest::addColumn<qint64>("left");
    QTest::addColumn<bool>("copy");
    QTest::newRow("no room at all") << qint64(0) << true;
    QTest::newRow("room for Qt's lock file only") << qint64(4096) << true;
    QTest::newRow("room for a part of the file") << qint64(8192) << true;
    QTest::newRow("room for most of the file") << qint64(12288) << true;
    QTest::newRow("room enough") << qint64(49152) << true;
    QTest::newRow("room, and no folder for the copy") << qint64(49152) << false;
}

void TestSheet::dialogStateOnAFullDisk()
{
    // Qt's save dialog keeps its history and view, as it is destroyed, in
    // QtProject.conf beside the other Qt programs' settings: with the user's
    // folder of settings on a full disk, the shared file stays byte for
    // byte, and the dialog had what it held and kept its own in the copy.
    QFETCH(qint64, left);
    QFETCH(bool, copy);
#ifndef Q_OS_LINUX
    QSKIP("elsewhere Qt keeps these in the registry");
#endif
    if (disks::Mounted().isEmpty())
        QSKIP("needs the small file systems of tests/disk_test.sh");
    const QString folder = QDir(disks::FullFolder()).filePath(QStringLiteral("config"));
    const QString file = QDir(folder).filePath(QStringLiteral("QtProject.conf"));
    // Another Qt program's names, 13 KB.
    QByteArray old = "[OtherProgram]\n";
    for (int i = 0; i < 280; ++i)
        old += QStringLiteral("recent%1=/home/张工/工程 %1/基础表.csv\n").arg(i).toUtf8();
    old += "\n[FileDialog]\nhistory=file:///home\nlastVisited=file:///home\nqtVersion=6.4.2\nviewMode=Detail\n";
    QVERIFY(disks::FillDisk({{file, old}}, left));
    // The user's folder of settings on the full disk, as XDG_CONFIG_HOME
    // puts it, and the program started over it. Qt's settings stay in the
    // copy made here for the rest of the run.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
    // A file in the place of the folder of temporary files: none can be
    // made in it (a missing one would be taken for the root).
    const QByteArray temporary = qgetenv("TMPDIR");
    const QString notAFolder = m_dir.filePath(QStringLiteral("not a folder"));
    QVERIFY(disks::WriteFile(notAFolder, "x"));
    if (!copy)
        qputenv("TMPDIR", QFile::encodeName(notAFolder));
    platform::UsePrivateQtSettings();
    if (temporary.isEmpty())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", temporary);
    WindowDriver w;
    const QString path = m_dir.filePath(QStringLiteral("dialog state on a full disk.pdf"));
    QFile::remove(path);
    QVERIFY(ExportFromTheMenu(w, path));
    QVERIFY(QFile::exists(path));
    QCOMPARE(w.notices().texts, QStringList());
    QCOMPARE(disks::Contents(file), old);
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("QtProject.conf")});
    // What the dialog read and wrote: the other program's names, and its
    // own state, which the old file did not hold.
    const QSettings dialogs(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("QtProject"));
    QCOMPARE(dialogs.value(QStringLiteral("OtherProgram/recent279")).toString(),
             copy ? QStringLiteral("/home/张工/工程 279/基础表.csv") : QString());
    QCOMPARE(dialogs.contains(QStringLiteral("FileDialog/sidebarWidth")), copy);
    QCOMPARE(dialogs.contains(QStringLiteral("FileDialog/treeViewHeader")), copy);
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
    // U+0000 is set by the program only: pasted or inserted, a text that
    // holds it is refused whole (the entry tests).
    for (char16_t c = how == QLatin1String("set") ? 0 : 1; c < 0x20; ++c)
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
    const QString file = RememberedIn();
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

void TestSheet::unreadableSettingsToldOnce_data()
{
    // What stands where the names are remembered, and the notice's cause.
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("cause");
    const QString notRegular = QStringLiteral("该名称指向的不是普通文件（而是设备、管道、套接字或文件夹）");
#ifdef Q_OS_UNIX
    QTest::newRow("a FIFO") << "fifo" << notRegular;
    QTest::newRow("a link to a FIFO") << "link to a fifo" << notRegular;
#endif
    QTest::newRow("a file of 1 GiB") << "huge" << QStringLiteral("文件太大（1 GB，超过 1 MB 的上限）");
}

void TestSheet::unreadableSettingsToldOnce()
{
    // The names start empty, are not remembered, the file is left as it is
    // and the user is told once, however many sheets are made.
    QFETCH(QString, what);
    QFETCH(QString, cause);
    const QString file = RememberedIn();
    QFile::remove(file);
    QFile::remove(file + QStringLiteral(".fifo"));
    QDir().mkpath(QFileInfo(file).path());
    if (what == QLatin1String("huge")) {
        QFile huge(file);
        QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(qint64(1) << 30));
#ifdef Q_OS_UNIX
    } else if (what == QLatin1String("fifo")) {
        QVERIFY(disks::MakeFifo(file));
    } else {
        QVERIFY(disks::MakeFifo(file + QStringLiteral(".fifo")));
        QVERIFY(QFile::link(file + QStringLiteral(".fifo"), file));
#endif
    }
    const QFileInfo before(file);
    WindowDriver w;
    QStringList offered;
    for (const QString& name : {QStringLiteral("一期"), QStringLiteral("二期")}) {
        QVERIFY(ExportFromTheMenu(w, m_dir.filePath(QStringLiteral("unreadable settings.pdf")), [&](QDialog* dialog) {
            offered << NameBox(dialog)->text() << FootingBox(dialog)->text();
            NameBox(dialog)->setText(name);
            ExportAnswers::AcceptOrCancel(dialog);
        }));
    }
    QCOMPARE(offered, QStringList(4, QString()));
    QCOMPARE(w.notices().texts,
             QStringList{QStringLiteral("设置文件“%1”未能读取：%2。在它恢复正常之前，工程名称和基础编号不会从中读出，"
                                        "也不会记入，它保持原样。")
                             .arg(QDir::toNativeSeparators(file), cause)});
    const QFileInfo after(file);
    QCOMPARE(after.size(), before.size());
    QCOMPARE(after.isFile(), before.isFile());
    QCOMPARE(after.isSymLink(), before.isSymLink());
    QCOMPARE(after.lastModified(), before.lastModified());
    QFile::remove(file);
    QFile::remove(file + QStringLiteral(".fifo"));
}

void TestSheet::otherSettingsKept()
{
    // A section and keys that are not the sheet's stay when the names are
    // remembered.
    const QString file = RememberedIn();
    QFile::remove(file);
    QDir().mkpath(QFileInfo(file).path());
    QVERIFY(disks::WriteFile(file, QByteArrayLiteral("[other]\nkeep=1\n\n[sheet]\nproject=旧工程\ncolour=blue\n")));
    WindowDriver w;
    QVERIFY(ExportFromTheMenu(w, m_dir.filePath(QStringLiteral("other settings.pdf"))));
    QCOMPARE(w.notices().texts, QStringList());
    QSettings written(file, QSettings::IniFormat);
    QStringList keys = written.allKeys();
    keys.sort();
    QCOMPARE(keys, (QStringList{QStringLiteral("other/keep"), QStringLiteral("sheet/colour"),
                                QStringLiteral("sheet/footing"), QStringLiteral("sheet/project")}));
    QCOMPARE(written.value(QStringLiteral("other/keep")).toString(), QStringLiteral("1"));
    QCOMPARE(written.value(QStringLiteral("sheet/colour")).toString(), QStringLiteral("blue"));
    QCOMPARE(written.value(QStringLiteral("sheet/project")).toString(), QStringLiteral("沈北新区住宅楼"));
}

void TestSheet::printToFile_data()
{
    // Where the print dialog is told to print into, and the notice after
    // "计算书未能保存到“path”：" (none when written).
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("notice");
    QTest::newRow("a new file") << "new" << QString();
    QTest::newRow("an old file, replaced") << "old" << QString();
#ifdef Q_OS_UNIX
    const QString notRegular =
        QStringLiteral("该名称指向的不是普通文件（而是设备、管道、套接字或文件夹）。它没有被改动。");
    QTest::newRow("a FIFO") << "fifo" << notRegular;
    QTest::newRow("a link to a device node") << "link to a device" << notRegular;
#endif
    QTest::newRow("the disk full while the sheet is written")
        << "full disk" << QStringLiteral("磁盘空间不足。该处原有的同名文件没有改动。");
}

void TestSheet::printToFile()
{
    // Printing into a PDF file from the print dialog writes the exported
    // sheet, whole or not at all, as the export does: Qt opens nothing.
#ifdef Q_OS_WIN
    QSKIP("Windows' print dialog is the system's, and prints into a file through the printer's driver, not Qt's PDF");
#endif
    QFETCH(QString, where);
    QFETCH(QString, notice);
    const QByteArray old = QByteArrayLiteral("%PDF-1.4 the sheet of last week\n");
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("printed.pdf"));
    if (where == QLatin1String("old")) {
        QVERIFY(disks::WriteFile(path, old));
#ifdef Q_OS_UNIX
    } else if (where == QLatin1String("fifo")) {
        QVERIFY(disks::MakeFifo(path));
    } else if (where == QLatin1String("link to a device")) {
        if (!disks::MakeDeviceNode(dir.filePath(QStringLiteral("node"))))
            QSKIP("a device node needs root");
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("node")), path));
#endif
    } else if (where == QLatin1String("full disk")) {
        if (disks::Mounted().isEmpty())
            QSKIP("needs the small file systems of tests/disk_test.sh");
        path = QDir(disks::FullFolder()).filePath(QStringLiteral("old.pdf"));
        QVERIFY(disks::FillDisk({{path, old}}, 8192));
    }
    const QString folder = QFileInfo(path).path();
    const QStringList listing = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
#ifdef Q_OS_UNIX
    const QString node = disks::Node(path);
    const QString target = disks::Node(dir.filePath(QStringLiteral("node")));
#endif
    WindowDriver w;
    w.pickWithMouse("SelSubsoil", 8);
    ExportAnswers answers(path, QStringLiteral("沈北新区住宅楼"), QStringLiteral("J-3"));
    QVERIFY(testsupport::PickFromContextMenu(w.control("f"), QStringLiteral("打印计算书")));
    QCOMPARE(answers.seen.value(1), QStringLiteral("print into a file, picked as “打印到文件(PDF)”"));
    if (notice.isEmpty()) {
        QCOMPARE(w.notices().texts, QStringList());
        // Asked whether to replace the old file, in Qt's words; nothing asked of a new one.
        QCOMPARE(answers.seen.filter(QStringLiteral("question: ")),
                 where == QLatin1String("old")
                     ? QStringList{QStringLiteral("question: %1 已存在。\n您想要覆盖它吗？").arg(path)}
                     : QStringList());
        // The exported sheet, not Qt's print of the page: its metadata, as
        // the export writes it, and its page.
        QVERIFY(Contents(path).startsWith("%PDF-"));
        if (!Readers())
            QSKIP("no PDF reader's tools here");
        const QString info =
            Run(QStringLiteral("pdfinfo"), {path}) + Run(QStringLiteral("pdfinfo"), {QStringLiteral("-meta"), path});
        QVERIFY2(info.contains(QStringLiteral("<dc:creator><rdf:Seq><rdf:li>Selvorin 0.1.0</rdf:li>")) &&
                     info.contains(QStringLiteral("地基承载力设计值 f = 208.0 kPa（沈北新区住宅楼 J-3）")) &&
                     info.contains(QStringLiteral("Pages:           1")),
                 qPrintable(info));
        const QString text = PageText(path);
        for (const QString& want : {QStringLiteral("工程名称：沈北新区住宅楼"), QStringLiteral("208.0 kPa")})
            QVERIFY2(text.contains(want), qPrintable(want + QStringLiteral(" not in:\n") + text));
        return;
    }
    QCOMPARE(w.notices().texts,
             QStringList{QStringLiteral("计算书未能保存到“%1”：").arg(QDir::toNativeSeparators(path)) + notice});
    QCOMPARE(QFileInfo(path).isFile() ? disks::Contents(path) : QByteArray(),
             where == QLatin1String("full disk") ? old : QByteArray());
#ifdef Q_OS_UNIX
    QCOMPARE(disks::Node(path), node);
    QCOMPARE(disks::Node(dir.filePath(QStringLiteral("node"))), target);
#endif
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System), listing);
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

void TestSheet::printedNamesWhole_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("footing");
    QStringList footings;
    for (int i = 1; i <= 20; ++i)
        footings << QStringLiteral("J-%1").arg(i);
    footings << QStringLiteral("J-14A") << QStringLiteral("ZJ-101") << QStringLiteral("基础10");
    for (const QString& footing : std::as_const(footings))
        QTest::addRow("footing %s", qPrintable(footing)) << QStringLiteral("沈北新区住宅楼") << footing;
    // The longest name the dialog takes beside J-14A, in each script.
    for (const QString& cycle : {QStringLiteral("Shenbeixinqu"), QStringLiteral("沈北新区住宅楼工程"),
                                 QStringLiteral("0123456789"), QStringLiteral("ＳＨＥＮ０１２３")}) {
        QString name;
        for (int i = 0; sheet::ProjectFitsItsLine({name + cycle.at(i % cycle.size()), QStringLiteral("J-14A")}); ++i)
            name += cycle.at(i % cycle.size());
        QTest::addRow("the longest name of %s", qPrintable(cycle.left(4))) << name << QStringLiteral("J-14A");
    }
}

void TestSheet::printedNamesWhole()
{
    // Printed as a user prints it, through the print system of
    // print_test.sh: each name whole on its line of the printed page.
    QFETCH(QString, name);
    QFETCH(QString, footing);
    const QString printed = qEnvironmentVariable("SELVORIN_PRINTED");
    if (printed.isEmpty())
        QSKIP("needs the print system of print_test.sh");
    QFile::remove(printed);
    WindowDriver w;
    ExportAnswers answers(QString(), name, footing);
    QVERIFY(testsupport::PickFromContextMenu(w.control("f"), QStringLiteral("打印计算书")));
    QVERIFY(w.notices().texts.isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(printed).size() > 0 &&
                                 Run(QStringLiteral("pdfinfo"), {printed}).contains(QStringLiteral("Pages:")),
                             30000);
    QCOMPARE(Check(printed).project,
             Squeezed(QStringLiteral("工程名称：") + name + QStringLiteral("基础编号：") + footing));
}

SELVORIN_TEST_MAIN(TestSheet)
#include "tst_sheet.moc"
