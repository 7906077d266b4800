#pragma once
// The one entry through which a window opens another modally. Tests register what to do inside a
// window (by its object name, "Form17") instead of letting it wait for a user.
#include <QString>
#include <QStringList>
#include <functional>

class QDialog;

namespace ui {

// Shows the dialog modally and returns its result (QDialog::Accepted or Rejected).
int showModal(QDialog* dialog);

// Test side: while set, showModal shows the dialog without blocking, runs the action registered for
// its object name, then closes it if the action left it open. A window with no action is closed at
// once. Every window opened is recorded by object name.
class ModalScript {
  public:
    ModalScript();
    ~ModalScript();
    ModalScript& on(const QString& objectName, std::function<void(QDialog&)> action);
    const QStringList& opened() const { return opened_; }

  private:
    friend int showModal(QDialog*);
    std::vector<std::pair<QString, std::function<void(QDialog&)>>> actions_;
    QStringList opened_;
};

} // namespace ui
