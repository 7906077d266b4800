// The document layout settings and the decimal places windows, over the company's own tables.
#include "core/level_guard.h"
#include "platform/ui/keyed_toolbar.h"
#include "reports/decimal_places_setting.h"
#include "reports/print_layout_settings.h"
#include "reports/settings_tables.h"
#include "tests/reports/reports_fixture.h"
#include "tests/support/screenshot.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

namespace reports_tests {
namespace {

using reports::DecimalPlacesSetting;
using reports::PrintLayoutSettings;

// Adds helpers that read a whole table in stored order and collect a list widget's item texts.
class SettingsTest : public ReportsTest {
  protected:
    std::vector<db::Row> table(const QString& name) {
        // ORDER BY rowid keeps the settings rows in stored order, so rows[0] and rows[1] can be
        // compared by position.
        return db().rows(QStringLiteral("SELECT * FROM ") + db::Database::quote(name) +
                         QStringLiteral(" ORDER BY rowid"));
    }
    QStringList items(const QListWidget* l) {
        QStringList out;
        for (int i = 0; i < l->count(); ++i)
            out << l->item(i)->text();
        return out;
    }
};

TEST_F(SettingsTest, LayoutOpensOnTheTableAndSavesBothRowsInOneGo) {
    // Set before construction: it picks which settings table the window reads on opening and
    // writes on OK.
    core::handOver().PrintSetTable = QStringLiteral("入库报表设置");
    PrintLayoutSettings w;
    testing_support::screenshot(&w, QStringLiteral("Form34"));
    // A fresh company has seven items, all ticked. The first text box holds the title and the
    // second the company name.
    EXPECT_EQ(items(w.List1),
              (QStringList{QStringLiteral("报表头"), QStringLiteral("报表脚"), QStringLiteral("供货单位"),
                           QStringLiteral("入库单号"), QStringLiteral("供货日期"), QStringLiteral("经办人员"),
                           QStringLiteral("软件商标")}));
    EXPECT_EQ(w.Text1[0]->text(), QStringLiteral("入库单"));
    EXPECT_EQ(w.Text1[1]->text(), QStringLiteral("甲公司"));
    EXPECT_EQ(w.Label2->text(), QStringLiteral("入库单"));
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(w.List1->item(i)->checkState(), Qt::Checked);

    // Live preview: typing and unticking.
    w.Text1[0]->setText(QStringLiteral("采购入库单"));
    EXPECT_EQ(w.Label2->text(), QStringLiteral("采购入库单"));
    // Unticking items 0 and 3 hides Picture2[0] and Picture2[3] while Picture2[2] stays shown, so
    // list index i drives preview picture i.
    w.List1->item(0)->setCheckState(Qt::Unchecked);
    w.List1->item(3)->setCheckState(Qt::Unchecked);
    EXPECT_TRUE(w.Picture2[0]->isHidden());
    EXPECT_TRUE(w.Picture2[3]->isHidden());
    EXPECT_FALSE(w.Picture2[2]->isHidden());

    w.Toolbar1->press(QStringLiteral("OK"));
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("已成功保存设置！")});
    const auto rows = table(QStringLiteral("入库报表设置"));
    ASSERT_EQ(rows.size(), 2u);
    // rows[0] holds the texts and rows[1] the switches. The typed title is kept even though its
    // item is unticked.
    EXPECT_EQ(rows[0].at(0).toString(), QStringLiteral("采购入库单"))
        << "the title stays while it is switched off";
    EXPECT_EQ(rows[0].at(2).toInt(), 1);
    // One switch per list item in order, so the unticked title and 入库单号 are 0 and the rest 1. The
    // first two switches are stored as text.
    EXPECT_EQ(rows[1], (db::Row{QStringLiteral("0"), QStringLiteral("1"), 1, 0, 1, 1, 1}));

