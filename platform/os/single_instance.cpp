/*
 * Keeps one copy per user, edition and program folder. claim takes an exclusive non-blocking flock
 * on a lock file named after serverName, and the holder listens on a local socket of that same
 * name. A later copy finds the lock taken, or a socket that answers when there is no lock file,
 * and calls raiseOtherCopy. That sends "raise" and waits briefly for "ok". The lock lasts while
 * lockFd_ stays open, so only the destructor lets it go.
 */
#include "platform/os/single_instance.h"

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

namespace os {
namespace {

// Opens the lock file; -1 when it cannot be made.
int openLockFile(const QString& path) {
    // O_CLOEXEC keeps the descriptor out of started child processes, which would otherwise hold
    // the lock on after this copy ends.
    return ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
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
    if (server_) server_->close();
    if (lockFd_ >= 0) ::close(lockFd_); // lets the lock go
}

QString SingleInstance::serverName() const {
    const QFileInfo folder(programFolder());
    // canonicalFilePath is empty for a folder that does not exist, so the absolute path is used
    // then. Two links to one folder otherwise share a name.
    const QString canonical = folder.canonicalFilePath().isEmpty() ? folder.absoluteFilePath()
                                                                   : folder.canonicalFilePath();
    const QByteArray id = QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha256).toHex();
    // For example "Numora-<edition>-1000-" followed by the first 16 of the hash's 64 hex digits.
    return QStringLiteral("Numora-%1-%2-%3").arg(edition_).arg(::getuid()).arg(QString::fromLatin1(id.left(16)));
}

QString SingleInstance::lockFilePath() const {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty()) dir = QDir::tempPath();
    return dir + u'/' + serverName() + QStringLiteral(".lock");
}

bool SingleInstance::claim() {
    if (lockFd_ >= 0) return true;
    const int fd = openLockFile(lockFilePath());
    if (fd < 0) {
        // No place for the lock: the socket alone tells of a running copy.
        if (socketAnswers(serverName())) return false;
        listen();
        return true;
    }
    // LOCK_NB makes a held lock fail at once instead of waiting for the other copy to end.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    lockFd_ = fd;
    listen();
    return true;
}

bool SingleInstance::otherCopyRunning() const {
    if (lockFd_ >= 0) return false;
    const int fd = openLockFile(lockFilePath());
    if (fd < 0) return socketAnswers(serverName());
    // The probe takes the lock only for a moment; closing the descriptor drops it again.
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
        // Retries every 50 ms for about 3 seconds, so a first copy that has not started listening
        // yet can still be reached.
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
        // Removing the socket file a killed copy left makes the second listen able to bind the
        // name.
        QLocalServer::removeServer(serverName());
        if (!server_->listen(serverName())) return;
    }
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* c = server_->nextPendingConnection()) {
            // With c as the context, the connection goes when the socket is deleted.
            connect(c, &QLocalSocket::readyRead, c, [this, c] {
                if (c->readAll().startsWith("raise")) {
                    // A copy showing none of the windows has nothing to bring forward.
                    (void)raiseWindowByCaption(captions_);
                    c->write("ok\n");
                    c->flush();
                }
            });
            // Each accepted socket is freed once its peer disconnects.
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

} // namespace os
