#include "mainwindow/picture_button.h"

#include <QEnterEvent>
#include <QMouseEvent>

namespace mainwindow {

PictureButton::PictureButton(const QString& arrayName, int index, const ImageList* images, QWidget* parent)
    : QLabel(parent), index_(index), images_(images) {
    setObjectName(arrayName + u'_' + QString::number(index));
    setMouseTracking(true);
    showRest();
    if (!pixmap().isNull()) resize(pixmap().deviceIndependentSize().toSize());
}

void PictureButton::enterEvent(QEnterEvent* e) {
    // Lit only where its moves would light it: a disabled button gets none.
    if (isEnabled()) emit mouseMoved(index_, e->position());
    QLabel::enterEvent(e);
}

void PictureButton::leaveEvent(QEvent* e) {
    showRest();
    QLabel::leaveEvent(e);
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
