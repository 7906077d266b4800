#pragma once
// One element of a control array of picture buttons: it reports the pointer's entry and moves in its own
// coordinates, mouse-button releases and clicks, and shows its rest picture 2i+1 from its image list, and
// again once the pointer has left.
#include "mainwindow/image_list.h"

#include <QLabel>

namespace mainwindow {

class PictureButton : public QLabel {
    Q_OBJECT
  public:
    PictureButton(const QString& arrayName, int index, const ImageList* images, QWidget* parent);
    int index() const { return index_; }
    const ImageList& images() const { return *images_; }
    int restPicture() const { return 2 * index_ + 1; }
    int hotPicture() const { return 2 * index_ + 2; }
    void showRest() { setPixmap(images_->picture(restPicture())); }

  signals:
    void mouseMoved(int index, QPointF pos);
    void mouseUp(int index, Qt::MouseButton button);
    void clicked(int index);

  protected:
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

  private:
    int index_;
    const ImageList* images_;
};

} // namespace mainwindow
