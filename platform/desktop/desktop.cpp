#include "platform/desktop/desktop.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace desktop {
namespace {
std::function<bool(const QString&)> opener;
std::function<bool(const QString&, const QStringList&)> starter;
std::function<QString(const QString&)> finder;
} // namespace

bool openWithDesktop(const QString& path) {
    if (opener) return opener(path);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool startProgram(const QString& program, const QStringList& arguments) {
    if (starter) return starter(program, arguments);
    return QProcess::startDetached(program, arguments);
}

QStringList calculatorNames() {
    return {QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"),         QStringLiteral("mate-calc"),
            QStringLiteral("galculator"),       QStringLiteral("qalculate-gtk"), QStringLiteral("xcalc")};
}

QString findCalculator() {
    for (const QString& name : calculatorNames()) {
        const QString path = finder ? finder(name) : QStandardPaths::findExecutable(name);
        if (!path.isEmpty()) return path;
    }
    return {};
}

void setDesktopOpener(std::function<bool(const QString&)> f) {
    opener = std::move(f);
}

void setProgramStarter(std::function<bool(const QString&, const QStringList&)> f) {
    starter = std::move(f);
}

void setProgramFinder(std::function<QString(const QString&)> f) {
    finder = std::move(f);
}

} // namespace desktop
