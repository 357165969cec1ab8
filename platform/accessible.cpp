#include "platform/accessible.h"

#include "platform/application.h"
#include "platform/choicebox.h"
#include "platform/commandbutton.h"
#include "platform/entrylimit.h"
#include "platform/focusgate.h"
#include "platform/form.h"
#include "platform/picturebox.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QLineEdit>
#include <algorithm>

// What screen readers and other assistive technologies are told of the
// controls, and what they may do to them. Qt's own interfaces for buttons and
// text boxes act at once on the control they are asked to, whichever control
// holds the focus; these make every act of an assistive technology (a press,
// an edit, opening a list, asking for the focus) a user's act, posted to the
// gate as input is (PostAct): the focus moves to the control through the
// validation of the control that holds it first, and a refusal drops the act.
// Ours because Qt offers no other place where such an act can be checked
// before it is made.

namespace platform {

namespace {

// An edit of the box's text as a user's: it replaces the characters from
// `start` to `end`, raises textEdited and is kept in the undo history.
void EditAsUser(QLineEdit* box, int start, int end, const QString& text)
{
    const int size = static_cast<int>(box->text().size());
    start = std::clamp(start, 0, size);
    end = std::clamp(end, start, size);
    if (!EntryLimit::takesText(box, box->text().mid(start, end - start), text))
        return;
    if (end > start) {
        box->setSelection(start, end - start);
    } else {
        box->deselect();
        box->setCursorPosition(start);
    }
    box->insert(text);
}

class ControlAccessible : public QAccessibleWidget
{
public:
    ControlAccessible(QWidget* control, QAccessible::Role role) : QAccessibleWidget(control, role) {}

    void doAction(const QString& name) override
    {
        // The move of the focus is the act.
        if (name == setFocusAction())
            PostAct(widget(), [] {});
        else
            QAccessibleWidget::doAction(name);
    }
};

class ButtonAccessible : public ControlAccessible
{
public:
    explicit ButtonAccessible(QAbstractButton* button) : ControlAccessible(button, QAccessible::Button) {}

    QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        QString s = QAccessibleWidget::text(t);
        if (s.isEmpty() && t == QAccessible::Name)
            s = button()->text().remove(QLatin1Char('&'));
        return s;
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.pressed = button()->isDown();
        return s;
    }

    QStringList actionNames() const override { return QStringList(pressAction()) << QAccessibleWidget::actionNames(); }

