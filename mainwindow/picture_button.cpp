#include "mainwindow/picture_button.h"

#include <QMouseEvent>

namespace mainwindow {

PictureButton::PictureButton(const QString& arrayName, int index, const ImageList* images, QWidget* parent)
    : QLabel(parent), index_(index), images_(images) {
    setObjectName(arrayName + u'_' + QString::number(index));
    setMouseTracking(true);
    showRest();
    if (!pixmap().isNull()) resize(pixmap().deviceIndependentSize().toSize());
}

void PictureButton::letGoOfMouse() {
    if (QWidget::mouseGrabber() == this) releaseMouse();
}

void PictureButton::mouseMoveEvent(QMouseEvent* e) {
    emit mouseMoved(index_, e->position());
    QLabel::mouseMoveEvent(e);
}

void PictureButton::mouseReleaseEvent(QMouseEvent* e) {
    // The release belongs to the button that took the press, wherever the pointer is now.
    emit mouseUp(index_, e->button());
    if (rect().contains(e->position().toPoint())) emit clicked(index_);
    QLabel::mouseReleaseEvent(e);
}

} // namespace mainwindow
