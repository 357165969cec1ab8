#pragma once

#include <QString>

namespace platform {

// What a user answers to the question whether to save what has changed.
enum class SaveAnswer {
    Save,    // 保存: save it, then go on
    Discard, // 不保存: go on, the changes lost
    Cancel,  // 取消 (also the box closed, or Esc): do not go on
};

// Presents a notice to the user and returns when it has been dismissed, and
// asks the program's questions. The program uses modal message boxes; tests
// put a presenter of their own in its place, which answers in advance, so
// that nothing blocks.
class NoticePresenter
{
public:
    virtual ~NoticePresenter() = default;
    virtual void present(const QString& title, const QString& text) = 0;
    virtual SaveAnswer askToSave(const QString& title, const QString& text) = 0;
};

// The title every notice and question of the program carries.
QString NoticeTitle();

// Shows the modal notice: the text, the title "提示", one OK button, no icon.
// The control that held the focus gets it back when the notice is dismissed.
void ShowNotice(const QString& text);

// Asks, in a modal message box with the title "提示", whether to save what
// has changed before it is closed or replaced: the text, and the buttons
// 保存 (the default), 不保存 and 取消 (also Esc and the close box).
SaveAnswer AskToSave(const QString& text);

// Replaces the presenter; nullptr restores the message box. Returns the
// presenter that was in place (nullptr for the message box).
NoticePresenter* SetNoticePresenter(NoticePresenter* presenter);

} // namespace platform
