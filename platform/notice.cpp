#include "platform/notice.h"

#include "platform/application.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

namespace platform {

namespace {

class MessageBoxPresenter final : public NoticePresenter
{
public:
    void present(const QString& title, const QString& text) override
    {
        // The control being validated holds the focus of its window, also
        // while that window is not active.
        QPointer<QWidget> focus = QApplication::focusWidget();
        if (focus == nullptr && Application::instance() != nullptr)
            focus = Application::instance()->focusGate().validatingControl();
        QWidget* parent = focus ? focus->window() : QApplication::activeWindow();
        QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent);
        box.exec();
        // Qt hands the activation back to the window, but not always before
        // the next event arrives: give the focus back to the box explicitly.
        if (focus) {
            focus->window()->activateWindow();
            focus->setFocus(Qt::OtherFocusReason);
        }
    }
};

MessageBoxPresenter g_messageBox;
NoticePresenter* g_presenter = &g_messageBox;

} // namespace

QString NoticeTitle()
{
    return QStringLiteral("提示");
}

void ShowNotice(const QString& text)
{
    g_presenter->present(NoticeTitle(), text);
}

NoticePresenter* SetNoticePresenter(NoticePresenter* presenter)
{
    NoticePresenter* previous = g_presenter == &g_messageBox ? nullptr : g_presenter;
    g_presenter = presenter ? presenter : &g_messageBox;
    return previous;
}

} // namespace platform
