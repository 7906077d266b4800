// The 查找 frame of the stock-in and stock-out windows, opened from the menu and driven with real keys.
#include "core/session.h"
#include "documents/document_window.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/keyed_toolbar.h"
#include "tests/mainwindow/main_window_fixture.h"
#include "tests/support/keyed_input.h"
#include "tests/support/screenshot.h"
#include "tests/support/stock_out_books.h"

#include <QAbstractItemView>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QWindow>
#include <functional>
#include <vector>

namespace {

using testing_support::Chinese;
using testing_support::CtrlV, testing_support::ShiftInsert, testing_support::CtrlX,
    testing_support::ShiftDelete, testing_support::CtrlZ, testing_support::CtrlY, testing_support::CtrlShiftZ,
    testing_support::Delete;
using testing_support::EditingKey;
using testing_support::typeOnKeyboard;
using Keys = std::function<void(documents::DocumentWindow&, QWindow*)>;

Keys typed(const QString& text, Chinese chinese = Chinese::Keys) {
    return [text, chinese](documents::DocumentWindow&, QWindow* window) {
        typeOnKeyboard(window, text, chinese);
    };
}

Keys then(const Keys& first, Qt::Key key) {
    return [first, key](documents::DocumentWindow& w, QWindow* window) {
        first(w, window);
        QTest::keyClick(window, key);
    };
}

// `first`, then `keys` that edit the search box.
Keys edited(const Keys& first, std::vector<EditingKey> keys) {
    return [first, keys](documents::DocumentWindow& w, QWindow* window) {
        first(w, window);
        testing_support::pressEditingKeys(window, keys);
    };
}

} // namespace

