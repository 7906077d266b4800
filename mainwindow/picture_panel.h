#pragma once
// One panel of the navigation area: a container of picture buttons that draws the diagram around
// them (the arrows from one button to the next and the labels).
#include "mainwindow/navigation_panels.h"

#include <QWidget>

namespace mainwindow {

class PicturePanel : public QWidget {
    Q_OBJECT
  public:
    PicturePanel(const PanelDef& def, QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* e) override;

  private:
    const PanelDef& def_;
};

} // namespace mainwindow
