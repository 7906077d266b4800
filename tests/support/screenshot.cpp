/*
 * Every function here first asks `screenshotPath`, which answers only when NUMORA_SCREENSHOTS
 * names a folder; with an empty path each one returns without work. Windows are grabbed to PNG, a
 * pop-up is painted onto its window's grab, files are copied in, and a message box is shot from
 * inside its own modal loop.
 */
#include "tests/support/screenshot.h"

#include "platform/ui/qt_prompts.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

namespace testing_support {

QString screenshotPath(const QString& fileName) {
    const QString folder = qEnvironmentVariable("NUMORA_SCREENSHOTS");
    if (folder.isEmpty()) return {};
    // The folder is made on each call, so no test has to make it first.
    QDir().mkpath(folder);
    return QDir(folder).filePath(fileName);
}

void screenshot(QWidget* w, const QString& name) {
    if (!w) return;
    const QString path = screenshotPath(name + QStringLiteral(".png"));
    if (!path.isEmpty()) w->grab().save(path);
}

void screenshotWithPopup(QWidget* w, QWidget* popup, const QString& name) {
    if (!w || !popup) return;
    const QString path = screenshotPath(name + QStringLiteral(".png"));
    if (path.isEmpty()) return;
    // The pop-up may reach past the window's edge: the picture takes in both.
    const QRect popupRect(w->mapFromGlobal(popup->mapToGlobal(QPoint())), popup->size());
    // For a 400×300 window and a 100×80 pop-up at (350,280), the picture is 450×360, with the
    // window drawn at (0,0) and the pop-up at (350,280). With the pop-up at (-20,10), the window
    // is drawn at (20,0).
    const QRect whole = w->rect().united(popupRect);
    QPixmap shot(whole.size());
    // The corners that neither grab covers stay white.
    shot.fill(Qt::white);
    QPainter painter(&shot);
    painter.drawPixmap(-whole.topLeft(), w->grab());
    painter.drawPixmap(popupRect.topLeft() - whole.topLeft(), popup->grab());
    painter.end();
    shot.save(path);
}

void keepScreenshotFile(const QString& source, const QString& fileName) {
    const QString path = screenshotPath(fileName);
    if (path.isEmpty()) return;
    // `QFile::copy` will not overwrite an existing file, so the older one goes first.
    QFile::remove(path);
    QFile::copy(source, path);
}

void screenshotMessage(const QString& text, prompts::Icon icon, const QString& title, const QString& name) {
    if (screenshotPath(name).isEmpty()) return;
    const QObject whileHere; // with no box shown, the picture does not outlive the call
    // The zero-delay timer fires only once the message box's own event loop runs.
    QTimer::singleShot(0, &whileHere, [&name] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box) return;
        screenshot(box, name);
        // Closing the box lets the `message` call below return.
        box->close();
    });
    ui::QtPrompts().message(text, icon, title);
}

} // namespace testing_support
