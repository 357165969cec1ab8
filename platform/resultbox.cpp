/*
 * Keeps a result line edit and its explanation in step. The explanation is not stored: the
 * tooltip, the copy entry and the accessible description each call the explainer again, so it must
 * stay callable for as long as it is set. Results should arrive through showResult, since a bare
 * setText leaves the accessible description as it was.
 */
#include "platform/resultbox.h"

#include "platform/entrylimit.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QToolTip>
#include <memory>

namespace platform {

namespace {

// Sets the box's text and shows it from its start.
void ShowFromStart(QLineEdit* box, const QString& text)
{
    if (box->text() != text)
        box->setText(text);
    // setText leaves the cursor at the end, which would scroll a long text to its tail.
    box->setCursorPosition(0);
}

} // namespace

ResultBox::ResultBox(QWidget* parent) : QLineEdit(parent)
{
    QAccessible::installActivationObserver(this);
}

ResultBox::~ResultBox()
{
    // The observer is registered as a raw pointer, so it must be withdrawn before the box is gone.
    QAccessible::removeActivationObserver(this);
}

void ResultBox::accessibilityActiveChanged(bool active)
{
    // Updates are skipped while no assistive technology is active, so the description may be stale
    // or empty at this point.
    if (active)
        explanationChanged();
}

void ResultBox::setExplainer(Explainer explainer, const QString& copyText, Explainer html)
{
    m_explainer = std::move(explainer);
    m_html = std::move(html);
    m_copyText = copyText;
    explanationChanged();
}

QString ResultBox::explanation() const
{
    // Calling an empty std::function would throw; without an explainer the text is empty, which
    // also suppresses the tooltip and its hint.
    return m_explainer ? m_explainer() : QString();
}

void ResultBox::showResult(const QString& text)
{
    ShowFromStart(this, text);
    explanationChanged();
}

void ResultBox::explanationChanged()
{
    if (QAccessible::isActive())
        setAccessibleDescription(explanation());
}

bool ResultBox::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const QString text = explanation();
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(),
                               m_hint.isEmpty() ? text : text + QStringLiteral("\n\n") + m_hint, this);
        return true;
    }
    return QLineEdit::event(event);
}

void ResultBox::addMenuEntry(const QString& text, std::function<void()> act)
{
    m_entries.append({text, std::move(act)});
}

void ResultBox::contextMenuEvent(QContextMenuEvent* event)
{
    std::unique_ptr<QMenu> menu(createStandardContextMenu());
    EntryLimit::checkPaste(menu.get(), this);
    if (m_explainer) {
        menu->addSeparator();
        QAction* copy = menu->addAction(m_copyText);
        connect(copy, &QAction::triggered, this, [this] {
            // The clipboard takes ownership of the data. The explanation is built on the click,
            // not when the menu opens.
            auto* data = new QMimeData;
            data->setText(explanation());
            if (m_html)
                data->setHtml(m_html());
            QGuiApplication::clipboard()->setMimeData(data);
        });
    }
    QList<QAction*> entries;
    for (const auto& entry : std::as_const(m_entries))
        entries.append(menu->addAction(entry.first));
    // Dismissing the menu gives a null action, and a standard or copy entry is not in the list:
    // both yield -1. With two added entries, choosing the second yields 1. The index outlives the
    // menu, whose reset deletes the actions.
    const qsizetype chosen = entries.indexOf(menu->exec(event->globalPos()));
    menu.reset();
    // Done once the menu has closed: what it opens (a dialog) is no popup's.
    if (chosen >= 0)
        m_entries.at(chosen).second();
}

void ResultBox::focusInEvent(QFocusEvent* event)
{
    explanationChanged();
    QLineEdit::focusInEvent(event);
}

} // namespace platform
