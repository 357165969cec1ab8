// The footing schedule's window, driven as a user drives it: f's context
// menu, the window's menus and keys, its table's header, the project dialog,
// the file dialogs and the print dialog (answered as a user answers them once
// they show), the question before a changed schedule is closed (answered
// through the platform's presenter). A footing is added from the window,
// replaced by it and taken back into it by the window's own handlers; what
// the design would refuse is refused with a notice, and nothing changes.
#include "platform/settingsfile.h"
#include "support/driver.h"
#include "ui/footingsheet.h"
#include "ui/schedulecsv.h"
#include "ui/schedulefile.h"
#include "ui/schedulewindow.h"
#include "ui/schedulexlsx.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QInputDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProcess>
#include <QProgressDialog>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStringEncoder>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

using schedule::Footing;
using schedule::ScheduleModel;
using schedule::ScheduleWindow;
using testsupport::WindowDriver;

namespace {

using Steps = std::function<void(WindowDriver&)>;

void Enter(WindowDriver& w, const char* box, const QString& text)
{
    w.typeInto(box, text);
    testsupport::PressTab();
}

// A footing of the design's worked examples: the start-up fk, γ and γ0.
Footing Worked(const char* number, int code, int stratum, const char* b, const char* d)
{
    return {QString::fromUtf8(number),
            code,
            stratum,
            QStringLiteral("120"),
            QString::fromLatin1(b),
            QString::fromLatin1(d),
            QStringLiteral("18"),
            QStringLiteral("20")};
}

// Five footings whose f the design works out: kind 9 under GB7-89 with the
// start-up values 208.0; kind 6 with b 4.0 and d 2.0 173.4 under GB7-89 and
// 140.4 under DB21-907-96; kind 2 likewise 153.0 and 130.5.
schedule::Schedule Building()
{
    return {QStringLiteral("某住宅楼"),
            {Worked("J-1", 1, 9, "2.0", "1.5"), Worked("J-2", 1, 6, "4.0", "2.0"), Worked("J-3", 2, 6, "4.0", "2.0"),
             Worked("J-4", 2, 2, "4.0", "2.0"), Worked("J-5", 1, 2, "4.0", "2.0")}};
}

// The schedule's window, if the program has made one (and not deleted it).
ScheduleWindow* FindSchedule()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* found = qobject_cast<ScheduleWindow*>(window))
            return found;
    }
    return nullptr;
}

QTableView* Table(ScheduleWindow* window)
{
    return window->findChild<QTableView*>(QStringLiteral("table"));
}

QLineEdit* ProjectLine(ScheduleWindow* window)
{
    return window->findChild<QLineEdit*>(QStringLiteral("projectName"));
}

QAction* Action(ScheduleWindow* window, const char* name)
{
    return window != nullptr ? window->findChild<QAction*>(QString::fromLatin1(name)) : nullptr;
}

// The table as a person reads it: each row's cells, by the model's columns.
QStringList RowOf(ScheduleWindow* window, int row)
{
    QStringList cells;
    const QAbstractItemModel* model = Table(window)->model();
    for (int column = 0; column < model->columnCount(); ++column)
        cells << model->index(row, column).data().toString();
    return cells;
}

QStringList Numbers(ScheduleWindow* window)
{
    QStringList numbers;
    for (const Footing& footing : window->model().schedule().footings)
        numbers << footing.number;
    return numbers;
}

int SelectedRow(ScheduleWindow* window)
{
    const QModelIndexList rows = Table(window)->selectionModel()->selectedRows();
    return rows.size() == 1 ? rows.constFirst().row() : -1;
}

// Makes the window the active one, as a click on it does.
void Activate(QWidget* window)
{
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window))
        qWarning("the window did not become active");
}

// Clicks a cell of the table, as a user picks a row.
void ClickRow(ScheduleWindow* window, int row, int column = ScheduleModel::Code)
{
    Activate(window);
    QTableView* table = Table(window);
    const QRect cell = table->visualRect(table->model()->index(row, column));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
}

// A key as the user presses it in the window, to the control that holds
// its focus.
void Press(ScheduleWindow* window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    Activate(window);
    QWidget* focus = window->focusWidget() != nullptr ? window->focusWidget() : window;
    QTest::keyClick(focus, static_cast<Qt::Key>(key), modifiers);
}

QString WithoutAccessKey(QString text)
{
    return text.remove(QLatin1Char('&'));
}

QAction* Entry(const QList<QAction*>& actions, const QString& text)
{
    for (QAction* action : actions) {
        if (!action->isSeparator() && WithoutAccessKey(action->text()).startsWith(text))
            return action;
    }
    return nullptr;
}

// Picks an entry of the window's menu bar with the mouse: the menu, each
// submenu, then the entry, each named by the start of its text. False when
// one is not there or is disabled (the menus are then closed).
bool PickFromMenuBar(ScheduleWindow* window, const QStringList& path)
{
    // The act may close the window, which then goes.
    const QPointer<ScheduleWindow> guard(window);
    Activate(window);
    QMenuBar* bar = window->menuBar();
    QAction* title = Entry(bar->actions(), path.value(0));
    if (title == nullptr || !title->isEnabled())
        return false;
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(title).center());
    QMenu* menu = title->menu();
    bool picked = QTest::qWaitFor([menu] { return menu->isVisible(); });
    for (qsizetype i = 1; picked && i < path.size(); ++i) {
        QAction* entry = Entry(menu->actions(), path.at(i));
        picked = entry != nullptr && entry->isEnabled();
        if (!picked)
            break;
        if (entry->menu() != nullptr) {
            QTest::mouseMove(menu, menu->actionGeometry(entry).center());
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(entry).center());
            menu = entry->menu();
            picked = QTest::qWaitFor([menu] { return menu->isVisible(); });
        } else {
            // The act runs inside the click; its dialogs are answered.
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(entry).center());
        }
    }
    while (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    if (guard != nullptr && guard->isVisible())
        testsupport::ActivateAfterPopup(guard);
    return picked;
}

// Answers the dialogs as a user does, once each shows: the project dialog
// (the names typed, OK; what it offered noted), a file dialog (the next path
// typed into its name box, accepted; cancelled when there is none left).
class DialogAnswers
{
public:
    explicit DialogAnswers(QStringList paths = {}, QString project = {}, QString footing = {})
        : m_paths(std::move(paths)), m_project(std::move(project)), m_footing(std::move(footing))
    {
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { answer(); });
        m_timer.start(10);
    }

    QStringList offered; // the project dialog's names as it showed them
    QStringList seen;    // the dialogs answered, in order

private:
    void answer()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isVisible() || modal == m_answered)
            return;
        m_answered = modal;
        if (auto* files = qobject_cast<QFileDialog*>(modal)) {
            seen << files->windowTitle();
            if (m_paths.isEmpty()) {
                QMetaObject::invokeMethod(files, "reject", Qt::QueuedConnection);
                return;
            }
            QMetaObject::invokeMethod(
                files,
                [files, path = m_paths.takeFirst()] {
                    if (auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                        name->setText(path);
                    QMetaObject::invokeMethod(files, "accept", Qt::DirectConnection);
                },
                Qt::QueuedConnection);
        } else if (modal->inherits("QPrintDialog")) {
            // Printing into the next file: its entry picked in the list of
            // printers, the path put into its box, and Print clicked.
            seen << QStringLiteral("print into a file");
            QMetaObject::invokeMethod(
                modal,
                [modal, path = m_paths.takeFirst()] {
                    auto* printers = modal->findChild<QComboBox*>(QStringLiteral("printers"));
                    printers->setCurrentIndex(printers->count() - 1);
                    // Set, not typed: QTest types only ASCII, and the name is Chinese.
                    modal->findChild<QLineEdit*>(QStringLiteral("filename"))->setText(path);
                    for (auto* buttons : modal->findChildren<QDialogButtonBox*>()) {
                        if (buttons->window() == modal)
                            QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
                    }
                },
                Qt::QueuedConnection);
        } else if (auto* input = qobject_cast<QInputDialog*>(modal)) {
            seen << input->windowTitle();
            offered << input->textValue();
            if (!m_footing.isNull())
                input->setTextValue(m_footing);
            QMetaObject::invokeMethod(input, "accept", Qt::QueuedConnection);
        } else if (modal->objectName() == QLatin1String("project")) {
            auto* dialog = qobject_cast<QDialog*>(modal);
            seen << dialog->windowTitle();
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("projectName"));
            auto* footing = dialog->findChild<QLineEdit*>(QStringLiteral("footing"));
            offered << name->text() << footing->text();
            if (!m_project.isNull())
                name->setText(m_project);
            if (!m_footing.isNull())
                footing->setText(m_footing);
            QMetaObject::invokeMethod(
                dialog,
                [dialog] {
                    dialog->accept();
                    if (dialog->isVisible())
                        dialog->reject();
                },
                Qt::QueuedConnection);
        }
    }

    QStringList m_paths;
    QString m_project;
    QString m_footing;
    QPointer<QWidget> m_answered;
    QTimer m_timer;
};

