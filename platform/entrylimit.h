#pragma once

#include <QLineEdit>
#include <QValidator>

namespace platform {

// The longest text a box takes: far longer than any number, short enough for
// Qt to lay the line out at once (a paste of ten million characters would
// hold the window up for seconds and take most of a gigabyte). An edit that
// would make the text longer (a paste, a drop, an input method's commit, an
// assistive technology's edit) is refused whole, with a notice, before the
// box lays it out; nothing is cut.
inline constexpr int kLongestEntry = 100000;

// Holds a box to kLongestEntry characters. Within them a text is
// `withinLimit`: Acceptable for a plain box (see ChoiceBox for the other).
class EntryLimit : public QValidator
{
    Q_OBJECT
public:
    static void apply(QLineEdit* box, State withinLimit = Acceptable);

    State validate(QString& text, int& position) const override;

private:
    EntryLimit(QLineEdit* box, State withinLimit);

    // Once per refused edit, when the event loop turns next: the edit is
    // undone by then, and the notice is not shown inside it.
    void refused();

    State m_withinLimit;
    bool m_noticePending = false;
};

} // namespace platform