// The search box of each window shows the values of the lines in the column 根 据 names. Every typed key
// opens its drop-down, which then has the keyboard; the first value that begins with what was typed is
// completed. Enter goes to the first line of the value the typing found, or to the first value while
// nothing was typed, and does nothing when the typing found none; a value of the drop-down is searched
// for only when the user moved to it or clicked it since the last typed key. A key that edits the box (a
// paste, a cut, an undo or redo, Delete) edits it also while the drop-down is open, and leaves no value
// found.
TEST_F(MainWindowTest, TheDocumentWindowsSearchBoxFindsWhatWasTyped) {
    auto w = openMainWindow(core::CommercialKind);
    db::Database& db = *core::session().Db;
    testing_support::stockForIssues(db);
    const QString number =
        core::session().WorkDate.toString(QStringLiteral("yyyyMM")) + QStringLiteral("0001");
    const struct {
        const char *form, *menuItem, *previous;
        std::function<void(const QString& name)> storeLine;
    } windows[] = {
        {"Form18", "ZK_Cg", "Dang_UP",
         [&](const QString& name) { testing_support::storeStockInLine(db, number, name); }},
        {"Form7", "menu_Xiao_Sou", "Fin_Back",
         [&](const QString& name) { testing_support::storeStockOutLine(db, number, name); }},
    };
    const struct {
        const char* what;
        Keys keys;        // before Enter
        QString boxText;  // the search box afterwards
        int row;          // the line found, or -1: nothing searched, the box keeps the keyboard
        bool open = true; // the drop-down the typing opened is still open at the Enter
        const char* shot = nullptr; // the picture kept of the open drop-down before the Enter
    } cases[] = {
        {"nothing typed", [](documents::DocumentWindow&, QWindow*) {}, "垫圈", 0, false},
        {"no value begins so", typed("x"), "x", -1},
        {"a value's beginning", typed("螺"), "螺丝", 1},
        {"a value typed whole", typed("螺母"), "螺母", 2},
        {"typed, then Backspace", then(typed("螺"), Qt::Key_Backspace), "螺", -1},
        {"typed, the drop-down closed, then a paste",
         [](documents::DocumentWindow& d, QWindow* window) {
             typeOnKeyboard(window, "螺");
             QTest::keyClick(d.Combo1->view(), Qt::Key_Escape);
             testing_support::pressEditingKeys(window, {CtrlV});
         },
         "螺垫圈", -1, false},
        {"typed, the drop-down closed, then a paste (Shift+Insert)",
         [](documents::DocumentWindow& d, QWindow* window) {
             typeOnKeyboard(window, "螺");
             QTest::keyClick(d.Combo1->view(), Qt::Key_Escape);
             testing_support::pressEditingKeys(window, {ShiftInsert});
         },
         "螺垫圈", -1, false},
        {"typed, then a paste over the completion (Ctrl+V)", edited(typed("螺"), {CtrlV}), "螺垫圈", -1, true,
         "-search-pasted"},
        {"typed, then a paste (Shift+Insert)", edited(typed("螺"), {ShiftInsert}), "螺垫圈", -1},
        {"typed, then a paste with a Ctrl+V that carries its letter",
         [](documents::DocumentWindow&, QWindow* window) {
             typeOnKeyboard(window, "螺");
             QTest::keyClick(window, Qt::Key_V, Qt::ControlModifier);
         },
         "螺垫圈", -1},
        {"typed, then the completion cut (Ctrl+X)", edited(typed("螺"), {CtrlX}), "螺", -1},
        {"typed, then the completion cut (Shift+Delete)", edited(typed("螺"), {ShiftDelete}), "螺", -1},
        {"typed, then the completion deleted", edited(typed("螺"), {Delete}), "螺", -1},
        {"typed, cut, then the cut undone (Ctrl+Z)", edited(typed("螺"), {CtrlX, CtrlZ}), "螺丝", -1},
        {"typed, cut, undone, then redone (Ctrl+Shift+Z)", edited(typed("螺"), {CtrlX, CtrlZ, CtrlShiftZ}),
         "螺", -1},
        {"typed, cut, undone, then redone (Ctrl+Y)", edited(typed("螺"), {CtrlX, CtrlZ, CtrlY}), "螺", -1},
        {"moved to a value, then a paste", edited(then(typed("x"), Qt::Key_End), {CtrlV}), "x垫圈", -1},
        {"typed, the completion deleted, then typed again",
         [](documents::DocumentWindow& d, QWindow* window) {
             edited(typed("螺"), {Delete})(d, window);
             typeOnKeyboard(window, "母");
         },
         "螺母", 2},
        {"moved to the last value", then(typed("螺"), Qt::Key_End), "螺母", 2},
        {"the mouse over a value",
         [](documents::DocumentWindow& d, QWindow* window) {
             typeOnKeyboard(window, "x");
             QAbstractItemView* list = d.Combo1->view();
             QMouseEvent move(QEvent::MouseMove, list->visualRect(list->model()->index(1, 0)).center(),
                              list->viewport()->mapToGlobal(QPoint()), Qt::NoButton, Qt::NoButton,
                              Qt::NoModifier);
             QCoreApplication::sendEvent(list->viewport(), &move);
         },
         "螺丝", 1},
        {"a value clicked",
         [](documents::DocumentWindow& d, QWindow* window) {
             typeOnKeyboard(window, "垫");
             QAbstractItemView* list = d.Combo1->view();
             QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                               list->visualRect(list->model()->index(2, 0)).center());
         },
         "螺母", 2, false},
        {"a value found, then 根 据 changed and the box entered again",
         [](documents::DocumentWindow& d, QWindow* window) {
             typeOnKeyboard(window, "螺母");
             QTest::keyClick(d.Combo1->view(), Qt::Key_Escape);
             d.Combo2->setCurrentText(QStringLiteral("规格型号"));
             d.DBGrid1->setFocus();
             QTest::mouseClick(d.Combo1->lineEdit(), Qt::LeftButton);
         },
         "螺母", -1, false},
        {"an input method's value", typed("螺母", Chinese::InputMethod), "螺母", 2},
        {"an input method's text no value begins", typed("螺钉", Chinese::InputMethod), "螺钉", -1},
    };
    for (const auto& window : windows)
        for (const char* name : {"垫圈", "螺丝", "螺母"})
            window.storeLine(QString::fromUtf8(name));
    for (const auto& window : windows)
        for (const auto& c : cases) {
            SCOPED_TRACE(window.form);
            SCOPED_TRACE(c.what);
            QApplication::clipboard()->setText(QStringLiteral("垫圈"));
            bool opened = false;
            modals.on(QString::fromUtf8(window.form), [&](QDialog& dialog) {
                auto& d = static_cast<documents::DocumentWindow&>(dialog);
                opened = true;
                QApplication::setActiveWindow(&d);
                QApplication::processEvents(); // the window's activation, done before the user works in it
                d.Toolbar1->press(QString::fromUtf8(window.previous));
                const int name = d.DBGrid1->columnOf(QStringLiteral("产品名称"));
                ASSERT_EQ(d.DBGrid1->rowCount(), 3);
                d.Combo2->setCurrentText(QStringLiteral("产品名称"));
                ASSERT_EQ(d.Combo2->currentText(), QStringLiteral("产品名称"));
                const int startRow = d.DBGrid1->currentRow();
                QTest::mouseClick(d.Combo1->lineEdit(), Qt::LeftButton);
                ASSERT_TRUE(d.Combo1->hasFocus());
                ASSERT_EQ(d.Combo1->count(), 3);
                c.keys(d, d.windowHandle());
                EXPECT_EQ(d.Combo1->view()->isVisible(), c.open);
                if (c.open && c.row >= 0) {
                    EXPECT_EQ(d.Combo1->view()->currentIndex().row(), c.row)
                        << "the drop-down highlights the value the box shows";
                    testing_support::screenshotWithPopup(&d, d.Combo1->view()->window(),
                                                         QString::fromUtf8(window.form) +
                                                             QStringLiteral("-search"));
                }
                if (c.shot)
                    testing_support::screenshotWithPopup(&d, d.Combo1->view()->window(),
                                                         QString::fromUtf8(window.form) +
                                                             QString::fromUtf8(c.shot));
                QTest::keyClick(d.windowHandle(), Qt::Key_Return);
                EXPECT_FALSE(d.Combo1->view()->isVisible());
                EXPECT_EQ(d.Combo1->currentText(), c.boxText);
                if (c.row < 0) {
                    EXPECT_EQ(d.DBGrid1->currentRow(), startRow);
                    EXPECT_TRUE(d.Combo1->hasFocus());
                } else {
                    EXPECT_EQ(d.DBGrid1->currentRow(), c.row);
                    EXPECT_EQ(d.DBGrid1->currentColumn(), name);
                    EXPECT_TRUE(d.DBGrid1->hasFocus());
                }
                d.Toolbar1->press(QStringLiteral("append3"));
            });
            w->item(QString::fromUtf8(window.menuItem))->trigger();
            EXPECT_TRUE(opened);
            modals.off(QString::fromUtf8(window.form));
        }
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(u'\n').toStdString();
}
