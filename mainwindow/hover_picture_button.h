#pragma once
// Lights a picture button while the pointer is over it: the hot picture and the mouse captured while
// inside (the border counts as inside), the normal picture and the capture released once outside.
#include "mainwindow/image_list.h"

class QLabel;

namespace mainwindow {

void HoverPictureButton(QLabel* box, const ImageList& images, int hotIndex, int normalIndex, double x,
                        double y);

} // namespace mainwindow
