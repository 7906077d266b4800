/*
 * Tests the dialog helper functions against a company database, a bare table view and scripted
 * prompts: a record search that moves both a recordset and the grid, the check that a field and an
 * operator are picked, the default written into an empty cell, opening the help file and starting
 * a calculator. The fixture's bind copies a recordset into a QStandardItemModel with the field
 * names as column captions, which is how FillEmptyFieldDefault is expected to find the field
 * behind a cell. The desktop hooks for opening files and finding or starting programs are replaced
 * by recording lambdas and reset in TearDown.
 */
#include "dialogs/form_helpers.h"
#include "platform/db/recordset.h"
#include "platform/desktop/desktop.h"
#include "platform/os/program.h"
#include "tests/support/program_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

using namespace core;
using namespace dialogs;

namespace {

class FormHelpersTest : public testing_support::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        openCompany(QStringLiteral("甲公司"), CommercialKind);
        db = session().Db.get();
        owner = new QWidget; // closed by the fixture with every window a test leaves
        grid = new QTableView(owner);
    }
    // Clearing the three hooks keeps the recording lambdas, which capture locals of a finished
    // test, from being called later.
    void TearDown() override {
        desktop::setDesktopOpener({});
        desktop::setProgramStarter({});
        desktop::setProgramFinder({});
        ProgramFolderTest::TearDown();
    }
    // Shows the recordset in the grid as a data-bound grid does: its fields as column captions, its rows
    // in order.
    void bind(const db::Recordset& rs) {
        // The model is parented to the grid and sized from the recordset up front, one row per
        // record and one column per field.
        auto* model = new QStandardItemModel(rs.recordCount(), rs.fieldCount(), grid);
        for (int f = 0; f < rs.fieldCount(); ++f) {
            // FillEmptyFieldDefault is expected to find the field through this caption; the last
            // check of its test uses a caption no field has and expects DbError.
            model->setHorizontalHeaderItem(f, new QStandardItem(rs.fieldName(f)));
            for (int r = 0; r < rs.recordCount(); ++r)
                model->setData(model->index(r, f), rs.valueAt(r, f));
        }
        grid->setModel(model);
    }

    db::Database* db = nullptr;
    QWidget* owner = nullptr;
    QTableView* grid = nullptr;
};

} // namespace

TEST_F(FormHelpersTest, FindRecordByInputMakesTheFirstMatchCurrent) {
    // Rows 0 to 4 are 主仓库, 分仓, 东仓 with two trailing spaces, 分仓 again and 西仓; every case starts
    // from row 2.
    for (const char* name : {"主仓库", "分仓", "东仓  ", "分仓", "西仓"})
        db->exec(QStringLiteral("INSERT INTO 仓库档案 (仓库名称) VALUES (?)"), {QString::fromUtf8(name)});
    struct Case {
        const char* what;
        std::optional<QString> answer;
        int expectedRow;
        QStringList messages;
    };
    // 分仓 gives row 1, not row 3, so the search begins at the top rather than at the current row; a
    // failed search ends on row 4, the last one.
    const Case cases[] = {
        {"Cancel moves nothing", std::nullopt, 2, {}},
        {"a blank answer moves nothing", QStringLiteral("   "), 2, {}},
        {"the first of two matching rows", QStringLiteral("分仓"), 1, {}},
        {"a value stored with trailing spaces is found by the trimmed answer",
         QStringLiteral(" 东仓 "),
         2,
         {}},
        {"no partial match", QStringLiteral("仓"), 4, {QStringLiteral("没有找到！")}},
        {"no match leaves the last row current", QStringLiteral("北仓"), 4, {QStringLiteral("没有找到！")}},
    };
    // A fresh recordset and model for each case, both put on row 2, so no case inherits the
    // position the previous one left.
    for (const Case& c : cases) {
        db::Recordset rs = db->table(QStringLiteral("仓库档案"));
        bind(rs);
        rs.moveTo(2);
        grid->setCurrentIndex(grid->model()->index(2, 0));
        // The answer or the cancel is queued before the call, which asks for it through the
        // prompts.
        prompts.clear();
        if (c.answer)
            prompts.type(*c.answer);
        else
            prompts.cancel();
        FindRecordByInput(grid, 0, rs);
        ASSERT_FALSE(prompts.shown().empty());
        EXPECT_EQ(prompts.shown().front().text, QStringLiteral("请输入：仓库名称")) << c.what;
        // The first prompt is always the input question; mid(1) leaves only the messages that
        // follow it.
        EXPECT_EQ(prompts.texts().mid(1), c.messages) << c.what;
        EXPECT_EQ(rs.position(), c.expectedRow) << c.what;
        EXPECT_EQ(grid->currentIndex().row(), c.expectedRow) << c.what;
    }
    // The last case, 北仓, ends on the not-found message, and that message carries the Question
    // icon.
    EXPECT_EQ(prompts.shown().back().icon, prompts::Icon::Question);
}

