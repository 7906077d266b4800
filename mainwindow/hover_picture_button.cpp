/*
 * Switches the label to the hot picture while (x, y) lies within its size, edges included, and to
 * the normal picture otherwise.
 */
#include "mainwindow/hover_picture_button.h"

#include <QLabel>

namespace mainwindow {

void HoverPictureButton(QLabel* box, const ImageList& images, int hotIndex, int normalIndex, double x,
                        double y) {
    const bool inside = x >= 0 && x <= box->width() && y >= 0 && y <= box->height();
    box->setPixmap(images.picture(inside ? hotIndex : normalIndex));
}

} // namespace mainwindow
