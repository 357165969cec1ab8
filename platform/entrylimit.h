#pragma once

#include <QLineEdit>
#include <QValidator>

class QDropEvent;
class QInputMethodEvent;
class QMenu;

namespace platform {

// The longest text a box takes: far longer than any number, short enough for
// Qt to lay the line out at once (a paste of ten million characters would
// hold the window up for seconds and take most of a gigabyte). An edit that
// would make the text longer is refused whole, with a notice, and the box
// keeps its text; nothing is cut. Counted in characters, as the notice says
// and a user counts them: a character beyond the basic plane (an emoji, a
// rare hanzi) is one, though Qt holds it in two UTF-16 units.
inline constexpr int kLongestEntry = 100000;

// The characters of a text: its UTF-16 units less the second unit of each
// pair.
qsizetype CharacterCount(QStringView text);

// Holds a box to kLongestEntry characters. Within them a text is
// `withinLimit`: Acceptable for a plain box (see ChoiceBox for the other).
//
// The length is checked before Qt's line edit takes the text in, on every
// way a text comes into the box: a paste with the keys (Ctrl+V, Shift+Insert)
// or from the box's context menu, a middle click (X11's selection), a drop,
// an input method's commit and an assistive technology's edit (see
// takes()). Qt copies what fits of a longer text once for every character it
// inserts and then undoes the lot, which takes a quarter of a second for a
// text of a million characters: a refusal checked first costs nothing.
// The validator stays for what no event brings (the program's own texts).
//
// An input method's commit is judged by the text it leaves (it may replace
// text before the caret), and the text it is still composing (its pre-edit,
// shown in the box) is held to the same limit. A drag whose drop would be
// refused is refused as it enters the box and moves over it, so that the
// program it comes from keeps its text (a drop taken as a move deletes it
// there). A text that holds the character U+0000 is refused whole too:
// nothing a user types holds it, Qt's line edit would show the text cut
// there, and the platform's clipboard cuts it on the way.
class EntryLimit : public QValidator
{
    Q_OBJECT
public:
    static void apply(QLineEdit* box, State withinLimit = Acceptable);

    // Whether the box takes `inserted` characters in place of `replaced`
    // ones of its text; when it does not, the edit is refused with the
    // notice. True for a box without a limit.
    static bool takes(QLineEdit* box, qsizetype replaced, qsizetype inserted);
    // The same for the text itself: the characters it replaces are
    // `replaced`; refused too when it holds U+0000.
    static bool takesText(QLineEdit* box, const QString& replaced, const QString& inserted);

    // The entry "Paste" of a box's standard context menu pastes through the
    // check: for a box that makes its own menu (a plain box's menu is
    // checked by the limit itself).
    static void checkPaste(QMenu* menu, QLineEdit* box);

    State validate(QString& text, int& position) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    EntryLimit(QLineEdit* box, State withinLimit);

    QLineEdit* box() const;
    // Whether the box takes the text in place of its selection; when not,
    // the refusal's notice.
    bool takesInPlaceOfSelection(const QString& text);

    // Whether the box's text would still fit with `inserted` characters in
    // place of `replaced` ones; nothing is told.
    static bool fits(const QLineEdit* box, qsizetype replaced, qsizetype inserted);
    bool takesInputMethod(const QInputMethodEvent& input);
    bool dragFits(const QDropEvent& drag) const;

    // Once per refused edit, when the event loop turns next: the edit is
    // undone by then, and the notice is not shown inside it.
    void refused(const QString& notice);

    State m_withinLimit;
    bool m_noticePending = false;
};

} // namespace platform
