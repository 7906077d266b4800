#include "platform/ui/busy_notice.h"

#include "platform/ui/window_setup.h"

#include <QApplication>
#include <QLabel>

namespace ui {

BusyNotice::BusyNotice(const QString& text) {
    auto* label = new QLabel(text);
    window_.reset(label);
    label->setObjectName(QStringLiteral("BusyNotice"));
    label->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    label->setFrameShape(QFrame::Box);
    label->setMargin(18);
    label->setAlignment(Qt::AlignCenter);
    label->adjustSize();
    centreOnScreen(label);
    label->show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The work that follows keeps the event loop from running: the notice is painted before it starts.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    label->repaint();
}

BusyNotice::~BusyNotice() {
    QApplication::restoreOverrideCursor();
    window_.reset();
}

} // namespace ui
