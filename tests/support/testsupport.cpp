#include "support/testsupport.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>

namespace testsupport {

NoticeRecorder::NoticeRecorder() : m_previous(platform::SetNoticePresenter(this)) {}

NoticeRecorder::~NoticeRecorder()
{
    platform::SetNoticePresenter(m_previous);
}

void NoticeRecorder::present(const QString& title, const QString& text)
{
    titles << title;
    texts << text;
    if (onNotice)
        onNotice();
}

platform::SaveAnswer NoticeRecorder::askToSave(const QString& title, const QString& text)
{
    titles << title;
    questions << text;
    return answers.isEmpty() ? platform::SaveAnswer::Cancel : answers.takeFirst();
}

void NoticeRecorder::clear()
{
    titles.clear();
    texts.clear();
    questions.clear();
}

RealNoticeAnswer::RealNoticeAnswer()
{
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr)
            return;
        m_timer.stop();
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        buttons = static_cast<int>(box->buttons().size());
        buttonText = box->button(QMessageBox::Ok)->text();
        if (const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
            textFont = label->font();
        buttonFont = box->button(QMessageBox::Ok)->font();
        picture = box->grab();
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    m_timer.start(20);
}

void TypeText(QWidget* widget, const QString& text)
{
    for (qsizetype i = 0; i < text.size();) {
        if (text[i].unicode() >= 0x80) {
            qsizetype end = i;
            while (end < text.size() && text[end].unicode() >= 0x80)
                ++end;
            CommitFromInputMethod(widget, text.mid(i, end - i));
            i = end;
            continue;
        }
        const QChar ch = text[i++];
        const auto key = static_cast<Qt::Key>(ch.toUpper().unicode());
        QTest::sendKeyEvent(QTest::Press, widget, key, QString(ch), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, key, QString(ch), Qt::NoModifier);
    }
}

void CommitFromInputMethod(QWidget* widget, const QString& text)
{
    // The pinyin being composed shows in the box without being part of its
    // text; the commit replaces it with the chosen characters.
    QInputMethodEvent composing(QStringLiteral("shu"), {});
    QApplication::sendEvent(widget, &composing);
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(widget, &commit);
}

void Retype(QWidget* widget, const QString& text)
{
    QTest::keyClick(widget, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        QTest::keyClick(widget, Qt::Key_Delete);
    else
        TypeText(widget, text);
}

void PressTab(bool backward)
{
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus != nullptr);
    if (backward)
        QTest::keyClick(focus, Qt::Key_Backtab, Qt::ShiftModifier);
    else
        QTest::keyClick(focus, Qt::Key_Tab);
}

void PostKey(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& keyText)
{
    QWindow* handle = window->window()->windowHandle();
    QVERIFY(handle != nullptr);
    const QString text = key == Qt::Key_Tab && keyText.isEmpty() ? QStringLiteral("\t") : keyText;
    QCoreApplication::postEvent(handle, new QKeyEvent(QEvent::KeyPress, key, modifiers, text));
    QCoreApplication::postEvent(handle, new QKeyEvent(QEvent::KeyRelease, key, modifiers, text));
    QCoreApplication::sendPostedEvents();
}

void PostText(QWidget* window, const QString& text)
{
    for (const QChar ch : text)
        PostKey(window, static_cast<Qt::Key>(ch.toUpper().unicode()), Qt::NoModifier, QString(ch));
}

DragOutcome DragText(QWidget* widget, const QString& text, Qt::KeyboardModifiers modifiers)
{
    QMimeData data;
    data.setText(text);
    QWidget* top = widget->window();
    QWindow* window = top->windowHandle();
    const QPoint pos = widget->mapTo(top, widget->rect().center());
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    DragOutcome outcome;
    // As processDrag: the window is entered, then moved over; the action an
    // enter took is offered to the move.
    Qt::DropAction taken = Qt::IgnoreAction;
    QDragEnterEvent enter(pos, actions, &data, Qt::LeftButton, modifiers);
    QApplication::sendEvent(window, &enter);
    if (enter.isAccepted() && enter.dropAction() != Qt::IgnoreAction)
        taken = enter.dropAction();
    QDragMoveEvent move(pos, actions, &data, Qt::LeftButton, modifiers);
    if (taken != Qt::IgnoreAction && (actions & taken)) {
        move.setDropAction(taken);
        move.accept();
    }
    QApplication::sendEvent(window, &move);
    outcome.moveTaken = move.isAccepted();
    outcome.moveAction = move.isAccepted() ? move.dropAction() : Qt::IgnoreAction;
    if (!outcome.moveTaken) {
        QDragLeaveEvent leave;
        QApplication::sendEvent(window, &leave);
        return outcome;
    }
    QDropEvent drop(QPointF(pos), actions, &data, Qt::LeftButton, modifiers);
    QApplication::sendEvent(window, &drop);
    outcome.dropped = true;
    outcome.dropAction = drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
    return outcome;
}

bool DropText(QWidget* widget, const QString& text)
{
    return DragText(widget, text).dropAction != Qt::IgnoreAction;
}

void ActAsAssistiveTechnology(QWidget* control, const QString& action)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(control);
    QAccessibleActionInterface* actions = iface != nullptr ? iface->actionInterface() : nullptr;
    if (actions == nullptr)
        QFAIL("the control has no accessible actions");
    QVERIFY(actions->actionNames().contains(action));
    actions->doAction(action);
    QCoreApplication::sendPostedEvents();
}

