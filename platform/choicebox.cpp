#include "platform/choicebox.h"

#include "platform/entrylimit.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QWheelEvent>
#include <algorithm>

namespace platform {

ChoiceBox::ChoiceBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    // The wheel never moves the focus into the box (Qt's combo box would take
    // it): a wheel turned over a box that is not in use changes nothing.
    setFocusPolicy(Qt::StrongFocus);
    // setEditable installs an inline completer ("1" would become "100") and an
    // insert policy that adds a typed text as a new entry on Enter.
    setCompleter(nullptr);
    setInsertPolicy(QComboBox::NoInsert);
    EntryLimit::apply(lineEdit(), QValidator::Intermediate);

    connect(lineEdit(), &QLineEdit::textEdited, this, [this] {
        m_entryShown = false;
        m_edited = true;
        Q_EMIT change();
    });
    connect(lineEdit(), &QLineEdit::textChanged, this, &ChoiceBox::textPartChanged);
    connect(this, &QComboBox::currentIndexChanged, this, &ChoiceBox::currentEntryChanged);
    // A pick in the list, also of the entry already current.
    connect(this, &QComboBox::activated, this, [this] {
        m_pickingFromList = false;
        m_entryShown = true;
        Q_EMIT click();
    });
}

// A change of the text part that no edit of the user made: the program's
// text, or Qt showing its current entry.
void ChoiceBox::textPartChanged(const QString& text)
{
    if (std::exchange(m_edited, false) || m_quiet || m_pickingFromList)
        return;
    if (text == itemText(currentIndex())) {
        m_entryShown = true;
        return;
    }
    m_entryShown = false;
    Q_EMIT change();
}

// Qt's current index changed, set through Qt's own methods by the program.
void ChoiceBox::currentEntryChanged(int index)
{
    if (m_quiet || m_pickingFromList)
        return;
    m_entryShown = index >= 0;
    if (m_entryShown)
        Q_EMIT click();
}

void ChoiceBox::hidePopup()
{
    // Qt hides the list right before it reports the entry picked there
    // (activated, which raises the Click): the change of its current index
    // that comes first is that pick's.
    m_pickingFromList = true;
    QMetaObject::invokeMethod(
        this, [this] { m_pickingFromList = false; }, Qt::QueuedConnection);
    QComboBox::hidePopup();
}

void ChoiceBox::addEntry(const QString& text, int itemData)
{
    const QString shown = lineEdit()->text();
    m_quiet = true;
    addItem(text, itemData);
    // Adding the first entry makes Qt show it; the box keeps its text.
    if (lineEdit()->text() != shown)
        lineEdit()->setText(shown);
    m_quiet = false;
}

int ChoiceBox::entryData(int index) const
{
    if (index < 0 || index >= count())
        return 0;
    return itemData(index).toInt();
}

void ChoiceBox::setSelectedIndex(int index)
{
    if (index < 0 || index >= count())
        return;
    m_quiet = true;
    // Qt shows the entry's text, also for the entry already current.
    setCurrentIndex(index);
    m_quiet = false;
    m_entryShown = true;
    Q_EMIT click();
}

void ChoiceBox::setText(const QString& text)
{
    m_quiet = true;
    if (lineEdit()->text() != text)
        lineEdit()->setText(text);
    m_quiet = false;
    m_entryShown = false;
    Q_EMIT change();
}

void ChoiceBox::step(int delta)
{
    if (count() == 0)
        return;
    const int selected = selectedIndex();
    const int next = std::clamp(selected < 0 ? 0 : selected + delta, 0, count() - 1);
    if (next != selected)
        setSelectedIndex(next);
}

void ChoiceBox::keyPressEvent(QKeyEvent* event)
{
    // Every key that Qt's combo box takes as a step in its list steps from the
    // box's selected index instead: Up and PageUp with any modifier but Ctrl
    // (which goes to the text part), Down and PageDown likewise, Alt+Down
    // opening the list.
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    int delta = 0;
    switch (event->key()) {
    case Qt::Key_Up:
        delta = modifiers & Qt::ControlModifier ? 0 : -1;
        break;
    case Qt::Key_PageUp:
        delta = -1;
        break;
    case Qt::Key_Down:
        delta = modifiers & (Qt::ControlModifier | Qt::AltModifier) ? 0 : +1;
        break;
    case Qt::Key_PageDown:
        delta = +1;
        break;
    default:
        break;
    }
    if (delta != 0) {
        step(delta);
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void ChoiceBox::wheelEvent(QWheelEvent* event)
{
    // Only the box that holds the focus steps; a wheel turned over any other
    // box, or over an inactive window, changes nothing.
    const int delta = event->angleDelta().y();
    if (!hasFocus() || delta == 0) {
        event->ignore();
        return;
    }
    step(delta > 0 ? -1 : +1);
    event->accept();
}

} // namespace platform
