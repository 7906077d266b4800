/*
 * Implements the prompts with Qt dialogs run through exec. Each dialog is parented to the active
 * modal widget or, failing that, the active window, and is titled with the application name when
 * the caller passes a null title. The message and question boxes wrap their text through
 * prompts::wrappableText and carry their own button captions. Input and secret input share one
 * helper that differs only in echo mode, and the save dialog returns an empty string when nothing
 * is chosen.
 */
#include "platform/ui/qt_prompts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

namespace ui {
namespace {

// The modal widget goes first, so a prompt raised from inside a modal dialog is parented to that
// dialog. Both can be null, which gives an unparented dialog.
QWidget* parentWindow() {
    QWidget* w = QApplication::activeModalWidget();
    if (!w) w = QApplication::activeWindow();
    return w;
}

// Only a null title falls back to the application name; an empty but non-null title is kept as it
// stands.
QString titleOr(const QString& title) {
    return title.isNull() ? QCoreApplication::applicationName() : title;
}

QMessageBox::Icon qtIcon(prompts::Icon icon) {
    switch (icon) {
    case prompts::Icon::Question:
        return QMessageBox::Question;
    case prompts::Icon::Error:
        return QMessageBox::Critical;
    case prompts::Icon::Exclamation:
        return QMessageBox::Warning;
    case prompts::Icon::Information:
        return QMessageBox::Information;
    // None, and any value the switch does not list, ends at NoIcon.
    case prompts::Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}
} // namespace

void QtPrompts::message(const QString& text, prompts::Icon icon, const QString& title) {
    QMessageBox box(qtIcon(icon), titleOr(title), prompts::wrappableText(text), QMessageBox::Ok,
                    parentWindow());
    box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    box.exec();
}

bool QtPrompts::question(const QString& text, const QString& title) {
    QMessageBox box(QMessageBox::Question, titleOr(title), prompts::wrappableText(text),
                    QMessageBox::Yes | QMessageBox::No, parentWindow());
    box.button(QMessageBox::Yes)->setText(QStringLiteral("是(&Y)"));
    box.button(QMessageBox::No)->setText(QStringLiteral("否(&N)"));
    return box.exec() == QMessageBox::Yes;
}

namespace {
std::optional<QString> askText(QWidget* parent, const QString& prompt, const QString& title,
                               const QString& defaultText, QLineEdit::EchoMode echo) {
    QInputDialog d(parent);
    d.setWindowTitle(title);
    d.setLabelText(prompt);
    d.setTextEchoMode(echo);
    d.setTextValue(defaultText);
    d.setOkButtonText(QStringLiteral("确定"));
    d.setCancelButtonText(QStringLiteral("取消"));
    // Cancel or closing the dialog gives nullopt, so callers can tell it apart from accepted empty
    // text.
    if (d.exec() != QDialog::Accepted) return std::nullopt;
    return d.textValue();
}
} // namespace

std::optional<QString> QtPrompts::input(const QString& prompt, const QString& title,
                                        const QString& defaultText) {
    return askText(parentWindow(), prompt, titleOr(title), defaultText, QLineEdit::Normal);
}

std::optional<QString> QtPrompts::secretInput(const QString& prompt, const QString& title) {
    // No default text is passed, so a secret input never starts prefilled.
    return askText(parentWindow(), prompt, titleOr(title), QString(), QLineEdit::Password);
}

QString QtPrompts::saveFileName(const QString& title, const QString& folder, const QString& filter,
                                const QString& defaultSuffix) {
    QFileDialog d(parentWindow(), title, folder, filter);
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setFileMode(QFileDialog::AnyFile);
    d.setDefaultSuffix(defaultSuffix);
    // The replace question is the caller's own.
    d.setOption(QFileDialog::DontConfirmOverwrite, true);
    // A cancel and an accepted dialog with no selection both give the empty string, the only sign
    // that nothing was chosen.
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return QString();
    return d.selectedFiles().first();
}

} // namespace ui
