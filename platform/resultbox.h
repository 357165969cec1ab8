#pragma once

#include <QAccessible>
#include <QLineEdit>
#include <functional>

namespace platform {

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
    // Shows a new result from its start: a text too long for the box is cut
    // at its end, never at its front.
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

} // namespace platform
