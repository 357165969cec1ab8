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

} // namespace

EntryLimit::EntryLimit(QLineEdit* box, State withinLimit) : QValidator(box), m_withinLimit(withinLimit)
{
    // One more than the limit: a longer edit is then cut to a text the
    // validator refuses, and Qt undoes it; Qt's own limit alone would cut it
    // silently.
    box->setMaxLength(kLongestEntry + 1);
    box->setValidator(this);
    connect(box, &QLineEdit::inputRejected, this, &EntryLimit::refused);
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
    return text.size() > kLongestEntry ? Invalid : m_withinLimit;
}

bool EntryLimit::takes(QLineEdit* box, qsizetype replaced, qsizetype inserted)
{
    auto* limit = qobject_cast<EntryLimit*>(const_cast<QValidator*>(box->validator()));
    if (limit == nullptr || box->text().size() - replaced + inserted <= kLongestEntry)
        return true;
    limit->refused();
    return false;
}

bool EntryLimit::takesInPlaceOfSelection(const QString& text)
{
    return takes(box(), box()->selectedText().size(), text.size());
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
            if (takes(box, box->selectedText().size(), Clipboard(QClipboard::Clipboard).size()))
                box->paste();
        });
    }
}

bool EntryLimit::eventFilter(QObject* watched, QEvent* event)
{
    QLineEdit* box = this->box();
    if (box->isReadOnly())
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        if (IsPasteKey(*static_cast<QKeyEvent*>(event)) && !takesInPlaceOfSelection(Clipboard(QClipboard::Clipboard))) {
            event->accept();
            return true;
        }
        return false;
    case QEvent::InputMethod: {
        const auto* input = static_cast<QInputMethodEvent*>(event);
        if (!input->commitString().isEmpty() && !takesInPlaceOfSelection(input->commitString())) {
            event->accept();
            return true;
        }
        return false;
    }
    case QEvent::MouseButtonRelease:
        if (watched == box && static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton &&
            QGuiApplication::clipboard()->supportsSelection() &&
            !takes(box, 0, Clipboard(QClipboard::Selection).size())) {
            event->accept();
            return true;
        }
        return false;
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (watched == box && drop->mimeData()->hasText() && !takes(box, 0, drop->mimeData()->text().size())) {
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

void EntryLimit::refused()
{
    if (std::exchange(m_noticePending, true))
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_noticePending = false;
            ShowNotice(QStringLiteral("输入的内容超过十万个字符，未被接受！"));
        },
        Qt::QueuedConnection);
}

} // namespace platform
