// A list sorted anew holds the same rows: it takes the count the list before it made instead of counting
// again, unless something else may have changed the rows since.
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/ui/data_grid.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using db::FieldType;

namespace {

constexpr int Rows = 1500; // 300 a group: more than a page, so that only a count tells how many

// Each test gets a fresh database file in its own temporary folder, filled by SetUp with Rows
// rows, so no case sees the writes of another test.
struct ResortTest : ::testing::Test {
    QTemporaryDir dir;
    QString path;
    std::unique_ptr<db::Database> d;
    int counts = 0; // count statements prepared while observed

    void SetUp() override {
        path = dir.filePath(QStringLiteral("s.mdb"));
        // The same path and key are used again when a case opens a second connection on this file.
        d = db::Database::open(path, QStringLiteral("384961"), db::Database::Mode::OpenOrCreate);
        d->createTable(QStringLiteral("明细"), {{QStringLiteral("名称"), FieldType::Text},
                                                {QStringLiteral("组"), FieldType::Text},
                                                {QStringLiteral("数量"), FieldType::Double}});
        // The recursive CTE yields i from 1 to Rows, and each i becomes one row. Its rowid is i*3,
        // its name is 品 with i in five digits, its group is g plus i%5, and its quantity is
        // (i%9)*0.7+0.1, which runs from 0.1 to 5.7. For example, i=1 gives rowid 3, 品00001, g1,
        // 0.8, and that row is the one the delete cases remove from g1.
        d->exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i < %1) "
                               "INSERT INTO 明细 (rowid, 名称, 组, 数量) "
                               "SELECT i*3, printf('品%05d', i), 'g'||(i%5), (i%9)*0.7 + 0.1 FROM n")
                    .arg(Rows));
    }
    // Call this only after the earlier list is built and counted, so that counts holds just the
    // count statements of what runs next.
    void observe() {
        counts = 0;
        d->setStatementObserver([this](const QString& sql) {
            // Any prepared statement that contains count( in any case is taken for a count.
            if (sql.contains(QStringLiteral("count("), Qt::CaseInsensitive)) ++counts;
        });
    }
    // The condition binds g to its placeholder. An empty order leaves the list in the order the
    // table gives.
    db::Recordset group(const QString& g, const QString& order = {}) {
        return d->table(QStringLiteral("明细"), QStringLiteral("组=?"), {g}, order);
    }
    // The list is taken by value and returned with its count already made, so a later list has a
    // known count to take.
    static db::Recordset counted(db::Recordset rs) {
        rs.recordCount();
        return rs;
    }
    // A row of a group written through the recordset.
    static void add(db::Recordset& rs, const QString& name, const QString& g) {
        // addNew, the setValue calls, then update: the row is written only by update.
        rs.addNew();
        rs.setValue(QStringLiteral("名称"), name);
        rs.setValue(QStringLiteral("组"), g);
        rs.setValue(QStringLiteral("数量"), 2.35);
        rs.update();
    }
};

} // namespace