TEST_F(FormHelpersTest, CheckFieldAndOperatorNamesTheFirstEmptyBoxAndFocusesIt) {
    auto* field = new QComboBox(owner);
    auto* op = new QComboBox(owner);
    // Shown and active so that focus set by CheckFieldAndOperator is reported by
    // QApplication::focusWidget.
    owner->show();
    QApplication::setActiveWindow(owner);
    // Item 0 is blank in both boxes and stands for nothing chosen.
    field->addItems({QString(), QStringLiteral("仓库名称")});
    op->addItems({QString(), QStringLiteral("等于")});
    struct Case {
        int field, op;
        bool ok;
        QStringList messages;
        QComboBox* focused;
    };
    // With both boxes blank the field is named, so the field is checked before the operator.
    const Case cases[] = {
        {0, 0, false, {QStringLiteral("请正确选择字段！")}, field},
        {1, 0, false, {QStringLiteral("请正确选择运算符！")}, op},
        {0, 1, false, {QStringLiteral("请正确选择字段！")}, field},
        {1, 1, true, {}, nullptr},
    };
    for (const Case& c : cases) {
        prompts.clear();
        field->setCurrentIndex(c.field);
        op->setCurrentIndex(c.op);
        // Focus is parked on the grid each time so a move to the named box can be seen.
        grid->setFocus();
        EXPECT_EQ(CheckFieldAndOperator(field, op), c.ok);
        EXPECT_EQ(prompts.texts(), c.messages);
        if (c.focused) {
            EXPECT_EQ(QApplication::focusWidget(), c.focused) << c.messages.join(QString()).toStdString();
        }
    }
}

TEST_F(FormHelpersTest, FillEmptyFieldDefaultFillsOnlyAnEmptyCellByTheFieldsType) {
    db->exec(QStringLiteral("INSERT INTO 人事库 (姓名) VALUES ('张三')"));
    db::Recordset rs = db->table(QStringLiteral("人事库"));
    session().WorkDate = QDate(2001, 1, 1); // a Date cell takes today, not the working date
    struct Case {
        const char* field;
        QVariant before, after;
    };
    // Text fields, empty or null, take a single space and the numeric 基本工资 takes 0.0; 姓名 already
    // holding a space and 津贴 holding 5.0 keep their values.
    const Case cases[] = {
        {"进厂时间", QVariant(QString()), QVariant(QDate::currentDate())},
        {"职务", QVariant(QString()), QVariant(QStringLiteral(" "))},
        {"备注", QVariant(), QVariant(QStringLiteral(" "))},
        {"基本工资", QVariant(QString()), QVariant(0.0)},
        {"姓名", QVariant(QStringLiteral(" ")), QVariant(QStringLiteral(" "))},
        {"津贴", QVariant(5.0), QVariant(5.0)},
    };
    for (const Case& c : cases) {
        // Rebinding gives a fresh model per case, so a value written by one case is never the next
        // one's starting value.
        bind(rs);
        const int column = rs.fieldIndex(QString::fromUtf8(c.field));
        const QModelIndex i = grid->model()->index(0, column);
        grid->model()->setData(i, c.before);
        grid->setCurrentIndex(i);
        FillEmptyFieldDefault(grid, rs);
        EXPECT_EQ(grid->model()->data(i), c.after) << c.field;
    }
    // For a Date type EmptyFieldDefault returns the date it is given; the first case shows that
    // the grid path gives today's date.
    EXPECT_EQ(EmptyFieldDefault(db::FieldType::Date, QDate(2026, 5, 6)), QVariant(QDate(2026, 5, 6)));
    EXPECT_FALSE(EmptyFieldDefault(db::FieldType::Long, QDate::currentDate()));

    auto* model = new QStandardItemModel(1, 1, grid);
    model->setHorizontalHeaderLabels({QStringLiteral("没有的字段")});
    grid->setModel(model);
    grid->setCurrentIndex(model->index(0, 0));
    // The current cell's caption matches no field of 人事库, and the lookup throws instead of
    // filling.
    EXPECT_THROW(FillEmptyFieldDefault(grid, rs), db::DbError);
}

