// A Qt plugin that reads the window of a Selvorin binary it did not build:
// the package test loads it into the installed program through Qt's own
// plugin mechanism (QT_PLUGIN_PATH and QT_QPA_GENERIC_PLUGINS=selvorinprobe),
// so the program under test is the packaged one, unchanged. It links Qt
// alone, none of the program's libraries.
//
// Once the window is shown it writes to the file in SELVORIN_PROBE_OUT one
// line per fact ("key<TAB>value") and saves the window as
// SELVORIN_PROBE_OUT.png. Then it ends the program, unless
// SELVORIN_PROBE_IMPORT names a CSV and SELVORIN_PROBE_SAVE_AS a file to
// save a schedule to: it then goes on as a user does, with the mouse and the
// keys, through the window system's delivery of them, and Qt's own file
// dialogs (not the system's, which it could not answer):
//   1. f's context menu, 基础汇总表…;
//   2. in the schedule's window, 文件 ▸ 导入 CSV…, the CSV typed into the
//      dialog's name box and 打开 clicked;
//   3. 文件 ▸ 另存为…, the file typed in and 保存 clicked;
//   4. 文件 ▸ 关闭, then f's context menu, 基础汇总表… again, and 文件 ▸
//      打开…, the saved file typed in;
// and writes what it found: "imported<TAB>rows", the saved file's first line
// ("saved start") and root element with its footings ("saved"), the window
// opened again ("schedule" with its title) and each of its rows
// ("row<TAB>number<TAB>f", with the note where the table shows one), and
// "done". Every message box that shows on the way is written ("message<TAB>
// title<TAB>text") and answered: Yes where it has one (a file to replace),
// or its default button, or the one that accepts (OK). A step not reached
// within a minute, or a menu entry that is not there or is disabled, ends
// the program at once with "failed<TAB>why" and the screen saved as
// SELVORIN_PROBE_OUT.failed.png.
#include "support/textof.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFontInfo>
#include <QGenericPlugin>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTextStream>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QXmlStreamReader>
#include <cstdlib>
#include <functional>
#include <utility>

// Qt's entries to its window system's delivery of a click and a key, the
// ones Qt's test library calls (qtestmouse.h, qtestkeyboard.h), exported by
// QtGui on every platform: what the probe does arrives as the platform's
// plugin hands a user's click over, with the focus moved on the press and
// the context menu opened where the platform opens it (on the press under
// X11, on the release under Windows).
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
                                      Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type,
                                      Qt::KeyboardModifiers mods, int timestamp);
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* window, QEvent::Type t, int k, Qt::KeyboardModifiers mods,
                                    const QString& text = QString(), bool autorep = false, ushort count = 1);

namespace {

// How long a step may take to be reached: a file dialog under Wine shows in
// a few seconds.
constexpr qint64 kStepLimitMs = 60000;

QString WithoutAccessKey(QString text)
{
    return text.remove(QLatin1Char('&'));
}

QString OneLine(QString text)
{
    return text.replace(QLatin1Char('\n'), QStringLiteral(" / "));
}

// A click of the button at `pos` in the widget, press and release; clicks
// come more than a double-click's interval apart.
void Click(QWidget* widget, const QPoint& pos, Qt::MouseButton button)
{
    static int time = 0;
    QWidget* top = widget->window();
    const QPointer<QWindow> window = top->windowHandle();
    if (window == nullptr)
        return;
    const QPointF local = widget->mapTo(top, pos);
    const QPointF global = window->mapToGlobal(local.toPoint());
    time += 1000;
    qt_handleMouseEvent(window, local, global, button, button, QEvent::MouseButtonPress, Qt::NoModifier, time);
    // The press may have opened a menu and done what was picked from it.
    if (window != nullptr)
        qt_handleMouseEvent(window, local, global, Qt::NoButton, button, QEvent::MouseButtonRelease, Qt::NoModifier,
                            time + 100);
}

void PressKey(QWindow* window, int key, const QString& text = QString())
{
    const QPointer<QWindow> guard = window;
    qt_handleKeyEvent(window, QEvent::KeyPress, key, Qt::NoModifier, text);
    if (guard != nullptr)
        qt_handleKeyEvent(window, QEvent::KeyRelease, key, Qt::NoModifier, text);
}

QAction* Entry(const QList<QAction*>& actions, const QString& text)
{
    for (QAction* action : actions) {
        if (!action->isSeparator() && WithoutAccessKey(action->text()).startsWith(text))
            return action;
    }
    return nullptr;
}

QWidget* ShownWindow(const QString& name)
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == name && window->isVisible())
            return window;
    }
    return nullptr;
}