// For each case, an earlier list is counted and maybe changed, then a list sorted anew is opened.
// The test checks whether it takes the earlier count, whether its count and last row match a fresh
// query, and whether a count statement ran exactly when nothing was taken.
TEST_F(ResortTest, TheSameRowsInAnotherOrderTakeTheCountAndAnyOtherChangeCountsAgain) {
    const QString g1 = QStringLiteral("g1");
    const QString byQuantity = QStringLiteral("数量 DESC");
    const QString inGroup = QStringLiteral("SELECT 名称 FROM 明细 WHERE 组='g1' ORDER BY ");
    struct Case {
        const char* name;
        std::function<db::Recordset()> before; // the list as it was shown
        // This runs on the earlier list after it was counted and before the sorted list opens.
        // Empty means nothing happens in between.
        std::function<void(db::Recordset&)> meanwhile;
        std::function<db::Recordset()> sorted; // the list it is replaced with
        QString rows;                          // the names the sorted list holds, in its order
        // This tells whether takeCountOf is expected to succeed, and so whether the sorted list
        // must run no count statement of its own.
        bool taken;
    };
    const Case cases[] = {
        {"the same group by another column",
         [&] { return counted(group(g1)); },
         {},
         [&] { return group(g1, byQuantity); },
         inGroup + QStringLiteral("数量 DESC, rowid"),
         true},
        {"the whole table the other way round",
         [&] { return counted(d->table(QStringLiteral("明细"), {}, {}, QStringLiteral("名称 ASC"))); },
         {},
         [&] { return d->table(QStringLiteral("明细"), {}, {}, QStringLiteral("名称 DESC")); },
         QStringLiteral("SELECT 名称 FROM 明细 ORDER BY 名称 DESC"),
         true},
        {"not counted before",
         [&] { return group(g1); },
         {},
         [&] { return group(g1, byQuantity); },
         inGroup + QStringLiteral("数量 DESC, rowid"),
         false},
        {"another value of the condition",
         [&] { return counted(group(QStringLiteral("g2"))); },
         {},
         [&] { return group(g1, byQuantity); },
         inGroup + QStringLiteral("数量 DESC, rowid"),
         false},
        {"another condition",
         [&] { return counted(d->table(QStringLiteral("明细"), QStringLiteral("组=? AND 数量>0.7"), {g1})); },
         {},
         [&] { return group(g1, byQuantity); },
         inGroup + QStringLiteral("数量 DESC, rowid"),
         false},
        {"a statement of this connection added a row", [&] { return counted(group(g1)); },
         [&](db::Recordset&) { d->exec(QStringLiteral("INSERT INTO 明细 VALUES ('品X', 'g1', 0.1)")); },
         [&] { return group(g1, byQuantity); }, inGroup + QStringLiteral("数量 DESC, rowid"), false},
        {"another connection deleted a row", [&] { return counted(group(g1)); },
         [&](db::Recordset&) {
             // This is a second, temporary Database on the same file, so the delete comes from
             // outside the connection the lists use.
             db::Database::open(path, QStringLiteral("384961"))
                 ->exec(QStringLiteral("DELETE FROM 明细 WHERE 名称='品00001'"));
         },
         [&] { return group(g1, byQuantity); }, inGroup + QStringLiteral("数量 DESC, rowid"), false},
        {"the list added a row of its own", [&] { return counted(group(g1)); },
         [&](db::Recordset& rs) { add(rs, QStringLiteral("品Y"), g1); },
         [&] { return group(g1, byQuantity); }, inGroup + QStringLiteral("数量 DESC, rowid"), true},
        {"the list deleted a row", [&] { return counted(group(g1)); },
         [&](db::Recordset& rs) {
             // Position 250 lies inside the 300 rows of g1, so a real row of the list is deleted.
             rs.moveTo(250);
             rs.deleteCurrent();
         },
         [&] { return group(g1, byQuantity); }, inGroup + QStringLiteral("数量 DESC, rowid"), true},
        // The list still shows such a row; a list read anew does not.
        {"the list added a row outside its condition", [&] { return counted(group(g1)); },
         [&](db::Recordset& rs) { add(rs, QStringLiteral("品Z"), QStringLiteral("g4")); },
         [&] { return group(g1, byQuantity); }, inGroup + QStringLiteral("数量 DESC, rowid"), false},
        {"the list moved a row out of its condition", [&] { return counted(group(g1)); },
         [&](db::Recordset& rs) {
             // This row of g1 is given group g4, which takes it out of the list's condition while
             // the list still holds it.
             rs.moveTo(3);
             rs.edit();
             rs.setValue(QStringLiteral("组"), QStringLiteral("g4"));
             rs.update();
         },
         [&] { return group(g1, byQuantity); }, inGroup + QStringLiteral("数量 DESC, rowid"), false},
        {"the list changed a row of the whole table",
         [&] { return counted(d->table(QStringLiteral("明细"))); },
         [&](db::Recordset& rs) {
             // Only the quantity changes. Every row stays in the unconditioned table, so the count
             // stays right and is expected to be taken.
             rs.moveTo(3);
             rs.edit();
             rs.setValue(QStringLiteral("数量"), 0.7);
             rs.update();
         },
         [&] { return d->table(QStringLiteral("明细"), {}, {}, byQuantity); },
         QStringLiteral("SELECT 名称 FROM 明细 ORDER BY 数量 DESC, rowid"), true},
        {"a statement sorted anew",
         [&] { return counted(d->query(inGroup + QStringLiteral("名称"))); },
         {},
         [&] { return d->query(inGroup + QStringLiteral("数量 DESC, 名称")); },
         inGroup + QStringLiteral("数量 DESC, 名称"),
         true},
        {"a statement whose rows an inner order chooses",
         [&] {
             // The LIMIT after the inner ORDER BY picks which rows there are, 210 here against 250
             // below. A change of that order is a change of the rows, not a resort.
             return counted(d->query(QStringLiteral(
                 "SELECT 名称 FROM 明细 WHERE rowid IN (SELECT rowid FROM 明细 ORDER BY 数量 LIMIT 210)")));
         },
         {},
         [&] {
             return d->query(QStringLiteral(
                 "SELECT 名称 FROM 明细 WHERE rowid IN (SELECT rowid FROM 明细 ORDER BY 名称 LIMIT 250)"));
         },
         QStringLiteral(
             "SELECT 名称 FROM 明细 WHERE rowid IN (SELECT rowid FROM 明细 ORDER BY 名称 LIMIT 250)"),
         false},
        {"a statement whose condition follows an inner order",
         [&] {
             // Both statements share the inner ordered subquery but differ in the outer condition,
             // so the row sets differ.
             return counted(d->query(
                 QStringLiteral("SELECT 名称 FROM 明细 WHERE rowid IN (SELECT rowid FROM 明细 ORDER BY 数量) "
                                "AND 组='g1'")));
         },
         {},
         [&] {
             return d->query(QStringLiteral(
                 "SELECT 名称 FROM 明细 WHERE rowid IN (SELECT rowid FROM 明细 ORDER BY 数量) AND 数量>1"));
         },
         QStringLiteral(
             "SELECT 名称 FROM 明细 WHERE rowid IN (SELECT rowid FROM 明细 ORDER BY 数量) AND 数量>1"),
         false},
    };
    // The order of steps matters. The earlier list is built and changed first. The expected rows
    // are then read after any change. Only after that is the observer set, so that only the sorted
    // list's statements are counted.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db::Recordset before = c.before();
        if (c.meanwhile) c.meanwhile(before);
        // The expected query adds rowid after the quantity. Since only the last name is compared,
        // the test expects the list to put rows of equal quantity in rowid order.
        const QStringList want = d->column(c.rows);
        observe();
        db::Recordset after = c.sorted();
        EXPECT_EQ(after.takeCountOf(before), c.taken);
        EXPECT_EQ(after.recordCount(), want.size());
        after.moveLast();
        EXPECT_EQ(after.value(0).toString(), want.last());
        // No count statement may run when the count was taken, and at least one must run when it
        // was not.
        EXPECT_EQ(counts > 0, !c.taken);
        // The observer is cleared so that the next case's setup adds nothing to counts.
        d->setStatementObserver({});
    }
}

