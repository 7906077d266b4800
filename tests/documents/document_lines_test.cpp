/*
 * Tests the statements that list, total, write, check and clean the lines of one stock-in document
 * in 进货数据, including numbers stored or typed with blanks around them. Each test opens a new
 * commercial company, adds lines through `line`, and checks the statements' results with plain SQL
 * on the same database. The DocumentTable from stockInLines names the columns every statement
 * reads and writes. Its header and freeText lists decide which fields the write calls accept.
 */
#include "core/session.h"
#include "documents/document_lines.h"
#include "platform/db/db_error.h"
#include "tests/support/program_fixture.h"
#include "tests/support/table_reshape.h"

using namespace documents;

namespace {

// 进货数据 as the stock-in window describes it.
DocumentTable stockInLines() {
    DocumentTable t;
    t.table = QStringLiteral("进货数据");
    t.number = QStringLiteral("进货单号");
    t.party = QStringLiteral("供货单位");
    t.date = QStringLiteral("进货日期");
    t.warehouse = QStringLiteral("仓库名称");
    t.person = QStringLiteral("经办人员");
    t.kind = QStringLiteral("入库类别");
    // The header fields may be written across a whole document. 数量 is not among them, so
    // OnlyTheDescribedFieldsAreWritten expects WriteHeaderField to throw for it.
    t.header = {t.party,
                t.kind,
                t.person,
                t.number,
                QStringLiteral("发票号码"),
                QStringLiteral("存放地点"),
                QStringLiteral("特殊说明"),
                t.warehouse};
    // These are the fields WriteLineText accepts for a single line. 供货单位 is a header field but not
    // free text, so writing it on one line throws.
    t.freeText = {QStringLiteral("存放地点"), QStringLiteral("发票号码"), QStringLiteral("特殊说明"),
                  QStringLiteral("备注")};
    return t;
}

class DocumentLinesTest : public testing_support::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        openCompany(QStringLiteral("单据公司"), core::CommercialKind);
    }
    db::Database& db() { return *core::session().Db; }
    // Adds one line dated 2024-05-03 and returns its id. A name of a single blank also blanks the
    // model and unit, which makes a line that waits for its product.
    qint64 line(const QString& number, const QString& name = QStringLiteral("螺丝"),
                const QString& level1 = QStringLiteral("五金"), double total = 0) {
        const bool blank = name == QStringLiteral(" ");
        return AddLine(db(), t,
                       {{"一级类型", level1},
                        {"进货单号", number},
                        {"供货单位", "甲厂"},
                        {"产品名称", name},
                        {"规格型号", blank ? " " : "M6"},
                        {"单位", blank ? " " : "个"},
                        {"总价", total}},
                       QDate(2024, 5, 3));
    }
    QStringList column(const QString& sql) { return db().column(sql); }
    const DocumentTable t = stockInLines();
};

TEST_F(DocumentLinesTest, LinesOfANumberAlsoWithBlanksAroundIt) {
    line("2024050001");
    line(" 2024050001 ");
    line("2024050001  ");
    line("2024050002");
    // The number is typed with blanks around it. It matches the three stored forms of 2024050001
    // and not 2024050002, so the count is 3.
    const NumberCondition c = LinesOfNumber(t, "  2024050001 ");
    EXPECT_EQ(db().scalar("SELECT count(*) FROM 进货数据 WHERE " + c.where, c.params).toInt(), 3);
    // The lookup uses the index of the number column.
    const auto plan =
        db().rows("EXPLAIN QUERY PLAN SELECT * FROM 进货数据 WHERE " + c.where + " ORDER BY rowid", c.params);
    // The last column of each plan row is its detail text. A "SCAN 进货数据" detail would mean the
    // whole table is read instead of the index.
    QString text;
    for (const auto& r : plan)
        text += r.back().toString() + "\n";
    EXPECT_FALSE(text.contains("SCAN 进货数据")) << text.toStdString();
}

TEST_F(DocumentLinesTest, TheTotalIsAtThePattern) {
    for (double total : {0.1, 0.2, 2.35, 0.7})
        line("2024050001", "螺丝", "五金", total);
    // The lines hold 0.1 + 0.2 + 2.35 + 0.7. The pattern "0.00" gives exactly 3.35, despite binary
    // sums, and the pattern "0" gives 3.0.
    EXPECT_EQ(DocumentTotal(db(), t, "2024050001", "0.00"), 3.35);
    EXPECT_EQ(DocumentTotal(db(), t, "2024050001", "0"), 3.0);
}

