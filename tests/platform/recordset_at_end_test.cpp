// A list opened on its last row without counting first: the last page read backwards, the count made by a
// second connection in the background and taken when it comes.
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/scripted_prompts.h"
#include "tests/support/held_count.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <memory>
#include <gtest/gtest.h>

using db::FieldType;

namespace {

constexpr int Rows = 5000; // 25 pages
constexpr int Page = db::Recordset::PageSize;

struct AtEndTest : ::testing::Test {
    QTemporaryDir dir;
    QString path;
    std::unique_ptr<db::Database> d;

    void SetUp() override {
        path = dir.filePath(QStringLiteral("e.mdb"));
        d = db::Database::open(path, QStringLiteral("384961"), db::Database::Mode::OpenOrCreate);
        d->createTable(QStringLiteral("明细"), {{QStringLiteral("名称"), FieldType::Text},
                                                {QStringLiteral("组"), FieldType::Text},
                                                {QStringLiteral("数量"), FieldType::Double}});
        // Rowids with gaps; groups with ties.
        d->exec(QStringLiteral(
                    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i < %1) "
                    "INSERT INTO 明细 (rowid, 名称, 组, 数量) SELECT i*3, '品'||i, 'g'||(i%7), i%100 FROM n")
                    .arg(Rows));
    }
    db::Recordset all() { return d->table(QStringLiteral("明细")); }
    QString name(const db::Recordset& rs) { return rs.value(QStringLiteral("名称")).toString(); }
};

// Lets the event loop run until the condition holds (at most 20 s).
bool waitFor(const std::function<bool()>& done) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 20000) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    return done();
}

// The count from the worker, taken as the grid would take it.
void takeWhenCounted(db::Recordset& rs) {
    while (rs.countRunning()) {
        rs.countDone().waitForFinished();
        rs.takeCount();
    }
}

} // namespace

TEST_F(AtEndTest, TheGridShowsTheLastPageAtOnceAndTheRowsBeforeItWhenTheCountComes) {
    // The background count may come before the first look on a quiet machine; the first look is taken
    // on a grid whose count is still to come.
    std::unique_ptr<ui::DataGrid> shown;
    for (int attempt = 0; attempt < 20; ++attempt) {
        shown = std::make_unique<ui::DataGrid>();
        shown->resize(600, 400);
        shown->show();
        shown->setRecordsetAtEnd(all());
        QCoreApplication::processEvents(); // the view fetches what it can: nothing after the last row
        if (shown->recordset().countPending()) break;
    }
    ui::DataGrid& grid = *shown;
    ASSERT_TRUE(grid.recordset().countPending());
    auto* m = grid.model();
    EXPECT_EQ(m->rowCount(), Page);
    EXPECT_FALSE(m->canFetchMore({}));
    EXPECT_EQ(grid.currentRow(), Page - 1);
    EXPECT_EQ(grid.currentText(QStringLiteral("名称")), QStringLiteral("品%1").arg(Rows));
    EXPECT_EQ(grid.currentRowId(), 3 * Rows);
    EXPECT_LE(grid.recordset().heldRows(), Page);
    const QRect last = grid.visualRect(m->index(Page - 1, 0));
    EXPECT_TRUE(grid.viewport()->rect().intersects(last));

    ASSERT_TRUE(waitFor([&] { return !grid.recordset().countPending(); }));
    EXPECT_EQ(m->rowCount(), Rows);
    EXPECT_EQ(grid.recordset().recordCount(), Rows);
    // The same row stays current and in view.
    EXPECT_EQ(grid.currentRow(), Rows - 1);
    EXPECT_EQ(grid.recordset().position(), Rows - 1);
    EXPECT_EQ(grid.currentText(QStringLiteral("名称")), QStringLiteral("品%1").arg(Rows));
    EXPECT_TRUE(grid.viewport()->rect().intersects(grid.visualRect(m->index(Rows - 1, 0))));
    // The top of the list is row 1.
    grid.scrollToTop();
    QCoreApplication::processEvents();
    EXPECT_EQ(grid.rowAt(0), 0);
    EXPECT_EQ(grid.text(0, 0), QStringLiteral("品1"));
    grid.moveFirst();
    EXPECT_EQ(grid.currentRowId(), 3);
    grid.moveLast();
    EXPECT_EQ(grid.currentRow(), Rows - 1);
}

