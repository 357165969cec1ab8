#include "platform/notice.h"

#include "platform/application.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

namespace platform {

namespace {

class MessageBoxPresenter final : public NoticePresenter
{
public:
    void present(const QString& title, const QString& text) override
    {
        const QPointer<QWidget> focus = Focus();
        QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, Parent(focus));
        box.exec();
        GiveBack(focus);
    }

    SaveAnswer askToSave(const QString& title, const QString& text) override
    {
        const QPointer<QWidget> focus = Focus();
        QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, Parent(focus));
        // The words of the question's own, whatever Qt's translation makes
        // of its standard buttons ("放弃" for Discard).
        QPushButton* save = box.addButton(QStringLiteral("保存"), QMessageBox::AcceptRole);
        QPushButton* discard = box.addButton(QStringLiteral("不保存"), QMessageBox::DestructiveRole);
        QPushButton* cancel = box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
        box.setDefaultButton(save);
        box.setEscapeButton(cancel);
        box.exec();
        GiveBack(focus);
        if (box.clickedButton() == save)
            return SaveAnswer::Save;
        if (box.clickedButton() == discard)
            return SaveAnswer::Discard;
        return SaveAnswer::Cancel;
    }

private:
    // The control that gets the focus back: the one being validated, whose
    // window may not be the active one (an act from another window of the
    // program passes the gate of this one), or the one holding the focus.
    static QPointer<QWidget> Focus()
    {
        QPointer<QWidget> focus;
        if (Application::instance() != nullptr)
            focus = Application::instance()->focusGate().validatingControl();
        if (focus == nullptr)
            focus = QApplication::focusWidget();
        return focus;
    }

    static QWidget* Parent(QWidget* focus) { return focus != nullptr ? focus->window() : QApplication::activeWindow(); }

    // Qt hands the activation back to the window, but not always before the
    // next event arrives: give the focus back to the control explicitly.
    static void GiveBack(QWidget* focus)
    {
        if (focus != nullptr) {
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

SaveAnswer AskToSave(const QString& text)
{
    return g_presenter->askToSave(NoticeTitle(), text);
}

NoticePresenter* SetNoticePresenter(NoticePresenter* presenter)
{
    NoticePresenter* previous = g_presenter == &g_messageBox ? nullptr : g_presenter;
    g_presenter = presenter ? presenter : &g_messageBox;
    return previous;
}

} // namespace platform
