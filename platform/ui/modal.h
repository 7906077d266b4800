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
// once. Every window opened is recorded by object name. An action that never ran (its window never
// opened, or a second action for the same name) is a fault of the test: the script reports it when it
// ends, through the reporter the test program sets.
class ModalScript {
  public:
    ModalScript();
    ~ModalScript();
    ModalScript& on(const QString& objectName, std::function<void(QDialog&)> action);
    // Withdraws the actions for a window the test means never to see open.
    ModalScript& off(const QString& objectName);
    const QStringList& opened() const { return opened_; }
    // Object names of the actions that have not run.
    QStringList unrun() const;

    // Called with a description of each fault a script (or ScriptedPrompts) finds when it ends.
    static void setFaultReporter(std::function<void(const QString&)> reporter);
    static void reportFault(const QString& fault);

  private:
    struct Action {
        QString name;
        std::function<void(QDialog&)> run;
        int runs = 0;
    };
    friend int showModal(QDialog*);
    std::vector<Action> actions_;
    QStringList opened_;
};

} // namespace ui
