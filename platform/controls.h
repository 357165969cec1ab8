#pragma once

#include <QAccessible>
#include <QComboBox>
#include <QIcon>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QValidator>
#include <QWidget>
#include <functional>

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

// A drop-down combo box with an editable text part whose entries carry an
// integer item data, on Qt's own combo box: its current index, its text part
// and its signals, so that whatever holds it as a QComboBox and calls Qt's
// methods keeps it in step.
//
// Its selected entry is Qt's current entry while the text part shows it as
// picked; typing into the text part, and setting its text from the program
// (Qt's setEditText among them) to anything but that entry's text, leave no
// entry selected (index -1) until one is picked again.
//  - click(): the user picked an entry (in the list, or with the arrow keys
//    or the wheel while the box holds the focus), the text already showing
//    it; or the program selected one (setSelectedIndex, or a change of Qt's
//    current index), raised at once. Qt reports nothing when its
//    setCurrentIndex names the entry already current: that raises none.
//  - change(): every keystroke that changes the text part, and every text set
//    by the program.
// Enter in the text part picks nothing and leaving the box picks nothing, even
// when the text matches an entry: Qt's combo box picks the matching entry
// when its text part reports an edit finished (editingFinished), which Qt's
// line edit does only for a text its validator calls acceptable, and this
// one's calls every text Intermediate.
class ChoiceBox : public QComboBox
{
    Q_OBJECT
public:
    explicit ChoiceBox(QWidget* parent = nullptr);

    // Adds an entry; the box keeps its text and selection.
    void addEntry(const QString& text, int itemData);
    // The item data of an entry; 0 for an index out of range.
    int entryData(int index) const;

    int selectedIndex() const { return m_entryShown ? currentIndex() : -1; }
    // The item data of the selected entry, or 0 when none is selected.
    int selectedData() const { return entryData(selectedIndex()); }
    // Selects an entry, shows its text and raises click() before returning.
    void setSelectedIndex(int index);

    QString text() const { return currentText(); }
    // Shows the text with no entry selected and raises change().
    void setText(const QString& text);

    void hidePopup() override;

Q_SIGNALS:
    void click();
    void change();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void textPartChanged(const QString& text);
    void currentEntryChanged(int index);
    void step(int delta);

    // The text part shows Qt's current entry as picked.
    bool m_entryShown = false;
    // The box changes its own index or text: Qt's signals of it are not news.
    bool m_quiet = false;
    // The text part's next change is the user's edit just reported.
    bool m_edited = false;
    // Qt has hidden the list, as it does right before it reports a pick there.
    bool m_pickingFromList = false;
};

// A text box that shows a result and explains it on demand: hovering shows
// the explanation as a tooltip (with a hint below it), and its context menu,
// besides the standard entries, has one that copies it to the clipboard, as
// plain text and, where the program gives one, as HTML for a word processor
// to paste as formatted text, and the entries the program adds after it. The explanation is
// built by the explainer only when it is asked for. Screen readers read it
// as the box's description, which Qt takes as a property at any time rather
// than asking for it: while an assistive technology is active, it is brought
// up to date with every result, whenever the program says that what it
// explains has changed, and when the box takes the focus.
class ResultBox : public QLineEdit, private QAccessible::ActivationObserver
{
    Q_OBJECT
public:
    using Explainer = std::function<QString()>;

    explicit ResultBox(QWidget* parent = nullptr);
    ~ResultBox() override;

    // `copyText` is the caption of the context menu entry; `html`, where
    // given, explains the same as an HTML fragment.
    void setExplainer(Explainer explainer, const QString& copyText, Explainer html = {});
    QString explanation() const;
    // A line the tooltip shows below the explanation.
    void setTooltipHint(const QString& hint) { m_hint = hint; }
    // An entry of the context menu after the copy, done once the menu has
    // closed.
    void addMenuEntry(const QString& text, std::function<void()> act);
    // Shows a new result from its start (see ShowFromStart).
    void showResult(const QString& text);
    // What the explanation speaks of has changed.
    void explanationChanged();

protected:
    bool event(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    // An assistive technology has connected or gone.
    void accessibilityActiveChanged(bool active) override;

    Explainer m_explainer;
    Explainer m_html;
    QString m_copyText;
    QString m_hint;
    QList<std::pair<QString, std::function<void()>>> m_entries;
};

// A push button that Space and Enter press while it holds the focus; it is
// never a default button.
class CommandButton : public QPushButton
{
    Q_OBJECT
public:
    explicit CommandButton(QWidget* parent = nullptr);
    CommandButton(const QString& text, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// A box that shows a picture at its own pixel size from its top-left corner,
// clipped at the box's edges, over a background colour. It takes the focus
// like any other control.
class PictureBox : public QWidget
{
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    // Shows the picture in an image file (in the resources, say). A file
    // name@2x beside it serves screens of a device pixel ratio above 1: the
    // box asks a QIcon holding both for the rendering that fits the ratio of
    // its screen whenever it paints, so also on a screen of another ratio.
    void setPicture(const QString& path);
    // The size of the whole picture in logical pixels.
    QSize pictureSize() const { return m_pictureSize; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QIcon m_picture;
    QSize m_pictureSize;
    QPixmap m_shown; // the rendering for the ratio it was made for
};

// Sets the box's text and shows it from its start: a text too long for the
// box is cut at its end, never at its front.
void ShowFromStart(QLineEdit* box, const QString& text);

} // namespace platform
