#include "platform/desktop/single_instance.h"

#include "platform/os/files.h"
#include "platform/os/program.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <QWidget>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace desktop {
namespace {

// Opens the lock file; -1 when it cannot be made.
int openLockFile(const QString& path) {
    return ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
}

// Whether the open file is still the one at the path: a copy that let its claim go removed it.
bool stillAtPath(int fd, const QString& path) {
    const auto held = os::fileIdentityOf(fd);
    return held && held == os::fileIdentityAt(path);
}

bool socketAnswers(const QString& name) {
    QLocalSocket s;
    s.connectToServer(name);
    const bool up = s.waitForConnected(1000);
    s.abort();
    return up;
}

} // namespace

SingleInstance::SingleInstance(const QString& edition, QStringList captions, QObject* parent)
    : QObject(parent), edition_(edition), captions_(std::move(captions)) {}

SingleInstance::~SingleInstance() {
    release();
}

void SingleInstance::release() {
    if (endWork_) os::withdrawAtProgramEnd(endWork_);
    endWork_ = 0;
    if (server_) {
        server_->close(); // removes the socket file
        delete server_;
        server_ = nullptr;
    }
    if (lockFd_ >= 0) {
        // Removed while still held: a copy starting now makes a new file and takes its lock.
        ::unlink(QFile::encodeName(lockFilePath()).constData());
        ::close(lockFd_);
        lockFd_ = -1;
    }
}

QString SingleInstance::serverName() const {
    const QFileInfo folder(os::programFolder());
    const QString canonical = folder.canonicalFilePath().isEmpty() ? folder.absoluteFilePath()
                                                                   : folder.canonicalFilePath();
    const QByteArray id = QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha256).toHex();
    return QStringLiteral("Numora-%1-%2-%3").arg(edition_).arg(::getuid()).arg(QString::fromLatin1(id.left(16)));
}

QString SingleInstance::lockFilePath() const {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty()) dir = QDir::tempPath();
    return dir + u'/' + serverName() + QStringLiteral(".lock");
}

bool SingleInstance::claim() {
    if (lockFd_ >= 0 || server_) return true;
    const QString path = lockFilePath();
    for (int attempt = 0; attempt < 20; ++attempt) {
        const int fd = openLockFile(path);
        if (fd < 0) {
            // No place for the lock: the socket alone tells of a running copy.
            if (socketAnswers(serverName())) return false;
            listen();
            endWork_ = os::atProgramEnd([this] { release(); });
            return true;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            return false;
        }
        if (!stillAtPath(fd, path)) {
            // The lock of a file its copy removed on its way out: try the file now at the path.
            ::close(fd);
            continue;
        }
        lockFd_ = fd;
        listen();
        endWork_ = os::atProgramEnd([this] { release(); });
        return true;
    }
    return false;
}

bool SingleInstance::otherCopyRunning() const {
    if (lockFd_ >= 0 || server_) return false;
    // Only looks: no lock file is made where there is none.
    const int fd = ::open(QFile::encodeName(lockFilePath()).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return socketAnswers(serverName());
    const bool taken = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return taken;
}

void SingleInstance::raiseOtherCopy() const {
    QLocalSocket s;
    QElapsedTimer t;
    t.start();
    for (;;) {
        s.connectToServer(serverName());
        if (s.waitForConnected(500)) break;
        s.abort();
        if (t.elapsed() > 3000) return;
        QThread::msleep(50);
    }
    s.write("raise\n");
    s.waitForBytesWritten(1000);
    s.waitForReadyRead(1000); // the first copy answers once its window is in front
    s.disconnectFromServer();
}

void SingleInstance::listen() {
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // Whoever holds the lock owns the name: one left behind by a copy that was killed is taken over.
    if (!server_->listen(serverName())) {
        QLocalServer::removeServer(serverName());
        if (!server_->listen(serverName())) return;
    }
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* c = server_->nextPendingConnection()) {
            connect(c, &QLocalSocket::readyRead, c, [this, c] {
                if (c->readAll().startsWith("raise")) {
                    // A copy showing none of the windows has nothing to bring forward.
                    (void)raiseWindowByCaption(captions_);
                    c->write("ok\n");
                    c->flush();
                }
            });
            connect(c, &QLocalSocket::disconnected, c, &QObject::deleteLater);
        }
    });
}

bool SingleInstance::raiseWindowByCaption(const QStringList& captions) {
    for (const QString& caption : captions)
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowTitle() == caption) {
                w->showNormal();
                w->raise();
                w->activateWindow();
                return true;
            }
    return false;
}

} // namespace desktop