// A delete not yet committed is a change the earlier count cannot hold. The sorted list counts
// again and sees 300-1=299 rows of g1.
TEST_F(ResortTest, AWriteInsideAnUnfinishedTransactionCountsAgain) {
    db::Recordset before = counted(group(QStringLiteral("g1")));
    d->begin();
    d->exec(QStringLiteral("DELETE FROM 明细 WHERE 名称='品00001'"));
    db::Recordset after = group(QStringLiteral("g1"), QStringLiteral("数量"));
    EXPECT_FALSE(after.takeCountOf(before));
    EXPECT_EQ(after.recordCount(), 299);
    // The rollback restores 品00001, so the open transaction does not outlast the test.
    d->rollback();
}

// The sorted list's own changes keep its count right without a count statement: 300, then 301
// after one add, then 299 after two deletes. The next resort takes that 299.
TEST_F(ResortTest, AfterASortTheListsOwnAddsAndDeletesKeepItsCountAndTheNextSortTakesIt) {
    db::Recordset first = counted(group(QStringLiteral("g1")));
    db::Recordset down = group(QStringLiteral("g1"), QStringLiteral("名称 DESC"));
    ASSERT_TRUE(down.takeCountOf(first));
    add(down, QStringLiteral("品A"), QStringLiteral("g1"));
    EXPECT_EQ(down.recordCount(), 301);
    // After update, the current row is the one just added.
    EXPECT_EQ(down.value(QStringLiteral("名称")).toString(), QStringLiteral("品A"));
    down.moveTo(100);
    down.deleteCurrent();
    // The first row is deleted after the one at 100, so the earlier delete's position is not moved
    // by this one.
    down.moveTo(0);
    down.deleteCurrent();
    EXPECT_EQ(down.recordCount(), 299);
    observe();
    db::Recordset up = group(QStringLiteral("g1"), QStringLiteral("名称 ASC"));
    EXPECT_TRUE(up.takeCountOf(down));
    const QStringList want = d->column(QStringLiteral("SELECT 名称 FROM 明细 WHERE 组='g1' ORDER BY 名称"));
    EXPECT_EQ(up.recordCount(), want.size());
    up.moveLast();
    EXPECT_EQ(up.value(0).toString(), want.last());
    EXPECT_EQ(counts, 0);
    d->setStatementObserver({});
}

