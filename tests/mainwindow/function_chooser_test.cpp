/*
 * Tests the four function choosers under the head-office shell. make builds a chooser by form
 * name, and its caption, prompt and list entries are compared for a commercial and an industrial
 * company. Accepting with nothing selected must raise a question and leave the chooser open. Every
 * entry's form:caption command must be available. A panel button opens Form38 modally, and its
 * exit button hides it. Each chooser is built after signIn because its entries follow the
 * signed-in company's kind.
 */
#include "hqshell/function_chooser.h"
#include "hqshell/hq_shell.h"
#include "hqshell/master_data_chooser.h"
#include "hqshell/opening_balance_chooser.h"
#include "hqshell/other_stock_in_chooser.h"
#include "hqshell/other_stock_out_chooser.h"
#include "mainwindow/shell_lookups.h"
#include "platform/ui/keyed_toolbar.h"
#include "tests/mainwindow/main_window_fixture.h"
#include "tests/support/screenshot.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>

using namespace mainwindow;
using namespace hqshell;

namespace {

// Reads the List1 captions from top to bottom so that a whole chooser compares against one ordered
// QStringList; an empty list yields an empty result.
QStringList entries(const FunctionChooser& c) {
    QStringList out;
    for (int i = 0; i < c.List1->count(); ++i)
        out << c.List1->item(i)->text();
    return out;
}

// Maps a form name to its chooser. Any name other than Form35, Form36 or Form37 falls through to
// OpeningBalanceChooser, so Form38 and a misspelt name both build that one.
std::unique_ptr<FunctionChooser> make(const QString& form) {
    if (form == QLatin1String("Form35")) return std::make_unique<MasterDataChooser>();
    if (form == QLatin1String("Form36")) return std::make_unique<OtherStockInChooser>();
    if (form == QLatin1String("Form37")) return std::make_unique<OtherStockOutChooser>();
    return std::make_unique<OpeningBalanceChooser>();
}

} // namespace

// The head office's shell is the current one, as the program's main sets it.
class FunctionChooserTest : public testing_support::ProgramFolderTest {
  protected:
    // The base SetUp runs first so the program folder exists before the shell is chosen; the
    // choosers and isAvailable look their commands up in this shell.
    void SetUp() override {
        ProgramFolderTest::SetUp();
        setShell(hqShell());
    }
};

