#pragma once

#include <QString>

namespace platform {

// Presents a notice to the user and returns when it has been dismissed.
// The program uses a modal message box; tests put a presenter of their own in
// its place so that nothing blocks.
class NoticePresenter
{
public:
    virtual ~NoticePresenter() = default;
    virtual void present(const QString& title, const QString& text) = 0;
};

// The title every notice of the program carries.
QString NoticeTitle();

// Shows the modal notice: the text, the title "提示", one OK button, no icon.
// The control that held the focus gets it back when the notice is dismissed.
void ShowNotice(const QString& text);

// Replaces the presenter; nullptr restores the message box. Returns the
// presenter that was in place (nullptr for the message box).
NoticePresenter* SetNoticePresenter(NoticePresenter* presenter);

} // namespace platform
