/*
 * Tests document numbers built from year, month and a four-digit sequence. It covers computing the
 * next number from the last one, choosing a number for a new document from a table, stepping
 * through the stored numbers, and filling a new recordset row with blank defaults. The fixture
 * inserts raw strings straight into a column, so trailing blanks, duplicates and later months are
 * stored exactly as given.
 */
#include "company/doc_numbering.h"
#include "dialogs/new_row_defaults.h"
#include "core/session.h"
#include "platform/db/recordset.h"
#include "platform/db/table_def.h"
#include "tests/support/program_fixture.h"

using namespace core;
using namespace company;
using namespace dialogs;

TEST(DocNumbering, NextDocNumber) {
    // The cases show the last number is trimmed first. When its year and month match the date, the
    // sequence rises by one; otherwise it restarts at 0001, and a month already at 9999 yields an
    // empty string.
    const struct {
        const char* last;
        QDate date;
        const char* next;
    } cases[] = {
        {"", QDate(2026, 3, 5), "2026030001"},
        {"   ", QDate(2026, 3, 5), "2026030001"},
        {"2026030041", QDate(2026, 3, 31), "2026030042"},
        {" 2026030041 ", QDate(2026, 3, 1), "2026030042"},
        {"2026030041", QDate(2026, 4, 1), "2026040001"},
        {"2025030041", QDate(2026, 3, 5), "2026030001"}, // a new year restarts even in the same month
        {"2026030009", QDate(2026, 3, 5), "2026030010"},
        {"2026030999", QDate(2026, 3, 5), "2026031000"},
        {"2026039998", QDate(2026, 3, 5), "2026039999"},
        {"2026039999", QDate(2026, 3, 5), ""}, // no number left this month
        {"2026029999", QDate(2026, 3, 5), "2026030001"},
        {"202603", QDate(2026, 3, 5), "2026030001"}, // no sequence reads as 0
        {"2026120007", QDate(2026, 12, 14), "2026120008"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NextDocNumber(QString::fromLatin1(c.last), c.date), QString::fromLatin1(c.next)) << c.last;
}

class DocNumberingTest : public testing_support::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        // Each test starts from a freshly opened industrial company, so the document tables exist
        // and are empty.
        openCompany(QStringLiteral("甲公司"), IndustrialKind);
    }
    // Inserts each string as its own row. The table and column are spliced into the SQL text while
    // only the value is bound.
    void add(const QString& table, const QString& column, const QStringList& numbers) {
        for (const QString& n : numbers)
            session().Db->exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(table, column), {n});
    }
};

TEST_F(DocNumberingTest, NumberForANewDocument) {
    auto& db = *session().Db;
    const QDate march(2026, 3, 5);
    const QString in = QStringLiteral("进货数据"), inNo = QStringLiteral("进货单号");
    // Every call numbers against 5 March 2026, so numbers stored for April lie past the working
    // month.
    auto next = [&](const QString& t, const QString& c, const QString& word) {
        return NumberNewDocument(db, t, c, march, word);
    };

    EXPECT_EQ(next(in, inNo, QStringLiteral("入库单")).number, QStringLiteral("2026030001")) << "empty table";
    // A February number and a lone blank do not carry over, so March still starts at 0001.
    add(in, inNo, {QStringLiteral("2026020005"), QStringLiteral(" ")});
    EXPECT_EQ(next(in, inNo, QStringLiteral("入库单")).number, QStringLiteral("2026030001"))
        << "earlier month";
    // Compared as text, 2026030041 beats 2026030009, and 2026040077 is skipped because it lies
    // beyond March.
    add(in, inNo, {QStringLiteral("2026030041"), QStringLiteral("2026030009"), QStringLiteral("2026040077")});
    const auto r = next(in, inNo, QStringLiteral("入库单"));
    EXPECT_EQ(r.lastNumber, QStringLiteral("2026030041")) << "greatest as text, later months left out";
    EXPECT_EQ(r.number, QStringLiteral("2026030042"));
    EXPECT_TRUE(r.refusal.isEmpty());

    // A full working month refuses; a full earlier month does not block the next.
    add(in, inNo, {QStringLiteral("2026029999")});
    // With 1 February as the working date, February's 9999 is used up and the request is refused.
    // Back in March, the full February does not block numbering.
    EXPECT_EQ(NumberNewDocument(db, in, inNo, QDate(2026, 2, 1), QStringLiteral("入库单")).refusal,
              QStringLiteral("本月已填制了9999张入库单,已达到最大限制,不能再填制！"));
    EXPECT_EQ(next(in, inNo, QStringLiteral("入库单")).number, QStringLiteral("2026030042"));

    // A full working month keeps lastNumber for the message but leaves number empty.
    add(QStringLiteral("发出存货"), QStringLiteral("出库单号"), {QStringLiteral("2026039999")});
    const auto full = next(QStringLiteral("发出存货"), QStringLiteral("出库单号"), QStringLiteral("出库单"));
    EXPECT_EQ(full.refusal, QStringLiteral("本月已填制了9999张出库单,已达到最大限制,不能再填制！"));
    EXPECT_EQ(full.lastNumber, QStringLiteral("2026039999"));
    EXPECT_TRUE(full.number.isEmpty());

    // A column the table lacks reaches the database and throws, rather than giving an empty
    // result.
    EXPECT_THROW(next(QStringLiteral("进货数据"), QStringLiteral("出库单号"), QString()), db::DbError)
        << "names are checked against the database";
}

