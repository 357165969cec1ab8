#include "platform/controls.h"

#include "platform/notice.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QImageReader>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <memory>

namespace platform {

EntryLimit::EntryLimit(QLineEdit* box, State withinLimit) : QValidator(box), m_withinLimit(withinLimit)
{
    // One more than the limit: a longer edit is then cut to a text the
    // validator refuses, and Qt undoes it; Qt's own limit alone would cut it
    // silently.
    box->setMaxLength(kLongestEntry + 1);
    box->setValidator(this);
    connect(box, &QLineEdit::inputRejected, this, &EntryLimit::refused);
}

void EntryLimit::apply(QLineEdit* box, State withinLimit)
{
    new EntryLimit(box, withinLimit);
}

QValidator::State EntryLimit::validate(QString& text, int&) const
{
    return text.size() > kLongestEntry ? Invalid : m_withinLimit;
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

ChoiceBox::ChoiceBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    // The wheel never moves the focus into the box (Qt's combo box would take
    // it): a wheel turned over a box that is not in use changes nothing.
    setFocusPolicy(Qt::StrongFocus);
    // setEditable installs an inline completer ("1" would become "100") and an
    // insert policy that adds a typed text as a new entry on Enter.
    setCompleter(nullptr);
    setInsertPolicy(QComboBox::NoInsert);
    EntryLimit::apply(lineEdit(), QValidator::Intermediate);

    connect(lineEdit(), &QLineEdit::textEdited, this, [this] {
        m_entryShown = false;
        m_edited = true;
        Q_EMIT change();
    });
    connect(lineEdit(), &QLineEdit::textChanged, this, &ChoiceBox::textPartChanged);
    connect(this, &QComboBox::currentIndexChanged, this, &ChoiceBox::currentEntryChanged);
    // A pick in the list, also of the entry already current.
    connect(this, &QComboBox::activated, this, [this] {
        m_pickingFromList = false;
        m_entryShown = true;
        Q_EMIT click();
    });
}

// A change of the text part that no edit of the user made: the program's
// text, or Qt showing its current entry.
void ChoiceBox::textPartChanged(const QString& text)
{
    if (std::exchange(m_edited, false) || m_quiet || m_pickingFromList)
        return;
    if (text == itemText(currentIndex())) {
        m_entryShown = true;
        return;
    }
    m_entryShown = false;
    Q_EMIT change();
}

// Qt's current index changed, set through Qt's own methods by the program.
void ChoiceBox::currentEntryChanged(int index)
{
    if (m_quiet || m_pickingFromList)
        return;
    m_entryShown = index >= 0;
    if (m_entryShown)
        Q_EMIT click();
}

void ChoiceBox::hidePopup()
{
    // Qt hides the list right before it reports the entry picked there
    // (activated, which raises the Click): the change of its current index
    // that comes first is that pick's.
    m_pickingFromList = true;
    QMetaObject::invokeMethod(
        this, [this] { m_pickingFromList = false; }, Qt::QueuedConnection);
    QComboBox::hidePopup();
}

void ChoiceBox::addEntry(const QString& text, int itemData)
{
    const QString shown = lineEdit()->text();
    m_quiet = true;
    addItem(text, itemData);
    // Adding the first entry makes Qt show it; the box keeps its text.
    if (lineEdit()->text() != shown)
        lineEdit()->setText(shown);
    m_quiet = false;
}

int ChoiceBox::entryData(int index) const
{
    if (index < 0 || index >= count())
        return 0;
    return itemData(index).toInt();
}

void ChoiceBox::setSelectedIndex(int index)
{
    if (index < 0 || index >= count())
        return;
    m_quiet = true;
    // Qt shows the entry's text, also for the entry already current.
    setCurrentIndex(index);
    m_quiet = false;
    m_entryShown = true;
    Q_EMIT click();
}

void ChoiceBox::setText(const QString& text)
{
    m_quiet = true;
    if (lineEdit()->text() != text)
        lineEdit()->setText(text);
    m_quiet = false;
    m_entryShown = false;
    Q_EMIT change();
}

void ChoiceBox::step(int delta)
{
    if (count() == 0)
        return;
    const int selected = selectedIndex();
    const int next = std::clamp(selected < 0 ? 0 : selected + delta, 0, count() - 1);
    if (next != selected)
        setSelectedIndex(next);
}

void ChoiceBox::keyPressEvent(QKeyEvent* event)
{
    // Every key that Qt's combo box takes as a step in its list steps from the
    // box's selected index instead: Up and PageUp with any modifier but Ctrl
    // (which goes to the text part), Down and PageDown likewise, Alt+Down
    // opening the list.
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    int delta = 0;
    switch (event->key()) {
    case Qt::Key_Up:
        delta = modifiers & Qt::ControlModifier ? 0 : -1;
        break;
    case Qt::Key_PageUp:
        delta = -1;
        break;
    case Qt::Key_Down:
        delta = modifiers & (Qt::ControlModifier | Qt::AltModifier) ? 0 : +1;
        break;
    case Qt::Key_PageDown:
        delta = +1;
        break;
    default:
        break;
    }
    if (delta != 0) {
        step(delta);
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void ChoiceBox::wheelEvent(QWheelEvent* event)
{
    // Only the box that holds the focus steps; a wheel turned over any other
    // box, or over an inactive window, changes nothing.
    const int delta = event->angleDelta().y();
    if (!hasFocus() || delta == 0) {
        event->ignore();
        return;
    }
    step(delta > 0 ? -1 : +1);
    event->accept();
}

void ShowFromStart(QLineEdit* box, const QString& text)
{
    if (box->text() != text)
        box->setText(text);
    box->setCursorPosition(0);
}

ResultBox::ResultBox(QWidget* parent) : QLineEdit(parent)
{
    QAccessible::installActivationObserver(this);
}

ResultBox::~ResultBox()
{
    QAccessible::removeActivationObserver(this);
}

void ResultBox::accessibilityActiveChanged(bool active)
{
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
    if (m_explainer) {
        menu->addSeparator();
        QAction* copy = menu->addAction(m_copyText);
        connect(copy, &QAction::triggered, this, [this] {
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

CommandButton::CommandButton(QWidget* parent) : QPushButton(parent)
{
    setAutoDefault(false);
    setDefault(false);
}

CommandButton::CommandButton(const QString& text, QWidget* parent) : CommandButton(parent)
{
    setText(text);
}

void CommandButton::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
        event->accept();
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

PictureBox::PictureBox(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void PictureBox::setPicture(const QString& path)
{
    // The icon holds the part of each rendering that the box shows: the file
    // and, where a screen's ratio calls for it, name@2x beside it, as
    // QIcon::addFile would take it. Only that part is decoded into pixels
    // (with one to spare for a copy scaled to a ratio between): the whole
    // picture, as addFile keeps it, costs the start 2 % more instructions.
    m_picture = QIcon();
    m_shown = QPixmap();
    const auto add = [this](const QString& file, int scale) {
        QImageReader reader(file);
        if (scale == 1)
            m_pictureSize = reader.size();
        reader.setClipRect(QRect(QPoint(0, 0), (size() + QSize(1, 1)) * scale));
        QPixmap part = QPixmap::fromImage(reader.read());
        part.setDevicePixelRatio(scale);
        m_picture.addPixmap(part);
    };
    add(path, 1);
    const QString doubled = QString(path).insert(path.lastIndexOf(QLatin1Char('.')), QLatin1String("@2x"));
    if (qApp->devicePixelRatio() > 1 && QFile::exists(doubled))
        add(doubled, 2);
    update();
}

void PictureBox::paintEvent(QPaintEvent*)
{
    const qreal ratio = devicePixelRatioF();
    if (m_shown.isNull() || m_shown.devicePixelRatio() != ratio) {
        // Qt's rendering for the whole ratio at or above the screen's, scaled
        // down smoothly at a ratio between: at 125 % and 150 % the doubled
        // rendering stays sharp where the single one enlarged (Qt's nearer
        // choice) would look blocky.
        const QSize part = size() + QSize(1, 1);
        m_shown = m_picture.pixmap(part, std::ceil(ratio));
        if (m_shown.devicePixelRatio() != ratio) {
            m_shown = m_shown.scaled((QSizeF(part) * ratio).toSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            m_shown.setDevicePixelRatio(ratio);
        }
    }
    QPainter(this).drawPixmap(0, 0, m_shown);
}

} // namespace platform
