/*
 * Drives the user-table designer dialog end to end through the new-table command, with every modal
 * dialog and message prompt answered by scripted handlers from the program-folder fixture. SetUp
 * registers one handler for the designer's object name that forwards to whatever callback a test
 * stores in inDesigner, so each test acts inside the dialog while it is modal. The grid's cell
 * buttons open a text-entry box and a type list, and these take their answers from queues the test
 * fills before clicking. Afterwards the tests check the prompts shown, the scratch field-design
 * file, the grid's current cell and the company database's tables.
 */
#include "core/hand_over.h"
#include "dialogs/pick_list_dialog.h"
#include "core/session.h"
#include "dialogs/text_entry_box.h"
#include "masterdata/user_table_commands.h"
#include "masterdata/user_table_designer.h"
#include "masterdata/user_tables.h"
#include "platform/os/files.h"
#include "platform/os/settings_file.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/keyed_toolbar.h"
#include "tests/support/program_fixture.h"
#include "tests/support/screenshot.h"
#include "tests/support/table_text.h"

#include <QHeaderView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>

using namespace masterdata;

namespace {

class UserTableDesignerTest : public testing_support::ProgramFolderTest {
  protected:
    // The company is opened before the handler is registered. The handler reads inDesigner when a
    // dialog opens, not when it is registered, so a test may swap the callback between commands;
    // an empty callback lets the designer open with nothing done inside it.
    void SetUp() override {
        ProgramFolderTest::SetUp();
        openCompany(QStringLiteral("甲"), core::CommercialKind);
        modals.on(QStringLiteral("Form1"), [this](QDialog& d) {
            // A reference dynamic_cast throws std::bad_cast if the dialog named Form1 is not a
            // UserTableDesigner, which fails the test instead of acting on the wrong dialog.
            if (inDesigner) inDesigner(dynamic_cast<UserTableDesigner&>(d));
        });
    }
    // The text-entry box and the type list answer with the next text of their queue.
    void scriptCellButtons() {
        // Each opening of the text box records the box's starting text in entryTexts, then
        // consumes the front of typedNames. A test must therefore queue one name for each opening
        // its clicks cause.
        modals.on(QStringLiteral("Form13"), [this](QDialog& d) {
            auto& box = dynamic_cast<dialogs::TextEntryBox&>(d);
            entryTexts << box.Text1->toPlainText();
            box.Text1->setPlainText(typedNames.takeFirst());
            box.Toolbar1->press(QStringLiteral("append1"));
        });
        modals.on(QStringLiteral("Form8"), [this](QDialog& d) {
            auto& list = dynamic_cast<dialogs::PickListDialog&>(d);
            // The type is chosen by the exact text of a list line; each opening consumes one entry
            // of pickedTypes.
            list.List1->setCurrentItem(
                list.List1->findItems(pickedTypes.takeFirst(), Qt::MatchExactly).value(0));
            list.Toolbar1->press(QStringLiteral("append1"));
        });
    }
    void TearDown() override {
        // Resets the shared hand-over record so values the designer leaves in it, such as
        // SourceTable and SourceField, do not carry into the next test.
        core::handOver() = core::HandOver();
        ProgramFolderTest::TearDown();
    }
    db::Database& db() { return *core::session().Db; }

    // Runs "新 建" with the answer to the field-count question; `inside` acts in the designer.
    void newTable(const QString& answer, std::function<void(UserTableDesigner&)> inside = {}) {
        inDesigner = std::move(inside);
        prompts.type(answer);
        NewUserTableCommand(nullptr);
    }
    // Writes a cell as typing into it would.
    static void typeCell(UserTableDesigner& f, int row, int column, const QString& text) {
        ui::RecordsetModel* m = f.DBGrid1->records();
        // Goes through the model's setData with EditRole, the same path an editor's commit takes.
        // A failed ASSERT here returns only from this helper, not from the calling test.
        ASSERT_TRUE(m->setData(m->index(row, column), text, Qt::EditRole));
    }
    // Row 0 holds field names and row 1 their types. A null QString leaves that cell untouched,
    // while an empty or blank string is written, so the two can be told apart in the refusal
    // cases.
    static void fill(UserTableDesigner& f, const QStringList& names, const QStringList& types) {
        for (int k = 0; k < names.size(); ++k)
            if (!names[k].isNull()) typeCell(f, 0, k, names[k]);
        for (int k = 0; k < types.size(); ++k)
            if (!types[k].isNull()) typeCell(f, 1, k, types[k]);
    }
    static QPoint cellCentre(UserTableDesigner& f, int row, int column) {
        return f.DBGrid1->visualRect(f.DBGrid1->records()->index(row, column)).center();
    }
    // The first click makes the cell current. The second clicks the centre of the row's button
    // rectangle, which opens the text box for row 0 and the type list for row 1, as the modal
    // order checked later shows.
    static void clickCellButton(UserTableDesigner& f, int row, int column) {
        QTest::mouseClick(f.DBGrid1->viewport(), Qt::LeftButton, {}, cellCentre(f, row, column));
        QTest::mouseClick(f.DBGrid1->viewport(), Qt::LeftButton, {}, f.DBGrid1->buttonRect(row).center());
    }
    static QPoint current(UserTableDesigner& f) {
        // Packs (row, column) into a QPoint with x as the row, matching the cell field of the
        // refusal cases.
        return {f.DBGrid1->currentRow(), f.DBGrid1->currentColumn()};
    }

