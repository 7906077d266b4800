#include "tests/support/screenshot.h"

#include <QDir>
#include <QWidget>

namespace testing_support {

void screenshot(QWidget* w, const QString& name) {
    const QString folder = qEnvironmentVariable("NUMORA_SCREENSHOTS");
    if (folder.isEmpty() || !w) return;
    QDir().mkpath(folder);
    w->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

} // namespace testing_support
