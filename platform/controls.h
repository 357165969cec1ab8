#pragma once

#include <QAccessible>
#include <QComboBox>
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

// Holds a box to kLongestEntry characters.
class EntryLimit : public QValidator
{
    Q_OBJECT
public:
    static void apply(QLineEdit* box);

    State validate(QString& text, int& position) const override;

protected:
    explicit EntryLimit(QLineEdit* box);

private:
    // Once per refused edit, when the event loop turns next: the edit is
    // undone by then, and the notice is not shown inside it.
    void refused();

    bool m_noticePending = false;
};

// A drop-down combo box with an editable text part whose entries carry an
// integer item data.
//
// It keeps its own selected index, which Qt's current index does not follow:
// typing into the text part, and setting the text from the program, leave no
// entry selected (index -1).
//  - click(): the user picked an entry (in the list, or with the arrow keys
//    or the wheel while the box holds the focus), the text already showing
//    it; or the program set the selected index, raised at once.
//  - change(): every keystroke that changes the text part, and every text set
//    by the program.
// Enter in the text part picks nothing and leaving the box picks nothing, even
// when the text matches an entry.
class ChoiceBox : public QComboBox
{
    Q_OBJECT
public:
    explicit ChoiceBox(QWidget* parent = nullptr);

    void addEntry(const QString& text, int itemData);
    int entryCount() const { return count(); }
    // The item data of an entry; 0 for an index out of range.
    int entryData(int index) const;

    int selectedIndex() const { return m_selected; }
    // The item data of the selected entry, or 0 when none is selected.
    int selectedData() const { return entryData(m_selected); }
    // Selects an entry, shows its text and raises click() before returning.
    void setSelectedIndex(int index);

    QString text() const { return currentText(); }
    // Shows the text with no entry selected and raises change().
    void setText(const QString& text);
    // The same, as a form sets the text at creation (Qt's own would select a
    // matching entry).
    void setCurrentText(const QString& text) { setText(text); }

Q_SIGNALS:
    void click();
    void change();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // Qt's own ways to set the index or the text would pass by the box's
    // selected index and its Click and Change.
    using QComboBox::clearEditText;
    using QComboBox::setCurrentIndex;
    using QComboBox::setEditText;

    void showEntry(int index);
    void step(int delta);

    int m_selected = -1;
};

// A text box that shows a result and explains it on demand: hovering shows
// the explanation as a tooltip, and its context menu, besides the standard
// entries, has one that copies it to the clipboard as plain text. The
// explanation is built by the explainer only when it is asked for. Screen
// readers read it as the box's description, which Qt takes as a property at
// any time rather than asking for it: while an assistive technology is
// active, it is brought up to date with every result, whenever the program
// says that what it explains has changed, and when the box takes the focus.
class ResultBox : public QLineEdit, private QAccessible::ActivationObserver
{
    Q_OBJECT
public:
    using Explainer = std::function<QString()>;

    explicit ResultBox(QWidget* parent = nullptr);
    ~ResultBox() override;

    // `copyText` is the caption of the context menu entry.
    void setExplainer(Explainer explainer, const QString& copyText);
    QString explanation() const;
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
    QString m_copyText;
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

    // Shows the top-left part of the picture in an image file (in the
    // resources, say). On a screen of device pixel ratio above 1 a file
    // name@2x.bmp beside it is used if present.
    void loadPicture(const QString& path);
    // The part of the picture that is drawn, and the size of the whole in
    // logical pixels.
    const QPixmap& picture() const { return m_picture; }
    QSize pictureSize() const { return m_pictureSize; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_picture;
    QSize m_pictureSize;
};

// Sets the box's text and shows it from its start: a text too long for the
// box is cut at its end, never at its front.
void ShowFromStart(QLineEdit* box, const QString& text);

} // namespace platform
