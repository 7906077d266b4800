#include "tests/support/screenshot.h"

#include <QDir>
#include <QFile>
#include <QWidget>

namespace testing_support {

QString screenshotPath(const QString& fileName) {
    const QString folder = qEnvironmentVariable("NUMORA_SCREENSHOTS");
    if (folder.isEmpty()) return {};
    QDir().mkpath(folder);
    return QDir(folder).filePath(fileName);
}

void screenshot(QWidget* w, const QString& name) {
    if (!w) return;
    const QString path = screenshotPath(name + QStringLiteral(".png"));
    if (!path.isEmpty()) w->grab().save(path);
}

void keepScreenshotFile(const QString& source, const QString& fileName) {
    const QString path = screenshotPath(fileName);
    if (path.isEmpty()) return;
    QFile::remove(path);
    QFile::copy(source, path);
}

} // namespace testing_support
