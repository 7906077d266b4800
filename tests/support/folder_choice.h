#pragma once
// The folder chooser "Form27" answered as a user does: a folder set and 确定 pressed, or 退出.
#include "dialogs/folder_chooser.h"
#include "platform/ui/keyed_toolbar.h"
#include "platform/ui/modal.h"

namespace testing_support {

// The next folder choices give `folder`; an empty folder: 退出 is pressed.
inline void chooserGives(ui::ModalScript& modals, const QString& folder) {
    modals.off(QStringLiteral("Form27"));
    modals.on(QStringLiteral("Form27"), [folder](QDialog& d) {
        auto& f = static_cast<dialogs::FolderChooser&>(d);
        if (folder.isEmpty()) return f.Toolbar2->press(QStringLiteral("NO"));
        f.setFolder(folder);
        f.Toolbar1->press(QStringLiteral("OK"));
    });
}

} // namespace testing_support
