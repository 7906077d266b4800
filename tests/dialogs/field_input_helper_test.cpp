/*
 * Tests ShowFieldInputHelper and LookupInputSource on a company that the fixture opens. The
 * fixture lays out a one-row product grid whose headers name the fields and registers input
 * sources for three of them. Each test puts the grid's current cell on one column and calls the
 * helper. The registry row found for that column's header decides the outcome: none gives a
 * message, a number source gives an input prompt, a text source opens Form13 and a table source
 * opens Form8. Scripted prompts and modals answer these windows and record what was shown.
 */
#include "dialogs/field_input_helper.h"
#include "core/hand_over.h"
#include "dialogs/input_source.h"
#include "dialogs/pick_list_dialog.h"
#include "core/schema_names.h"
#include "dialogs/text_entry_box.h"
#include "tests/support/program_fixture.h"
#include "tests/support/program_log_lines.h"
#include "tests/support/table_rows.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QTableView>

using namespace core;
using namespace dialogs;

namespace {

const QString& Products = tables::Products;

// A product grid as the catalogue shows it: columns captioned with the field names, one row.
class FieldInputHelperTest : public testing_support::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        openCompany(QStringLiteral("甲公司"), CommercialKind);
        db = session().Db.get();
        owner = new QWidget; // closed by the fixture with every window a test leaves
        owner->show();
        grid = new QTableView(owner);
        model = new QStandardItemModel(1, 4, grid);
        model->setHorizontalHeaderLabels({QStringLiteral("产品名称"), QStringLiteral("数量"),
                                          QStringLiteral("备注"), QStringLiteral("单位")});
        // Column 0 stays empty; the 3.0 in column 1 is the value the number tests expect to
        // survive a refused answer or a Cancel.
        model->setData(model->index(0, 1), 3.0);
        // The surrounding spaces let the text-source test show that the helper trims the cell
        // before handing it to the box.
        model->setData(model->index(0, 2), QStringLiteral("  旧的说明 "));
        grid->setModel(model);
        addSource(QStringLiteral("数量"), NumberSource, QStringLiteral(" "));
        // The source name is padded with spaces, and the look-up still treats it as the text
        // source after trimming.
        addSource(QStringLiteral("备注"), QStringLiteral(" 文本输入框 "), QStringLiteral(" "));
        // 单位 gets two registry rows; the look-up takes the first, so 仓库档案 wins over 人事库.
        addSource(QStringLiteral("单位"), QStringLiteral("仓库档案"), QStringLiteral("仓库名称"));
        addSource(QStringLiteral("单位"), QStringLiteral("人事库"), QStringLiteral("姓名"));
        // A single warehouse gives the pick list exactly one item, 主仓库.
        testing_support::insertRow(*db, tables::Warehouses,
                                   {{columns::WarehouseName, QStringLiteral("主仓库")}});
    }
    void addSource(const QString& field, const QString& source, const QString& sourceField) {
        testing_support::insertRow(*db, tables::InputSources,
                                   {{columns::InputTable, Products},
                                    {columns::InputField, field},
                                    {columns::SourceTable, source},
                                    {columns::SourceField, sourceField}});
    }
    QVariant cell(int column) const { return model->data(model->index(0, column)); }
    void helpAt(int column) {
        grid->setCurrentIndex(model->index(0, column));
        // The table name is passed padded with spaces, yet handOver().AttrTable comes back as
        // "产品明细", so the helper trims it.
        ShowFieldInputHelper(QStringLiteral(" 产品明细 "), grid, owner);
    }

    db::Database* db = nullptr;
    QWidget* owner = nullptr;
    QTableView* grid = nullptr;
    QStandardItemModel* model = nullptr;
};

} // namespace

// Column 0 (产品名称) has no registry row, so the helper shows only the message and opens no window.
TEST_F(FieldInputHelperTest, AFieldWithoutASourceGetsTheMessageAndKeepsItsValue) {
    model->setData(model->index(0, 0), QStringLiteral("螺丝"));
    helpAt(0);
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("按钮的属性还未设置！请点击右键设置。")});
    EXPECT_EQ(prompts.shown().front().icon, prompts::Icon::Question);
    EXPECT_EQ(prompts.shown().front().title, session().AppTitle);
    EXPECT_EQ(cell(0), QVariant(QStringLiteral("螺丝")));
    EXPECT_EQ(handOver().AttrTable, QStringLiteral("产品明细"));
    EXPECT_EQ(handOver().AttrField, QStringLiteral("产品名称"));
    EXPECT_TRUE(modals.opened().isEmpty());
}

