/*
 * Builds the five search-row controls on the parent at twip positions measured from the caller's
 * left and top. Signals are not connected and items are not added here; the caller wires the
 * returned pointers. The parent owns the widgets.
 */
#include "dialogs/search_row.h"

#include "platform/ui/twips.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace dialogs {

SearchRow AddSearchRow(QWidget* parent, int left, int top, int chooserWidth, bool withTips) {
    SearchRow row;
    row.Label3 = new QLabel(QStringLiteral("搜 索:"), parent);
    row.Label3->setObjectName(QStringLiteral("Label3"));
    row.Combo1 = new QComboBox(parent);
    row.Combo1->setObjectName(QStringLiteral("Combo1"));
    row.Combo1->setEditable(true);
    row.Combo1->setInsertPolicy(QComboBox::NoInsert);
    row.Combo1->setCompleter(nullptr);
    row.Command1 = new QPushButton(QStringLiteral("找"), parent);
    row.Command1->setObjectName(QStringLiteral("Command1"));
    row.Label4 = new QLabel(QStringLiteral("根 据:"), parent);
    row.Label4->setObjectName(QStringLiteral("Label4"));
    row.Combo2 = new QComboBox(parent);
    row.Combo2->setObjectName(QStringLiteral("Combo2"));
    if (withTips) {
        row.Combo1->setToolTip(QStringLiteral("输入搜索条件"));
        row.Command1->setToolTip(QStringLiteral("开始查找"));
        row.Combo2->setToolTip(QStringLiteral("选择根据什么搜索"));
    }

    row.Label3->setGeometry(ui::twipsRect(left, top, 660, 270));
    // With left 120 and top 5000, Combo1 sits at x 780, y 4955, and Command1 at x 3840, y 4940.
    // The boxes and button are raised 45 and 60 twips because they are taller than the labels.
    // Combo2 starts at x 5190.
    row.Combo1->setGeometry(ui::twipsRect(left + 660, top - 45, 3000, 330));
    row.Command1->setGeometry(ui::twipsRect(left + 3720, top - 60, 495, 360));
    row.Label4->setGeometry(ui::twipsRect(left + 4410, top, 660, 270));
    row.Combo2->setGeometry(ui::twipsRect(left + 5070, top - 45, chooserWidth, 330));
    return row;
}

} // namespace dialogs