TEST_F(DocumentLinesTest, EveryStatementOfADocumentTakesTheSameLines) {
    // A number stored with blanks around it belongs to its document in the list, the total, the header and
    // date writes, the waiting-line test and the number's existence alike.
    line("2024050001", "螺丝", "五金", 1);
    line(" 2024050001", "螺丝", "五金", 20);
    line("2024050001 ", " ", " ", 300); // waiting for its product
    line("2024050002", "螺丝", "五金", 4000);
    for (const QString& shown : {QStringLiteral("2024050001"), QStringLiteral(" 2024050001 ")}) {
        SCOPED_TRACE(shown.toStdString());
        const NumberCondition c = LinesOfNumber(t, shown);
        EXPECT_EQ(db().scalar("SELECT count(*) FROM 进货数据 WHERE " + c.where, c.params).toInt(), 3);
        // Of 1, 20, 300 and 4000, only the first three belong to this document: 1 + 20 + 300 =
        // 321.
        EXPECT_EQ(DocumentTotal(db(), t, shown), 321.0);
        // The 300 line, with a blank name, is the waiting line.
        EXPECT_TRUE(HasWaitingLine(db(), t, shown));
        EXPECT_TRUE(NumberExists(db(), t, shown));
        EXPECT_EQ(WriteHeaderField(db(), t, "供货单位", "乙厂", shown), 3);
        EXPECT_EQ(WriteDocumentDate(db(), t, {2024, 5, 20}, shown), 3);
        EXPECT_EQ(db().rows(LinesStatement(t, shown).sql, LinesStatement(t, shown).params).size(), 3u);
    }
    // Only the fourth row, of 2024050002, keeps 甲厂 and its added date.
    EXPECT_EQ(column("SELECT 供货单位 || '/' || 进货日期 FROM 进货数据 ORDER BY rowid"),
              (QStringList{"乙厂/2024-05-20", "乙厂/2024-05-20", "乙厂/2024-05-20", "甲厂/2024-05-03"}));
    EXPECT_FALSE(HasWaitingLine(db(), t, "2024050002"));
    // A number without lines gives no total.
    EXPECT_FALSE(DocumentTotal(db(), t, "2024050003"));
    EXPECT_FALSE(NumberExists(db(), t, "2024050003"));
}

TEST_F(DocumentLinesTest, OnlyTheDescribedFieldsAreWritten) {
    const qint64 id = line("2024050001");
    EXPECT_THROW(WriteHeaderField(db(), t, "数量", "9", "2024050001"), db::DbError);
    // A field name that carries SQL text is refused rather than built into a statement.
    EXPECT_THROW(WriteHeaderField(db(), t, "供货单位] = 1; --", "x", "2024050001"), db::DbError);
    EXPECT_EQ(WriteLineText(db(), t, id, "发票号码", ""), 1);
    EXPECT_THROW(WriteLineText(db(), t, id, "供货单位", "x"), db::DbError);
    // After the empty write, 发票号码 reads as one blank, so the joined text is " 甲厂".
    EXPECT_EQ(column("SELECT 发票号码 || 供货单位 FROM 进货数据"), QStringList{" 甲厂"});
}

TEST_F(DocumentLinesTest, CloseCleanUpAndDamage) {
    line("2024050001");
    line("2024050001", " ", " "); // a blank line
    line("2024040001", " ", " "); // of another document
    // Blank lines are removed whatever their document, so both the 2024050001 and 2024040001 blank
    // lines go.
    EXPECT_EQ(DeleteBlankLines(db(), t), 2);
    EXPECT_FALSE(FindDamagedLine(db(), t));
    // A product name under a blank category is damage. The number is reported without its leading
    // blank.
    line(" 2024050003", "螺母", " "); // a product name under a blank category
    const auto damaged = FindDamagedLine(db(), t);
    ASSERT_TRUE(damaged);
    EXPECT_EQ(damaged->number, "2024050003");
    EXPECT_EQ(damaged->product, "螺母");
}

} // namespace

// A document table that lacks the column a statement names makes the statement fail; the name is never read
// as a text to compare the rows with, which would find no line and show the document empty.
TEST_F(DocumentLinesTest, AMissingColumnIsAnErrorNeverATextValue) {
    line("2024050001", "螺丝", "五金", 2.35);
    // Rebuilds 进货数据 without 进货单号, so every statement that names it must fail.
    testing_support::reshapeTable(db(), t.table, testing_support::without(db(), t.table, t.number));
    EXPECT_THROW((void)NumberExists(db(), t, QStringLiteral("2024050001")), db::DbError);
    EXPECT_THROW((void)DocumentTotal(db(), t, QStringLiteral("2024050001"), QStringLiteral("0.00")),
                 db::DbError);
    EXPECT_THROW((void)HasWaitingLine(db(), t, QStringLiteral("2024050001")), db::DbError);
}
