#pragma once
// One running copy per user, edition and program folder. The running copy holds a lock on a file of its
// own (taken atomically; the system lets it go when the copy ends, however it ends) and listens on a local
// socket of the same name; a later copy that finds the lock taken asks, through the socket, that the
// running copy bring its window to the front. A copy that ends through the program's end, or lets its
// claim go, removes both files; a lock taken on a file so removed claims nothing.
#include <QObject>
#include <QStringList>

class QLocalServer;

namespace desktop {

class SingleInstance : public QObject {
    Q_OBJECT
  public:
    // `captions`: the windows to bring forward, the first one found in this order.
    SingleInstance(const QString& edition, QStringList captions, QObject* parent = nullptr);
    ~SingleInstance() override;
    // Takes the claim for this copy and starts answering later copies; false when another copy holds it.
    // Of copies started at the same moment exactly one gets it.
    [[nodiscard]] bool claim();
    // True when another copy holds the claim (looks without taking it).
    bool otherCopyRunning() const;
    // Asks the running copy to bring its window forward; waits a moment for a copy that has just taken
    // the claim to start listening.
    void raiseOtherCopy() const;
    // Stops answering and lets the claim go, removing the socket and the lock file (also done when the
    // program ends and when the object goes).
    void release();
    // Brings forward the first visible top-level window with one of the captions; true when found.
    [[nodiscard]] static bool raiseWindowByCaption(const QStringList& captions);

    // The name of the socket and the lock file: edition, user and program folder.
    QString serverName() const;
    QString lockFilePath() const;

  private:
    void listen();
    QString edition_;
    QStringList captions_;
    QLocalServer* server_ = nullptr;
    int lockFd_ = -1;
    int endWork_ = 0; // the release registered for the program's end
};

} // namespace desktop
