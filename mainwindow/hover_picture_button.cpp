#include "mainwindow/hover_picture_button.h"

#include <QLabel>

namespace mainwindow {

void HoverPictureButton(QLabel* box, const ImageList& images, int hotIndex, int normalIndex, double x,
                        double y) {
    const double w = box->width();
    const double h = box->height();
    if (x < 0 || x > w || y < 0 || y > h) {
        box->setPixmap(images.picture(normalIndex));
        if (QWidget::mouseGrabber() == box) box->releaseMouse();
        return;
    }
    box->setPixmap(images.picture(hotIndex));
    // Captured, the box keeps receiving moves and so sees the pointer leave.
    if (QWidget::mouseGrabber() != box && box->isVisible()) box->grabMouse();
}

} // namespace mainwindow
