#pragma once
// Saves what a test shows for looking at, when NUMORA_SCREENSHOTS names a folder; does nothing otherwise:
// windows as PNG ("Form18.png"), painted reports ("DataReport1.pdf"), exported workbooks
// ("export_<table>.xlsx").
#include "platform/prompts/prompts.h"

#include <QString>

class QWidget;

namespace testing_support {
void screenshot(QWidget* w, const QString& name);
// The window with an open pop-up of it (a drop-down list, a menu), which is a window of its own, painted
// where it stands over the window.
void screenshotWithPopup(QWidget* w, QWidget* popup, const QString& name);
// The path under which to keep a file of that name ("DataReport3.pdf"), or an empty text when the
// variable is not set.
QString screenshotPath(const QString& fileName);
// Copies a file there under that name (replacing an older one); nothing when the variable is not set.
void keepScreenshotFile(const QString& source, const QString& fileName);
// A message as the program's own message box shows it (`ui::QtPrompts`), closed at once: the test's
// scripted prompts took it in its place.
void screenshotMessage(const QString& text, prompts::Icon icon, const QString& title, const QString& name);
} // namespace testing_support