namespace {

QAccessibleInterface* InterfaceOf(QWidget* control)
{
    if (auto* box = qobject_cast<QComboBox*>(control))
        control = box->lineEdit();
    return QAccessible::queryAccessibleInterface(control);
}

} // namespace

void RequestFocusAsAssistiveTechnology(QWidget* control)
{
    ActAsAssistiveTechnology(control, QAccessibleActionInterface::setFocusAction());
}

void PressAsAssistiveTechnology(QWidget* control)
{
    ActAsAssistiveTechnology(control, QAccessibleActionInterface::pressAction());
}

void SetTextAsAssistiveTechnology(QWidget* box, const QString& text)
{
    QAccessibleInterface* iface = InterfaceOf(box);
    if (iface == nullptr || iface->editableTextInterface() == nullptr || iface->textInterface() == nullptr)
        QFAIL("the box has no editable accessible text");
    iface->editableTextInterface()->replaceText(0, iface->textInterface()->characterCount(), text);
    QCoreApplication::sendPostedEvents();
}

void ReplaceTextAsAssistiveTechnology(QWidget* box, int start, int end, const QString& text)
{
    QAccessibleInterface* iface = InterfaceOf(box);
    if (iface == nullptr || iface->editableTextInterface() == nullptr)
        QFAIL("the box has no editable accessible text");
    iface->editableTextInterface()->replaceText(start, end, text);
    QCoreApplication::sendPostedEvents();
}

void DeleteTextAsAssistiveTechnology(QWidget* box, int start, int end)
{
    QAccessibleInterface* iface = InterfaceOf(box);
    if (iface == nullptr || iface->editableTextInterface() == nullptr)
        QFAIL("the box has no editable accessible text");
    iface->editableTextInterface()->deleteText(start, end);
    QCoreApplication::sendPostedEvents();
}

void MoveCaretAsAssistiveTechnology(QWidget* box, int offset)
{
    QAccessibleInterface* iface = InterfaceOf(box);
    if (iface == nullptr || iface->textInterface() == nullptr)
        QFAIL("the box has no accessible text");
    iface->textInterface()->setCursorPosition(offset);
    QCoreApplication::sendPostedEvents();
}

void SelectAsAssistiveTechnology(QWidget* box, int start, int end)
{
    QAccessibleInterface* iface = InterfaceOf(box);
    if (iface == nullptr || iface->textInterface() == nullptr)
        QFAIL("the box has no accessible text");
    iface->textInterface()->setSelection(0, start, end);
    QCoreApplication::sendPostedEvents();
}

void InsertTextAsAssistiveTechnology(QWidget* box, int offset, const QString& text)
{
    QAccessibleInterface* iface = InterfaceOf(box);
    if (iface == nullptr || iface->editableTextInterface() == nullptr)
        QFAIL("the box has no editable accessible text");
    iface->editableTextInterface()->insertText(offset, text);
    QCoreApplication::sendPostedEvents();
}

