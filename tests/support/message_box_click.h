#pragma once
// The program's own message box (`ui::QtPrompts`) answered with a real mouse click.
#include "platform/prompts/prompts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <functional>

namespace testing_support {

// Runs `open` with the program's own prompts in place of the test's `scripted` ones, moves the pointer
// onto 确定 of the message box it shows and clicks there, as the desktop delivers it: to the box's window,
// or, while a widget holds the mouse, to that widget's window (a held pointer goes to the holder's window
// wherever it is, and a window under a modal box takes none of it). True when the click closed the box;
// a box it left open is closed all the same, so the test goes on.
inline bool okClickClosesTheMessageBox(prompts::Prompts& scripted, const std::function<void()>& open) {
    bool closed = false;
    const QObject whileHere; // with no box shown, the click does not outlive the call
    QTimer::singleShot(0, &whileHere, [&closed] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        QAbstractButton* ok = box->button(QMessageBox::Ok);
        if (ok && ok->text() == QStringLiteral("确定")) {
            const QWidget* holder = QWidget::mouseGrabber();
            QWidget* to = holder ? holder->window() : box;
            const QPoint at = to->mapFromGlobal(ok->mapToGlobal(ok->rect().center()));
            QTest::mouseMove(to->windowHandle(), at);
            QTest::mouseClick(to->windowHandle(), Qt::LeftButton, {}, at);
        }
        closed = !box->isVisible();
        if (!closed) box->done(QMessageBox::Ok);
    });
    prompts::setPrompts(nullptr);
    open();
    prompts::setPrompts(&scripted);
    return closed;
}

// Another window has the focus of `window` for a while: a message box of the program's own shows over it
// and is closed with a click on 确定, then the desktop makes `window` active again, and the focus goes
// back where it was. True when the box closed and `window` is active.
inline bool anotherWindowHadTheFocus(prompts::Prompts& scripted, QWidget* window) {
    const bool closed = okClickClosesTheMessageBox(scripted, [] {
        prompts::prompts().message(QStringLiteral("另一个窗口"), prompts::Icon::Information, QString());
    });
    window->activateWindow();
    QApplication::processEvents();
    return closed && window->isActiveWindow();
}

} // namespace testing_support