    // Run inside the designer each time it opens; set by newTable or assigned directly by a test.
    std::function<void(UserTableDesigner&)> inDesigner;
    // Queue of names the text box types, one per opening.
    QStringList typedNames;
    // Queue of list lines the type list picks, one per opening.
    QStringList pickedTypes;
    // Starting text of each text-box opening, in order.
    QStringList entryTexts;
};

// Blank or cancelled answers end the command silently. Refused answers show a second prompt and
// open nothing. Accepted answers open a designer with that many columns and two rows; for example,
// "2.5" gives 2 columns.
TEST_F(UserTableDesignerTest, FieldCountAnswers) {
    const QString refusal = QStringLiteral("请正确输入新建数据表的字段数目(注:应不大于30)!");
    // An earlier design of 12 fields, which a refused answer leaves as it is.
    newTable(QStringLiteral("12"), [](UserTableDesigner& f) { typeCell(f, 0, 11, QStringLiteral("旧")); });
    const QString scratchPath = dataPath() + QStringLiteral("数据库字段表.mdb");
    // Reopens the scratch file with the database password on every call, so each comparison reads
    // what is stored in the file rather than an open handle's view.
    auto scratchText = [&] {
        auto scratch = db::Database::open(scratchPath, os::databasePassword());
        return testing_support::tablesText(*scratch);
    };
    const auto before = scratchText();

    const struct {
        std::optional<QString> answer;
        QString message;     // shown after the question, if any
        // When the designer never opens, columns keeps the -1 it is given at the start of the
        // round, which is what this expects.
        int designerColumns; // -1: the designer does not open
    } cases[] = {
        {QStringLiteral("0"), refusal, -1},    {QStringLiteral("31"), refusal, -1},
        {QStringLiteral("-2"), refusal, -1},   {QStringLiteral("abc"), refusal, -1},
        {QStringLiteral(""), QString(), -1},   {QStringLiteral("  "), QString(), -1},
        {std::nullopt, QString(), -1},         {QStringLiteral("2.5"), QString(), 2},
        {QStringLiteral("30"), QString(), 30}, {QStringLiteral("5"), QString(), 5},
    };
    for (const auto& c : cases) {
        // Label for failure messages; a cancelled prompt is shown as "<cancel>".
        const std::string at = c.answer.value_or(QStringLiteral("<cancel>")).toStdString();
        // Clearing prompts each round makes shown()[0] this round's field-count question.
        prompts.clear();
        int columns = -1, rows = -1;
        inDesigner = [&](UserTableDesigner& f) {
            columns = f.DBGrid1->columnCount();
            rows = f.DBGrid1->rowCount();
            // Only the 30-column design, the largest accepted, is captured.
            if (columns == 30) testing_support::screenshot(&f, QStringLiteral("Form1"));
        };
        if (c.answer)
            prompts.type(*c.answer);
        else
            prompts.cancel();
        NewUserTableCommand(nullptr);

        // Stops the whole test if no question was shown, since the checks below index into
        // shown().
        ASSERT_FALSE(prompts.shown().empty()) << at;
        EXPECT_EQ(prompts.shown()[0].text, QStringLiteral("请输入字段数目")) << at;
        EXPECT_EQ(prompts.shown()[0].title, QStringLiteral("新建数据表")) << at;
        if (c.message.isEmpty()) {
            // Silent and accepted answers show only the question.
            EXPECT_EQ(prompts.shown().size(), 1u) << at;
        } else {
            ASSERT_EQ(prompts.shown().size(), 2u) << at;
            EXPECT_EQ(prompts.shown()[1].text, c.message) << at;
            EXPECT_EQ(prompts.shown()[1].icon, prompts::Icon::Question) << at;
            EXPECT_EQ(prompts.shown()[1].title, QStringLiteral("新建数据表")) << at;
        }
        EXPECT_EQ(columns, c.designerColumns) << at;
        if (c.designerColumns > 0) {
            EXPECT_EQ(rows, 2) << at;
        }
        // Silent answers and refusals alike must leave the scratch file as it was.
        if (c.designerColumns < 0) {
            EXPECT_EQ(scratchText(), before) << at;
        }
    }
    // The last design replaced the earlier one entirely.
    EXPECT_EQ(scratchText().value(FieldDesignTable),
              QStringList({QStringLiteral("字段1 T,字段2 T,字段3 T,字段4 T,字段5 T"), QStringLiteral("||||"),
                           QStringLiteral("||||")}));
}

// Three fields are designed through the cell buttons, then saved under a table name. The name
// typed with surrounding spaces ends up trimmed, both in the created column and in the table name.
TEST_F(UserTableDesignerTest, DesignedThroughTheCellButtonsAndCreated) {
    scriptCellButtons();
    typedNames = {QStringLiteral(" 编号 "), QStringLiteral("名称"), QStringLiteral("数量")};
    pickedTypes = {QStringLiteral("字符型"), QStringLiteral("字符型"), QStringLiteral("数值型")};
    bool stillOpen = false;
    newTable(QStringLiteral("3"), [&](UserTableDesigner& f) {
        EXPECT_EQ(f.objectName(), QStringLiteral("Form1"));
        EXPECT_EQ(f.windowTitle(), QStringLiteral("数据表设计"));
        // Each column's name button is clicked before its type button, so the queues are consumed
        // in step and the dialogs alternate text box, type list.
        for (int k = 0; k < 3; ++k) {
            clickCellButton(f, 0, k);
            clickCellButton(f, 1, k);
        }
        // The text-entry box starts with the cell's own text.
        typedNames = {QStringLiteral("编号")};
        // A click followed by a double-click on the first name cell opens the text box an eighth
        // time, starting with the untrimmed text it was given.
        QTest::mouseClick(f.DBGrid1->viewport(), Qt::LeftButton, {}, cellCentre(f, 0, 0));
        QTest::mouseDClick(f.DBGrid1->viewport(), Qt::LeftButton, {}, cellCentre(f, 0, 0));
        EXPECT_EQ(entryTexts.last(), QStringLiteral(" 编号 "));
        // After the type list has been used, the hand-over record names the source table and field
        // tested here.
        EXPECT_EQ(core::handOver().SourceTable, QStringLiteral("数据类型"));
        EXPECT_EQ(core::handOver().SourceField, QStringLiteral("数据类型"));

        testing_support::screenshot(&f, QStringLiteral("Form1_designed"));
        // The table name is answered and the follow-up question is refused. The table is still
        // created, and the designer stays open with its cells intact.
        prompts.type(QStringLiteral(" 商品 ")).no();
        f.Toolbar1->press(QStringLiteral("append1"));
        stillOpen = f.isVisible();
        EXPECT_EQ(f.DBGrid1->text(0, 2), QStringLiteral("数量"));
        EXPECT_EQ(f.DBGrid1->text(1, 2), QStringLiteral("数值型"));
    });
    EXPECT_EQ(modals.opened(),
              QStringList({"Form1", "Form13", "Form8", "Form13", "Form8", "Form13", "Form8", "Form13"}));
    EXPECT_TRUE(typedNames.isEmpty() && pickedTypes.isEmpty());
    EXPECT_TRUE(stillOpen);
    // mid(1) skips the field-count question.
    EXPECT_EQ(prompts.texts().mid(1), QStringList({QStringLiteral("请输入新建表的名称!"),
                                                   QStringLiteral("表已建立，现在输入数据吗？")}));
    // 字符型 becomes a text column (T) and 数值型 a number column (D). The prefixed name comes from the
    // trimmed reply.
    EXPECT_EQ(testing_support::layoutText(db().columns(QStringLiteral("用户自建_商品"))),
              QStringLiteral("编号 T,名称 T,数量 D"));
    // The new table is created with no rows.
    EXPECT_TRUE(testing_support::rowsText(db(), QStringLiteral("用户自建_商品")).isEmpty());
}

TEST_F(UserTableDesignerTest, RefusedDesignsCreateNothing) {
    // A plain table already carries the prefixed name, so the reply "商品" is refused as an existing
    // table.
    db().createTable(QStringLiteral("用户自建_商品"), {{QStringLiteral("a"), db::FieldType::Text}});
    const QString noName = QStringLiteral("请正确输入字段的名称！");
    const QStringList threeTypes = {QStringLiteral("字符型"), QStringLiteral("字符型"),
                                    QStringLiteral("数值型")};
    const QStringList names = {QStringLiteral("编号"), QStringLiteral("名称"), QStringLiteral("数量")};
    const struct {
        QStringList names, types;
        // nullptr means the design check refuses before any table name is asked, so nothing is
        // queued.
        const char* reply; // the table name typed, "<cancel>", or nullptr when the design stops before
        QString message;
        QPoint cell; // current (row, column) afterwards; the save starts on (0, 0)
    } cases[] = {
        {{"编号", QString(), "数量"}, threeTypes, nullptr, noName, {0, 0}},
        {{"编号", " ", "数量"}, threeTypes, nullptr, noName, {0, 1}},
        {names, {"字符型", "字符型", QString()}, nullptr, TypeWordsMessage(), {1, 2}},
        {{"编号", "名称", "编号"},
         threeTypes,
         nullptr,
         QStringLiteral("请检查您所输入的“字段名称”是否重复！"),
         {0, 2}},
        {{"编号", "a]; DROP TABLE 产品明细; --", "数量"},
         threeTypes,
         nullptr,
         QStringLiteral("字段名称中不能有方括号、引号或控制字符，请重新输入字段的名称！"),
         {0, 1}},
        {names, threeTypes, "商品", QStringLiteral("已有此表，请重新输入新建表名称！"), {0, 0}},
        {names, threeTypes, "<cancel>", QStringLiteral("请正确输入“新建表的名称”！"), {0, 0}},
        {names, threeTypes, "  ", QStringLiteral("请正确输入“新建表的名称”！"), {0, 0}},
        {names,
         threeTypes,
         "x\" (a TEXT); DROP TABLE 产品明细; --",
         QStringLiteral("新建表的名称中不能有方括号、引号或控制字符，请重新输入新建表名称！"),
         {0, 0}},
    };
    // A snapshot of every table. Each refusal, including replies that contain brackets, quotes and
    // DROP TABLE text, must leave it identical.
    const auto before = testing_support::tablesText(db());
    for (const auto& c : cases) {
        const std::string at = c.message.toStdString();
        QPoint cell;
        newTable(QStringLiteral("3"), [&](UserTableDesigner& f) {
            fill(f, c.names, c.types);
            // The save starts from (0, 0), so the captured cell shows where the refusal moved
            // focus.
            f.DBGrid1->setCurrentRow(0, 0);
            // Clearing inside the designer leaves only the save's prompts to check.
            prompts.clear();
            if (c.reply && QLatin1String(c.reply) == QLatin1String("<cancel>"))
                prompts.cancel();
            else if (c.reply)
                prompts.type(QString::fromUtf8(c.reply));
            f.Toolbar1->press(QStringLiteral("append1"));
            cell = current(f);
        });
        EXPECT_EQ(prompts.last(), c.message) << at;
        EXPECT_EQ(prompts.shown().back().icon, prompts::Icon::Question) << at;
        EXPECT_EQ(prompts.shown().back().title, core::session().AppTitle) << at;
        // No queued answer is left over, which proves the name question is asked exactly in the
        // cases that queue a reply.
        EXPECT_EQ(prompts.unused(), 0u) << at;
        EXPECT_EQ(cell, c.cell) << at;
        EXPECT_EQ(testing_support::tablesText(db()), before) << at;
    }
}

// Resizing row 1 is undone at once and a warning with a question icon is shown.
TEST_F(UserTableDesignerTest, RowHeightIsKept) {
    newTable(QStringLiteral("2"), [&](UserTableDesigner& f) {
        const int height = f.DBGrid1->rowHeight(1);
        f.DBGrid1->verticalHeader()->resizeSection(1, height + 20);
        EXPECT_EQ(f.DBGrid1->rowHeight(1), height);
    });
    EXPECT_EQ(prompts.last(), QStringLiteral("不能改变行的高度！"));
    EXPECT_EQ(prompts.shown().back().icon, prompts::Icon::Question);
}

} // namespace
