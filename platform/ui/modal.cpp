/*
 * Sends every modal window through one function: with no live ModalScript it blocks in exec, and
 * with one it shows the window, records its name, runs the first action registered under that name
 * and closes the window itself. A script registers itself in a file-wide pointer while it lives.
 * Its destructor reports actions that never ran, through a reporter kept in a function-local
 * static.
 */
#include "platform/ui/modal.h"

#include <QDialog>

namespace ui {
namespace {
ModalScript* script = nullptr;
std::function<void(const QString&)>& faultReporter() {
    static std::function<void(const QString&)> r;
    return r;
}
} // namespace

ModalScript::ModalScript() {
    script = this;
}
ModalScript::~ModalScript() {
    script = nullptr;
    const QStringList names = unrun();
    if (!names.isEmpty())
        reportFault(QStringLiteral("scripted window actions that never ran: ") +
                    names.join(QStringLiteral(", ")));
}

ModalScript& ModalScript::on(const QString& objectName, std::function<void(QDialog&)> action) {
    actions_.push_back({objectName, std::move(action), 0});
    return *this;
}

ModalScript& ModalScript::off(const QString& objectName) {
    std::erase_if(actions_, [&](const Action& a) { return a.name == objectName; });
    return *this;
}

QStringList ModalScript::unrun() const {
    QStringList out;
    for (const Action& a : actions_)
        if (a.runs == 0) out << a.name;
    return out;
}

void ModalScript::setFaultReporter(std::function<void(const QString&)> reporter) {
    faultReporter() = std::move(reporter);
}

void ModalScript::reportFault(const QString& fault) {
    if (faultReporter()) faultReporter()(fault);
}

int showModal(QDialog* dialog) {
    if (!script) return dialog->exec();
    script->opened_ << dialog->objectName();
    // Rejected is set first, so a window that its action hides without accepting or rejecting it
    // still reports Rejected.
    dialog->setResult(QDialog::Rejected);
    dialog->show();
    for (ModalScript::Action& a : script->actions_)
        if (a.name == dialog->objectName()) {
            ++a.runs;
            // A copy: the action may add or withdraw actions, which moves the list it sits in.
            const std::function<void(QDialog&)> run = a.run;
            run(*dialog);
            // Only the first action with this name runs. A second action for the same name keeps
            // runs at 0 and is reported as unrun.
            break;
        }
    if (dialog->isVisible()) dialog->reject();
    return dialog->result();
}

} // namespace ui