// Opens the schedule's window from f's context menu (基础汇总表…).
ScheduleWindow* OpenSchedule(WindowDriver& w)
{
    if (!testsupport::PickFromContextMenu(w.control("f"), QStringLiteral("基础汇总表")))
        return nullptr;
    // The window raised itself; the offscreen platform hands the activation
    // back to the calculator's window as the menu closes, which a window
    // system does not: made active again, as the user sees it.
    ScheduleWindow* window = FindSchedule();
    if (window != nullptr)
        Activate(window);
    return window;
}

// Opens it holding the building's five footings, saved nowhere yet.
ScheduleWindow* OpenBuilding(WindowDriver& w)
{
    ScheduleWindow* window = OpenSchedule(w);
    if (window != nullptr)
        window->model().load(Building());
    return window;
}

// Adds the window's footing from f's context menu (加入基础汇总表…); the
// dialogs are answered by the caller's DialogAnswers. False when the menu
// did not open.
bool AddFromTheMenu(WindowDriver& w)
{
    return testsupport::PickFromContextMenu(w.control("f"), QStringLiteral("加入基础汇总表"));
}

// What the window shows and holds: every box's text and selection, the
// captions, f, the parameter set.
QStringList State(WindowDriver& w)
{
    QStringList state;
    for (const char* name : {"SelCode", "SelSubsoil", "dwidth", "depth", "fk"})
        state << w.box(name)->text() + QLatin1Char('#') + QString::number(w.box(name)->selectedIndex());
    for (const char* name : {"unitr", "unitr0", "f"})
        state << w.edit(name)->text();
    for (const char* name : {"altab", "altad", "CurrFomul"})
        state << w.label(name)->text();
    const calc::BearingParams& p = w.params();
    for (const double field : {p.etaB, p.etaD, p.gamma, p.gamma0, p.b, p.d, p.dMin, p.fk})
        state << QString::number(field, 'g', 17);
    return state;
}

QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

Q_DECLARE_METATYPE(Steps)

class TestScheduleWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void menuEntriesPastARefusal_data();
    void menuEntriesPastARefusal();
    void unfitRefused_data();
    void unfitRefused();
    void added();
    void takenBack_data();
    void takenBack();
    void takeBackRefused_data();
    void takeBackRefused();
    void replaced();
    void rowActsUndoneAndRedone_data();
    void rowActsUndoneAndRedone();
    void numberClashRefused();
    void actionsFollowTheSelection();
    void sortedByAHeaderClick();
    void askedBeforeClosing_data();
    void askedBeforeClosing();
    void savedAndOpenedAgain();
    void badFileChangesNothing();
    void importedFromASpreadsheet_data();
    void importedFromASpreadsheet();
    void exported_data();
    void exported();
    void keyboardAndNames();
    void placeRemembered();
    void picture();
    void closedWhileItsBookIsMade();

private:
    QTemporaryDir m_dir;
};

void TestScheduleWindow::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QLocale::setDefault(QLocale::c());
    // Qt's own file dialog, which a test answers, on every platform; the
    // program goes on when its main window closes in a test.
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QApplication::setQuitOnLastWindowClosed(false);
    QStandardPaths::setTestModeEnabled(true);
}

void TestScheduleWindow::cleanup()
{
    delete FindSchedule();
    QFile::remove(platform::SettingsFile::userFile(QStringLiteral("Selvorin"), QStringLiteral("Selvorin")));
}

void TestScheduleWindow::menuEntriesPastARefusal_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("notice");
    const Steps gamma = [](WindowDriver& w) { w.typeInto("unitr", QStringLiteral("-5")); };
    // d in use is raised to dMin, while the box shows 1.0, which its rule
    // refuses when the box is left.
    const Steps depth = [](WindowDriver& w) {
        w.pickWithMouse("SelCode", 1);
        w.pickWithMouse("depth", 0);
    };
    for (const auto& [tag, entry] : {std::pair{"add", "加入基础汇总表"}, std::pair{"open", "基础汇总表"}}) {
        QTest::addRow("%s, γ refused", tag)
            << QString::fromUtf8(entry) << gamma << "unitr" << QStringLiteral("IQ=20，需要补点智慧哟！");
        QTest::addRow("%s, d picked below dMin", tag)
            << QString::fromUtf8(entry) << depth << "depth" << QStringLiteral("基础埋深应为数值且大于最小埋深！");
    }
}

void TestScheduleWindow::menuEntriesPastARefusal()
{
    // The new entries of f's menu act on f: past a refused entry the menu
    // does not open, and no schedule is made or shown.
    QFETCH(QString, entry);
    QFETCH(Steps, steps);
    QFETCH(QString, box);
    QFETCH(QString, notice);
    WindowDriver w;
    steps(w);
    DialogAnswers answers({}, QStringLiteral("某住宅楼"), QStringLiteral("J-1"));
    QVERIFY(!testsupport::PickFromContextMenu(w.control("f"), entry));
    QCOMPARE(w.notices().texts, QStringList{notice});
    QCOMPARE(w.focusName(), box);
    QVERIFY(answers.seen.isEmpty());
    QVERIFY(FindSchedule() == nullptr);
}

