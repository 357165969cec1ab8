#pragma once

#include "platform/platform.h"
#include "ui/program.h"

#include <QPixmap>
#include <QStringList>
#include <QTimer>
#include <QtTest>
#include <functional>

// Runs a test class inside the program's own application class, so that
// validation on focus change is in force as it is in the program.
#define SELVORIN_TEST_MAIN(TestClass)                                                                                  \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        platform::Application app(argc, argv);                                                                         \
        ui::SetUpApplication(app);                                                                                     \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                                       \
        testsupport::KeepSettingsApart();                                                                              \
        TestClass tc;                                                                                                  \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&tc, argc, argv);                                                                          \
    }

namespace testsupport {

// Takes the place of the message boxes while it lives: records every notice
// and answers it at once, and every question, answered as the test said in
// advance. `onNotice` runs inside the notice, as a user's reading of it
// would.
class NoticeRecorder final : public platform::NoticePresenter
{
public:
    NoticeRecorder();
    ~NoticeRecorder() override;
    NoticeRecorder(const NoticeRecorder&) = delete;
    NoticeRecorder& operator=(const NoticeRecorder&) = delete;

    void present(const QString& title, const QString& text) override;
    // Takes the first of `answers`; a question with none left is answered
    // 取消, as a user who closes the box does.
    platform::SaveAnswer askToSave(const QString& title, const QString& text) override;
    void clear();

    QStringList titles;
    QStringList texts;
    std::function<void()> onNotice;
    // The answers to the questions to come, in their order, and the
    // questions asked.
    QList<platform::SaveAnswer> answers;
    QStringList questions;

private:
    platform::NoticePresenter* m_previous;
};

// Answers the next real message box with a click on OK, from a timer,
// noting what it showed.
class RealNoticeAnswer
{
public:
    RealNoticeAnswer();

    QString title;
    QString text;
    int icon = -1;
    int buttons = 0;
    QString buttonText;
    QFont textFont;
    QFont buttonFont;
    QPixmap picture; // the message box as it was drawn

private:
    QTimer m_timer;
};

// Types the text into the widget as a user does: ASCII key by key, each key
// event carrying its character; a run of other characters (Chinese,
// full-width digits) as a Chinese input method delivers it, composed and then
// committed.
void TypeText(QWidget* widget, const QString& text);

// What an input method delivers: a composition, then the committed text.
void CommitFromInputMethod(QWidget* widget, const QString& text);

// Selects all of the widget's text and types the new one over it.
void Retype(QWidget* widget, const QString& text);

// Tab or Shift+Tab from the widget that holds the focus.
void PressTab(bool backward = false);

// A key as a screen reader's bridge delivers it once its listeners have let
// it through: a copy posted, not sent, to the window, which hands it to its
// focus widget. Returns when the posted events have been handled.
void PostKey(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
             const QString& text = QString());
// Each character of the text as PostKey delivers it.
void PostText(QWidget* window, const QString& text);

// What a drag of a text from another program, offering a copy and a move,
// meets over the widget. It is delivered to the window as Qt's platform
// plugins deliver it (QGuiApplicationPrivate::processDrag and processDrop):
// an enter and a move, then the drop where the move was taken, as X11 and
// Windows drop (the source is told the action of the last move: X11's Qt
// deletes what it dragged when that is a move). Holding Shift proposes a
// move, as a drag from an editor does.
struct DragOutcome
{
    bool moveTaken = false;
    Qt::DropAction moveAction = Qt::IgnoreAction;
    bool dropped = false; // the drop was delivered
    Qt::DropAction dropAction = Qt::IgnoreAction;
};
DragOutcome DragText(QWidget* widget, const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// Drags a text onto the widget and drops it there (DragText); returns
// whether the drop was taken.
bool DropText(QWidget* widget, const QString& text);

// Asks for the focus on the control as an assistive technology does, through
// its accessible interface's focus action, and lets the event loop turn.
void RequestFocusAsAssistiveTechnology(QWidget* control);

// What an assistive technology's bridge calls on a control's accessible
// interface (AT-SPI on Linux; UI Automation on Windows calls the same): a
// press (Action.DoAction, UI Automation's Invoke), the whole text of a box set
// (EditableText.SetTextContents) or a text inserted into it
// (EditableText.InsertText). A choice box is edited through its text part.
// Each returns once the program has handled the act.
void PressAsAssistiveTechnology(QWidget* control);
// Any action of the control's accessible interface (actionNames()), as the
// bridge calls it: Action.DoAction, UI Automation's Invoke or ExpandCollapse.
void ActAsAssistiveTechnology(QWidget* control, const QString& action);
void SetTextAsAssistiveTechnology(QWidget* box, const QString& text);
void InsertTextAsAssistiveTechnology(QWidget* box, int offset, const QString& text);
// The characters from `start` up to `end` of the box's text replaced
// (EditableText.SetTextContents of a range; UI Automation's edit of a text
// range), or deleted (EditableText.DeleteText).
void ReplaceTextAsAssistiveTechnology(QWidget* box, int start, int end, const QString& text);
void DeleteTextAsAssistiveTechnology(QWidget* box, int start, int end);
// The caret moved (Text.SetCaretOffset) and a range selected
// (Text.SetSelection; UI Automation's TextRange.Select) in the box.
void MoveCaretAsAssistiveTechnology(QWidget* box, int offset);
void SelectAsAssistiveTechnology(QWidget* box, int start, int end);

// Clicks the right mouse button on the control as the window delivers the
// click, and when its context menu opens, clicks the entry whose text begins
// with `entry` (closes the menu when there is none, or it is disabled).
// Returns whether a menu opened.
bool PickFromContextMenu(QWidget* control, const QString& entry);

// Shows a window of its own and makes it the active one, so that the window
// under test is inactive.
class OtherWindow
{
public:
    OtherWindow();
    // Whether this window is the active one and no other window of the
    // program still counts itself active.
    bool isActive() const;

private:
    QWidget m_window;
};

// Turns the mouse wheel over the widget by the given angle (120 is one step
// away from the user).
void TurnWheel(QWidget* widget, int angle);

// Opens the box's list with a mouse click on its arrow and clicks the entry.
void PickWithMouse(QComboBox* box, int index);
// Clicks an entry of the box's open list.
void ClickEntry(QComboBox* box, int index);
// Makes the window the active one again once a popup of it (a list, a menu)
// has closed.
void ActivateAfterPopup(QWidget* window);

// Gives the program's settings a folder of this test run's own, so that
// no two runs (of two checkouts, or two tests at once) share a settings
// file, and nothing of the user's is read or written.
void KeepSettingsApart();
// That folder.
QString SettingsFolder();

// Where tests leave files to look at (rendered windows).
QString ArtifactsDir();

// Renders the widget's window, frame excluded, to a PNG under ArtifactsDir.
QString RenderToPng(QWidget* window, const QString& fileName);

} // namespace testsupport
