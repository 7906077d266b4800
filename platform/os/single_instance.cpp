#include "platform/os/single_instance.h"

#include <QApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QWidget>
#include <unistd.h>

namespace os {

SingleInstance::SingleInstance(const QString& edition, QStringList captions, QObject* parent)
    : QObject(parent), edition_(edition), captions_(std::move(captions)) {}

QString SingleInstance::serverName() const {
    return QStringLiteral("Numora-%1-%2").arg(edition_).arg(::getuid());
}

bool SingleInstance::otherCopyRunning() const {
    QLocalSocket s;
    s.connectToServer(serverName());
    const bool up = s.waitForConnected(1000);
    s.abort();
    return up;
}

void SingleInstance::raiseOtherCopy() const {
    QLocalSocket s;
    s.connectToServer(serverName());
    if (!s.waitForConnected(1000)) return;
    s.write("raise\n");
    s.waitForBytesWritten(1000);
    s.waitForReadyRead(1000); // the first copy answers once its window is in front
    s.disconnectFromServer();
}

bool SingleInstance::listen() {
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(serverName())) {
        // A name left behind by a copy that was killed: nobody answers on it.
        QLocalServer::removeServer(serverName());
        if (!server_->listen(serverName())) return false;
    }
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* c = server_->nextPendingConnection()) {
            connect(c, &QLocalSocket::readyRead, c, [this, c] {
                if (c->readAll().startsWith("raise")) {
                    raiseWindowByCaption(captions_);
                    c->write("ok\n");
                    c->flush();
                }
            });
            connect(c, &QLocalSocket::disconnected, c, &QObject::deleteLater);
        }
    });
    return true;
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