void TestScheduleWindow::unfitRefused_data()
{
    QTest::addColumn<QString>("act");
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<QString>("notice");
    const QString add = QStringLiteral("该基础的输入未完整确定，不能加入基础汇总表：");
    QTest::newRow("add: no code") << "add"
                                  << Steps([](WindowDriver& w) { w.typeInto("SelCode", QStringLiteral("GB")); })
                                  << add + QStringLiteral("未选定规范。");
    QTest::newRow("add: no stratum, after a code was picked")
        << "add" << Steps([](WindowDriver& w) { w.pickWithMouse("SelCode", 0); })
        << add + QStringLiteral("未选定持力层。");
    QTest::newRow("add: fk not a number")
        << "add" << Steps([](WindowDriver& w) { w.typeInto("fk", QStringLiteral("abc")); })
        << add + QStringLiteral("fk 的输入值不是数值，按 0 计。");
    QTest::newRow("add: fk empty") << "add" << Steps([](WindowDriver& w) { w.typeInto("fk", QString()); })
                                   << add + QStringLiteral("fk 未输入，按 0 计。");
    QTest::newRow("add: d below dMin after a change of code") << "add" << Steps([](WindowDriver& w) {
        Enter(w, "depth", QStringLiteral("1.0"));
        w.pickWithMouse("SelCode", 1);
        w.pickWithMouse("SelSubsoil", 0);
    }) << add + QStringLiteral("d = 1\u00A0m 小于 DB21-907-96 的最小埋深 1.5\u00A0m。");
    QTest::newRow("add: overflow") << "add" << Steps([](WindowDriver& w) {
        Enter(w, "unitr0", QStringLiteral("1e308"));
        Enter(w, "depth", QStringLiteral("3.5"));
    }) << add + QStringLiteral("计算溢出，f 无法算出。");
    QTest::newRow("add: two reasons") << "add" << Steps([](WindowDriver& w) {
        w.pickWithMouse("SelCode", 0);
        w.typeInto("fk", QString());
    }) << add + QStringLiteral("未选定持力层；fk 未输入，按 0 计。");
    // The schedule's window acts on its own rows: the entry the main
    // window's focus holds is read as it stands.
    const QString replace = QStringLiteral("主窗口中的输入未完整确定，不能用它替换第 2 行（J-2）：");
    QTest::newRow("replace: a box not yet checked")
        << "replace" << Steps([](WindowDriver& w) { w.typeInto("dwidth", QStringLiteral("2.5")); })
        << replace + QStringLiteral("b 的输入值尚未检查。");
    QTest::newRow("replace: a box refused") << "replace" << Steps([](WindowDriver& w) {
        w.typeInto("unitr", QStringLiteral("-5"));
        testsupport::PressTab();
        w.notices().clear();
    }) << replace + QStringLiteral("γ 的输入值未通过检查。");
    QTest::newRow("replace: no stratum") << "replace" << Steps([](WindowDriver& w) { w.pickWithMouse("SelCode", 1); })
                                         << replace + QStringLiteral("未选定持力层。");
    // Picked from the list, 1.0 is raised to dMin: what the box shows is
    // what a footing keeps, and the rule refuses it.
    QTest::newRow("replace: d picked below dMin") << "replace" << Steps([](WindowDriver& w) {
        w.pickWithMouse("SelCode", 1);
        w.pickWithMouse("SelSubsoil", 5);
        w.pickWithMouse("depth", 0);
    }) << QStringLiteral("主窗口中的基础不能替换第 2 行（J-2）：d为“1.0”：基础埋深应为数值且大于最小埋深！");
}

void TestScheduleWindow::unfitRefused()
{
    QFETCH(QString, act);
    QFETCH(Steps, steps);
    QFETCH(QString, notice);
    WindowDriver w;
    ScheduleWindow* schedule = nullptr;
    if (act == QLatin1String("replace")) {
        schedule = OpenBuilding(w);
        QVERIFY(schedule != nullptr);
        Activate(&w.window());
    }
    steps(w);
    const QStringList state = State(w);
    DialogAnswers answers({}, QStringLiteral("某住宅楼"), QStringLiteral("J-9"));
    if (act == QLatin1String("add")) {
        QVERIFY(AddFromTheMenu(w));
        schedule = FindSchedule();
    } else {
        ClickRow(schedule, 1);
        QVERIFY(PickFromMenuBar(schedule, {QStringLiteral("编辑"), QStringLiteral("用主窗口的基础替换此行")}));
    }
    QCOMPARE(w.notices().texts, QStringList{notice});
    QVERIFY(answers.seen.isEmpty());
    QCOMPARE(State(w), state);
    if (schedule != nullptr) {
        QCOMPARE(schedule->model().undoStack()->count(), 0);
        QVERIFY(schedule->model().schedule().footings ==
                (act == QLatin1String("add") ? QList<Footing>{} : Building().footings));
    }
}