// countAhead with an earlier list is expected to start a worker that counts the sorted list. When
// that count cannot hold, the test expects recordCount to count again on this connection.
TEST_F(ResortTest, ASortOfRowsNotYetCountedHasThemCountedMeanwhileByTheWorker) {
    const QString g1 = QStringLiteral("g1");
    struct Case {
        const char* name;
        std::function<db::Recordset()> before;
        std::function<void()> meanwhile; // after the count started
        // ahead is what countingAhead reports right after countAhead. countedHere tells whether
        // recordCount must then run a count statement here.
        bool ahead;                      // a worker counts
        bool countedHere;                // the count is then made on this connection
    };
    const Case cases[] = {
        {"a list read from its start", [&] { return group(g1); }, {}, true, false},
        {"a list that counts itself already",
         [&] {
             db::Recordset rs = group(g1);
             rs.countAhead();
             return rs;
         },
         {},
         true,
         false},
        {"a list opened at its end whose count is to come",
         [&] {
             db::Recordset rs = group(g1);
             rs.openAtEnd();
             return rs;
         },
         {},
         true,
         false},
        {"a row written meanwhile", [&] { return group(g1); },
         [&] { d->exec(QStringLiteral("INSERT INTO 明细 VALUES ('品X', 'g1', 0.1)")); }, true, true},
        {"inside an unfinished transaction",
         [&] {
             // The transaction is begun and written to before either list exists. This case
             // expects no worker, and a count made on this connection.
             d->begin();
             d->exec(QStringLiteral("DELETE FROM 明细 WHERE 名称='品00001'"));
             return group(g1);
         },
         {},
         false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db::Recordset before = c.before();
        db::Recordset after = group(g1, QStringLiteral("数量 DESC"));
        after.countAhead(&before);
        EXPECT_EQ(after.countingAhead(), c.ahead);
        if (c.meanwhile) c.meanwhile();
        // Waiting for the worker's count first means recordCount below can only take it or count
        // again, never race with it.
        after.countDone().waitForFinished(); // what needs the count a moment later
        const QStringList want =
            d->column(QStringLiteral("SELECT 名称 FROM 明细 WHERE 组='g1' ORDER BY 数量 DESC, rowid"));
        // The observer is set after the wait, so it can see only statements this connection runs
        // for recordCount, not the worker's.
        observe();
        EXPECT_EQ(after.recordCount(), want.size());
        after.moveLast();
        EXPECT_EQ(after.value(0).toString(), want.last());
        EXPECT_EQ(counts > 0, c.countedHere);
        EXPECT_FALSE(after.countingAhead());
        d->setStatementObserver({});
        // This rolls back the transaction case, so the cases after it start from committed rows.
        if (d->inTransaction()) d->rollback();
    }
    // A list that its first page holds whole is counted by it.
    db::Recordset few = d->table(QStringLiteral("明细"), QStringLiteral("组=? AND 数量>5"), {g1});
    few.countAhead();
    EXPECT_FALSE(few.countingAhead());
    EXPECT_TRUE(few.countKnown());
}

// The worker's count is used when the list opens at its end. Then the test checks when a list may
// open at its end before any count.
TEST_F(ResortTest, AListCountedByTheWorkerOpensAtItsEndWithThatCount) {
    const QString g1 = QStringLiteral("g1");
    const QStringList want =
        d->column(QStringLiteral("SELECT 名称 FROM 明细 WHERE 组='g1' ORDER BY 数量 DESC, rowid"));
    db::Recordset before = group(g1);
    db::Recordset after = group(g1, QStringLiteral("数量 DESC"));
    after.countAhead(&before);
    after.countDone().waitForFinished();
    // A count made and still holding is at hand: no need to open at the end.
    EXPECT_FALSE(after.opensAtEndUncounted());
    observe();
    after.openAtEnd();
    // The count already made is the one to come, not a second one started now.
    EXPECT_TRUE(after.countPending());
    EXPECT_TRUE(after.countDone().isFinished());
    // Right after openAtEnd, with the count still pending, the current row is already the last row
    // in the sorted order.
    EXPECT_EQ(after.value(0).toString(), want.last());
    after.takeCount();
    EXPECT_FALSE(after.countPending());
    EXPECT_EQ(after.recordCount(), want.size());
    // For g1's 300 rows, taking the count puts the list at position 299, the last row.
    EXPECT_EQ(after.position(), want.size() - 1);
    EXPECT_EQ(counts, 0);
    d->setStatementObserver({});

    // Written meanwhile: opened at the end, counted anew. In an order that cannot be reversed, or while a
    // row is being added: not opened at the end so.
    db::Recordset written = group(g1, QStringLiteral("数量 DESC"));
    written.countAhead(&before);
    // This insert comes after the worker started, so its count no longer holds. The list is
    // expected to open at the end uncounted and then count 301.
    d->exec(QStringLiteral("INSERT INTO 明细 VALUES ('品X', 'g1', 0.1)"));
    EXPECT_TRUE(written.opensAtEndUncounted());
    written.openAtEnd();
    EXPECT_EQ(written.recordCount(), want.size() + 1);
    db::Recordset byExpression = group(g1, QStringLiteral("abs(数量)"));
    // The list is ordered by the expression abs(数量).
    EXPECT_FALSE(byExpression.opensAtEndUncounted());
    db::Recordset adding = group(g1);
    EXPECT_TRUE(adding.opensAtEndUncounted());
    // Once a row is being added, the list no longer reports that it opens at its end uncounted.
    adding.addNew();
    EXPECT_FALSE(adding.opensAtEndUncounted());
}

// The grid is expected to count ahead only when the new recordset holds the same rows in another
// order. The grid's row count must still be 300 at the end.
TEST_F(ResortTest, TheGridCountsInTheBackgroundOnlyWhenItsRowsAreSortedAnew) {
    ui::DataGrid grid;
    // This first recordset has no list before it, so there is nothing to resort from.
    grid.setRecordset(group(QStringLiteral("g1")));
    struct Step {
        const char* name;
        QString order;
        bool ahead; // the grid's rows are counted meanwhile
    } steps[] = {
        {"read again in the same order", {}, false},
        {"sorted anew", QStringLiteral("名称 DESC"), true},
        {"sorted anew while that count is under way", QStringLiteral("数量"), true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // An empty order repeats the order of the list before, so the first step is not a resort.
        // The next two steps are resorts.
        grid.setRecordset(group(QStringLiteral("g1"), s.order));
        EXPECT_EQ(grid.recordset().countingAhead(), s.ahead);
    }
    EXPECT_EQ(grid.rowCount(), 300);
}
