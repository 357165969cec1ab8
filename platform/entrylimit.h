#pragma once

#include <QLineEdit>
#include <QValidator>

class QMenu;

namespace platform {

// The longest text a box takes: far longer than any number, short enough for
// Qt to lay the line out at once (a paste of ten million characters would
// hold the window up for seconds and take most of a gigabyte). An edit that
// would make the text longer is refused whole, with a notice, and the box
// keeps its text; nothing is cut.
inline constexpr int kLongestEntry = 100000;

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
class EntryLimit : public QValidator
{
    Q_OBJECT
public:
    static void apply(QLineEdit* box, State withinLimit = Acceptable);

    // Whether the box takes `inserted` characters in place of `replaced`
    // ones of its text; when it does not, the edit is refused with the
    // notice. True for a box without a limit.
    static bool takes(QLineEdit* box, qsizetype replaced, qsizetype inserted);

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

    // Once per refused edit, when the event loop turns next: the edit is
    // undone by then, and the notice is not shown inside it.
    void refused();

    State m_withinLimit;
    bool m_noticePending = false;
};

} // namespace platform