    void doAction(const QString& name) override
    {
        if (name == pressAction())
            PostAct(button(), [button = button()] { button->click(); });
        else
            ControlAccessible::doAction(name);
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

// A text box, read as Qt reads one, and edited as a user edits it.
class EntryAccessible : public ControlAccessible,
                        public QAccessibleTextInterface,
                        public QAccessibleEditableTextInterface
{
public:
    explicit EntryAccessible(QLineEdit* box) : ControlAccessible(box, QAccessible::EditableText) {}

    QLineEdit* box() const { return static_cast<QLineEdit*>(widget()); }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (t == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value && !box()->text().isEmpty())
            return box()->text();
        const QString s = QAccessibleWidget::text(t);
        return s.isEmpty() && t == QAccessible::Description ? box()->placeholderText() : s;
    }

    void setText(QAccessible::Text t, const QString& text) override
    {
        if (t == QAccessible::Value)
            edit(0, characterCount(), text);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.editable = true;
        s.readOnly = box()->isReadOnly();
        s.selectableText = true;
        return s;
    }

    // QAccessibleEditableTextInterface
    void deleteText(int startOffset, int endOffset) override { edit(startOffset, endOffset, QString()); }
    // AT-SPI's EditableText.InsertText(position, text, length) reaches us
    // here. Qt 6.4's bridge (atspiadaptor.cpp) calls text.resize(length)
    // before it hands the text on: AT-SPI's length counts bytes, and a
    // length beyond the text's pads it with memory that was never written
    // (insertText(0, "A", 40) puts "A" and 39 characters of leftover D-Bus
    // paths into the box). QString's resize writes U+0000 where the given
    // text ends, and a D-Bus string holds no U+0000: the text is taken up to
    // there, as the client gave it. (A length below the text cuts it; that
    // the client asked for.)
    void insertText(int offset, const QString& text) override
    {
        const qsizetype end = text.indexOf(QChar(0));
        edit(offset, offset, end < 0 ? text : text.left(end));
    }
    void replaceText(int startOffset, int endOffset, const QString& text) override
    {
        edit(startOffset, endOffset, text);
    }

    // QAccessibleTextInterface
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
        if (selectionIndex != 0 || !box()->hasSelectedText())
            return;
        *startOffset = box()->selectionStart();
        *endOffset = box()->selectionEnd();
    }
    int selectionCount() const override { return box()->hasSelectedText() ? 1 : 0; }
    // Moving the caret or the selection is an act on the box too: it takes
    // the focus through the check, as a click into the box does.
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex == 0)
            PostAct(box(), [box = box()] { box->deselect(); });
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        if (selectionIndex == 0)
            PostAct(box(),
                    [box = box(), startOffset, endOffset] { box->setSelection(startOffset, endOffset - startOffset); });
    }
    int cursorPosition() const override { return box()->cursorPosition(); }
    void setCursorPosition(int position) override
    {
        PostAct(box(), [box = box(), position] { box->setCursorPosition(position); });
    }
    QString text(int startOffset, int endOffset) const override
    {
        if (startOffset > endOffset)
            return QString();
        return box()->text().mid(startOffset, endOffset - startOffset);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override
    {
        return QAccessibleTextInterface::textBeforeOffset(atCursor(offset), type, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override
    {
        return QAccessibleTextInterface::textAfterOffset(atCursor(offset), type, start, end);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override
    {
        return QAccessibleTextInterface::textAtOffset(atCursor(offset), type, start, end);
    }
    int characterCount() const override { return static_cast<int>(box()->text().size()); }
    QRect characterRect(int offset) const override
    {
        const QString ch = text(offset, offset + 1);
        if (ch.isEmpty())
            return QRect();
        // Where the caret is drawn, moved by the width of the text between
        // it and the character.
        const QFontMetrics metrics(box()->font());
        const QString all = box()->text();
        const QRect caret = box()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const int x = caret.x() + metrics.horizontalAdvance(all.left(offset)) -
                      metrics.horizontalAdvance(all.left(box()->cursorPosition()));
        QRect r(x, caret.y(), metrics.horizontalAdvance(ch), metrics.height());
        r.moveTo(box()->mapToGlobal(r.topLeft()));
        return r;
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        return box()->cursorPositionAt(box()->mapFromGlobal(point));
    }
    void scrollToSubstring(int startIndex, int endIndex) override
    {
        PostAct(box(), [box = box(), startIndex, endIndex] {
            box->setCursorPosition(endIndex);
            box->setCursorPosition(startIndex);
        });
    }
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = offset;
        return QString();
    }

private:
    // -2 stands for the caret.
    int atCursor(int offset) const { return offset == -2 ? cursorPosition() : offset; }

    void edit(int start, int end, const QString& text)
    {
        PostAct(box(), [box = box(), start, end, text] { EditAsUser(box, start, end, text); });
    }
};

// What a screen reader hears of a choice box. Qt's own interface names an
// editable combo box by its text on Linux, so that the fk box would be read
// as "120"; this one names it by its accessible name, like every other
// control, and gives its text as its value. Its list and its text part are
// its children; setting its value is an edit of its text part.
class ChoiceBoxAccessible : public ControlAccessible
{
public:
    explicit ChoiceBoxAccessible(ChoiceBox* box) : ControlAccessible(box, QAccessible::ComboBox) {}

    ChoiceBox* box() const { return static_cast<ChoiceBox*>(widget()); }

    int childCount() const override { return 2; }

    QAccessibleInterface* child(int index) const override
    {
        if (index == 0)
            return QAccessible::queryAccessibleInterface(box()->view());
        if (index == 1)
            return QAccessible::queryAccessibleInterface(box()->lineEdit());
        return nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (child->object() == box()->view())
            return 0;
        if (child->object() == box()->lineEdit())
            return 1;
        return -1;
    }

    // The box is the focus proxy of its text part, which holds the caret.
    QAccessibleInterface* focusChild() const override { return child(1); }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return box()->text();
        return QAccessibleWidget::text(t);
    }

    void setText(QAccessible::Text t, const QString& text) override
    {
        if (t != QAccessible::Value)
            return;
        PostAct(box(), [box = box(), text] {
            EditAsUser(box->lineEdit(), 0, static_cast<int>(box->lineEdit()->text().size()), text);
        });
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.editable = true;
        s.expandable = true;
        s.expanded = box()->view()->isVisible();
        return s;
    }

    QStringList actionNames() const override
    {
        return QStringList{showMenuAction(), pressAction()} << QAccessibleWidget::actionNames();
    }

    void doAction(const QString& name) override
    {
        if (name != showMenuAction() && name != pressAction()) {
            ControlAccessible::doAction(name);
            return;
        }
        if (box()->view()->isVisible()) {
            box()->hidePopup();
            return;
        }
        PostAct(box(), [box = box()] { box->showPopup(); });
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

// Qt asks for each class of the object in turn, its own first: the object's
// type answers at the first asking.
QAccessibleInterface* ControlAccessibleFactory(const QString&, QObject* object)
{
    if (auto* box = qobject_cast<ChoiceBox*>(object))
        return new ChoiceBoxAccessible(box);
    if (auto* button = qobject_cast<CommandButton*>(object))
        return new ButtonAccessible(button);
    // Every text box, the text parts of the choice boxes among them.
    if (auto* box = qobject_cast<QLineEdit*>(object))
        return new EntryAccessible(box);
    // A picture box is read as a graphic, the window as a frame.
    if (auto* picture = qobject_cast<PictureBox*>(object))
        return new ControlAccessible(picture, QAccessible::Graphic);
    if (auto* form = qobject_cast<Form*>(object))
        return new ControlAccessible(form, QAccessible::Window);
    return nullptr;
}

} // namespace

void InstallAccessibleControls()
{
    QAccessible::installFactory(ControlAccessibleFactory);
}

} // namespace platform
