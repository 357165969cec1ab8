#include "platform/entrylimit.h"

#include "platform/notice.h"

#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <algorithm>

namespace platform {

namespace {

// The clipboard's text: a paste's; the selection's: a middle click's.
QString Clipboard(QClipboard::Mode mode)
{
    return QGuiApplication::clipboard()->text(mode);
}

// Whether the key is one of the platform's paste keys (Ctrl+V, Shift+Insert,
// …), as QKeyEvent::matches decides it, with the keypad and group switch
// modifiers left out. The keys are asked for once: matches() asks the
// platform theme for them on every key, a fiftieth of what a keystroke in a
// box costs, and the theme's keys do not change while the program runs.
bool IsPasteKey(const QKeyEvent& key)
{
    static const QList<QKeySequence> pasteKeys = QKeySequence::keyBindings(QKeySequence::Paste);
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
    return pasteKeys.contains(QKeySequence(QKeyCombination(modifiers, static_cast<Qt::Key>(key.key()))));
}

const QString kTooLong = QStringLiteral("输入的内容超过十万个字符，未被接受！");
const QString kHoldsNul = QStringLiteral("输入的内容中含有空字符（U+0000），未被接受！");

} // namespace

qsizetype CharacterCount(QStringView text)
{
    qsizetype pairs = 0;
    for (qsizetype i = 1; i < text.size(); ++i) {
        if (text[i].isLowSurrogate() && text[i - 1].isHighSurrogate())
            ++pairs;
    }
    return text.size() - pairs;
}

EntryLimit::EntryLimit(QLineEdit* box, State withinLimit) : QValidator(box), m_withinLimit(withinLimit)
{
    // Qt's own limit counts UTF-16 units, and would cut a longer edit
    // silently: one more than the most units the limit's characters take.
    // A longer edit is then cut to a text the validator refuses, and Qt
    // undoes it.
    box->setMaxLength(2 * kLongestEntry + 1);
    box->setValidator(this);
    connect(box, &QLineEdit::inputRejected, this, [this] { refused(kTooLong); });
    box->installEventFilter(this);
    // A combo box hands the keys and an input method's text to its text part
    // itself, past the text part's filters.
    if (auto* combo = qobject_cast<QComboBox*>(box->parentWidget()); combo != nullptr && combo->lineEdit() == box)
        combo->installEventFilter(this);
}

void EntryLimit::apply(QLineEdit* box, State withinLimit)
{
    new EntryLimit(box, withinLimit);
}

QLineEdit* EntryLimit::box() const
{
    return static_cast<QLineEdit*>(parent());
}

QValidator::State EntryLimit::validate(QString& text, int&) const
{
    // Within the limit at once when its units are.
    return text.size() > kLongestEntry && CharacterCount(text) > kLongestEntry ? Invalid : m_withinLimit;
}

bool EntryLimit::fits(const QLineEdit* box, qsizetype replaced, qsizetype inserted)
{
    const QString text = box->text();
    const qsizetype now = text.size() <= kLongestEntry ? text.size() : CharacterCount(text);
    return now - replaced + inserted <= kLongestEntry;
}

bool EntryLimit::takes(QLineEdit* box, qsizetype replaced, qsizetype inserted)
{
    auto* limit = qobject_cast<EntryLimit*>(const_cast<QValidator*>(box->validator()));
    if (limit == nullptr || fits(box, replaced, inserted))
        return true;
    limit->refused(kTooLong);
    return false;
}

bool EntryLimit::takesText(QLineEdit* box, const QString& replaced, const QString& inserted)
{
    auto* limit = qobject_cast<EntryLimit*>(const_cast<QValidator*>(box->validator()));
    if (limit == nullptr)
        return true;
    if (inserted.contains(QChar(0))) {
        limit->refused(kHoldsNul);
        return false;
    }
    return takes(box, CharacterCount(replaced), CharacterCount(inserted));
}

bool EntryLimit::takesInPlaceOfSelection(const QString& text)
{
    return takesText(box(), box()->selectedText(), text);
}

// The text the input method's event leaves in the box, as Qt's line edit
// makes it (QWidgetLineControl::processInputMethodEvent): the selection goes
// when anything is input, then the range given relative to the caret, then
// the commit goes in; the pre-edit shows beside it. A commit that replaces
// as much as it brings leaves the length as it was, however long the text.
bool EntryLimit::takesInputMethod(const QInputMethodEvent& input)
{
    const QString& commit = input.commitString();
    const QString& preedit = input.preeditString();
    if (commit.contains(QChar(0)) || preedit.contains(QChar(0)))
        return takesText(box(), QString(), commit + preedit);
    QString text = box()->text();
    qsizetype caret = box()->cursorPosition();
    if (box()->hasSelectedText() && (!commit.isEmpty() || !preedit.isEmpty() || input.replacementLength() > 0)) {
        caret = box()->selectionStart();
        text.remove(caret, box()->selectedText().size());
    }
    const qsizetype start = std::clamp<qsizetype>(caret + input.replacementStart(), 0, text.size());
    const qsizetype end = std::clamp<qsizetype>(start + input.replacementLength(), start, text.size());
    const qsizetype left = CharacterCount(QStringView(text).left(start)) + CharacterCount(QStringView(text).mid(end)) +
                           CharacterCount(commit) + CharacterCount(preedit);
    if (left <= kLongestEntry)
        return true;
    refused(kTooLong);
    return false;
}

// Whether the drop of the dragged text would be taken: a drag of the box's
// own selection, moved within it, takes its place.
bool EntryLimit::dragFits(const QDropEvent& drag) const
{
    const QMimeData* data = drag.mimeData();
    if (data == nullptr || !data->hasText())
        return true;
    const QString text = data->text();
    if (text.contains(QChar(0)))
        return false;
    const bool ownMove = drag.source() == box() && drag.dropAction() == Qt::MoveAction;
    return fits(box(), ownMove ? CharacterCount(box()->selectedText()) : 0, CharacterCount(text));
}

void EntryLimit::checkPaste(QMenu* menu, QLineEdit* box)
{
    // Qt's own entry, found by its words (Qt names its actions no other way).
    const QString paste = QCoreApplication::translate("QLineEdit", "&Paste");
    for (QAction* action : menu->actions()) {
        if (action->text().section(QLatin1Char('\t'), 0, 0) != paste)
            continue;
        // Every connection of the entry to the box: Qt's may not be one a
        // function pointer names.
        QObject::disconnect(action, nullptr, box, nullptr);
        QObject::connect(action, &QAction::triggered, box, [box] {
            if (takesText(box, box->selectedText(), Clipboard(QClipboard::Clipboard)))
                box->paste();
        });
    }
}

bool EntryLimit::eventFilter(QObject* watched, QEvent* event)
{
    // A box being destroyed is no longer a line edit when QWidget's
    // destructor clears its focus and sends it a focus-out: nothing to limit.
    auto* box = qobject_cast<QLineEdit*>(parent());
    if (box == nullptr || box->isReadOnly())
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        if (IsPasteKey(*static_cast<QKeyEvent*>(event)) && !takesInPlaceOfSelection(Clipboard(QClipboard::Clipboard))) {
            event->accept();
            return true;
        }
        return false;
    case QEvent::InputMethod:
        if (!takesInputMethod(*static_cast<QInputMethodEvent*>(event))) {
            event->accept();
            return true;
        }
        return false;
    case QEvent::MouseButtonRelease:
        if (watched == box && static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton &&
            QGuiApplication::clipboard()->supportsSelection() &&
            !takesText(box, QString(), Clipboard(QClipboard::Selection))) {
            event->accept();
            return true;
        }
        return false;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // Refused before the drop, which is told when it comes.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (watched == box && !dragFits(*drag)) {
            drag->setDropAction(Qt::IgnoreAction);
            drag->ignore();
            return true;
        }
        return false;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (watched == box && !dragFits(*drop)) {
            const QString text = drop->mimeData()->text();
            refused(text.contains(QChar(0)) ? kHoldsNul : kTooLong);
            drop->setDropAction(Qt::IgnoreAction);
            drop->ignore();
            return true;
        }
        return false;
    }
    case QEvent::ContextMenu:
        // The menu a plain box makes for itself, with its paste checked; a
        // box of a class of its own makes its own menu (and checks it).
        if (watched == box && box->metaObject() == &QLineEdit::staticMetaObject) {
            QMenu* menu = box->createStandardContextMenu();
            checkPaste(menu, box);
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
            event->accept();
            return true;
        }
        return false;
    default:
        return false;
    }
}

void EntryLimit::refused(const QString& notice)
{
    if (std::exchange(m_noticePending, true))
        return;
    QMetaObject::invokeMethod(
        this,
        [this, notice] {
            m_noticePending = false;
            ShowNotice(notice);
        },
        Qt::QueuedConnection);
}

} // namespace platform