TEST_F(AtEndTest, WhatNeedsTheCountBeforeItComesCountsAtOnceAndPositionsFromTheFirstRow) {
    struct Case {
        const char* what;
        std::function<void(db::Recordset&)> step;
        int position; // afterwards
        int counted;  // once the count is taken
        QString name; // of the current row
    };
    const std::vector<Case> cases{
        {"recordCount", [](db::Recordset& rs) { EXPECT_EQ(rs.recordCount(), Rows); }, Rows - 1, Rows - 1,
         "品5000"},
        {"moveFirst", [](db::Recordset& rs) { rs.moveFirst(); }, 0, 0, "品1"},
        {"movePrevious off the page",
         [](db::Recordset& rs) {
             rs.moveTo(0);
             rs.movePrevious();
         },
         Rows - Page - 1, Rows - Page - 1, "品4800"},
        {"row id on the page", [](db::Recordset& rs) { ASSERT_TRUE(rs.moveToRowId(3 * 4900)); }, 99, 4899,
         "品4900"},
        {"row id before it", [](db::Recordset& rs) { ASSERT_TRUE(rs.moveToRowId(3 * 10)); }, 9, 9, "品10"},
        {"findRow",
         [](db::Recordset& rs) {
             rs.moveTo(
                 rs.findRow(0, [](const QVariant& v) { return v.toString() == QStringLiteral("品7"); }));
         },
         6, 6, "品7"},
        {"moveNext past the end",
         [](db::Recordset& rs) {
             rs.moveNext();
             EXPECT_TRUE(rs.eof());
             rs.moveLast();
         },
         Page - 1, Rows - 1, "品5000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db::Recordset rs = all();
        rs.openAtEnd();
        ASSERT_TRUE(rs.countPending());
        EXPECT_EQ(rs.position(), Page - 1);
        EXPECT_EQ(name(rs), QStringLiteral("品5000"));
        c.step(rs);
        EXPECT_EQ(rs.position(), c.position);
        EXPECT_EQ(name(rs), c.name);
        takeWhenCounted(rs);
        EXPECT_EQ(rs.recordCount(), Rows);
        EXPECT_EQ(rs.position(), c.counted);
        EXPECT_EQ(name(rs), c.name);
    }

    // A filtered list in a reversed order: the same rows at the same places as read from the top.
    const auto opened = [&] {
        return d->table(QStringLiteral("明细"), QStringLiteral("组 = ?"), {QStringLiteral("g3")},
                        QStringLiteral("数量 DESC"));
    };
    db::Recordset top = opened();
    db::Recordset end = opened();
    end.openAtEnd();
    ASSERT_TRUE(end.countPending());
    takeWhenCounted(end);
    ASSERT_EQ(end.recordCount(), top.recordCount());
    EXPECT_EQ(end.position(), top.recordCount() - 1);
    for (int r = 0; r < top.recordCount(); ++r)
        ASSERT_EQ(end.rowIdAt(r), top.rowIdAt(r)) << r;

    // A list of a page or less is known by the read itself.
    db::Recordset small = d->table(QStringLiteral("明细"), QStringLiteral("rowid <= 30"));
    small.openAtEnd();
    EXPECT_FALSE(small.countPending());
    EXPECT_EQ(small.recordCount(), 10);
    EXPECT_EQ(name(small), QStringLiteral("品10"));
}

TEST_F(AtEndTest, WritesWhileTheCountIsToComeKeepItRight) {
    // This recordset's delete and change: counted again after them.
    db::Recordset rs = all();
    rs.openAtEnd();
    rs.deleteCurrent();
    EXPECT_TRUE(rs.eof());
    rs.moveLast();
    EXPECT_EQ(name(rs), QStringLiteral("品4999"));
    rs.edit();
    rs.setValue(QStringLiteral("名称"), QStringLiteral("改"));
    rs.update();
    ASSERT_TRUE(rs.countPending());
    takeWhenCounted(rs);
    EXPECT_EQ(rs.recordCount(), Rows - 1);
    EXPECT_EQ(rs.position(), Rows - 2);
    EXPECT_EQ(name(rs), QStringLiteral("改"));
    rs.moveFirst();
    EXPECT_EQ(name(rs), QStringLiteral("品1"));

    // An add counts first and is the last row.
    db::Recordset added = all();
    added.openAtEnd();
    added.addNew();
    added.setValue(QStringLiteral("名称"), QStringLiteral("新"));
    added.update();
    EXPECT_FALSE(added.countPending());
    EXPECT_EQ(added.recordCount(), Rows);
    EXPECT_EQ(added.position(), Rows - 1);
    EXPECT_EQ(name(added), QStringLiteral("新"));

    // Another's write: the count is made again here and the current row kept by its row id.
    db::Recordset other = all();
    other.openAtEnd();
    ASSERT_TRUE(other.moveToRowId(3 * 4990));
    d->exec(QStringLiteral("DELETE FROM 明细 WHERE rowid IN (6, 9)"));
    takeWhenCounted(other);
    EXPECT_EQ(other.recordCount(), Rows - 2);
    EXPECT_EQ(other.rowId(), 3 * 4990);
    EXPECT_EQ(other.position(), 4990 - 1 - 2); // 品2 and 品3 went

    // In the grid: a delete before the count comes, then the rows read again.
    ui::DataGrid grid;
    grid.resize(600, 400);
    grid.setRecordsetAtEnd(all());
    grid.recordset().deleteCurrent();
    grid.reread();
    EXPECT_EQ(grid.rowCount(), Rows - 3);
    ASSERT_TRUE(waitFor([&] { return !grid.recordset().countPending(); }));
    grid.moveLast();
    EXPECT_EQ(grid.currentRow(), Rows - 4);
    EXPECT_EQ(grid.recordset().position(), Rows - 4);
    EXPECT_EQ(grid.currentRowId(), 3 * 4999);
    EXPECT_EQ(grid.currentText(QStringLiteral("名称")), QStringLiteral("改")); // changed above
}

TEST_F(AtEndTest, ACountThatFailsIsMadeHereOrReported) {
    // The second connection cannot reach the file (renamed under the open one): counted on this one.
    {
        db::Recordset rs = all();
        const QString moved = path + QStringLiteral(".moved");
        ASSERT_TRUE(QFile::rename(path, moved));
        rs.openAtEnd();
        ASSERT_TRUE(rs.countRunning());
        rs.countDone().waitForFinished();
        ASSERT_TRUE(QFile::rename(moved, path));
        rs.takeCount();
        EXPECT_FALSE(rs.countPending());
        EXPECT_EQ(rs.recordCount(), Rows);
        EXPECT_EQ(rs.position(), Rows - 1);
    }
    // The table is gone before the count is taken: the grid says so and keeps the page it shows.
    ui::ScriptedPrompts prompts;
    ui::DataGrid grid;
    grid.resize(600, 400);
    grid.setRecordsetAtEnd(all());
    d->dropTable(QStringLiteral("明细"));
    ASSERT_TRUE(waitFor([&] { return !prompts.shown().empty(); }));
    EXPECT_EQ(prompts.shown().front().icon, prompts::Icon::Error);
    EXPECT_TRUE(prompts.last().contains(QStringLiteral("明细"))) << prompts.last().toStdString();
    EXPECT_EQ(grid.model()->rowCount(), Page);
    EXPECT_TRUE(grid.recordset().countPending());
    EXPECT_THROW(grid.recordset().recordCount(), db::DbError);
}

TEST_F(AtEndTest, ACountStoppedWhileTheBooksCloseIsNotTakenAndIsMadeHereWhenNeeded) {
    testing_support::HeldCount held; // a count that would never end on its own
    db::Recordset rs = all();
    rs.openAtEnd();
    ASSERT_TRUE(rs.countRunning());
    ASSERT_TRUE(waitFor([&] { return held.reached() == 1; }));
    EXPECT_EQ(db::Recordset::backgroundCounts(), 1);
    db::Recordset::stopBackgroundCounts();
    rs.countDone().waitForFinished();
    EXPECT_EQ(held.stopped(), 1);
    EXPECT_EQ(db::Recordset::backgroundCounts(), 0);
    rs.takeCount();
    EXPECT_TRUE(rs.countPending());
    EXPECT_EQ(name(rs), QStringLiteral("品5000"));
    EXPECT_EQ(rs.recordCount(), Rows);
    EXPECT_EQ(rs.position(), Rows - 1);
    EXPECT_EQ(name(rs), QStringLiteral("品5000"));
}
