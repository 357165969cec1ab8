#include "platform/picturebox.h"

#include <QApplication>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <cmath>

namespace platform {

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