TEST_F(FormHelpersTest, ShowHelpOpensTheHelpFileWithTheDesktopOrSaysWhyNot) {
    QStringList opened;
    bool openWorks = true;
    // Records each path handed to the desktop and reports success or failure as openWorks says.
    desktop::setDesktopOpener([&](const QString& path) {
        opened << path;
        return openWorks;
    });
    // With no Help.chm in the program folder yet, an error is shown and nothing is opened.
    ShowHelp();
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("没找到帮助文件，请与软件供应商联系！")});
    EXPECT_EQ(prompts.shown().front().icon, prompts::Icon::Error);
    EXPECT_TRUE(opened.isEmpty());

    const QString help = programFolder() + QStringLiteral("/Help.chm");
    QFile f(help);
    // An empty file is enough for ShowHelp to hand its path to the opener.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    prompts.clear();
    ShowHelp();
    EXPECT_TRUE(prompts.texts().isEmpty());
    EXPECT_EQ(opened, QStringList{help});

    // The file is there but the opener fails, which gives the second error text.
    openWorks = false;
    ShowHelp();
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("启动帮助程序失败！")});
    EXPECT_EQ(prompts.shown().front().icon, prompts::Icon::Error);

    // A program folder of / or one ending in a separator still yields a single separator before
    // Help.chm.
    os::setProgramFolder(QStringLiteral("/"));
    EXPECT_EQ(HelpFilePath(), QStringLiteral("/Help.chm"));
    os::setProgramFolder(programFolder() + QStringLiteral("/"));
    EXPECT_EQ(HelpFilePath(), help);
}

TEST_F(FormHelpersTest, RunCalculatorStartsTheDesktopsCalculatorByNameWithoutAShell) {
    QStringList installed;
    std::vector<std::pair<QString, QStringList>> started;
    bool startWorks = true;
    // Finds a program, under /usr/bin, only when its name is in `installed`.
    desktop::setProgramFinder([&](const QString& name) {
        return installed.contains(name) ? QStringLiteral("/usr/bin/") + name : QString();
    });
    desktop::setProgramStarter([&](const QString& program, const QStringList& args) {
        started.emplace_back(program, args);
        return startWorks;
    });
    // With nothing installed, the not-found prompt carries the Question icon and nothing is
    // started.
    RunCalculator();
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("没找到计算器程序！")});
    EXPECT_EQ(prompts.shown().front().icon, prompts::Icon::Question);
    EXPECT_TRUE(started.empty());

    // xcalc comes first here, yet kcalc is expected, so the order tried comes from RunCalculator's
    // own list, not from `installed`.
    installed = {QStringLiteral("xcalc"), QStringLiteral("kcalc")};
    prompts.clear();
    RunCalculator();
    EXPECT_TRUE(prompts.texts().isEmpty());
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started.front().first, QStringLiteral("/usr/bin/kcalc")) << "the first name of the fixed list";
    EXPECT_TRUE(started.front().second.isEmpty());

    // A start that fails reports the same not-found text.
    startWorks = false;
    RunCalculator();
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("没找到计算器程序！")});
}