// Each case signs in as commercial, then as industrial, and builds a fresh chooser after each
// sign-in, because the list is filled from the company kind when the chooser is made. For example,
// Form36 gains 领料退库 only for an industrial company, and Form38 is the same for both kinds.
TEST_F(FunctionChooserTest, EntriesFollowTheCompanyKind) {
    const struct {
        const char* form;
        const char* caption;
        const char* prompt;
        QStringList commercial;
        QStringList industrial;
    } cases[] = {
        {"Form35",
         "基础资料设置",
         "请选译要设置的基础资料：",
         {"客户资料", "人事资料", "库存商品", "托运商资料", "仓库档案", "开户银行"},
         {"客户资料", "人事资料", "库存商品", "托运商资料", "仓库档案", "开户银行", "项目设置"}},
        {"Form36",
         "其他方式入库",
         "请选译以下存货入库的方式：",
         {"销售退回", "盘点盈余", "其他方式入库......"},
         {"销售退回", "盘点盈余", "领料退库", "其他方式入库......"}},
        {"Form37",
         "其他方式出库",
         "请选译以下存货出库的方式：",
         {"采购退货", "盘点损失", "其他方式出库......"},
         {"领料出库", "采购退货", "盘点损失", "其他方式出库......"}},
        {"Form38",
         "建帐期初数",
         "请选译要输入期初数的项目：",
         {"商品库存量", "应收帐款", "应付帐款", "现金银行"},
         {"商品库存量", "应收帐款", "应付帐款", "现金银行"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        signIn(QStringLiteral("甲"), core::CommercialKind);
        auto commercial = make(QString::fromUtf8(c.form));
        EXPECT_EQ(commercial->objectName(), QString::fromUtf8(c.form));
        EXPECT_EQ(commercial->windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(commercial->Label1->text(), QString::fromUtf8(c.prompt));
        EXPECT_EQ(entries(*commercial), c.commercial);
        signIn(QStringLiteral("甲"), core::IndustrialKind);
        auto industrial = make(QString::fromUtf8(c.form));
        EXPECT_EQ(entries(*industrial), c.industrial);
        // Only the industrial variant is captured, named chooser_ followed by the form, for
        // example chooser_Form36.
        testing_support::screenshot(industrial.get(), QStringLiteral("chooser_") + QString::fromUtf8(c.form));
    }
}

// Pressing OK on Toolbar1 and then Return in the list must each raise the same question, so
// exactly two identical texts are expected. The chooser stays visible and no modal opens.
TEST_F(FunctionChooserTest, AcceptWithoutASelectionAsksForOneAndStaysOpen) {
    signIn(QStringLiteral("甲"), core::IndustrialKind);
    const std::pair<const char*, const char*> cases[] = {{"Form35", "请正确选译要设置的基础资料！"},
                                                         {"Form36", "请正确选译存货入库的方式！"},
                                                         {"Form37", "请正确选择存货出库的方式！"},
                                                         {"Form38", "请正确选择要输入期初数的项目！"}};
    for (const auto& [form, text] : cases) {
        SCOPED_TRACE(form);
        // prompts accumulates across iterations; clearing it keeps each case's count at exactly
        // two.
        prompts.clear();
        auto c = make(QString::fromUtf8(form));
        c->show();
        c->List1->setFocus();
        c->Toolbar1->press(QStringLiteral("OK"));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // sendEvent delivers Return straight to List1, so the list itself must treat that key as
        // the OK button.
        QApplication::sendEvent(c->List1, &enter);
        ASSERT_EQ(prompts.texts(), QStringList(2, QString::fromUtf8(text)))
            << "Enter in the list acts as 确  定";
        EXPECT_EQ(prompts.shown()[0].icon, prompts::Icon::Question);
        EXPECT_EQ(prompts.shown()[0].title, core::session().AppTitle);
        EXPECT_TRUE(c->isVisible());
        EXPECT_TRUE(modals.opened().isEmpty());
    }
}

// For every entry, the enabled flag, the result of select and the selection afterwards must all
// agree with isAvailable. The two counters then require that at least one entry exists and that
// none is unavailable.
TEST_F(FunctionChooserTest, EntriesWithoutAWindowCannotBeChosen) {
    signIn(QStringLiteral("甲"), core::IndustrialKind);
    int withWindow = 0, without = 0;
    for (const char* form : {"Form35", "Form36", "Form37", "Form38"}) {
        auto c = make(QString::fromUtf8(form));
        for (int i = 0; i < c->List1->count(); ++i) {
            const QString text = c->List1->item(i)->text();
            // An entry's command name is the form, a colon and the entry caption, for example
            // Form35:客户资料, the same key the launcher table uses.
            const bool available = isAvailable(QString::fromUtf8(form) + u':' + text);
            (available ? withWindow : without)++;
            EXPECT_EQ(bool(c->List1->item(i)->flags() & Qt::ItemIsEnabled), available)
                << form << text.toStdString();
            EXPECT_EQ(c->select(text), available);
            if (!available) {
                // A refused select must not move the current selection onto the refused text.
                EXPECT_NE(c->selectedText(), text);
            }
        }
    }
    EXPECT_GT(withWindow, 0);
    EXPECT_EQ(without, 0) << "every chooser entry's window is part of the program";
}

// Uses the main-window fixture. Index 1 of Picture2 opens Form38 modally, and the handler runs
// while that dialog is open: it presses NO on Toolbar2 and records whether this hid the dialog.
TEST_F(MainWindowTest, ChooserOpenedFromItsPanelButtonClosesWithItsExitButton) {
    auto w = openMainWindow(core::CommercialKind);
    bool closed = false;
    modals.on(QStringLiteral("Form38"), [&](QDialog& d) {
        auto& c = static_cast<FunctionChooser&>(d);
        c.Toolbar2->press(QStringLiteral("NO"));
        closed = !c.isVisible();
    });
    w->PictureArray_MouseUp(QStringLiteral("Picture2"), 1, Qt::LeftButton);
    EXPECT_EQ(modals.opened(), QStringList{QStringLiteral("Form38")});
    EXPECT_TRUE(closed);
}