TEST_F(FieldInputHelperTest, TheNumberPromptWritesTheLeadingNumberOrRefuses) {
    struct Case {
        const char* what;
        std::optional<QString> answer;
        QVariant expected; // the cell afterwards
        QStringList messages;
    };
    const QString refused = QStringLiteral("请正确输入数量");
    const Case cases[] = {
        {"a number followed by letters", QStringLiteral("12.5abc"), QVariant(12.5), {}},
        {"leading zeros", QStringLiteral("007"), QVariant(7.0), {}},
        {"a negative number", QStringLiteral(" -2 "), QVariant(-2.0), {}},
        {"0 is refused", QStringLiteral("0"), QVariant(3.0), {refused}},
        {"text without a leading number is refused", QStringLiteral("abc"), QVariant(3.0), {refused}},
        {"spaces only count as Cancel", QStringLiteral("   "), QVariant(3.0), {}},
        {"Cancel", std::nullopt, QVariant(3.0), {}},
    };
    for (const Case& c : cases) {
        // Each case starts from 3.0, so a refused answer or a Cancel shows as that value left
        // unchanged.
        model->setData(model->index(0, 1), 3.0);
        prompts.clear();
        if (c.answer)
            prompts.type(*c.answer);
        else
            prompts.cancel();
        helpAt(1);
        ASSERT_FALSE(prompts.shown().empty()) << c.what;
        EXPECT_EQ(prompts.shown().front().kind, ::ui::ScriptedPrompts::Shown::Input) << c.what;
        EXPECT_EQ(prompts.shown().front().text, QStringLiteral("请输入数量")) << c.what;
        // The first shown prompt is the input prompt itself; mid(1) keeps only the messages that
        // follow it.
        EXPECT_EQ(prompts.texts().mid(1), c.messages) << c.what;
        EXPECT_EQ(cell(1), c.expected) << c.what;
        // Even when the answer is refused, the cell stays a double and never becomes text.
        EXPECT_EQ(cell(1).typeId(), QMetaType::Double) << c.what;
    }
    EXPECT_EQ(handOver().SourceTable, NumberSource);
    EXPECT_TRUE(modals.opened().isEmpty());
}

TEST_F(FieldInputHelperTest, ATextSourceOpensTheTextEntryBoxWithTheTrimmedCellText) {
    QString startText;
    // The handler stands in for the user: it notes the starting text, types a new one and presses
    // the append1 button.
    modals.on(QStringLiteral("Form13"), [&](QDialog& d) {
        auto& f = dynamic_cast<TextEntryBox&>(d);
        startText = f.Text1->toPlainText();
        f.Text1->setPlainText(QStringLiteral("新的说明"));
        f.Toolbar1_ButtonClick(QStringLiteral("append1"));
    });
    helpAt(2);
    EXPECT_EQ(modals.opened(), QStringList{QStringLiteral("Form13")});
    EXPECT_EQ(startText, QStringLiteral("旧的说明"));
    EXPECT_EQ(handOver().EntryText, QStringLiteral("旧的说明"));
    EXPECT_EQ(handOver().SourceTable, TextSource);
    EXPECT_EQ(cell(2), QVariant(QStringLiteral("新的说明")));
    EXPECT_TRUE(prompts.shown().empty());
}

// A Text field holds 255 characters: a longer text is refused in the box, which stays for the user to
// shorten it; a memo field takes any length.
TEST_F(FieldInputHelperTest, TheTextEntryBoxRefusesMoreThanTheFieldHolds) {
    // Column 0 is relabelled 规格型号, a Text field limited to 255 characters, while 备注 in column 2 is
    // a memo field.
    model->setHorizontalHeaderLabels({QStringLiteral("规格型号"), QStringLiteral("数量"), QStringLiteral("备注"),
                                      QStringLiteral("单位")});
    addSource(QStringLiteral("规格型号"), QStringLiteral("文本输入框"), QStringLiteral(" "));
    const QString tooLong = QStringLiteral("长").repeated(256);
    bool stayedOpen = false;
    modals.on(QStringLiteral("Form13"), [&](QDialog& d) {
        auto& f = dynamic_cast<TextEntryBox&>(d);
        f.Text1->setPlainText(tooLong);
        f.Toolbar1_ButtonClick(QStringLiteral("append1"));
        // The box is still shown with result 0, so the over-long text was not accepted.
        stayedOpen = f.isVisible() && f.result() == 0;
        f.Text1->setPlainText(tooLong.left(255));
        f.Toolbar1_ButtonClick(QStringLiteral("append1"));
    });
    helpAt(0);
    EXPECT_TRUE(stayedOpen);
    // TooLongText takes the typed length, 256, and then the limit, 255.
    EXPECT_EQ(prompts.texts(), QStringList{TooLongText.arg(256).arg(255)});
    EXPECT_EQ(cell(0), QVariant(tooLong.left(255)));

    prompts.clear();
    // The first handler is removed before a new one is registered for the same form.
    modals.off(QStringLiteral("Form13"));
    modals.on(QStringLiteral("Form13"), [&](QDialog& d) {
        auto& f = dynamic_cast<TextEntryBox&>(d);
        f.Text1->setPlainText(tooLong.repeated(100));
        f.Toolbar1_ButtonClick(QStringLiteral("append1"));
    });
    helpAt(2);
    EXPECT_TRUE(prompts.texts().isEmpty());
    // 256 characters repeated 100 times make 25600, all kept in the memo field.
    EXPECT_EQ(cell(2).toString().size(), 25600);
}

