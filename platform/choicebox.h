#pragma once

#include <QComboBox>

namespace platform {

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

} // namespace platform
