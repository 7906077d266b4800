/*
 * Exercises the pick-list dialog that ShowPickList opens for the table and field named in
 * handOver(), checking what it lists and what it writes to its ValueTarget. SetUp seeds
 * warehouses, partners and a product, and registers a handler for the modal named Form8 that
 * processes events, copies List1 into `listed` and then runs the test's `inside`. open sets the
 * source, clears `written` and opens the dialog with a target that stores the chosen value in
 * `written`. Each test therefore acts inside the open dialog and, after ShowPickList returns,
 * checks `written`, `listed`, handOver() and the scripted prompts.
 */
#include "core/hand_over.h"
#include "dialogs/pick_list_dialog.h"
#include "platform/ui/focus.h"
#include "platform/ui/keyed_toolbar.h"
#include "platform/ui/type_ahead.h"
#include "tests/support/keyed_input.h"
#include "tests/support/program_fixture.h"
#include "tests/support/screenshot.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QTest>
#include <QWindow>
#include <functional>

using namespace core;
using namespace core::ui;
using namespace dialogs;

namespace {

// Types text as a keyboard would, one key per character (letters outside ASCII as text keys).
void typeText(QWidget* w, const QString& text) {
    // ASCII characters are sent with the Qt key of their upper-case form, because letter key codes
    // equal the upper-case code points; any other character goes as Key_unknown carrying only its
    // text.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, w,
                            c.unicode() < 128 ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown, QString(c),
                            Qt::NoModifier);
}

class PickListDialogTest : public testing_support::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        openCompany(QStringLiteral("甲公司"), CommercialKind);
        db = session().Db.get();
        // A blank name and a second 主仓库 are seeded; the list is expected to show only 主仓库 and 分仓,
        // in that order.
        for (const char* name : {"主仓库", " ", "分仓", "主仓库"})
            db->exec(QStringLiteral("INSERT INTO 仓库档案 (仓库名称) VALUES (?)"), {QString::fromUtf8(name)});
        // Two suppliers and one customer, for the filter by partner kind.
        for (const auto& [name, kind] :
             {std::pair{"甲供应", "供货单位"}, {"乙客户", "销货单位"}, {"丙供应", "供货单位"}})
            db->exec(QStringLiteral("INSERT INTO 客户资料 (单位名称, 性质) VALUES (?, ?)"),
                     {QString::fromUtf8(name), QString::fromUtf8(kind)});
        // Gives an upper-case unit for the case-blind completion and a numeric 数量 for the
        // leading-number case.
        db->exec(QStringLiteral("INSERT INTO 产品明细 (产品名称, 单位, 数量) VALUES ('螺丝', 'ABC', 5)"));
        modals.on(QStringLiteral("Form8"), [this](QDialog& d) {
            auto& f = dynamic_cast<PickListDialog&>(d);
            // Lets the dialog finish filling before its list is read.
            QApplication::processEvents();
            // Rebuilt at every opening, so `listed` always reflects the latest one.
            listed.clear();
            for (int i = 0; i < f.List1->count(); ++i)
                listed << f.List1->item(i)->text();
            if (inside) inside(f);
        });
        owner = new QWidget; // closed by the fixture with every window a test leaves
        owner->setObjectName(QStringLiteral("Owner"));
        owner->show();
    }
    // LookedUp is the default: text not found in the table writes nothing, while AsTyped writes it
    // as typed.
    void open(const QString& table, const QString& field, TypedText typed = TypedText::LookedUp) {
        handOver().SourceTable = table;
        handOver().SourceField = field;
        // Reset so a value from an earlier opening cannot pass for this one's.
        written.reset();
        ShowPickList(owner, ValueTarget([this](const QVariant& v) { written = v; }), typed);
    }
    static QStringList comboItems(const PickListDialog& f) {
        QStringList out;
        for (int i = 0; i < f.Combo1->count(); ++i)
            out << f.Combo1->itemText(i);
        return out;
    }

    db::Database* db = nullptr;
    QWidget* owner = nullptr;
    std::function<void(PickListDialog&)> inside;
    QStringList listed;
    std::optional<QVariant> written;
};

} // namespace