void TestScheduleWindow::added()
{
    WindowDriver w;
    w.pickWithMouse("SelSubsoil", 8); // kind 9: 208.0
    {
        DialogAnswers answers({}, QStringLiteral("沈北新区住宅楼"), QStringLiteral("J-1"));
        QVERIFY(AddFromTheMenu(w));
        QCOMPARE(answers.seen, QStringList{QStringLiteral("加入基础汇总表")});
    }
    QVERIFY(w.notices().texts.isEmpty());
    ScheduleWindow* schedule = FindSchedule();
    QVERIFY(schedule != nullptr && schedule->isVisible());
    QCOMPARE(RowOf(schedule, 0), (QStringList{"J-1", "GB7-89", "中砂、粗砂、砾砂和碎石土", "120", "2.0", "1.5", "18",
                                              "20", "208.0", "b<3 m，按 3 m 取值"}));
    QCOMPARE(SelectedRow(schedule), 0);
    QCOMPARE(ProjectLine(schedule)->text(), QStringLiteral("沈北新区住宅楼"));
    QCOMPARE(schedule->windowTitle(), QStringLiteral("未命名[*] - 基础汇总表"));
    QVERIFY(schedule->isWindowModified());
    // The copied working names the footing as it was added.
    QVERIFY(w.window()
                .findChild<platform::ResultBox*>(QStringLiteral("f"))
                ->explanation()
                .startsWith(QStringLiteral("工程名称：沈北新区住宅楼　基础编号：J-1")));

    // fk typed with a Chinese input method's full-width digits is kept in
    // its plain form; the dialog offers the schedule's name and the next
    // number, and a name changed there renames the schedule.
    Activate(&w.window());
    Enter(w, "fk", QStringLiteral("１８０"));
    {
        DialogAnswers answers({}, QStringLiteral("沈北新区住宅楼一期"), QString());
        QVERIFY(AddFromTheMenu(w));
        QCOMPARE(answers.offered, (QStringList{"沈北新区住宅楼", "J-2"}));
    }
    QCOMPARE(RowOf(schedule, 1).mid(0, ScheduleModel::B),
             (QStringList{"J-2", "GB7-89", "中砂、粗砂、砾砂和碎石土", "180"}));
    QCOMPARE(RowOf(schedule, 1).at(ScheduleModel::F), QStringLiteral("268.0")); // 180 + 4.4·20·(1.5 − 0.5)
    QCOMPARE(SelectedRow(schedule), 1);
    QCOMPARE(ProjectLine(schedule)->text(), QStringLiteral("沈北新区住宅楼一期"));
    // Undone one at a time: the name, then the footing.
    Press(schedule, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(ProjectLine(schedule)->text(), QStringLiteral("沈北新区住宅楼"));
    QCOMPARE(schedule->model().rowCount(), 2);
    Press(schedule, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(schedule->model().rowCount(), 1);
    Press(schedule, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(schedule->model().rowCount(), 2);

    // A number the schedule has already is refused, and nothing is added,
    // nor the name's change waiting to be redone dropped.
    QCOMPARE(schedule->model().undoStack()->count(), 4);
    {
        DialogAnswers answers({}, QString(), QStringLiteral("J-1"));
        QVERIFY(AddFromTheMenu(w));
    }
    QCOMPARE(w.notices().texts,
             QStringList{QStringLiteral("基础编号“J-1”已在汇总表的第 1 行，同一汇总表中的基础编号不能重复。")});
    QCOMPARE(Numbers(schedule), (QStringList{"J-1", "J-2"}));
    QCOMPARE(schedule->model().undoStack()->count(), 4);
    QVERIFY(Action(schedule, "actionRedo")->isEnabled());
}

void TestScheduleWindow::takenBack_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<Steps>("before");
    // SelCode, SelSubsoil, CurrFomul, altab, altad, dwidth, depth, fk,
    // unitr, unitr0, f
    QTest::addColumn<QStringList>("shown");
    const Steps none = [](WindowDriver&) {};
    const QString gb = QStringLiteral("《建筑地基基础设计规范GB7-89》");
    const QString db = QStringLiteral("《沈阳城区地基规范》DB21-907-96");
    const QString gbFormula = QStringLiteral("f=fk+ηbγ(b-3)+ηdγ0(d-0.5)");
    const QString dbFormula = QStringLiteral("f=fk+ηbγ(b-3)+ηdγ0(d-1.5)");
    QTest::newRow("J-1: GB7-89, kind 9") << 0 << none << QStringList{gb,        "中砂、粗砂、砾砂和碎石土",
                                                                     gbFormula, "3.0",
                                                                     "4.4",     "2.0",
                                                                     "1.5",     "120",
                                                                     "18",      "20",
                                                                     "208.0"};
    // The window left d below dMin after a change of code: the depth taken
    // back is entered again, and the working no longer says so.
    QTest::newRow("J-3: DB21-907-96, kind 6, over d below dMin") << 2 << Steps([](WindowDriver& w) {
        Enter(w, "depth", QStringLiteral("1.0"));
        w.pickWithMouse("SelCode", 1);
    }) << QStringList{db, "e(Il)<0.85粘土", dbFormula, "0.3", "1.5", "4.0", "2.0", "120", "18", "20", "140.4"};
    QTest::newRow("J-4: DB21-907-96, kind 2")
        << 3 << none
        << QStringList{db,     "淤泥和淤泥质土fk≥50kPa", dbFormula, "0.0", "1.05", "4.0", "2.0", "120", "18", "20",
                       "130.5"};
    // The box that holds the focus validates first: its entry, accepted,
    // is then replaced by the footing's.
    QTest::newRow("J-5: GB7-89, kind 2, over an entry not yet checked")
        << 4 << Steps([](WindowDriver& w) { w.typeInto("unitr", QStringLiteral("19")); })
        << QStringList{gb, "淤泥和淤泥质土fk≥50kPa", gbFormula, "0.0", "1.1", "4.0", "2.0", "120", "18", "20", "153.0"};
}

void TestScheduleWindow::takenBack()
{
    QFETCH(int, row);
    QFETCH(Steps, before);
    QFETCH(QStringList, shown);
    WindowDriver w;
    ScheduleWindow* schedule = OpenBuilding(w);
    QVERIFY(schedule != nullptr);
    Activate(&w.window());
    before(w);
    ClickRow(schedule, row);
    QVERIFY(PickFromMenuBar(schedule, {QStringLiteral("编辑"), QStringLiteral("取回主窗口")}));
    QVERIFY(w.notices().texts.isEmpty());
    QStringList got;
    for (const char* name : {"SelCode", "SelSubsoil"})
        got << w.box(name)->text();
    for (const char* name : {"CurrFomul", "altab", "altad"})
        got << w.label(name)->text();
    for (const char* name : {"dwidth", "depth", "fk"})
        got << w.box(name)->text();
    for (const char* name : {"unitr", "unitr0", "f"})
        got << w.edit(name)->text();
    QCOMPARE(got, shown);
    QVERIFY(w.box("SelCode")->selectedIndex() >= 0 && w.box("SelSubsoil")->selectedIndex() >= 0);
    // Every value as entered: the footing could be added or signed as it is.
    QCOMPARE(w.window().footing().unfit, QStringList());
    const QString number = schedule->model().footing(row).number;
    QVERIFY(w.window()
                .findChild<platform::ResultBox*>(QStringLiteral("f"))
                ->explanation()
                .startsWith(QStringLiteral("工程名称：某住宅楼　基础编号：") + number));
    QCOMPARE(schedule->statusBar()->currentMessage(),
             QStringLiteral("已把第 %1 行（%2）取回主窗口。").arg(row + 1).arg(number));
    // Nothing of the schedule changed.
    QCOMPARE(schedule->model().undoStack()->count(), 0);
}

void TestScheduleWindow::takeBackRefused_data()
{
    using Spoil = std::function<void(QList<Footing>&)>;
    QTest::addColumn<int>("row");
    QTest::addColumn<Spoil>("spoil");
    QTest::addColumn<Steps>("before");
    QTest::addColumn<QString>("notice");
    const Steps none = [](WindowDriver&) {};
    // Rows no file or spreadsheet would let in, put into the table as they
    // are: what the design's rules refuse is told, box and row named.
    QTest::newRow("d below its code's dMin")
        << 2 << Spoil([](QList<Footing>& f) { f[2] = Worked("J-3", 1, 6, "4.0", "0.3"); }) << none
        << QStringLiteral("第 3 行（J-3）的基础埋深 d “0.3” 不能取回：基础埋深应为数值且大于最小埋深！");
    QTest::newRow("d below dMin under DB21-907-96")
        << 3 << Spoil([](QList<Footing>& f) { f[3].d = QStringLiteral("1.0"); }) << none
        << QStringLiteral("第 4 行（J-4）的基础埋深 d “1.0” 不能取回：基础埋深应为数值且大于最小埋深！");
    QTest::newRow("γ0 below 10") << 0 << Spoil([](QList<Footing>& f) {
        f[0].gamma0 = QStringLiteral("8");
    }) << none << QStringLiteral("第 1 行（J-1）的基底以上土的加权平均重度 γ0 “8” 不能取回：要求一个>10的数！");
    QTest::newRow("γ below 0") << 1 << Spoil([](QList<Footing>& f) {
        f[1].gamma = QStringLiteral("-1");
    }) << none << QStringLiteral("第 2 行（J-2）的基底以下土的重度 γ “-1” 不能取回：IQ=20，需要补点智慧哟！");
    QTest::newRow("b not a number") << 1 << Spoil([](QList<Footing>& f) {
        f[1].b = QStringLiteral("abc");
    }) << none << QStringLiteral("第 2 行（J-2）的基础宽度 b “abc” 不能取回：基础宽应为数值且大于0！");
    QTest::newRow("a code that does not exist")
        << 3 << Spoil([](QList<Footing>& f) { f[3].code = 3; }) << none
        << QStringLiteral("第 4 行（J-4）的地基承载力使用规范 “3” 不能取回：请选择一种规范！");
    QTest::newRow("a stratum that does not exist")
        << 4 << Spoil([](QList<Footing>& f) { f[4].stratum = 10; }) << none
        << QStringLiteral("第 5 行（J-5）的基础持力层 “10” 不能取回：请选择基础持力层！");
    // Taking back acts on the window: the box that holds its focus refuses
    // its entry, and nothing is taken back.
    QTest::newRow("the focus box refuses its entry")
        << 0 << Spoil([](QList<Footing>&) {})
        << Steps([](WindowDriver& w) { w.typeInto("unitr", QStringLiteral("-5")); })
        << QStringLiteral("IQ=20，需要补点智慧哟！");
}

void TestScheduleWindow::takeBackRefused()
{
    using Spoil = std::function<void(QList<Footing>&)>;
    QFETCH(int, row);
    QFETCH(Spoil, spoil);
    QFETCH(Steps, before);
    QFETCH(QString, notice);
    WindowDriver w;
    ScheduleWindow* schedule = OpenSchedule(w);
    QVERIFY(schedule != nullptr);
    schedule::Schedule building = Building();
    spoil(building.footings);
    schedule->model().load(building);
    Activate(&w.window());
    before(w);
    const QStringList state = State(w);
    const QString focus = w.focusName();
    ClickRow(schedule, row);
    QVERIFY(PickFromMenuBar(schedule, {QStringLiteral("编辑"), QStringLiteral("取回主窗口")}));
    QCOMPARE(w.notices().texts, QStringList{notice});
    QCOMPARE(State(w), state);
    QCOMPARE(w.focusName(), focus);
    QVERIFY(!schedule->statusBar()->currentMessage().startsWith(QStringLiteral("已把")));
}

void TestScheduleWindow::replaced()
{
    WindowDriver w;
    ScheduleWindow* schedule = OpenBuilding(w);
    QVERIFY(schedule != nullptr);
    Activate(&w.window());
    w.pickWithMouse("SelCode", 1);
    w.pickWithMouse("SelSubsoil", 5);
    Enter(w, "dwidth", QStringLiteral("4.0"));
    Enter(w, "depth", QStringLiteral("2.0"));
    QCOMPARE(w.result(), QStringLiteral("140.4"));
    ClickRow(schedule, 0);
    QVERIFY(PickFromMenuBar(schedule, {QStringLiteral("编辑"), QStringLiteral("用主窗口的基础替换此行")}));
    QVERIFY(w.notices().texts.isEmpty());
    // The row keeps its number.
    QCOMPARE(RowOf(schedule, 0),
             (QStringList{"J-1", "DB21-907-96", "e(Il)<0.85粘土", "120", "4.0", "2.0", "18", "20", "140.4", ""}));
    QVERIFY(schedule->isWindowModified());
    Press(schedule, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(RowOf(schedule, 0), (QStringList{"J-1", "GB7-89", "中砂、粗砂、砾砂和碎石土", "120", "2.0", "1.5", "18",
                                              "20", "208.0", "b<3 m，按 3 m 取值"}));
    QVERIFY(!schedule->isWindowModified());
}

void TestScheduleWindow::rowActsUndoneAndRedone_data()
{
    using Act = std::function<void(ScheduleWindow*)>;
    QTest::addColumn<Act>("act");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("redoModifiers"); // with Z, or none for Ctrl+Y
    const auto menu = [](const char* entry) {
        return Act([entry](ScheduleWindow* s) {
            QVERIFY(PickFromMenuBar(s, {QStringLiteral("编辑"), QString::fromUtf8(entry)}));
        });
    };
    const auto retype = [](ScheduleWindow* s) {
        QTRY_VERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        testsupport::Retype(editor, QStringLiteral("J-2a"));
        QTest::keyClick(editor, Qt::Key_Return);
        // The editor commits as the event loop turns next.
        QTRY_COMPARE(s->model().footing(1).number, QStringLiteral("J-2a"));
    };
    const int ctrlShift = int(Qt::ControlModifier | Qt::ShiftModifier);
    QTest::newRow("delete with Del") << Act([](ScheduleWindow* s) { Press(s, Qt::Key_Delete); })
                                     << QStringList{"J-1", "J-3", "J-4", "J-5"} << 1 << 0;
    QTest::newRow("delete from the menu") << menu("删除") << QStringList{"J-1", "J-3", "J-4", "J-5"} << 1 << ctrlShift;
    QTest::newRow("up from the menu") << menu("上移") << QStringList{"J-2", "J-1", "J-3", "J-4", "J-5"} << 0 << 0;
    QTest::newRow("down with Ctrl+Down") << Act([](ScheduleWindow* s) { Press(s, Qt::Key_Down, Qt::ControlModifier); })
                                         << QStringList{"J-1", "J-3", "J-2", "J-4", "J-5"} << 2 << ctrlShift;
    QTest::newRow("number edited in place with F2") << Act([retype](ScheduleWindow* s) {
        Press(s, Qt::Key_F2);
        retype(s);
    }) << QStringList{"J-1", "J-2a", "J-3", "J-4", "J-5"}
                                                    << 1 << 0;
    QTest::newRow("number asked for from the menu") << Act([menu](ScheduleWindow* s) {
        DialogAnswers answers({}, QString(), QStringLiteral(" J-2a "));
        menu("修改基础编号")(s);
        QCOMPARE(answers.seen, QStringList{QStringLiteral("修改基础编号")});
        QCOMPARE(answers.offered, QStringList{QStringLiteral("J-2")});
    }) << QStringList{"J-1", "J-2a", "J-3", "J-4", "J-5"}
                                                    << 1 << ctrlShift;
}

void TestScheduleWindow::rowActsUndoneAndRedone()
{
    using Act = std::function<void(ScheduleWindow*)>;
    QFETCH(Act, act);
    QFETCH(QStringList, after);
    QFETCH(int, selected);
    QFETCH(int, redoModifiers);
    WindowDriver w;
    ScheduleWindow* schedule = OpenBuilding(w);
    QVERIFY(schedule != nullptr);
    const QStringList before = Numbers(schedule);
    ClickRow(schedule, 1);
    act(schedule);
    QVERIFY(w.notices().texts.isEmpty());
    QCOMPARE(Numbers(schedule), after);
    QCOMPARE(SelectedRow(schedule), selected);
    QVERIFY(schedule->isWindowModified());
    Press(schedule, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Numbers(schedule), before);
    QVERIFY(!schedule->isWindowModified());
    if (redoModifiers == 0)
        Press(schedule, Qt::Key_Y, Qt::ControlModifier);
    else
        Press(schedule, Qt::Key_Z, Qt::KeyboardModifiers(redoModifiers));
    QCOMPARE(Numbers(schedule), after);
    QVERIFY(schedule->isWindowModified());
}

void TestScheduleWindow::numberClashRefused()
{
    WindowDriver w;
    ScheduleWindow* schedule = OpenBuilding(w);
    QVERIFY(schedule != nullptr);
    ClickRow(schedule, 1);
    Press(schedule, Qt::Key_F2);
    QTRY_VERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    testsupport::Retype(editor, QStringLiteral("J-1"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(w.notices().texts,
                 QStringList{QStringLiteral("基础编号“J-1”已在汇总表的第 1 行，同一汇总表中的基础编号不能重复。")});
    QCOMPARE(Numbers(schedule), (QStringList{"J-1", "J-2", "J-3", "J-4", "J-5"}));
    QCOMPARE(schedule->model().undoStack()->count(), 0);
    QVERIFY(!Action(schedule, "actionUndo")->isEnabled());
}

void TestScheduleWindow::actionsFollowTheSelection()
{
    WindowDriver w;
    ScheduleWindow* schedule = OpenBuilding(w);
    QVERIFY(schedule != nullptr);
    const auto enabled = [schedule] {
        QStringList names;
        for (const char* name : {"actionReplace", "actionTakeBack", "actionDelete", "actionMoveUp", "actionMoveDown",
                                 "actionRenumber", "actionUndo", "actionRedo"}) {
            const QAction* action = Action(schedule, name);
            if (action != nullptr && action->isEnabled())
                names << QString::fromLatin1(name).mid(6);
        }
        return names;
    };
    QCOMPARE(enabled(), QStringList());
    QVERIFY(!PickFromMenuBar(schedule, {QStringLiteral("编辑"), QStringLiteral("删除")}));
    ClickRow(schedule, 0);
    QCOMPARE(enabled(), (QStringList{"Replace", "TakeBack", "Delete", "MoveDown", "Renumber"}));
    QVERIFY(!PickFromMenuBar(schedule, {QStringLiteral("编辑"), QStringLiteral("上移")}));
    ClickRow(schedule, 4);
    QCOMPARE(enabled(), (QStringList{"Replace", "TakeBack", "Delete", "MoveUp", "Renumber"}));
    Press(schedule, Qt::Key_Delete);
    QCOMPARE(enabled(), (QStringList{"Replace", "TakeBack", "Delete", "MoveUp", "Renumber", "Undo"}));
    QCOMPARE(WithoutAccessKey(Action(schedule, "actionUndo")->text()), QStringLiteral("撤销(U)：删除基础 J-5"));
    Press(schedule, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(WithoutAccessKey(Action(schedule, "actionRedo")->text()), QStringLiteral("重做(R)：删除基础 J-5"));
}

void TestScheduleWindow::sortedByAHeaderClick()
{
    WindowDriver w;
    ScheduleWindow* schedule = OpenBuilding(w);
    QVERIFY(schedule != nullptr);
    ClickRow(schedule, 0); // J-1, 208.0
    QHeaderView* header = Table(schedule)->horizontalHeader();
    const auto click = [header](int column) {
        const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(x, header->height() / 2));
    };
    const QStringList original = Numbers(schedule);
    const QStringList ascending{"J-4", "J-3", "J-5", "J-2", "J-1"}; // 130.5, 140.4, 153.0, 173.4, 208.0
    QStringList descending = ascending;
    std::reverse(descending.begin(), descending.end());
    click(ScheduleModel::F);
    QCOMPARE(Numbers(schedule), ascending);
    QCOMPARE(header->sortIndicatorSection(), int(ScheduleModel::F));
    // The selection stays on its footing.
    QCOMPARE(SelectedRow(schedule), 4);
    click(ScheduleModel::F);
    QCOMPARE(Numbers(schedule), descending);
    QCOMPARE(SelectedRow(schedule), 0);
    // Each sort is undone, and the indicator no longer claims an order.
    Press(schedule, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Numbers(schedule), ascending);
    QCOMPARE(header->sortIndicatorSection(), -1);
    Press(schedule, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Numbers(schedule), original);
    QVERIFY(!schedule->isWindowModified());
    // From the keyboard: 编辑 › 排序.
    QVERIFY(PickFromMenuBar(schedule, {QStringLiteral("编辑"), QStringLiteral("排序"), QStringLiteral("按f(kPa)")}));
    QCOMPARE(Numbers(schedule), ascending);
}

void TestScheduleWindow::askedBeforeClosing_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("goesOn"); // closed or replaced
    QTest::addColumn<bool>("saved");
    const int save = int(platform::SaveAnswer::Save);
    const int discard = int(platform::SaveAnswer::Discard);
    const int cancel = int(platform::SaveAnswer::Cancel);
    QTest::newRow("close box, unchanged: no question") << "close box" << false << cancel << true << false;
    QTest::newRow("close box, 保存") << "close box" << true << save << true << true;
    QTest::newRow("close box, 不保存") << "close box" << true << discard << true << false;
    QTest::newRow("close box, 取消") << "close box" << true << cancel << false << false;
    QTest::newRow("关闭, 保存") << "关闭" << true << save << true << true;
    QTest::newRow("the main window's 退出, 不保存") << "退出" << true << discard << true << false;
    QTest::newRow("the main window's 退出, 取消") << "退出" << true << cancel << false << false;
    // 返回 ends the program at once: only its refusal can be tried here.
    QTest::newRow("the main window's 返回, 取消") << "返回" << true << cancel << false << false;
    QTest::newRow("新建, 不保存") << "新建" << true << discard << true << false;
    QTest::newRow("新建, 取消") << "新建" << true << cancel << false << false;
    QTest::newRow("打开, 取消") << "打开" << true << cancel << false << false;
    QTest::newRow("导入, 取消") << "导入" << true << cancel << false << false;
}

void TestScheduleWindow::askedBeforeClosing()
{
    QFETCH(QString, how);
    QFETCH(bool, changed);
    QFETCH(int, answer);
    QFETCH(bool, goesOn);
    QFETCH(bool, saved);
    WindowDriver w;
    QPointer<ScheduleWindow> schedule = OpenBuilding(w);
    QVERIFY(schedule != nullptr);
    if (changed) {
        ClickRow(schedule, 4);
        Press(schedule, Qt::Key_Delete);
    }
    const QString path = m_dir.filePath(QStringLiteral("关闭前保存.selvorin"));
    QFile::remove(path);
    w.notices().answers = {platform::SaveAnswer(answer)};
    // Saved: into the save dialog's path. Went on to open or import: the
    // dialog is cancelled.
    DialogAnswers answers({path});
    if (how == QLatin1String("close box")) {
        schedule->windowHandle()->close();
    } else if (how == QStringLiteral("退出") || how == QStringLiteral("返回")) {
        Activate(&w.window());
        QTest::mouseClick(w.control(how == QStringLiteral("退出") ? "exit" : "return"), Qt::LeftButton);
    } else {
        const QString entry = how == QStringLiteral("导入") ? QStringLiteral("导入 CSV") : how;
        QVERIFY(PickFromMenuBar(schedule, {QStringLiteral("文件"), entry}));
    }
    QCOMPARE(w.notices().questions,
             changed ? QStringList{QStringLiteral("新的基础汇总表尚未保存。是否保存？")} : QStringList());
    QCOMPARE(QFile::exists(path), saved);
    if (saved)
        QCOMPARE(schedule::ReadFile(path).schedule->footings.size(), 4);
    const bool replaced = how == QStringLiteral("新建");
    if (goesOn && !replaced) {
        QVERIFY(FindSchedule() == nullptr);
    } else {
        QVERIFY(schedule != nullptr && schedule->isVisible());
        QCOMPARE(schedule->model().rowCount(), replaced && goesOn ? 0 : 4);
        QCOMPARE(schedule->isWindowModified(), !goesOn);
    }
    if (how == QStringLiteral("退出") || how == QStringLiteral("返回"))
        QCOMPARE(w.window().isVisible(), !goesOn);
}

void TestScheduleWindow::savedAndOpenedAgain()
{
    WindowDriver w;
    ScheduleWindow* schedule = OpenBuilding(w);
    QVERIFY(schedule != nullptr);
    ClickRow(schedule, 4);
    Press(schedule, Qt::Key_Delete);
    // Saved with Ctrl+S: a schedule never saved asks where, and a name typed
    // without the suffix gets it.
    const QString saved = m_dir.filePath(QStringLiteral("某住宅楼-基础.selvorin"));
    {
        DialogAnswers answers({m_dir.filePath(QStringLiteral("某住宅楼-基础"))});
        Press(schedule, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(answers.seen, QStringList{QStringLiteral("保存基础汇总表")});
    }
    QVERIFY(w.notices().texts.isEmpty());
    QCOMPARE(schedule->filePath(), saved);
    QCOMPARE(schedule->windowTitle(), QStringLiteral("某住宅楼-基础.selvorin[*] - 基础汇总表"));
    QVERIFY(!schedule->isWindowModified());
    const schedule::Schedule expected = schedule->model().schedule();
    QVERIFY(schedule::ReadFile(saved).schedule == expected);

    // A new schedule, unchanged: no question; then the file opened with Ctrl+O.
    QVERIFY(PickFromMenuBar(schedule, {QStringLiteral("文件"), QStringLiteral("新建")}));
    QCOMPARE(schedule->model().rowCount(), 0);
    QCOMPARE(schedule->windowTitle(), QStringLiteral("未命名[*] - 基础汇总表"));
    {
        DialogAnswers answers({saved});
        Press(schedule, Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(answers.seen, QStringList{QStringLiteral("打开基础汇总表")});
    }
    QVERIFY(schedule->model().schedule() == expected);
    QCOMPARE(ProjectLine(schedule)->text(), QStringLiteral("某住宅楼"));
    QVERIFY(!schedule->isWindowModified());
    QVERIFY(!Action(schedule, "actionUndo")->isEnabled());

    // Saved as another file with Ctrl+Shift+S, then the first opened again
    // from the recent files.
    const QString copy = m_dir.filePath(QStringLiteral("副本.selvorin"));
    {
        DialogAnswers answers({copy});
        Press(schedule, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    }
    QCOMPARE(schedule->filePath(), copy);
    QVERIFY(schedule::ReadFile(copy).schedule == expected);
    QVERIFY(PickFromMenuBar(schedule, {QStringLiteral("文件"), QStringLiteral("最近打开的文件"),
                                       QStringLiteral("2 某住宅楼-基础.selvorin")}));
    QCOMPARE(schedule->filePath(), saved);
    QVERIFY(w.notices().questions.isEmpty());

    // The recent files outlive the window.
    schedule->close();
    QVERIFY(FindSchedule() == nullptr);
    schedule = OpenSchedule(w);
    QVERIFY(schedule != nullptr);
    QStringList recent;
    for (QAction* entry : schedule->findChild<QMenu*>(QStringLiteral("menuRecent"))->actions())
        recent << WithoutAccessKey(entry->text());
    QCOMPARE(recent, (QStringList{"1 某住宅楼-基础.selvorin", "2 副本.selvorin"}));
}

void TestScheduleWindow::badFileChangesNothing()
{
    WindowDriver w;
    ScheduleWindow* schedule = OpenBuilding(w);
    QVERIFY(schedule != nullptr);
    const QByteArray whole = schedule::FileBytes(Building());
    const QString cut = m_dir.filePath(QStringLiteral("截短.selvorin"));
    QVERIFY(Write(cut, whole.left(whole.size() / 2)));
    {
        DialogAnswers answers({cut});
        Press(schedule, Qt::Key_O, Qt::ControlModifier);
    }
    // The reader's notice, as it is; the table as it was.
    QCOMPARE(w.notices().texts, QStringList{schedule::ReadFile(cut).notice});
    QVERIFY(w.notices().texts.constFirst().contains(QStringLiteral("文件不完整")));
    QVERIFY(schedule->model().schedule() == Building());
    QCOMPARE(schedule->filePath(), QString());
}

void TestScheduleWindow::importedFromASpreadsheet_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("rows"); // number, f and note of each
    QTest::addColumn<QString>("leftAs");   // where the saved schedule is left to look at, or none
    const QByteArray gbk = Contents(QStringLiteral(SELVORIN_TEST_DATA "/schedule-gbk.csv"));
    QVERIFY(!gbk.isEmpty());
    // Saved by Excel on Chinese Windows: J-1 kind 6 under GB7-89 with b 4
    // and d 2 gives 173.4; J-2 kind 7 under DB21-907-96 with d at its dMin
    // 180.0; J-10 kind 9 under GB7-89, 200 + 4.4·19·(1.2 − 0.5) = 258.52.
    QTest::newRow("GBK, as Excel saves it on Chinese Windows")
        << gbk << QStringList{"J-1 173.4 ", "J-2 180.0 b<3 m，按 3 m 取值", "J-10 258.5 "}
        << QStringLiteral("schedule-from-gbk.selvorin");
    QTest::newRow("UTF-8 with its mark") << QByteArray("\xEF\xBB\xBF" + QString::fromUtf8(R"(工程名称,某住宅楼
基础编号,规范,持力层,fk(kPa),b(m),d(m),γ(kN/m3),γ0(kN/m3)
J-1,1,9,120,2.0,1.5,18,20
J-3,2,6,120,4.0,2.0,18,20
)")
                                                                            .toUtf8())
                                         << QStringList{"J-1 208.0 b<3 m，按 3 m 取值", "J-3 140.4 "} << QString();
}

void TestScheduleWindow::importedFromASpreadsheet()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, rows);
    QFETCH(QString, leftAs);
    const QString csv = m_dir.filePath(QStringLiteral("汇总表.csv"));
    QVERIFY(Write(csv, bytes));
    WindowDriver w;
    ScheduleWindow* schedule = OpenSchedule(w);
    QVERIFY(schedule != nullptr);
    const auto shown = [schedule] {
        QStringList got;
        for (int row = 0; row < schedule->model().rowCount(); ++row)
            got << QStringLiteral("%1 %2 %3")
                       .arg(RowOf(schedule, row).at(ScheduleModel::Number), RowOf(schedule, row).at(ScheduleModel::F),
                            RowOf(schedule, row).at(ScheduleModel::Note));
        return got;
    };
    {
        DialogAnswers answers({csv});
        QVERIFY(PickFromMenuBar(schedule, {QStringLiteral("文件"), QStringLiteral("导入 CSV")}));
        QCOMPARE(answers.seen, QStringList{QStringLiteral("导入 CSV")});
    }
    QVERIFY2(w.notices().texts.isEmpty(), qPrintable(w.notices().texts.join(QLatin1Char('\n'))));
    QCOMPARE(shown(), rows);
    // A schedule of its own, saved nowhere yet, with no history.
    QCOMPARE(schedule->windowTitle(), QStringLiteral("未命名[*] - 基础汇总表"));
    QVERIFY(schedule->isWindowModified());
    QVERIFY(!Action(schedule, "actionUndo")->isEnabled());
    const schedule::Schedule imported = schedule->model().schedule();

    // Exported as Excel and WPS open it: UTF-8 with its mark, the notes in 说明.
    const QString exported = m_dir.filePath(QStringLiteral("导出"));
    QFile::remove(exported + QStringLiteral(".csv"));
    {
        DialogAnswers answers({exported});
        QVERIFY(PickFromMenuBar(schedule, {QStringLiteral("文件"), QStringLiteral("导出 CSV")}));
    }
    const QByteArray written = Contents(exported + QStringLiteral(".csv"));
    QVERIFY(written.startsWith("\xEF\xBB\xBF"));
    const QString text = QString::fromUtf8(written);
    QVERIFY(text.contains(QStringLiteral("说明")));
    for (const QString& row : rows) {
        const QString note = row.section(QLatin1Char(' '), 2);
        if (!note.isEmpty())
            QVERIFY(text.contains(note));
    }

    // Saved, and opened again: the same footings.
    const QString saved = leftAs.isEmpty() ? m_dir.filePath(QStringLiteral("导入后.selvorin"))
                                           : QDir(testsupport::ArtifactsDir()).filePath(leftAs);
    QFile::remove(saved);
    {
        DialogAnswers answers({saved});
        Press(schedule, Qt::Key_S, Qt::ControlModifier);
    }
    QVERIFY(!schedule->isWindowModified());
    QVERIFY(PickFromMenuBar(schedule, {QStringLiteral("文件"), QStringLiteral("新建")}));
    {
        DialogAnswers answers({saved});
        Press(schedule, Qt::Key_O, Qt::ControlModifier);
    }
    QVERIFY(schedule->model().schedule() == imported);
    QCOMPARE(shown(), rows);
    QVERIFY(w.notices().texts.isEmpty());
    QVERIFY(w.notices().questions.isEmpty());
}

void TestScheduleWindow::exported_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("title"); // of the save dialog
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QByteArray>("start"); // of what is written
    QTest::newRow("CSV, with UTF-8's mark") << "导出 CSV"
                                            << "导出 CSV"
                                            << ".csv" << QByteArray("\xEF\xBB\xBF工程名称");
    QTest::newRow("Excel workbook, a zip") << "导出 Excel 工作簿（.xlsx）"
                                           << "导出 Excel 工作簿"
                                           << ".xlsx" << QByteArray("PK\x03\x04");
    QTest::newRow("calculation book, a PDF") << "导出计算书（PDF）"
                                             << "导出计算书"
                                             << ".pdf" << QByteArray("%PDF-");
#ifndef Q_OS_WIN
    // Windows' print dialog is the system's, and prints into a file through
    // the printer's driver.
    QTest::newRow("calculation book, printed into a file") << "打印计算书"
                                                           << "print into a file"
                                                           << ".pdf" << QByteArray("%PDF-");
#endif
}

void TestScheduleWindow::exported()
{
    // Each from the 文件 menu; the table as it stands, the project's name
    // just typed too.
    QFETCH(QString, entry);
    QFETCH(QString, title);
    QFETCH(QString, suffix);
    QFETCH(QByteArray, start);
    WindowDriver w;
    ScheduleWindow* schedule = OpenBuilding(w);
    QVERIFY(schedule != nullptr);
    QLineEdit* project = ProjectLine(schedule);
    project->setFocus(Qt::TabFocusReason);
    testsupport::Retype(project, QStringLiteral("某住宅楼二期"));
    const QString path = m_dir.filePath(QStringLiteral("导出的汇总表"));
    QFile::remove(path + suffix);
    {
        DialogAnswers answers({path + suffix});
        QVERIFY(PickFromMenuBar(schedule, {QStringLiteral("文件"), entry}));
        QCOMPARE(answers.seen, QStringList{title});
    }
    QVERIFY2(w.notices().texts.isEmpty(), qPrintable(w.notices().texts.join(QLatin1Char('\n'))));
    const QByteArray written = Contents(path + suffix);
    QVERIFY2(written.startsWith(start), written.left(16).toHex().constData());
    QCOMPARE(schedule->model().schedule().project, QStringLiteral("某住宅楼二期"));
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    if (suffix == QLatin1String(".pdf") && !pdfinfo.isEmpty()) {
        // The book of the table as it stands: its cover, its summary and a
        // sheet for each of its five footings, under the project just typed.
        QProcess info;
        info.start(pdfinfo, {path + suffix});
        QVERIFY(info.waitForFinished(30000));
        const QString read = QString::fromUtf8(info.readAllStandardOutput());
        QVERIFY2(read.contains(QStringLiteral("Pages:           7\n")), qPrintable(read));
        QVERIFY2(read.contains(QStringLiteral("Subject:         某住宅楼二期，共 5 个基础\n")), qPrintable(read));
    }
    if (suffix == QLatin1String(".xlsx")) {
        // The workbook of the table, with the notes the table shows.
        const schedule::Xlsx made = schedule::XlsxBytes(schedule->model().schedule(),
                                                        [](const Footing& footing) { return schedule::Note(footing); });
        QCOMPARE(written, made.bytes);
    }
    // Nothing to export from an empty table.
    w.notices().answers = {platform::SaveAnswer::Discard};
    QVERIFY(PickFromMenuBar(schedule, {QStringLiteral("文件"), QStringLiteral("新建")}));
    QCOMPARE(schedule->model().rowCount(), 0);
    QVERIFY(!PickFromMenuBar(schedule, {QStringLiteral("文件"), entry}));
}

void TestScheduleWindow::keyboardAndNames()
{
    WindowDriver w;
    ScheduleWindow* schedule = OpenBuilding(w);
    QVERIFY(schedule != nullptr);
    QTableView* table = Table(schedule);
    QLineEdit* project = ProjectLine(schedule);
    // The table holds the focus; Tab goes to the project line and back,
    // never from cell to cell.
    QCOMPARE(schedule->focusWidget(), table);
    Press(schedule, Qt::Key_Tab);
    QCOMPARE(schedule->focusWidget(), project);
    Press(schedule, Qt::Key_Tab);
    QCOMPARE(schedule->focusWidget(), table);
    // The table, given the focus, starts at its first row; arrows pick a
    // row; Ctrl+Return takes it back into the window.
    Press(schedule, Qt::Key_Down);
    QCOMPARE(SelectedRow(schedule), 1);
    Press(schedule, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(w.result(), QStringLiteral("173.4"));
    // Alt and the access key open a menu.
    Press(schedule, Qt::Key_E, Qt::AltModifier);
    QTRY_VERIFY(schedule->findChild<QMenu*>(QStringLiteral("menuEdit"))->isVisible());
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
    // The project line: a name typed and confirmed is a change of the
    // schedule, undone as one.
    Activate(schedule);
    project->setFocus(Qt::TabFocusReason);
    testsupport::Retype(project, QStringLiteral("某住宅楼二期"));
    QTest::keyClick(project, Qt::Key_Return);
    QCOMPARE(schedule->model().schedule().project, QStringLiteral("某住宅楼二期"));
    table->setFocus(Qt::TabFocusReason);
    Press(schedule, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(project->text(), QStringLiteral("某住宅楼"));
    // Names for screen readers.
    QCOMPARE(QAccessible::queryAccessibleInterface(table)->text(QAccessible::Name), QStringLiteral("基础汇总表"));
    QCOMPARE(QAccessible::queryAccessibleInterface(project)->text(QAccessible::Name), QStringLiteral("工程名称"));
    for (QAction* action : schedule->findChildren<QAction*>()) {
        if (!action->isSeparator() && action->menu() == nullptr)
            QVERIFY2(!action->text().isEmpty() && !action->statusTip().isEmpty(), qPrintable(action->objectName()));
    }
    QCOMPARE(
        table->horizontalHeader()->model()->headerData(ScheduleModel::Note, Qt::Horizontal, Qt::AccessibleTextRole),
        QVariant(QStringLiteral("说明：取值与输入值不同之处")));
}

void TestScheduleWindow::placeRemembered()
{
    WindowDriver w;
    ScheduleWindow* schedule = OpenSchedule(w);
    QVERIFY(schedule != nullptr);
    const QRect place(120, 90, 760, 420);
    schedule->setGeometry(place);
    QTRY_COMPARE(schedule->geometry(), place);
    schedule->windowHandle()->close();
    QVERIFY(FindSchedule() == nullptr);
    schedule = OpenSchedule(w);
    QVERIFY(schedule != nullptr);
    QCOMPARE(schedule->geometry(), place);
}

void TestScheduleWindow::picture()
{
    // A building's schedule as an engineer keeps it: the picture in docs/.
    WindowDriver w;
    ScheduleWindow* schedule = OpenSchedule(w);
    QVERIFY(schedule != nullptr);
    const auto footing = [](const char* number, int code, int stratum, const char* fk, const char* b, const char* d,
                            const char* gamma, const char* gamma0) {
        return Footing{QString::fromUtf8(number),
                       code,
                       stratum,
                       QString::fromLatin1(fk),
                       QString::fromLatin1(b),
                       QString::fromLatin1(d),
                       QString::fromLatin1(gamma),
                       QString::fromLatin1(gamma0)};
    };
    schedule->model().load({QStringLiteral("沈北新区住宅楼（一期）"),
                            {footing("J-1", 2, 6, "180", "2.4", "1.8", "18.5", "19"),
                             footing("J-2", 2, 6, "180", "3.2", "1.8", "18.5", "19"),
                             footing("J-3", 2, 6, "180", "3.6", "2.0", "18.5", "19"),
                             footing("J-4", 2, 7, "160", "2.8", "1.8", "19", "18.5"),
                             footing("J-5", 2, 7, "160", "4.0", "2.2", "19", "18.5"),
                             footing("J-6", 2, 8, "200", "4.5", "2.2", "19.5", "18.5"),
                             footing("J-7", 2, 8, "200", "6.5", "2.5", "19.5", "18.5"),
                             footing("J-8", 2, 9, "240", "3.0", "2.5", "20", "19"),
                             footing("J-9", 2, 3, "110", "2.0", "1.5", "17.5", "18"),
                             footing("J-10", 2, 6, "180", "3.0", "1.8", "18.5", "19")}});
    schedule->resize(1040, 420);
    ClickRow(schedule, 6);
    QVERIFY(QTest::qWaitForWindowExposed(schedule));
    const QString path = testsupport::RenderToPng(schedule, QStringLiteral("schedule.png"));
    QVERIFY(!path.isEmpty());
    QCOMPARE(QImage(path).size(), QSize(1040, 420));
}

void TestScheduleWindow::closedWhileItsBookIsMade()
{
    // A book long enough for its progress to show, which keeps the user from
    // the schedule's window but not from the main window: 退出 clicked there
    // closes the schedule's window too. The book is given up and nothing is
    // written; each window goes once the book has stopped, not while its
    // menu and the progress are still in use.
    WindowDriver w;
    ScheduleWindow* schedule = OpenSchedule(w);
    QVERIFY(schedule != nullptr);
    schedule::Schedule building = Building();
    for (int i = int(building.footings.size()) + 1; i <= 1000; ++i) {
        Footing footing = building.footings.at(i % 5);
        footing.number = QStringLiteral("J-%1").arg(i);
        building.footings.append(footing);
    }
    schedule->model().load(building);
    const QPointer<ScheduleWindow> window(schedule);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("计算书.pdf"));
    // 退出 clicked as the window system passes a click on it, once the
    // progress shows.
    bool clicked = false;
    QTimer exit;
    QObject::connect(&exit, &QTimer::timeout, &exit, [&] {
        if (clicked || qobject_cast<QProgressDialog*>(QApplication::activeModalWidget()) == nullptr)
            return;
        clicked = true;
        QWidget* button = w.control("exit");
        QTest::mouseClick(w.window().windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          button->mapTo(&w.window(), button->rect().center()));
    });
    exit.start(10);
    {
        DialogAnswers answers({path});
        QVERIFY(PickFromMenuBar(schedule, {QStringLiteral("文件"), QStringLiteral("导出计算书（PDF）")}));
        QCOMPARE(answers.seen, QStringList{QStringLiteral("导出计算书")});
    }
    QVERIFY(clicked);
    QVERIFY(!w.window().isVisible());
    QVERIFY(w.notices().texts.isEmpty());
    QTRY_VERIFY(window.isNull());
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

SELVORIN_TEST_MAIN(TestScheduleWindow)
#include "tst_schedulewindow.moc"