TEST_F(DocNumberingTest, SteppingThroughTheStoredNumbersOfTheWorkingMonth) {
    auto& db = *session().Db;
    const QString in = QStringLiteral("进货数据"), inNo = QStringLiteral("进货单号");
    const QDate march(2026, 3, 5);
    // StepDocNumber returns the first stored number, or the nearest distinct stored number before
    // or after the given one. It never goes past the working month, and an empty string means
    // there is none.
    auto step = [&](const char* from, NumberStep s) {
        return StepDocNumber(db, in, inNo, QString::fromUtf8(from), march, s);
    };
    EXPECT_EQ(step("", NumberStep::First), "") << "no document at all";
    EXPECT_EQ(step("2026030001", NumberStep::Previous), "");
    EXPECT_EQ(step("2026030001", NumberStep::Next), "");
    // Several lines a document, one number stored with a blank after it, a later month left out.
    add(in, inNo,
        {"2026020005", "2026020005", "2026030002 ", "2026030002", "2026030007", "2026030007", "2026040001"});
    // First returns the smallest stored number, even one from an earlier month. A from value that
    // is not stored, such as 2026030008, still steps by its place in text order, and duplicate
    // rows count once.
    const struct {
        const char* from;
        NumberStep step;
        const char* expected;
    } cases[] = {
        {"", NumberStep::First, "2026020005"},
        {"2026030007", NumberStep::Previous, "2026030002"},
        {" 2026030002 ", NumberStep::Previous, "2026020005"},
        {"2026020005", NumberStep::Previous, ""},
        {"2026030008", NumberStep::Previous, "2026030007"}, // a new document steps back to the last stored
        {"2026040001", NumberStep::Previous, "2026030007"}, // opened past the working month
        {"2026020005", NumberStep::Next, "2026030002"},
        {"2026030002", NumberStep::Next, "2026030007"}, // not the same number with its blank
        {"2026030007", NumberStep::Next, ""},           // the later month is not reached
        {"2026030003", NumberStep::Next, "2026030007"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(step(c.from, c.step), QString::fromUtf8(c.expected))
            << c.from << " " << static_cast<int>(c.step);

    // Each step reads a few entries of the number's index, whatever the number of lines.
    QStringList statements;
    // Only SELECTs on the number column are collected, one per step.
    db.setStatementObserver([&](const QString& sql) {
        if (sql.startsWith(QStringLiteral("SELECT `进货单号`"))) statements << sql;
    });
    for (NumberStep s : {NumberStep::Previous, NumberStep::Next, NumberStep::First})
        step("2026030002", s);
    db.setStatementObserver({});
    ASSERT_EQ(statements.size(), 3);
    // Previous reads back from a single less-than bound instead of scanning a range.
    EXPECT_EQ(statements[0].count(u'<'), 1) << "the previous number reads back from one bound";
    // Each plan must read the covering index on the number column and need no temporary sort, so a
    // step costs a few index entries however many lines are stored.
    for (const QString& sql : statements) {
        const QString plan = db.queryPlan(sql).join(u'|');
        EXPECT_TRUE(plan.contains(QStringLiteral("USING COVERING INDEX 进货数据_进货单号 (进货单号"))) << plan.toStdString();
        EXPECT_FALSE(plan.contains(QStringLiteral("TEMP B-TREE"))) << plan.toStdString();
    }
}

TEST_F(DocNumberingTest, NewRowHoldsBlankValues) {
    auto& db = *session().Db;
    db.createTable(QStringLiteral("样本"), db::columnsFromText(QStringLiteral(
                                               "名称 Text, 数量 Double, 说明 Memo, 日期 Date, 级别 Long")));
    db::Recordset rs = db.table(QStringLiteral("样本"));
    // Starts an added row and fills it; nothing is written until the update that follows.
    AddNewWithDefaults(&rs);
    ASSERT_EQ(rs.editMode(), db::Recordset::EditMode::Add);
    rs.update();
    const auto row = db.rows(QStringLiteral("SELECT * FROM 样本"));
    ASSERT_EQ(row.size(), 1u);
    // Text and Memo get a single blank, Double gets a non-null zero, Date gets the system date,
    // and Long stays null.
    EXPECT_EQ(row[0][0].toString(), QStringLiteral(" "));
    EXPECT_EQ(row[0][1].toDouble(), 0.0);
    EXPECT_FALSE(row[0][1].isNull());
    EXPECT_EQ(row[0][2].toString(), QStringLiteral(" "));
    EXPECT_EQ(row[0][3].toDate(), QDate::currentDate()) << "the computer's date, not the working date";
    EXPECT_TRUE(row[0][4].isNull());
    EXPECT_TRUE(prompts.shown().empty());

    // A null pointer and a recordset never opened are each reported, in that order, with an error
    // prompt titled with the application title, and the test carries on past both.
    AddNewWithDefaults(nullptr);
    db::Recordset notOpen;
    AddNewWithDefaults(&notOpen);
    EXPECT_EQ(prompts.texts(), (QStringList{QStringLiteral("请确定传入的数据控件是否正确付值？"),
                                            QStringLiteral("请确定传入的数据控件是否正确？")}));
    for (const auto& s : prompts.shown()) {
        EXPECT_EQ(s.icon, prompts::Icon::Error);
        EXPECT_EQ(s.title, session().AppTitle);
    }
}
