#include "platform/desktop/desktop.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <cerrno>
#include <optional>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace desktop {
namespace {
std::function<bool(const QString&)> opener;
std::function<bool(const QString&, const QStringList&)> starter;
std::function<QString(const QString&)> finder;
} // namespace

namespace {
// How long the opener is waited for. Most openers hand the file to its application and end at once; one
// that is still running after this has started the application itself and stays with it.
constexpr int OpenerWaitMs = 5000;

// The desktop's opener with the arguments before the file, or nothing when this desktop has none.
std::optional<QStringList> desktopOpener() {
    for (const QStringList& o : {QStringList{QStringLiteral("xdg-open")},
                                 QStringList{QStringLiteral("gio"), QStringLiteral("open")}}) {
        const QString program = QStandardPaths::findExecutable(o.first());
        if (!program.isEmpty()) return QStringList{program} + o.mid(1);
    }
    return std::nullopt;
}

// Runs the opener on the file and tells whether it reported the file opened (exit code 0). It is not
// started through QProcess: an opener still running when the wait ends must go on running (a QProcess
// would end it when destroyed), and it is then waited for on a thread of its own so that it leaves no
// zombie behind.
bool runOpener(const QStringList& opener, const QString& path) {
    std::vector<QByteArray> args;
    for (const QString& a : opener)
        args.push_back(QFile::encodeName(a));
    args.push_back(QFile::encodeName(path));
    std::vector<char*> argv;
    for (QByteArray& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    const QDeadlineTimer deadline(OpenerWaitMs);
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (done < 0 && errno != EINTR) return false;
        if (deadline.hasExpired()) break;
        QThread::msleep(20);
    }
    std::thread([pid] {
        int ignored = 0;
        while (waitpid(pid, &ignored, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}
} // namespace

bool openWithDesktop(const QString& path) {
    if (opener) return opener(path);
    const std::optional<QStringList> program = desktopOpener();
    return program && runOpener(*program, path);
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
