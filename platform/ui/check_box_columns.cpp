#include "platform/ui/check_box_columns.h"

#include <QListWidget>

namespace ui {

void checkBoxColumns(QListWidget* list, int columnWidth) {
    list->setFlow(QListView::TopToBottom);
    list->setWrapping(true);
    list->setResizeMode(QListView::Adjust);
    // The height the list's delegate gives a checkable row, measured on a row made for the purpose.
    auto* probe = new QListWidgetItem(QStringLiteral("项目"));
    probe->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    probe->setCheckState(Qt::Unchecked);
    list->insertItem(0, probe);
    const int height = list->sizeHintForRow(0);
    delete list->takeItem(0);
    // Two pixels above and below, so neighbouring boxes do not touch.
    list->setGridSize(QSize(columnWidth, height + 4));
}

} // namespace ui
