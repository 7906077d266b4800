#include "platform/db/database.h"
#include "platform/db/list_query.h"
#include "platform/db/recordset.h"
#include "platform/ui/data_grid.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using db::FieldType;

namespace {

// More rows than the pages read by offset from both ends, so that the middle is read by row id.
constexpr int Rows = 5000;

struct PagingTest : ::testing::Test {
    QTemporaryDir dir;
    std::unique_ptr<db::Database> d;

    void SetUp() override {
        d = db::Database::open(dir.filePath(QStringLiteral("p.mdb")), QStringLiteral("384961"),
                               db::Database::Mode::OpenOrCreate);
        // Row i, for i from 1 to 5000, gets rowid 3i, name 品i, a group of a, B or b by i%3
        // followed by i%7, and quantity i*0.5; for i = 5000 that is rowid 15000, 品5000, b2 and
        // 2500. The comma in 单价,元 makes a sort on that column check that its name is kept whole.
        d->createTable(QStringLiteral("明细"), {{QStringLiteral("名称"), FieldType::Text},
                                                {QStringLiteral("组"), FieldType::Text},
                                                {QStringLiteral("数量"), FieldType::Double},
                                                {QStringLiteral("单价,元"), FieldType::Double}});
        // Rowids with gaps, groups with many ties and letter case mixed (the text sorts ignoring case).
        d->exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i < %1) "
                               "INSERT INTO 明细 (rowid, 名称, 组, 数量, `单价,元`) SELECT i*3, '品'||i, "
                               "CASE i%3 WHEN 0 THEN 'a' WHEN 1 THEN 'B' ELSE 'b' END || (i%7), i*0.5, i%11 FROM n")
                    .arg(Rows));
    }
    // The rows' (rowid, name) as one statement gives them.
    std::vector<std::pair<qint64, QString>> expected(const QString& where, const QString& order,
                                                     const QVariantList& params = {}) {
        std::vector<std::pair<qint64, QString>> out;
        for (const auto& r : d->rows(QStringLiteral("SELECT rowid, 名称 FROM 明细 ") +
                                         (where.isEmpty() ? QString() : QStringLiteral("WHERE ") + where) +
                                         QStringLiteral(" ORDER BY ") + order,
                                     params))
            out.emplace_back(r.at(0).toLongLong(), r.at(1).toString());
        return out;
    }
};

} // namespace

