#pragma once
// The category picker ("Form30") answered as a user does whenever it opens: it chooses the node whose text
// `pick` then holds (found anywhere in the tree), or is left by 退出 while `pick` is empty. `pick` is read
// at each opening, so it must outlive the script.
#include "catalogue/category_tree_dialog.h"
#include "platform/ui/keyed_toolbar.h"
#include "platform/ui/modal.h"

#include <QTreeWidget>

namespace catalogue_tests {

inline void answerCategoryPicker(ui::ModalScript& modals, const QString& pick) {
    modals.on(QStringLiteral("Form30"), [&pick](QDialog& dlg) {
        auto& p = static_cast<catalogue::CategoryTreeDialog&>(dlg);
        if (pick.isEmpty()) {
            p.Toolbar1->press(QStringLiteral("App_quit"));
            return;
        }
        p.TreeView1->setCurrentItem(
            p.TreeView1->findItems(pick, Qt::MatchExactly | Qt::MatchRecursive).value(0));
        p.Command1_Click();
    });
}

} // namespace catalogue_tests