bool PickFromContextMenu(QWidget* control, const QString& entry)
{
    if (auto* box = qobject_cast<QComboBox*>(control))
        control = box->lineEdit();
    // The menu is picked from once it shows: a menu that runs its own event
    // loop before the click returns, one that pops up after it.
    bool opened = false;
    QTimer picker;
    picker.setInterval(0);
    QObject::connect(&picker, &QTimer::timeout, &picker, [&picker, &opened, entry] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr || !menu->isVisible())
            return;
        picker.stop();
        opened = true;
        QAction* chosen = nullptr;
        for (QAction* action : menu->actions()) {
            if (!entry.isEmpty() && action->text().startsWith(entry))
                chosen = action;
        }
        // A user who finds the entry disabled (nothing to paste) closes the menu.
        if (chosen != nullptr && chosen->isEnabled())
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(chosen).center());
        else
            menu->close();
    });
    picker.start();
    QWidget* window = control->window();
    QTest::mouseClick(window->windowHandle(), Qt::RightButton, Qt::NoModifier,
                      control->mapTo(window, control->rect().center()));
    if (QApplication::activePopupWidget() == nullptr)
        picker.stop(); // no menu is open: none opened, or one ran and was picked from
    if (!QTest::qWaitFor([&picker] { return !picker.isActive() && QApplication::activePopupWidget() == nullptr; }))
        qWarning("the context menu did not close");
    ActivateAfterPopup(window);
    return opened;
}

OtherWindow::OtherWindow()
{
    m_window.setWindowTitle(QStringLiteral("another program"));
    m_window.resize(120, 80);
    m_window.show();
    m_window.activateWindow();
    if (!QTest::qWaitForWindowActive(&m_window))
        qWarning("the other window did not become active");
    // Windows tells a window it is no longer the foreground one apart from
    // telling the other it is (under Wine, on a loaded machine, a few event
    // loop turns later): wait until no other window of the program still
    // counts itself active.
    if (!QTest::qWaitFor([this] { return isActive(); }))
        qWarning("another window still counts itself active");
}

bool OtherWindow::isActive() const
{
    if (!m_window.isActiveWindow())
        return false;
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::none_of(windows.cbegin(), windows.cend(), [this](const QWidget* window) {
        return window != &m_window && window->isVisible() && window->isActiveWindow();
    });
}

void TurnWheel(QWidget* widget, int angle)
{
    const QPointF pos(widget->width() / 2.0, widget->height() / 2.0);
    QWheelEvent wheel(pos, widget->mapToGlobal(pos), QPoint(), QPoint(0, angle), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // As the window system delivers it, so that it may move the focus.
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    qApp->notify(widget, &wheel);
}

void PickWithMouse(QComboBox* box, int index)
{
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(box->width() - 6, box->height() / 2));
    QAbstractItemView* view = box->view();
    QTRY_VERIFY(view->isVisible());
    ClickEntry(box, index);
    QTRY_VERIFY(!view->isVisible());
    ActivateAfterPopup(box->window());
}

void ActivateAfterPopup(QWidget* window)
{
    // The offscreen platform activates a popup when the event loop turns
    // next, whether it is still shown or not, and gives the activation back
    // to no window when it closes: both are done here, as a window system
    // does them.
    QCoreApplication::processEvents();
    if (window->isVisible() && QApplication::activeWindow() != window) {
        window->activateWindow();
        if (!QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }))
            qWarning("the window did not become active again");
    }
}

void ClickEntry(QComboBox* box, int index)
{
    QAbstractItemView* view = box->view();
    const QRect item = view->visualRect(view->model()->index(index, box->modelColumn()));
    QVERIFY(item.isValid());
    // The pointer moves to the entry first, as a user's does: the box takes a
    // release close to the press that opened the list, and soon after it, as
    // the end of that press rather than a pick.
    QWidget* viewport = view->viewport();
    QMouseEvent move(QEvent::MouseMove, item.center(), viewport->mapToGlobal(item.center()), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QSpontaneKeyEvent::setSpontaneous(&move);
    qApp->notify(viewport, &move);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, item.center());
}

namespace {
QTemporaryDir& SettingsDir()
{
    static QTemporaryDir dir;
    return dir;
}
} // namespace

void KeepSettingsApart()
{
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, SettingsFolder());
}

QString SettingsFolder()
{
    return SettingsDir().path();
}

QString ArtifactsDir()
{
    QString dir = qEnvironmentVariable("SELVORIN_ARTIFACTS");
    if (dir.isEmpty())
        dir = QDir::currentPath();
    QDir().mkpath(dir);
    return dir;
}

QString RenderToPng(QWidget* window, const QString& fileName)
{
    QString path = QDir(ArtifactsDir()).filePath(fileName);
    const QPixmap picture = window->grab();
    if (!picture.save(path))
        return QString();
    return path;
}

} // namespace testsupport
