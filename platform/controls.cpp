#include "platform/controls.h"

#include "platform/notice.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <memory>

namespace platform {

EntryLimit::EntryLimit(QLineEdit* box) : QValidator(box)
{
    // One more than the limit: a longer edit is then cut to a text the
    // validator refuses, and Qt undoes it; Qt's own limit alone would cut it
    // silently.
    box->setMaxLength(kLongestEntry + 1);
    box->setValidator(this);
    connect(box, &QLineEdit::inputRejected, this, &EntryLimit::refused);
}

void EntryLimit::apply(QLineEdit* box)
{
    new EntryLimit(box);
}

QValidator::State EntryLimit::validate(QString& text, int&) const
{
    return text.size() > kLongestEntry ? Invalid : Acceptable;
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
    EntryLimit::apply(lineEdit());

    // On leaving the box Qt would pick the entry whose text matches the typed
    // one and report it as activated.
    disconnect(lineEdit(), &QLineEdit::editingFinished, this, nullptr);
    disconnect(lineEdit(), &QLineEdit::returnPressed, this, nullptr);

    connect(lineEdit(), &QLineEdit::textEdited, this, [this] {
        m_selected = -1;
        Q_EMIT change();
    });
    // Left to be emitted only when an entry of the popup is chosen: the keys
    // and the wheel of the closed box are handled below.
    connect(this, &QComboBox::activated, this, &ChoiceBox::setSelectedIndex);
}

void ChoiceBox::addEntry(const QString& text, int itemData)
{
    const QString shown = currentText();
    addItem(text, itemData);
    // Adding the first entry would make Qt show it; the box keeps its text.
    if (lineEdit()->text() != shown)
        lineEdit()->setText(shown);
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
    showEntry(index);
    m_selected = index;
    Q_EMIT click();
}

void ChoiceBox::setText(const QString& text)
{
    m_selected = -1;
    if (lineEdit()->text() != text)
        lineEdit()->setText(text);
    Q_EMIT change();
}

void ChoiceBox::showEntry(int index)
{
    if (currentIndex() != index)
        setCurrentIndex(index);
    const QString entry = itemText(index);
    if (lineEdit()->text() != entry)
        lineEdit()->setText(entry);
}

void ChoiceBox::step(int delta)
{
    if (count() == 0)
        return;
    int next = m_selected < 0 ? 0 : m_selected + delta;
    next = std::clamp(next, 0, count() - 1);
    if (next != m_selected)
        setSelectedIndex(next);
}

void ChoiceBox::keyPressEvent(QKeyEvent* event)
{
    // Every key that Qt's combo box takes as a step in its list steps from the
    // box's own selected index instead: Up and PageUp with any modifier but
    // Ctrl (which goes to the text part), Down and PageDown likewise, Alt+Down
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
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Qt would pick the entry whose text matches the typed one.
        event->ignore();
        return;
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

void ResultBox::setExplainer(Explainer explainer, const QString& copyText)
{
    m_explainer = std::move(explainer);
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
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text, this);
        return true;
    }
    return QLineEdit::event(event);
}

void ResultBox::contextMenuEvent(QContextMenuEvent* event)
{
    std::unique_ptr<QMenu> menu(createStandardContextMenu());
    if (m_explainer) {
        menu->addSeparator();
        QAction* copy = menu->addAction(m_copyText);
        connect(copy, &QAction::triggered, this, [this] { QGuiApplication::clipboard()->setText(explanation()); });
    }
    menu->exec(event->globalPos());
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
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void PictureBox::loadPicture(const QString& path)
{
    // On a screen of any density above 1 (125 % and 150 % are common), the
    // rendering at twice the size (name@2x.bmp) keeps the picture sharp:
    // drawn at 2, scaled smoothly down to the screen's ratio elsewhere.
    const qreal ratio = devicePixelRatioF();
    QString source = path;
    int scale = 1;
    if (ratio > 1) {
        const QString doubled = QString(path).insert(path.lastIndexOf(QLatin1Char('.')), QLatin1String("@2x"));
        if (QFile::exists(doubled)) {
            source = doubled;
            scale = 2;
        }
    }
    // Only the top-left part that the box shows is kept (at a ratio below 2,
    // with a pixel to spare for the scaled copy's last row and column).
    const bool rescale = scale == 2 && ratio != 2;
    QImageReader reader(source);
    m_pictureSize = reader.size() / scale;
    reader.setClipRect(QRect(QPoint(0, 0), (size() + QSize(rescale, rescale)) * scale));
    QImage image = reader.read();
    qreal pictureRatio = scale;
    if (rescale) {
        // In true colour: a palette image cannot be blended smoothly (and
        // Qt 6.4 crashes trying, in its threads that draw the scaled copy).
        image =
            image.convertToFormat(QImage::Format_RGB32)
                .scaled((QSizeF(image.size()) * ratio / 2).toSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        pictureRatio = ratio;
    }
    m_picture = QPixmap::fromImage(image);
    m_picture.setDevicePixelRatio(pictureRatio);
    update();
}

void PictureBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_picture);
}

} // namespace platform