TEST_F(PickListDialogTest, ListsTheFieldsValuesAndADoubleClickWritesTheEntry) {
    bool looked = false;
    inside = [&](PickListDialog& f) {
        looked = true;
        EXPECT_EQ(f.windowTitle(), QStringLiteral("选择框"));
        // append2 comes last and closes without writing; append3 is present but disabled.
        EXPECT_EQ(f.Toolbar1->keys(), (QStringList{QStringLiteral("append0"), QStringLiteral("append1"),
                                                   QStringLiteral("append3"), QStringLiteral("append4"),
                                                   QStringLiteral("append2")}));
        EXPECT_FALSE(f.Toolbar1->button(QStringLiteral("append3"))->isEnabled());
        // Label4 and Check2 belong to the partner and type lists and stay hidden for an ordinary
        // table.
        EXPECT_FALSE(f.Label4->isVisible());
        EXPECT_FALSE(f.Check2->isVisible());
        EXPECT_EQ(comboItems(f), listed);
        EXPECT_EQ(f.Combo1->currentText(), QString());
        EXPECT_EQ(f.PickListCount, 1);
        // The list is painted light green; the search box takes the focus colour only while it
        // holds focus and is white otherwise.
        EXPECT_EQ(::ui::backgroundOf(f.List1), QColor(192, 255, 192));
        // Activated first so that setFocus takes effect inside the dialog.
        QApplication::setActiveWindow(&f);
        f.Combo1->setFocus();
        EXPECT_EQ(::ui::backgroundOf(f.Combo1), ::ui::FocusColour);
        f.List1->setFocus();
        EXPECT_EQ(::ui::backgroundOf(f.Combo1), QColor(Qt::white));
        testing_support::screenshot(&f, QStringLiteral("Form8"));
        QListWidgetItem* item = f.List1->item(1);
        const QPoint at = f.List1->visualItemRect(item).center();
        QTest::mouseClick(f.List1->viewport(), Qt::LeftButton, {}, at); // the first click of the double click
        EXPECT_TRUE(f.isVisible()) << "a single click chooses nothing";
        QTest::mouseDClick(f.List1->viewport(), Qt::LeftButton, {}, at);
        EXPECT_FALSE(f.isVisible());
    };
    // The spaces around the table name are expected to be ignored.
    open(QStringLiteral(" 仓库档案 "), QStringLiteral("仓库名称"));
    ASSERT_TRUE(looked);
    // The blank and the second 主仓库 are dropped, and first-seen order is kept.
    EXPECT_EQ(listed, (QStringList{QStringLiteral("主仓库"), QStringLiteral("分仓")}));
    ASSERT_TRUE(written);
    EXPECT_EQ(*written, QVariant(QStringLiteral("分仓")));
    // A choice sets OpenedFromMenu, as later tests also check.
    EXPECT_TRUE(handOver().OpenedFromMenu);
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(PickListDialogTest, WhatTheSearchBoxWrites) {
    struct Case {
        const char* what;
        QString table, field;
        TypedText typedText;
        std::function<void(PickListDialog&)> keys;
        std::optional<QVariant> expected;
    };
    auto typing = [](const QString& text) { return [text](PickListDialog& f) { typeText(f.Combo1, text); }; };
    const QString store = QStringLiteral("仓库档案"), storeName = QStringLiteral("仓库名称");
    // 分 completes to 分仓; an untouched box gives the first entry, 主仓库; a completes to ABC whatever
    // its case.
    const Case cases[] = {
        {"a typed beginning is completed and Enter writes the whole entry", store, storeName,
         TypedText::LookedUp, typing(QStringLiteral("分")), QVariant(QStringLiteral("分仓"))},
        {"Enter in an untouched box chooses the first entry",
         store,
         storeName,
         TypedText::LookedUp,
         {},
         QVariant(QStringLiteral("主仓库"))},
        {"letters complete regardless of case", QStringLiteral("产品明细"), QStringLiteral("单位"),
         TypedText::LookedUp, typing(QStringLiteral("a")), QVariant(QStringLiteral("ABC"))},
        {"Backspace takes back a completion", store, storeName, TypedText::LookedUp,
         [](PickListDialog& f) {
             typeText(f.Combo1, QStringLiteral("主"));
             // Typing 主 completed 主仓库 with the rest selected, so the first Backspace removes that
             // rest and the second empties the box, and 分 then starts a fresh search.
             QTest::keyClick(f.Combo1, Qt::Key_Backspace);
             QTest::keyClick(f.Combo1, Qt::Key_Backspace);
             typeText(f.Combo1, QStringLiteral("分"));
         },
         QVariant(QStringLiteral("分仓"))},
        {"a value the table does not hold writes nothing", store, storeName, TypedText::LookedUp,
         typing(QStringLiteral("东仓")), std::nullopt},
        {"the condition query takes a value the table does not hold", store, storeName, TypedText::AsTyped,
         typing(QStringLiteral("东仓")), QVariant(QStringLiteral("东仓"))},
        {"a Double field takes the leading number", QStringLiteral("产品明细"), QStringLiteral("数量"),
         TypedText::LookedUp, typing(QStringLiteral("12abc")), QVariant(12.0)},
    };
    for (const Case& c : cases) {
        // Each case focuses the search box, runs its keys and presses Return, which must close the
        // dialog.
        inside = [&](PickListDialog& f) {
            f.Combo1->setFocus();
            if (c.keys) c.keys(f);
            QTest::keyClick(f.Combo1, Qt::Key_Return);
            EXPECT_FALSE(f.isVisible()) << c.what;
        };
        open(c.table, c.field, c.typedText);
        // A case with no expected value demands that nothing at all was written.
        ASSERT_EQ(written.has_value(), c.expected.has_value()) << c.what;
        if (written) {
            EXPECT_EQ(*written, *c.expected) << c.what;
            // The type is compared too, so a string or an integer 12 cannot pass for the double
            // 12.0 that 12abc must give.
            EXPECT_EQ(written->typeId(), c.expected->typeId()) << c.what;
        }
    }
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(PickListDialogTest, CompletionSelectsTheRestSoTheNextKeyReplacesIt) {
    // A second name beginning with 分仓 lets the test follow the completion as more is typed.
    db->exec(QStringLiteral("INSERT INTO 仓库档案 (仓库名称) VALUES ('分仓二号')"));
    inside = [&](PickListDialog& f) {
        typeText(f.Combo1, QStringLiteral("分"));
        EXPECT_EQ(f.Combo1->currentText(), QStringLiteral("分仓"));
        EXPECT_EQ(f.Combo1->lineEdit()->selectedText(), QStringLiteral("仓"));
        EXPECT_EQ(f.typeAhead().typedText(), QStringLiteral("分"));
        // Entry 1 is 分仓 in the list 主仓库, 分仓, 分仓二号.
        EXPECT_EQ(f.typeAhead().foundEntry(), 1);
        EXPECT_TRUE(f.Combo1->view()->isVisible()) << "typing opens the drop-down";
        typeText(f.Combo1, QStringLiteral("仓二"));
        EXPECT_EQ(f.Combo1->currentText(), QStringLiteral("分仓二号"));
        EXPECT_EQ(f.Combo1->lineEdit()->selectedText(), QStringLiteral("号"));
        typeText(f.Combo1, QStringLiteral("x"));
        // x matches nothing, so the found entry becomes -1 and the key replaces the selected 号
        // rather than being added after it.
        EXPECT_EQ(f.typeAhead().foundEntry(), -1);
        EXPECT_EQ(f.Combo1->currentText(), QStringLiteral("分仓二x"))
            << "an unmatched key replaces the selection";
        // append2 closes without writing, which is why `written` stays empty.
        f.Toolbar1->press(QStringLiteral("append2"));
    };
    open(QStringLiteral("仓库档案"), QStringLiteral("仓库名称"));
    EXPECT_FALSE(written);
}

TEST_F(PickListDialogTest, SearchTextWinsOverAnEntryChosenWithTheList) {
    inside = [&](PickListDialog& f) {
        typeText(f.Combo1, QStringLiteral("主"));
        // The list's selection points at 分仓, but the completed search text 主仓库 is what append1
        // writes.
        f.List1->item(1)->setSelected(true);
        f.Toolbar1->press(QStringLiteral("append1"));
    };
    open(QStringLiteral("仓库档案"), QStringLiteral("仓库名称"));
    ASSERT_TRUE(written);
    EXPECT_EQ(*written, QVariant(QStringLiteral("主仓库")));
    EXPECT_TRUE(handOver().OpenedFromMenu) << "a choice sets it after the button cleared it";
}

TEST_F(PickListDialogTest, ChoosingWithNothingTypedAndNothingSelectedLeavesTheTargetAlone) {
    inside = [&](PickListDialog& f) { f.Toolbar1->press(QStringLiteral("append1")); };
    open(QStringLiteral("仓库档案"), QStringLiteral("仓库名称"));
    EXPECT_FALSE(written);
}

TEST_F(PickListDialogTest, PartnersAreListedByKindUntilAllAreAskedFor) {
    // With the all-partners filter the list starts empty until Check2 is ticked, and unticking
    // empties both the list and the combo again.
    handOver().CustomerFilter = QStringLiteral("全部单位");
    inside = [&](PickListDialog& f) {
        EXPECT_TRUE(f.Label4->isVisible());
        EXPECT_EQ(f.Label4->text(), QStringLiteral("请选择以下单位："));
        EXPECT_TRUE(f.Check2->isVisible());
        EXPECT_EQ(f.Check2->text(), QStringLiteral("显示所有单位"));
        EXPECT_EQ(f.List1->count(), 0);
        QTest::mouseClick(f.Check2, Qt::LeftButton);
        EXPECT_EQ(f.List1->count(), 3);
        EXPECT_EQ(f.Combo1->count(), 3);
        QTest::mouseClick(f.Check2, Qt::LeftButton);
        EXPECT_EQ(f.List1->count(), 0);
        EXPECT_EQ(f.Combo1->count(), 0);
        f.Toolbar1->press(QStringLiteral("append2"));
    };
    open(QStringLiteral("客户资料"), QStringLiteral("单位名称"));

    // A kind filter that still carries its menu accelerator lists only the two 供货单位 partners;
    // `listed` is sorted so their order does not matter.
    handOver().CustomerFilter = QStringLiteral("供货单位(&Z)");
    inside = {};
    open(QStringLiteral("客户资料"), QStringLiteral("单位名称"));
    listed.sort();
    EXPECT_EQ(listed, (QStringList{QStringLiteral("丙供应"), QStringLiteral("甲供应")}));
}

TEST_F(PickListDialogTest, TheTypeListOffersTheFourTypeWordsWithoutReadingATable) {
    // The table is dropped, so the four type words can only come from the dialog itself.
    db->dropTable(QStringLiteral("数据类型"));
    inside = [&](PickListDialog& f) {
        EXPECT_TRUE(f.Label4->isVisible());
        EXPECT_EQ(f.Label4->text(), QStringLiteral("请选择以下的数据类型："));
        EXPECT_FALSE(f.Check2->isVisible());
        // Item 2 of 字符型, 数值型, 日期型, 备注型 is 日期型.
        f.List1->item(2)->setSelected(true);
        f.Toolbar1->press(QStringLiteral("append1"));
    };
    open(QStringLiteral("数据类型"), QStringLiteral("数据类型"));
    EXPECT_EQ(listed, (QStringList{QStringLiteral("字符型"), QStringLiteral("数值型"),
                                   QStringLiteral("日期型"), QStringLiteral("备注型")}));
    ASSERT_TRUE(written);
    EXPECT_EQ(*written, QVariant(QStringLiteral("日期型")));
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(PickListDialogTest, MissingSourceTableOrFieldIsRefusedWithoutOpening) {
    // No handler for Form8; modals.opened() being empty at the end shows the dialog never opened.
    modals.off(QStringLiteral("Form8"));
    const QString gone = QStringLiteral("你要打开的资料已被删除，请重新建立！或退出本系统重新登陆！");
    for (const auto& [table, field] : {std::pair{QStringLiteral("没有的表"), QStringLiteral("仓库名称")},
                                       {QStringLiteral("仓库档案"), QStringLiteral("没有的字段")}}) {
        prompts.clear();
        open(table, field);
        EXPECT_EQ(prompts.texts(), QStringList{gone});
        EXPECT_EQ(prompts.shown().front().icon, prompts::Icon::Question);
        // The refusal carries the application title.
        EXPECT_EQ(prompts.shown().front().title, session().AppTitle);
        EXPECT_FALSE(written);
    }
    EXPECT_TRUE(modals.opened().isEmpty());
}

TEST_F(PickListDialogTest, EmptySourceTableOffersToFillItAndDecliningClosesUnchanged) {
    const QString question = QStringLiteral("“基础资料”里没有《人事库》数据现在设置吗？");
    // Declined: the question is asked and no dialog opens.
    prompts.no();
    open(QStringLiteral("人事库"), QStringLiteral("姓名"));
    EXPECT_EQ(prompts.texts(), QStringList{question});
    EXPECT_EQ(prompts.shown().front().kind, ::ui::ScriptedPrompts::Shown::Question);
    EXPECT_TRUE(modals.opened().isEmpty());

    prompts.clear();
    // Accepted: the dialog still opens, empty, and BaseTableName names the table to fill.
    prompts.yes();
    inside = [&](PickListDialog& f) { f.Toolbar1->press(QStringLiteral("append2")); };
    open(QStringLiteral("人事库"), QStringLiteral("姓名"));
    EXPECT_EQ(prompts.texts(), QStringList{question});
    EXPECT_EQ(modals.opened(), QStringList{QStringLiteral("Form8")});
    EXPECT_TRUE(listed.isEmpty());
    EXPECT_EQ(handOver().BaseTableName, QStringLiteral("人事库"));
    EXPECT_FALSE(written);
}

TEST_F(PickListDialogTest, RefreshRereadsTheTableAndQuitWritesNothing) {
    inside = [&](PickListDialog& f) {
        // A row added while the dialog is open shows only after append4 rereads the table.
        db->exec(QStringLiteral("INSERT INTO 仓库档案 (仓库名称) VALUES ('东仓')"));
        EXPECT_EQ(f.List1->count(), 2);
        f.Toolbar1->press(QStringLiteral("append4"));
        EXPECT_EQ(f.List1->count(), 3);
        // Refreshing clears OpenedFromMenu, which was set to true before opening.
        EXPECT_FALSE(handOver().OpenedFromMenu);
        f.List1->item(0)->setSelected(true);
        // append0 with an entry selected leaves the dialog open and writes nothing.
        f.Toolbar1->press(QStringLiteral("append0"));
        EXPECT_TRUE(f.isVisible());
        f.Toolbar1->press(QStringLiteral("append2"));
        EXPECT_FALSE(f.isVisible());
    };
    handOver().OpenedFromMenu = true;
    open(QStringLiteral("仓库档案"), QStringLiteral("仓库名称"));
    EXPECT_FALSE(written);
    EXPECT_FALSE(handOver().OpenedFromMenu);
}

TEST_F(PickListDialogTest, EachOpeningListsTheSourceOfThatMoment) {
    db->exec(QStringLiteral("INSERT INTO 人事库 (姓名) VALUES ('张三')"));
    // Return in an untouched box writes the first entry, so the second opening writes 张三, the only
    // person.
    inside = [&](PickListDialog& f) { QTest::keyClick(f.Combo1, Qt::Key_Return); };
    open(QStringLiteral("仓库档案"), QStringLiteral("仓库名称"), TypedText::AsTyped);
    EXPECT_EQ(listed, (QStringList{QStringLiteral("主仓库"), QStringLiteral("分仓")}));
    open(QStringLiteral("人事库"), QStringLiteral("姓名"), TypedText::AsTyped);
    EXPECT_EQ(listed, QStringList{QStringLiteral("张三")});
    ASSERT_TRUE(written);
    EXPECT_EQ(*written, QVariant(QStringLiteral("张三")));
}

TEST_F(PickListDialogTest, AChoiceArrivesInTheControlTheOpenerNamed) {
    QLineEdit box(owner), other(owner);
    box.setText(QStringLiteral("旧值"));
    other.setText(QStringLiteral("别动"));
    // Focus is on `other`, so the value must reach the control given to ValueTarget::of, not
    // whichever one has focus.
    other.setFocus();
    handOver().SourceTable = QStringLiteral("仓库档案");
    handOver().SourceField = QStringLiteral("仓库名称");
    inside = [&](PickListDialog& f) {
        typeText(f.Combo1, QStringLiteral("分")), QTest::keyClick(f.Combo1, Qt::Key_Return);
    };
    ShowPickList(owner, ValueTarget::of(&box));
    EXPECT_EQ(box.text(), QStringLiteral("分仓"));
    EXPECT_EQ(other.text(), QStringLiteral("别动"));
}

TEST_F(PickListDialogTest, TypingWhileTheDropDownHasTheKeyboardStillGoesToTheSearchBox) {
    inside = [&](PickListDialog& f) {
        typeText(f.Combo1, QStringLiteral("x"));
        ASSERT_TRUE(f.Combo1->view()->isVisible());
        // Keys sent to the drop-down's view still edit the search box: Backspace removes x, and 分
        // then completes to 分仓.
        QTest::keyClick(f.Combo1->view(), Qt::Key_Backspace);
        typeText(f.Combo1->view(), QStringLiteral("分"));
        EXPECT_EQ(f.Combo1->currentText(), QStringLiteral("分仓"));
        QTest::keyClick(f.Combo1->view(), Qt::Key_Return);
        // Return closes the drop-down and ends the dialog with the completed entry written.
        EXPECT_FALSE(f.Combo1->view()->isVisible());
    };
    open(QStringLiteral("仓库档案"), QStringLiteral("仓库名称"));
    ASSERT_TRUE(written);
    EXPECT_EQ(*written, QVariant(QStringLiteral("分仓")));
}

// Enter while the drop-down the typing opened is open ends the typing in the search box: the drop-down's
// highlighted entry is taken only when the user moved to it, an entry clicked stays chosen, and a key typed
// after the move takes it back.
// Chinese from an input method is typed into the search box as keys are, also while the drop-down is open.
TEST_F(PickListDialogTest, EnterInTheOpenDropDownTakesAnEntryOnlyWhenTheUserMovedToIt) {
    using testing_support::Chinese;
    using testing_support::typeOnKeyboard;
    // With entries 主仓库 and 分仓: x alone writes x; Down or End moves to 分仓; Down then Up goes back
    // to 主仓库; y typed after a move writes xy; hovering over or clicking row 1 takes 分仓;
    // input-method text is treated as typed keys.
    const struct {
        const char* what;
        std::function<void(PickListDialog&, QWindow*)> keys;
        QString written;
    } cases[] = {
        {"typed", [](PickListDialog&, QWindow* w) { typeOnKeyboard(w, "x"); }, "x"},
        {"moved down",
         [](PickListDialog&, QWindow* w) {
             typeOnKeyboard(w, "x");
             QTest::keyClick(w, Qt::Key_Down);
         },
         "分仓"},
        {"moved to the end",
         [](PickListDialog&, QWindow* w) {
             typeOnKeyboard(w, "x");
             QTest::keyClick(w, Qt::Key_End);
         },
         "分仓"},
        {"moved down and back up",
         [](PickListDialog&, QWindow* w) {
             typeOnKeyboard(w, "x");
             QTest::keyClick(w, Qt::Key_Down);
             QTest::keyClick(w, Qt::Key_Up);
         },
         "主仓库"},
        {"moved, then typed again",
         [](PickListDialog&, QWindow* w) {
             typeOnKeyboard(w, "x");
             QTest::keyClick(w, Qt::Key_Down);
             typeOnKeyboard(w, "y");
         },
         "xy"},
        {"the mouse over an entry",
         [](PickListDialog& f, QWindow* w) {
             typeOnKeyboard(w, "x");
             QAbstractItemView* list = f.Combo1->view();
             // A move with no buttons held, over the centre of row 1, points at that entry as a
             // user's mouse would.
             QMouseEvent move(QEvent::MouseMove, list->visualRect(list->model()->index(1, 0)).center(),
                              list->viewport()->mapToGlobal(QPoint()), Qt::NoButton, Qt::NoButton,
                              Qt::NoModifier);
             QCoreApplication::sendEvent(list->viewport(), &move);
         },
         "分仓"},
        {"an entry clicked after a typing that found another",
         [](PickListDialog& f, QWindow* w) {
             // 主 completes to 主仓库, so the click on 分仓 has to replace the typed match.
             typeOnKeyboard(w, "主");
             QAbstractItemView* list = f.Combo1->view();
             QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                               list->visualRect(list->model()->index(1, 0)).center());
         },
         "分仓"},
        {"an input method's beginning completed",
         [](PickListDialog&, QWindow* w) { typeOnKeyboard(w, "分", Chinese::InputMethod); }, "分仓"},
        {"an input method's text in the open drop-down",
         [](PickListDialog&, QWindow* w) { typeOnKeyboard(w, "x分", Chinese::InputMethod); }, "x分"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        inside = [&](PickListDialog& f) {
            QApplication::setActiveWindow(&f);
            c.keys(f, f.windowHandle());
            // Return goes to the window, so it reaches whichever widget holds the keyboard, search
            // box or drop-down.
            QTest::keyClick(f.windowHandle(), Qt::Key_Return);
            EXPECT_FALSE(f.isVisible());
        };
        // AsTyped, so text that matches no entry, such as x or xy, is written instead of dropped.
        open(QStringLiteral("仓库档案"), QStringLiteral("仓库名称"), TypedText::AsTyped);
        ASSERT_TRUE(written);
        // Compared as text, since every case expects a string.
        EXPECT_EQ(written->toString(), c.written);
    }
    EXPECT_TRUE(prompts.shown().empty());
}
