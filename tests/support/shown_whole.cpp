#include "tests/support/shown_whole.h"

#include <QApplication>

#include <QDateTimeEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QStyle>
#include <QStyleOptionComboBox>

namespace testing_support {

DateTextFit dateTextFit(QDateTimeEdit* box) {
    auto* edit = box->findChild<QLineEdit*>();
    if (!edit) return {1, 0};
    // The editor's text runs between its text margins and the 2-pixel margins a line edit keeps inside.
    constexpr int lineEditMargin = 2;
    const QMargins m = edit->textMargins();
    QStyleOptionComboBox opt;
    opt.initFrom(box);
    opt.editable = true;
    opt.frame = true;
    const QRect arrow =
        box->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxArrow, box);
    // The editor ends where the calendar button begins, whatever its own geometry.
    int right = edit->geometry().right();
    if (arrow.isValid() && box->calendarPopup()) right = std::min(right, arrow.left() - 1);
    const int room = right - edit->geometry().left() + 1 - m.left() - m.right() - 2 * lineEditMargin;
    return {edit->fontMetrics().horizontalAdvance(edit->text()), room};
}

QStringList rowsCut(QListWidget* list) {
    QStringList out;
    const QRect view = list->viewport()->rect();
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem* item = list->item(i);
        const QRect shown = list->visualItemRect(item);
        if (!shown.intersects(view)) continue;
        // What the row needs: its delegate's height for the check box and the text in the list's font.
        const int needed = list->sizeHintForIndex(list->model()->index(i, 0)).height();
        // A column partly out at the side is scrolled to; a row out at the top or the foot is cut.
        bool cut = shown.top() < view.top() || shown.bottom() > view.bottom() || shown.height() < needed;
        // A row painted over by its neighbour is cut as well.
        for (int j = 0; j < list->count() && !cut; ++j)
            cut = j != i && list->visualItemRect(list->item(j)).intersects(shown);
        if (cut) out << item->text();
    }
    return out;
}

DesktopFont::DesktopFont(int pixels) : programFont_(QApplication::font()) {
    QFont desktop = programFont_;
    if (pixels > 0) desktop.setPixelSize(pixels);
    QApplication::setFont(desktop);
}

DesktopFont::~DesktopFont() {
    QApplication::setFont(programFont_);
}

} // namespace testing_support