TEST_F(FieldInputHelperTest, ATableSourceOpensThePickListOnTheFirstRegistryRow) {
    QStringList listed;
    modals.on(QStringLiteral("Form8"), [&](QDialog& d) {
        auto& f = dynamic_cast<PickListDialog&>(d);
        for (int i = 0; i < f.List1->count(); ++i)
            listed << f.List1->item(i)->text();
        // Selecting the first item and pressing append1 writes that item's text into the current
        // cell.
        f.List1->item(0)->setSelected(true);
        f.Toolbar1_ButtonClick(QStringLiteral("append1"));
    });
    helpAt(3);
    EXPECT_EQ(modals.opened(), QStringList{QStringLiteral("Form8")});
    EXPECT_EQ(handOver().SourceTable, QStringLiteral("仓库档案"));
    EXPECT_EQ(handOver().SourceField, QStringLiteral("仓库名称"));
    EXPECT_EQ(listed, QStringList{QStringLiteral("主仓库")});
    EXPECT_EQ(cell(3), QVariant(QStringLiteral("主仓库")));
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(FieldInputHelperTest, RegistryLookupIsExactOnTableAndFieldAndTakesTheFirstRow) {
    const auto s = LookupInputSource(*db, Products, QStringLiteral("单位"));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->table, QStringLiteral("仓库档案"));
    EXPECT_EQ(s->kind(), InputSource::Kind::Table);
    const auto text = LookupInputSource(*db, Products, QStringLiteral("备注"));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->kind(), InputSource::Kind::Text) << "the source name is compared after trimming";
    // 进货数据/数量 has no registry row, so the look-up finds nothing.
    EXPECT_FALSE(LookupInputSource(*db, QStringLiteral("进货数据"), QStringLiteral("数量")));
    // This row comes from the seeds that openCompany writes, not from SetUp.
    const auto seeded = LookupInputSource(*db, QStringLiteral("进货数据"), QStringLiteral("仓库名称"));
    ASSERT_TRUE(seeded);
    EXPECT_EQ(seeded->table, QStringLiteral("仓库档案"));
    EXPECT_EQ(seeded->field, QStringLiteral("仓库名称"));
    // With the registry table dropped, the look-up answers no row instead of passing the failure
    // to the caller.
    db->dropTable(RegistryTable);
    EXPECT_FALSE(LookupInputSource(*db, Products, QStringLiteral("单位"))) << "no registry is no row";
}

// A look-up that fails answers no row, and the failure is in the program log, not passed over.
TEST_F(FieldInputHelperTest, AFailingRegistryLookupIsLogged) {
    ASSERT_FALSE(ProgramLogPath().isEmpty());
    // No line exists before the failure, so the single line counted afterwards comes from this
    // look-up.
    EXPECT_TRUE(testing_support::SkippedLines(QStringLiteral("input source: look-up")).isEmpty());
    db->dropTable(RegistryTable);
    EXPECT_FALSE(LookupInputSource(*db, Products, QStringLiteral("单位")));
    const QStringList lines = testing_support::SkippedLines(QStringLiteral("input source: look-up"));
    ASSERT_EQ(lines.size(), 1) << testing_support::LoggedLines().join(u'\n').toStdString();
    EXPECT_TRUE(lines[0].contains(RegistryTable)) << lines[0].toStdString();
}

TEST_F(FieldInputHelperTest, OnAFreshCompanyNoProductColumnHasASource) {
    db->exec(QStringLiteral("DELETE FROM 属性 WHERE 表名 = ?"), {Products});
    // After deleting the product rows, including SetUp's four, 26 seeded rows for other tables
    // remain.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM 属性")).toInt(), 26)
        << "the seeds are all there";
    for (const QString& column : db->columnNames(Products))
        EXPECT_FALSE(LookupInputSource(*db, Products, column)) << column.toStdString();
    // 数量 has lost its registry row, so it gets the same message as any field without a source.
    helpAt(1);
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("按钮的属性还未设置！请点击右键设置。")});
}
