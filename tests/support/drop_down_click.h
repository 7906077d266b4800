#pragma once
// A combo box's drop-down list used with the mouse as a user does.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>

namespace testing_support {

// Where a click opens the box's list: anywhere on a box of a fixed list, on the arrow of one that takes
// typing.
inline QPoint whereTheListOpens(const QComboBox* box) {
    if (!box->isEditable()) return box->rect().center();
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = true;
    option.subControls = QStyle::SC_All;
    return box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, box).center();
}

// A click on the box opens its list (and, when the box had not, gives it the focus); the pointer goes down
// onto the entry `text` and a click there takes it. The pointer moves as a hand moves it, onto the box and
// then down the list: a release straight after the click that opened the list, with the pointer where
// that click was, is taken as the end of that click. True when the list opened showing the entry and the
// click on it closed the list.
inline bool clickInDropDown(QComboBox* box, const QString& text) {
    const QPoint opener = whereTheListOpens(box);
    QTest::mouseMove(box, opener); // the pointer, wherever an earlier step left it, onto the box
    QTest::mouseClick(box, Qt::LeftButton, {}, opener);
    QAbstractItemView* list = box->view();
    const int row = box->findText(text);
    if (!list->isVisible() || row < 0) return false;
    const QPoint at = list->visualRect(list->model()->index(row, box->modelColumn())).center();
    QTest::mouseMove(list->viewport(), at);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QApplication::processEvents();
    return !list->isVisible();
}

} // namespace testing_support