    // The next opening shows what was stored.
    PrintLayoutSettings again;
    EXPECT_EQ(again.List1->item(0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(again.List1->item(3)->checkState(), Qt::Unchecked);
    EXPECT_EQ(again.Text1[0]->text(), QStringLiteral("采购入库单"));
}

// A 出库 table relabels the third item 购货单位. Pressing NO after an edit writes nothing and shows no
// prompt.
TEST_F(SettingsTest, LayoutCaptionsFollowTheDocumentKindAndLeavingWritesNothing) {
    core::handOver().PrintSetTable = QStringLiteral("出库报表设置");
    const auto before = table(QStringLiteral("出库报表设置"));
    {
        PrintLayoutSettings w;
        EXPECT_EQ(items(w.List1).at(2), QStringLiteral("购货单位"));
        EXPECT_TRUE(w.Picture2[2]->findChild<QLabel*>()->text().startsWith(QStringLiteral("购货单位：")));
        w.Text1[1]->setText(QStringLiteral("改过"));
        w.Toolbar2->press(QStringLiteral("NO"));
    }
    EXPECT_EQ(table(QStringLiteral("出库报表设置")), before);
    EXPECT_TRUE(prompts.texts().isEmpty());
}

TEST_F(SettingsTest, LayoutAndDecimalsRefuseAnOperatorWhoMayOnlyBrowse) {
    // At operator level 2, each window's OK shows NoRightText once and writes nothing. The stored
    // decimal pattern stays 0.00.
    core::session().OperatorLevel = QStringLiteral("2");
    core::handOver().PrintSetTable = QStringLiteral("入库报表设置");
    const auto before = table(QStringLiteral("入库报表设置"));
    PrintLayoutSettings w;
    w.Text1[0]->setText(QStringLiteral("改过"));
    w.Toolbar1->press(QStringLiteral("OK"));
    DecimalPlacesSetting d;
    d.Combo1->setCurrentIndex(0);
    d.Toolbar1->press(QStringLiteral("OK"));
    EXPECT_EQ(prompts.texts(), QStringList(2, core::NoRightText));
    EXPECT_EQ(table(QStringLiteral("入库报表设置")), before);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT 位数 FROM 小数位数")).toString(), QStringLiteral("0.00"));
}

TEST_F(SettingsTest, ASaveThatFailsStoresNeitherRow) {
    core::handOver().PrintSetTable = QStringLiteral("入库报表设置");
    PrintLayoutSettings w;
    const auto before = table(QStringLiteral("入库报表设置"));
    // The second write fails: the engine refuses any change of the last row's switches.
    db().exec(QStringLiteral("CREATE TRIGGER 拒绝 BEFORE UPDATE OF 软件商标 ON 入库报表设置 "
                             "BEGIN SELECT RAISE(ABORT, '拒绝'); END"));
    w.Text1[0]->setText(QStringLiteral("改过"));
    // The trigger aborts only the update touching 软件商标. The table can equal before only if the
    // first row's write is undone with it.
    w.Toolbar1->press(QStringLiteral("OK"));
    ASSERT_EQ(prompts.texts().size(), 1);
    EXPECT_TRUE(prompts.last().startsWith(QStringLiteral("出现未知错误码，错误编号 ")))
        << prompts.last().toStdString();
    // After the failure the dialog is not accepted and still holds the typed text.
    EXPECT_NE(w.result(), QDialog::Accepted) << "the window stays open with the entries";
    EXPECT_EQ(w.Text1[0]->text(), QStringLiteral("改过"));
    EXPECT_EQ(table(QStringLiteral("入库报表设置")), before);
}

// The stored 0.00 selects index 2. Each case then saves another index, and both the session
// pattern and the table take DecimalPatterns().at(index) at once.
TEST_F(SettingsTest, DecimalPlacesOpenOnTheStoredPatternAndTakeEffectAtOnce) {
    DecimalPlacesSetting w;
    testing_support::screenshot(&w, QStringLiteral("Form43"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("小数点位数设置"));
    EXPECT_EQ(w.Combo1->currentText(), QStringLiteral("0.00"));
    struct Case {
        int index;
        const char* message;
    } cases[] = {{0, "已成功设置！今后所有数值都将取整保存！"},
                 {3, "已成功设置！今后所有数值都将保留小数点后面3位！"},
                 {5, "已成功设置！今后所有数值都将保留小数点后面5位！"}};
    for (const Case& c : cases) {
        prompts.clear();
        DecimalPlacesSetting d;
        d.Combo1->setCurrentIndex(c.index);
        d.Toolbar1->press(QStringLiteral("OK"));
        EXPECT_EQ(prompts.texts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(core::session().DecimalPattern, reports::DecimalPatterns().at(c.index));
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT 位数 FROM 小数位数")).toString(),
                  reports::DecimalPatterns().at(c.index));
    }
}

// '9.99' selects index 2 just like '0.00', so the digits themselves are not compared. 'x' leaves
// no selection and shows no prompt. An empty or six-decimal pattern shows the opening error and
// leaves no selection.
TEST_F(SettingsTest, StoredPatternsSelectByTheirLength) {
    struct Case {
        const char* stored;
        int index; // -2: the opening error
    } cases[] = {{"0.00", 2}, {"9.99", 2}, {"0.00000", 5}, {"0", 0}, {"x", -1}, {"", -2}, {"0.000000", -2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        db().exec(QStringLiteral("UPDATE 小数位数 SET 位数=?"), {QString::fromUtf8(c.stored)});
        prompts.clear();
        DecimalPlacesSetting w;
        if (c.index == -2) {
            EXPECT_EQ(
                prompts.texts(),
                QStringList{QStringLiteral("发生未知错误！错误编码%1").arg(reports::InvalidPropertyValue)});
            EXPECT_EQ(w.Combo1->currentIndex(), -1);
        } else {
            EXPECT_TRUE(prompts.texts().isEmpty());
            EXPECT_EQ(w.Combo1->currentIndex(), c.index);
        }
    }
    // Nothing chosen: the save is refused and the empty pattern is never stored.
    prompts.clear();
    DecimalPlacesSetting w;
    w.Toolbar1->press(QStringLiteral("OK"));
    // The last case left 0.000000 stored, so opening again shows the 380 error before the save is
    // refused, and the stored value is unchanged.
    EXPECT_EQ(prompts.texts(), (QStringList{QStringLiteral("发生未知错误！错误编码380"),
                                            QStringLiteral("请选择小数点位数！")}));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT 位数 FROM 小数位数")).toString(),
              QStringLiteral("0.000000"));
}

// With no row, opening reports error 3021. Saving then uses 0.00 for the session instead of the
// chosen index and still inserts no row.
TEST_F(SettingsTest, AnEmptyDecimalTableFallsBackToTwoPlaces) {
    db().exec(QStringLiteral("DELETE FROM 小数位数"));
    // A different pattern is set beforehand so the check shows the fallback replaced it.
    core::session().DecimalPattern = QStringLiteral("0.000");
    DecimalPlacesSetting w;
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("发生未知错误！错误编码3021")});
    prompts.clear();
    w.Combo1->setCurrentIndex(1);
    w.Toolbar1->press(QStringLiteral("OK"));
    EXPECT_EQ(prompts.texts(),
              QStringList{QStringLiteral("发生未知错误！错误编码3021！系统启用默认值“0.00”")});
    EXPECT_EQ(core::session().DecimalPattern, QStringLiteral("0.00"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM 小数位数")).toInt(), 0);
}

} // namespace
} // namespace reports_tests