void Report(QWidget& window, QTextStream& out, const QString& path)
{
    out << "title\t" << window.windowTitle() << '\n';
    out << "size\t" << window.width() << 'x' << window.height() << '\n';
    out << "font\t" << QFontInfo(window.font()).family() << '\n';
    // Qt's own words, as the notice's button shows them.
    out << "OK\t" << QCoreApplication::translate("QPlatformTheme", "OK") << '\n';
    for (const QWidget* child : window.findChildren<QWidget*>()) {
        if (!child->objectName().isEmpty() && child->isVisible())
            out << "text " << child->objectName() << '\t' << testsupport::TextOf(child) << '\n';
    }
    out.flush();
    window.grab().save(path + QStringLiteral(".png"));
}

class Probe : public QObject
{
public:
    Probe()
        : m_path(qEnvironmentVariable("SELVORIN_PROBE_OUT")), m_import(qEnvironmentVariable("SELVORIN_PROBE_IMPORT")),
          m_saveAs(qEnvironmentVariable("SELVORIN_PROBE_SAVE_AS"))
    {
        m_file.setFileName(m_path);
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Text))
            qFatal("probe: cannot write %s", qPrintable(m_path));
        m_out.setDevice(&m_file);
        const bool schedule = !m_import.isEmpty() && !m_saveAs.isEmpty();
        // Qt's own file dialog, whose name box the probe types into, before
        // the program makes any dialog.
        if (schedule)
            QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        // The program builds and shows its window before its event loop
        // runs; the first turns of the loop find it shown.
        m_steps.append({"the window shown", [] { return ShownWindow(QStringLiteral("MainWindow")) != nullptr; },
                        [this, schedule] {
                            Report(*ShownWindow(QStringLiteral("MainWindow")), m_out, m_path);
                            if (!schedule)
                                finish();
                        }});
        if (schedule)
            addScheduleSteps();
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { look(); });
        m_timer.start();
        m_sinceStep.start();
    }