// Each case pairs a ListQuery with the WHERE and ORDER BY that one statement needs for the same
// order; ties are broken by rowid there, so positions only match if the recordset breaks ties the
// same way.
TEST_F(PagingTest, PagesReadFromEitherEndAndTheMiddleFitTogetherInEveryOrder) {
    const QString t = QStringLiteral("明细");
    struct Case {
        const char* name;
        db::ListQuery query;
        QString where, order;
        QVariantList params;
    } cases[] = {
        {"table order", {t, {}, {}, {}, true}, {}, QStringLiteral("rowid"), {}},
        {"sorted with ties", {t, {}, {}, QStringLiteral("组"), true}, {}, QStringLiteral("组 ASC, rowid"), {}},
        {"sorted down", {t, {}, {}, QStringLiteral("数量"), false}, {}, QStringLiteral("数量 DESC, rowid"), {}},
        {"filtered", {t, QStringLiteral("组"), QStringLiteral("b1"), {}, true}, QStringLiteral("组=?"),
         QStringLiteral("rowid"), {QStringLiteral("b1")}},
        {"sorted by a name with a comma", {t, {}, {}, QStringLiteral("单价,元"), false}, {},
         QStringLiteral("`单价,元` DESC, rowid"), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto want = expected(c.where, c.order, c.params);
        db::Recordset rs = c.query.open(*d);
        ASSERT_EQ(rs.recordCount(), static_cast<int>(want.size()));
        const int n = rs.recordCount();
        // The end first (a list opens on its last row), then the start, then the middle.
        for (int p : {n - 1, n - 201, 0, 199, 200, n / 2, n / 2 - 1, n - 1}) {
            if (p < 0 || p >= n) continue;
            EXPECT_EQ(rs.rowIdAt(p), want[p].first) << p;
            EXPECT_EQ(rs.valueAt(p, 0).toString(), want[p].second) << p;
        }
        // After reads at both ends and in the middle, no more than 16 pages stay held.
        EXPECT_LE(rs.heldRows(), 16 * db::Recordset::PageSize);
        // Moves and the current row by rowid.
        rs.moveLast();
        EXPECT_EQ(rs.rowId(), want.back().first);
        rs.moveNext();
        EXPECT_TRUE(rs.eof());
        // For the unfiltered cases n is 5000, so mid is 1666, a position far from both ends.
        const int mid = n / 3;
        ASSERT_TRUE(rs.moveToRowId(want[mid].first));
        EXPECT_EQ(rs.position(), mid);
        rs.movePrevious();
        EXPECT_EQ(rs.value(QStringLiteral("名称")).toString(), want[mid - 1].second);
        EXPECT_FALSE(rs.moveToRowId(-5));
        // Find in one pass, from a position on.
        const int f = rs.fieldIndex(QStringLiteral("名称"));
        // Names are unique, so the first match from position 0 is mid, and a search starting after
        // mid finds nothing and gives -1.
        EXPECT_EQ(rs.findRow(f, [&](const QVariant& v) { return v.toString() == want[mid].second; }), mid);
        EXPECT_EQ(rs.findRow(f, [&](const QVariant& v) { return v.toString() == want[mid].second; }, mid + 1), -1);
    }
}

TEST_F(PagingTest, WritesByRowIdKeepPositionsAndTheCurrentRow) {
    db::Recordset rs = d->table(QStringLiteral("明细"));
    auto want = expected({}, QStringLiteral("rowid"));
    // A change far from both ends.
    ASSERT_TRUE(rs.moveTo(2600));
    rs.edit();
    rs.setValue(QStringLiteral("名称"), QStringLiteral("改"));
    rs.update();
    EXPECT_EQ(rs.value(0).toString(), QStringLiteral("改"));
    EXPECT_EQ(d->scalar(QStringLiteral("SELECT 名称 FROM 明细 WHERE rowid=?"), {want[2600].first}).toString(),
              QStringLiteral("改"));
    // A delete: the next row takes its place.
    rs.deleteCurrent();
    EXPECT_EQ(rs.recordCount(), Rows - 1);
    // The row that followed moves up into position 2600 and becomes current, and every later row
    // moves one position earlier.
    EXPECT_EQ(rs.rowId(), want[2601].first);
    EXPECT_EQ(rs.rowIdAt(Rows - 2), want.back().first);
    // An add becomes the current row, at the end.
    rs.addNew();
    rs.setValue(QStringLiteral("名称"), QStringLiteral("新"));
    rs.update();
    EXPECT_EQ(rs.recordCount(), Rows);
    EXPECT_EQ(rs.position(), Rows - 1);
    EXPECT_EQ(rs.value(0).toString(), QStringLiteral("新"));
    // Written elsewhere: a requery counts again and stays on the same row.
    ASSERT_TRUE(rs.moveToRowId(want[4000].first));
    // The two lowest rowids, 3 and 6, go by another statement; both lie before the current row,
    // which sat at 3999 after the earlier delete, so requery must find it again at 3997.
    d->exec(QStringLiteral("DELETE FROM 明细 WHERE rowid IN (?,?)"), {want[0].first, want[1].first});
    rs.requery();
    EXPECT_EQ(rs.recordCount(), Rows - 2);
    EXPECT_EQ(rs.rowId(), want[4000].first);
    EXPECT_EQ(rs.position(), 3997);
    // The same over a fresh recordset with an added row of a new list (a filter that holds nothing).
    db::Recordset none = d->table(QStringLiteral("明细"), QStringLiteral("1=0"));
    EXPECT_EQ(none.recordCount(), 0);
    EXPECT_TRUE(none.eof());
    none.addNew();
    none.setValue(QStringLiteral("名称"), QStringLiteral("单"));
    none.update();
    // The added row stays in the list though the filter would not select it, and the row id it
    // reports is the one written to the table.
    EXPECT_EQ(none.recordCount(), 1);
    EXPECT_EQ(none.value(0).toString(), QStringLiteral("单"));
    EXPECT_EQ(d->scalar(QStringLiteral("SELECT 名称 FROM 明细 WHERE rowid=?"), {none.rowId()}).toString(),
              QStringLiteral("单"));
}

TEST_F(PagingTest, QueriesArePagedByOffsetAndOtherStatementsReadWhole) {
    const auto want = d->rows(QStringLiteral("SELECT 名称, 组 FROM 明细 ORDER BY 数量 DESC"));
    // The trailing semicolon is accepted, and rows at scattered positions match the full
    // statement's order.
    db::Recordset rs = d->query(QStringLiteral("SELECT 名称, 组 FROM 明细 ORDER BY 数量 DESC;"));
    ASSERT_EQ(rs.recordCount(), Rows);
    for (int p : {Rows - 1, 0, 2500, 201})
        EXPECT_EQ(rs.valueAt(p, 0).toString(), want[p].at(0).toString()) << p;
    // A query's rows carry no table rowid; here the row id reported at a position equals that
    // position.
    EXPECT_EQ(rs.rowIdAt(2500), 2500);
    EXPECT_TRUE(rs.moveToRowId(2500));
    EXPECT_LE(rs.heldRows(), 16 * db::Recordset::PageSize);
    EXPECT_THROW(rs.edit(), db::DbError);

    // The bound 10.0 must filter as the literal 10 does, giving the same groups and counts.
    db::Recordset grouped =
        d->query(QStringLiteral("SELECT 组, count(*) AS 数 FROM 明细 WHERE 数量 > ? GROUP BY 组 ORDER BY 组"), {10.0});
    const auto groups = d->rows(QStringLiteral("SELECT 组, count(*) FROM 明细 WHERE 数量 > 10 GROUP BY 组 ORDER BY 组"));
    ASSERT_EQ(grouped.recordCount(), static_cast<int>(groups.size()));
    for (grouped.moveFirst(); !grouped.eof(); grouped.moveNext())
        EXPECT_EQ(grouped.value(1).toInt(), groups[grouped.position()].at(1).toInt());

    db::Recordset info = d->query(QStringLiteral("PRAGMA table_info(明细)"));
    ASSERT_EQ(info.recordCount(), 4);
    EXPECT_EQ(info.valueAt(1, info.fieldIndex(QStringLiteral("name"))).toString(), QStringLiteral("组"));
}

TEST_F(PagingTest, GridOnALargeTableHoldsPagesOnlyAndKeepsItsRowAcrossRereads) {
    ui::DataGrid grid;
    grid.resize(600, 400);
    grid.setRecordset(d->table(QStringLiteral("明细")));
    grid.show();
    grid.moveLast();
    EXPECT_EQ(grid.currentRow(), Rows - 1);
    EXPECT_EQ(grid.currentText(QStringLiteral("名称")), QStringLiteral("品%1").arg(Rows));
    // Jumping to the last row leaves at most two pages held.
    EXPECT_LE(grid.recordset().heldRows(), 2 * db::Recordset::PageSize);
    const qint64 mid = grid.recordset().rowIdAt(2500);
    ASSERT_TRUE(grid.setCurrentRowId(mid));
    EXPECT_EQ(grid.currentRow(), 2500);
    // Rowid 3 is the first row, so after the reread the same current rowid sits one place earlier,
    // at 2499.
    d->exec(QStringLiteral("DELETE FROM 明细 WHERE rowid=3"));
    grid.reread();
    EXPECT_EQ(grid.currentRowId(), mid);
    EXPECT_EQ(grid.currentRow(), 2499);
    EXPECT_EQ(grid.rowCount(), Rows - 1);
}

TEST_F(PagingTest, AListOpenedOnItsFirstRowReadsOnePageUntilTheViewScrollsPastIt) {
    ui::DataGrid grid;
    grid.resize(600, 400);
    grid.setRecordset(d->table(QStringLiteral("明细")));
    grid.show();
    QCoreApplication::processEvents();
    auto* m = grid.model();
    // Opened on its first row, the grid reads one page and does not count; the model shows that
    // page and offers to fetch more.
    EXPECT_FALSE(grid.recordset().countKnown());
    EXPECT_EQ(m->rowCount(), db::Recordset::PageSize);
    EXPECT_EQ(grid.currentRow(), 0);
    EXPECT_EQ(grid.text(5, 0), QStringLiteral("品6"));
    EXPECT_TRUE(m->canFetchMore({}));
    // Scrolling to the end of what is known brings in every row.
    grid.scrollToBottom();
    QCoreApplication::processEvents();
    // Scrolling to the bottom fetches until every row is known, after which the count is known and
    // nothing more can be fetched.
    EXPECT_EQ(m->rowCount(), Rows);
    EXPECT_TRUE(grid.recordset().countKnown());
    EXPECT_FALSE(m->canFetchMore({}));

    // A row found past the first page becomes current on a fresh list; a short list is known at once.
    grid.setRecordset(d->table(QStringLiteral("明细")));
    // Rowid 12000 is 品4000 at position 3999; once it is current the model holds every row.
    ASSERT_TRUE(grid.setCurrentRowId(3 * 4000));
    EXPECT_EQ(grid.currentRow(), 3999);
    EXPECT_EQ(m->rowCount(), Rows);
    // rowid <= 30 keeps rowids 3 to 30, ten rows, fewer than a page, so the read itself settles
    // the count.
    grid.setRecordset(d->table(QStringLiteral("明细"), QStringLiteral("rowid <= 30")));
    EXPECT_EQ(m->rowCount(), 10);
    EXPECT_TRUE(grid.recordset().countKnown());
}

TEST_F(PagingTest, AListOfTheRowIdsOfAnInnerStatementIsCountedByThatStatementAlone) {
    // Rowids 1 to 900: a third of them are rowids of 明细 too.
    d->exec(QStringLiteral("CREATE TABLE 其他 (x TEXT)"));
    d->exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i < 900) "
                           "INSERT INTO 其他 (rowid, x) SELECT i, 'x' FROM n"));
    const QVariantList b1{QStringLiteral("b1")};
    // Only a lone rowid IN over 明细 itself counts as inner, even with backticks, outer parentheses
    // and spaces, or a ')' inside a string literal; a subquery on another table, a UNION, or a
    // further AND or OR term is counted over 明细 with the whole filter.
    struct Case {
        const char* where;
        QVariantList params;
        bool inner; // counted by the inner statement
    } cases[] = {
        {"rowid IN (SELECT rowid FROM `明细` WHERE 组=?)", b1, true},
        {" (rowid IN (SELECT rowid FROM 明细 WHERE 名称 <> ')' AND 组=?)) ", b1, true},
        {"rowid IN (SELECT rowid FROM 其他 WHERE x='x')", {}, false},
        {"rowid IN (SELECT rowid FROM 明细 WHERE 组=? UNION SELECT rowid FROM 其他 WHERE x='x')", b1, false},
        {"rowid IN (SELECT rowid FROM 明细 WHERE 组=?) AND 数量>100", b1, false},
        {"rowid IN (SELECT rowid FROM 明细 WHERE 组=?) OR rowid IN (SELECT rowid FROM 其他 WHERE x='x')", b1,
         false},
    };
    for (const Case& c : cases) {
        const QString where = QString::fromUtf8(c.where);
        SCOPED_TRACE(c.where);
        const int want =
            d->scalar(QStringLiteral("SELECT count(*) FROM 明细 WHERE ") + where, c.params).toInt();
        QStringList counts;
        d->setStatementObserver([&](const QString& sql) {
            if (sql.startsWith(QStringLiteral("SELECT count(*)"))) counts << sql;
        });
        db::Recordset rs = d->table(QStringLiteral("明细"), where, c.params);
        EXPECT_EQ(rs.recordCount(), want);
        d->setStatementObserver({});
        // Exactly one count is run, and it starts from the inner statement only in the inner
        // cases.
        ASSERT_EQ(counts.size(), 1);
        EXPECT_EQ(counts.first().startsWith(QStringLiteral("SELECT count(*) FROM (SELECT rowid")), c.inner);
        // The same count by the worker of a list opened at its end.
        db::Recordset end = d->table(QStringLiteral("明细"), where, c.params);
        end.openAtEnd();
        while (end.countRunning()) {
            end.countDone().waitForFinished();
            end.takeCount();
        }
        EXPECT_EQ(end.recordCount(), want);
        end.moveLast();
        EXPECT_EQ(end.position(), want - 1);
    }
}
