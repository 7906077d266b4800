/*
 * Installs the program's BusyNotice as the busy shower and filters every window activation in the
 * application. Until a window named "BusyNotice" is activated, activations are swallowed; that
 * activation then activates each visible "MDIForm1" window and is let through. A later activation
 * of that window is recorded. The destructor removes the filter and clears the shower.
 */
#include "tests/support/exit_desktop.h"

#include "platform/prompts/busy.h"
#include "platform/ui/busy_notice.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace testing_support {
namespace {
bool isMainWindow(const QObject* o) {
    return o->isWidgetType() && static_cast<const QWidget*>(o)->isWindow() &&
           o->objectName() == QLatin1String("MDIForm1");
}
} // namespace

ActivatedFirstByTheNotice::ActivatedFirstByTheNotice() {
    prompts::setBusyShower([](const QString& text) { return std::make_shared<::ui::BusyNotice>(text); });
    qApp->installEventFilter(this);
}

ActivatedFirstByTheNotice::~ActivatedFirstByTheNotice() {
    qApp->removeEventFilter(this);
    prompts::setBusyShower({});
}

bool ActivatedFirstByTheNotice::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() != QEvent::WindowActivate) return false;
    if (!noticeShown_ && watched->objectName() == QLatin1String("BusyNotice")) {
        // The notice is up: the desktop activates the window under it.
        noticeShown_ = true;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (isMainWindow(w) && w->isVisible()) w->activateWindow();
        return false;
    }
    // Returning true drops the activation, so no window becomes active before the notice.
    if (!noticeShown_) return true;
    if (isMainWindow(watched)) activatedUnderTheNotice_ = true;
    return false;
}

} // namespace testing_support
