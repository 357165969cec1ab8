#pragma once

#include <QIcon>
#include <QPixmap>
#include <QWidget>

namespace platform {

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

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QIcon m_picture;
    QPixmap m_shown; // the rendering for the ratio it was made for
};

} // namespace platform
