#include "platform/ui/modal.h"

#include <QDialog>

namespace ui {
namespace {
ModalScript* script = nullptr;
}

ModalScript::ModalScript() {
    script = this;
}
ModalScript::~ModalScript() {
    script = nullptr;
}

ModalScript& ModalScript::on(const QString& objectName, std::function<void(QDialog&)> action) {
    actions_.emplace_back(objectName, std::move(action));
    return *this;
}

int showModal(QDialog* dialog) {
    if (!script) return dialog->exec();
    script->opened_ << dialog->objectName();
    dialog->setResult(QDialog::Rejected);
    dialog->show();
    for (auto& [name, action] : script->actions_)
        if (name == dialog->objectName()) {
            action(*dialog);
            break;
        }
    if (dialog->isVisible()) dialog->reject();
    return dialog->result();
}

} // namespace ui