private:
    struct Step
    {
        const char* what;
        std::function<bool()> ready; // besides nothing being open or under way
        std::function<void()> act;
    };

    void addScheduleSteps()
    {
        const auto always = [] { return true; };
        const auto scheduleShown = [] { return ShownWindow(QStringLiteral("ScheduleWindow")) != nullptr; };
        m_steps.append({"f's context menu, 基础汇总表…", always, [this] { fromContextMenuOfF(); }});
        m_steps.append({"文件 ▸ 导入 CSV…", scheduleShown, [this] { fromMenuBar(QStringLiteral("导入 CSV")); }});
        m_steps.append({"文件 ▸ 另存为…", scheduleShown, [this] {
                            m_out << "imported\t" << table()->model()->rowCount() << '\n';
                            fromMenuBar(QStringLiteral("另存为"));
                        }});
        m_steps.append({"文件 ▸ 关闭", scheduleShown, [this] {
                            writeSaved();
                            fromMenuBar(QStringLiteral("关闭"));
                        }});
        m_steps.append({"f's context menu, 基础汇总表… again",
                        [] { return ShownWindow(QStringLiteral("ScheduleWindow")) == nullptr; },
                        [this] { fromContextMenuOfF(); }});
        m_steps.append({"文件 ▸ 打开…", scheduleShown, [this] { fromMenuBar(QStringLiteral("打开")); }});
        m_steps.append({"the rows", scheduleShown, [this] {
                            writeRows();
                            finish();
                        }});
    }

    // Each turn of the event loop, in whichever loop runs (a menu's, a
    // dialog's): a dialog or a menu that shows is answered, or the next step
    // is taken once nothing is open or under way. What may block (a menu's
    // or a dialog's own loop) runs queued, outside this timer, which keeps
    // firing in that loop.
    void look()
    {
        if (m_next < m_steps.size() && m_sinceStep.elapsed() > kStepLimitMs)
            fail(QStringLiteral("not reached within %1 s: %2")
                     .arg(QString::number(kStepLimitMs / 1000), QString::fromUtf8(m_steps.at(m_next).what)));
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr)
            m_answered = nullptr;
        else if (modal->isVisible() && modal != m_answered) {
            m_answered = modal;
            later([this, dialog = QPointer<QWidget>(modal)] {
                if (dialog != nullptr)
                    answer(dialog);
            });
            return;
        }
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr)
            m_menuPicked = nullptr;
        else if (menu->isVisible() && menu != m_menuPicked) {
            m_menuPicked = menu;
            later([this, menu = QPointer<QMenu>(menu)] {
                if (menu != nullptr)
                    pick(menu);
            });
            return;
        }
        if (m_busy > 0 || modal != nullptr || menu != nullptr || m_next >= m_steps.size())
            return;
        const Step& step = m_steps.at(m_next);
        if (!step.ready())
            return;
        ++m_next;
        later(step.act);
    }

    void later(std::function<void()> act)
    {
        ++m_busy;
        QMetaObject::invokeMethod(
            this,
            [this, act = std::move(act)] {
                act();
                --m_busy;
                m_sinceStep.restart();
            },
            Qt::QueuedConnection);
    }

    void fromContextMenuOfF()
    {
        QWidget* main = ShownWindow(QStringLiteral("MainWindow"));
        auto* f = main != nullptr ? main->findChild<QLineEdit*>(QStringLiteral("f")) : nullptr;
        if (f == nullptr)
            fail(QStringLiteral("the window has no box f"));
        m_entry = QStringLiteral("基础汇总表");
        Click(f, f->rect().center(), Qt::RightButton);
    }

    // Clicks 文件 in the schedule window's menu bar; the entry is picked
    // from the menu once it shows.
    void fromMenuBar(const QString& entry)
    {
        auto* window = qobject_cast<QMainWindow*>(ShownWindow(QStringLiteral("ScheduleWindow")));
        QMenuBar* bar = window->menuBar();
        QAction* file = Entry(bar->actions(), QStringLiteral("文件"));
        if (file == nullptr || !file->isEnabled())
            fail(QStringLiteral("the schedule's menu bar has no 文件"));
        m_entry = entry;
        Click(bar, bar->actionGeometry(file).center(), Qt::LeftButton);
    }

    // Goes down the open menu to the entry with the arrow key and takes it
    // with Return.
    void pick(QMenu* menu)
    {
        const QString wanted = std::exchange(m_entry, QString());
        QAction* entry = wanted.isEmpty() ? nullptr : Entry(menu->actions(), wanted);
        if (entry == nullptr || !entry->isEnabled()) {
            QStringList entries;
            for (const QAction* action : menu->actions()) {
                if (!action->isSeparator())
                    entries << WithoutAccessKey(action->text()) +
                                   (action->isEnabled() ? QString() : QStringLiteral("(-)"));
            }
            fail(QStringLiteral("the menu has no enabled entry %1: %2")
                     .arg(wanted, entries.join(QStringLiteral(" | "))));
        }
        for (qsizetype i = 0; menu->activeAction() != entry && i <= menu->actions().size(); ++i)
            PressKey(menu->windowHandle(), Qt::Key_Down);
        if (menu->activeAction() != entry)
            fail(QStringLiteral("the arrow key does not reach %1").arg(wanted));
        PressKey(menu->windowHandle(), Qt::Key_Return, QStringLiteral("\r"));
    }

    void answer(QWidget* modal)
    {
        if (auto* files = qobject_cast<QFileDialog*>(modal)) {
            const QString title = files->windowTitle();
            QString path;
            if (title == QStringLiteral("导入 CSV"))
                path = m_import;
            else if (title == QStringLiteral("保存基础汇总表") || title == QStringLiteral("打开基础汇总表"))
                path = m_saveAs;
            else
                fail(QStringLiteral("a file dialog not asked for: %1").arg(title));
            auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            auto* buttons = files->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
            if (name == nullptr || buttons == nullptr)
                fail(QStringLiteral("the file dialog %1 has no name box or buttons").arg(title));
            name->setText(path);
            for (QAbstractButton* button : buttons->buttons()) {
                if (buttons->buttonRole(button) != QDialogButtonBox::AcceptRole)
                    continue;
                if (!button->isEnabled())
                    fail(QStringLiteral("%1 is disabled in the file dialog %2 with %3")
                             .arg(WithoutAccessKey(button->text()), title, path));
                m_out << "dialog\t" << title << '\t' << path << '\n';
                m_out.flush();
                Click(button, button->rect().center(), Qt::LeftButton);
                return;
            }
            fail(QStringLiteral("the file dialog %1 has no button that accepts").arg(title));
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            m_out << "message\t" << box->windowTitle() << '\t' << OneLine(box->text()) << '\n';
            m_out.flush();
            QAbstractButton* button = box->button(QMessageBox::Yes);
            if (button == nullptr)
                button = box->defaultButton();
            for (QAbstractButton* other : box->buttons()) {
                if (button == nullptr && box->buttonRole(other) == QMessageBox::AcceptRole)
                    button = other;
            }
            if (button == nullptr)
                fail(QStringLiteral("a message box with no button to answer it: %1").arg(OneLine(box->text())));
            Click(button, button->rect().center(), Qt::LeftButton);
        } else {
            fail(QStringLiteral("a dialog not asked for: %1").arg(modal->windowTitle()));
        }
    }

    QTableView* table()
    {
        QWidget* window = ShownWindow(QStringLiteral("ScheduleWindow"));
        auto* view = window != nullptr ? window->findChild<QTableView*>(QStringLiteral("table")) : nullptr;
        if (view == nullptr || view->model() == nullptr)
            fail(QStringLiteral("the schedule's window has no table"));
        return view;
    }

    // The saved file as the disk holds it: its first line, and its root
    // element with the number of footings in it.
    void writeSaved()
    {
        QFile saved(m_saveAs);
        if (!saved.open(QIODevice::ReadOnly)) {
            m_out << "saved\tnot there\n";
            return;
        }
        const QByteArray bytes = saved.readAll();
        m_out << "saved start\t" << QString::fromUtf8(bytes.left(bytes.indexOf('\n'))) << '\n';
        QXmlStreamReader xml(bytes);
        QString root;
        int footings = 0;
        while (xml.readNext() != QXmlStreamReader::Invalid && !xml.atEnd()) {
            if (!xml.isStartElement())
                continue;
            if (root.isEmpty())
                root = xml.name().toString();
            else if (xml.name() == QStringLiteral("footing"))
                ++footings;
        }
        if (xml.hasError())
            m_out << "saved\tnot XML: " << xml.errorString() << '\n';
        else
            m_out << "saved\t" << root << '\t' << footings << '\n';
        m_out.flush();
    }

    void writeRows()
    {
        QWidget* window = ShownWindow(QStringLiteral("ScheduleWindow"));
        m_out << "schedule\t" << window->windowTitle().remove(QStringLiteral("[*]")) << '\n';
        const QAbstractItemModel* model = table()->model();
        const auto column = [this, model](const QString& heading) {
            for (int c = 0; c < model->columnCount(); ++c) {
                if (model->headerData(c, Qt::Horizontal).toString() == heading)
                    return c;
            }
            fail(QStringLiteral("the table has no column %1").arg(heading));
            return -1;
        };
        const int number = column(QStringLiteral("基础编号"));
        const int f = column(QStringLiteral("f(kPa)"));
        const int note = column(QStringLiteral("说明"));
        for (int row = 0; row < model->rowCount(); ++row) {
            m_out << "row\t" << model->index(row, number).data().toString() << '\t'
                  << model->index(row, f).data().toString();
            const QString shown = model->index(row, note).data().toString();
            if (!shown.isEmpty())
                m_out << '\t' << shown;
            m_out << '\n';
        }
        m_out.flush();
        window->grab().save(m_path + QStringLiteral(".schedule.png"));
    }

    void finish()
    {
        m_timer.stop();
        m_out << "done\n";
        m_out.flush();
        QCoreApplication::exit(0);
    }

    // Ends the program at once: a failure may come inside a menu's or a
    // dialog's own event loop, which QCoreApplication::exit would end and
    // the program would go on from.
    [[noreturn]] void fail(const QString& why)
    {
        m_out << "failed\t" << why << '\n';
        m_out.flush();
        m_file.close();
        if (QWidget* shown =
                QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow())
            shown->grab().save(m_path + QStringLiteral(".failed.png"));
        std::_Exit(1);
    }

    QString m_path;
    QString m_import;
    QString m_saveAs;
    QFile m_file;
    QTextStream m_out;
    QList<Step> m_steps;
    qsizetype m_next = 0;
    int m_busy = 0;  // steps and answers under way
    QString m_entry; // to pick from the next menu that shows
    QPointer<QWidget> m_answered;
    QPointer<QMenu> m_menuPicked;
    QElapsedTimer m_sinceStep; // since the last step or answer ended
    QTimer m_timer;
};

} // namespace

class ProbePlugin : public QGenericPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "probe.json")
public:
    QObject* create(const QString& /*key*/, const QString& /*parameters*/) override { return new Probe; }
};

#include "probe.moc"
