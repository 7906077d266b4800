#pragma once
// One running copy per user and edition. The first copy listens on a local socket named for the
// edition; a second copy that reaches it asks it to bring its window to the front.
#include <QObject>
#include <QStringList>

class QLocalServer;

namespace os {

class SingleInstance : public QObject {
    Q_OBJECT
  public:
    // `captions`: the windows to bring forward, the first one found in this order.
    SingleInstance(const QString& edition, QStringList captions, QObject* parent = nullptr);
    // True when another copy answers.
    bool otherCopyRunning() const;
    // Asks the running copy to bring its window forward.
    void raiseOtherCopy() const;
    // Starts answering later copies; false when the name could not be taken.
    bool listen();
    // Brings forward the first visible top-level window with one of the captions; true when found.
    static bool raiseWindowByCaption(const QStringList& captions);

  private:
    QString serverName() const;
    QString edition_;
    QStringList captions_;
    QLocalServer* server_ = nullptr;
};

} // namespace os
