#pragma once
// Lights a picture button while the pointer is over it: the hot picture while inside (the border counts
// as inside), the normal picture once outside. Nothing holds the mouse: the button sees the pointer leave
// through its leave event (`PictureButton`), so a window opened while it is lit gets every click.
#include "mainwindow/image_list.h"

class QLabel;

namespace mainwindow {

void HoverPictureButton(QLabel* box, const ImageList& images, int hotIndex, int normalIndex, double x,
                        double y);

} // namespace mainwindow
