/*
 * Tests the two scoped guards a Database connection can carry. OneTableReadGuard must let through
 * only reads of one named table and plain functions. TimeLimit must interrupt a statement that
 * runs past its limit. GuardFixture opens a new database holding two tables with the same columns:
 * twenty rows in 应付帐款 and one row in 应收帐款, so a read of the second table that slips past the guard
 * would show. Each test builds a guard in a scope, runs statements under it, then runs statements
 * after it to show the connection is unrestricted once the guard is destroyed.
 */
#include "platform/db/database.h"
#include "platform/db/statement_guards.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace db;

namespace {

struct GuardFixture : ::testing::Test {
    QTemporaryDir dir;
    std::unique_ptr<Database> d;
    void SetUp() override {
        // The file lives in the fixture's QTemporaryDir, so each test starts from an empty
        // database that is removed with the fixture.
        d = Database::open(dir.filePath(QStringLiteral("测试.mdb")), QStringLiteral("384961"),
                           Database::Mode::OpenOrCreate);
        const ColumnList columns = {{QStringLiteral("名称"), FieldType::Text},
                                    {QStringLiteral("数量"), FieldType::Double},
                                    {QStringLiteral("日期"), FieldType::Date}};
        d->createTable(QStringLiteral("应付帐款"), columns);
        d->createTable(QStringLiteral("应收帐款"), columns);
        // The quantities run from 0.7 to 19.7, and twenty rows make the eight-way self-join below
        // 20^8 rows and the two-way one exactly 400.
        for (int i = 0; i < 20; ++i)
            d->exec(QStringLiteral("INSERT INTO 应付帐款 VALUES (?,?,'2024-03-05')"),
                    {QStringLiteral("甲%1").arg(i), i + 0.7});
        // This single row is what a read that got past the guard would return; after the guard it
        // must come back as 秘密.
        d->exec(QStringLiteral("INSERT INTO 应收帐款 VALUES ('秘密',1,'2024-03-05')"));
    }
    // Compiles (and runs) the statement while the guard on 应付帐款 lives: whether it ran, and whether the
    // guard refused it.
    std::pair<bool, bool> underGuard(const QString& sql) {
        // The guard lives only for this call, so the caller's later statements run without it.
        OneTableReadGuard guard(*d, QStringLiteral("应付帐款"));
        bool ran = true;
        try {
            d->rows(sql);
        } catch (const DbError&) {
            ran = false;
        }
        // denied() is read while the guard still lives; ran false with denied false would mean the
        // engine refused the statement for another reason, which the tests count as a failure.
        return {ran, guard.denied()};
    }
};

TEST_F(GuardFixture, OnlyReadsOfTheQueriedTableAndPlainFunctionsCompile) {
    struct Case {
        const char* what;
        QString sql;
        bool allowed;
    };
    // Most cases append their clause to this read of the guarded table, so whether a case passes
    // depends only on the appended part.
    const QString head = QStringLiteral("SELECT * FROM 应付帐款 WHERE ");
    const std::vector<Case> cases = {
        {"columns and the row id", head + "数量>1.7 AND rowid>0", true},
        {"Jet functions",
         head + "Trim(名称)<>'' AND VbLeft(名称,1)='甲' AND Year(日期)=2024 AND Val('2.35')>0", true},
        {"engine functions and a sub-query of the same table",
         head + "abs(数量)>(SELECT avg(数量) FROM 应付帐款) AND length(lower(名称))>0 AND date(日期) IS NOT "
                "NULL",
         true},
        {"the same table twice", QStringLiteral("SELECT count(*) FROM 应付帐款 a, 应付帐款 b"), true},
        {"another table by UNION", head + "(名称='x') UNION SELECT * FROM 应收帐款 WHERE (1=1)", false},
        {"another table in a sub-query", head + "名称 IN (SELECT 名称 FROM 应收帐款)", false},
        {"the engine's own table", head + "名称 IN (SELECT name FROM sqlite_master)", false},
        {"sqlcipher_export", head + "sqlcipher_export('main')=''", false},
        {"load_extension", head + "load_extension('libx')=1", false},
        {"a huge blob", head + "length(zeroblob(1000000000))>0", false},
        {"a recursive sub-query",
         head + "rowid IN (WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n+1 FROM r) SELECT n FROM r)",
         false},
        {"a pragma", QStringLiteral("PRAGMA key='x'"), false},
        {"attach", QStringLiteral("ATTACH 'other.mdb' AS o"), false},
        {"a write", QStringLiteral("DELETE FROM 应付帐款"), false},
        {"a new table", QStringLiteral("CREATE TABLE x (a)"), false},
    };
    // Each case gets its own guard; ran and denied must be exact opposites, so a statement that
    // failed for any reason other than the guard fails the test.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto [ran, denied] = underGuard(c.sql);
        EXPECT_EQ(ran, c.allowed);
        EXPECT_EQ(denied, !c.allowed);
    }
    // None of the refused statements ran: the DELETE case in particular left all 20 rows.
    EXPECT_EQ(d->scalar(QStringLiteral("SELECT count(*) FROM 应付帐款")).toInt(), 20);
    // The guard gone, the connection reads every table again.
    EXPECT_EQ(d->scalar(QStringLiteral("SELECT 名称 FROM 应收帐款")).toString(), QStringLiteral("秘密"));
}

TEST_F(GuardFixture, ATimeLimitStopsAStatementThatRunsOn) {
    // 20^8 rows: hours of work.
    const QString endless =
        QStringLiteral("SELECT count(*) FROM 应付帐款 a, 应付帐款 b, 应付帐款 c, 应付帐款 d, "
                       "应付帐款 e, 应付帐款 f, 应付帐款 g, 应付帐款 h");
    {
        // 50 ms is far less than the join needs, so scalar must throw with the Interrupted code
        // instead of returning.
        TimeLimit limit(*d, std::chrono::milliseconds(50));
        try {
            d->scalar(endless);
            FAIL() << "the statement ran to its end";
        } catch (const DbError& e) {
            EXPECT_EQ(e.code(), Interrupted);
        }
    }
    // Without the limit statements run to their end again.
    EXPECT_EQ(d->scalar(QStringLiteral("SELECT count(*) FROM 应付帐款 a, 应付帐款 b")).toInt(), 400);
}

} // namespace

// A statement run before the guard is not run again unchecked while the guard lives, nor one compiled
// under the guard after it.
TEST_F(GuardFixture, AStatementRunBeforeTheGuardIsCheckedAgainUnderIt) {
    const QString other = QStringLiteral("SELECT * FROM 应收帐款");
    EXPECT_EQ(d->rows(other).size(), 1u);
    // The same text ran unguarded just before; under the guard it must still be refused, giving
    // (ran false, denied true).
    EXPECT_EQ(underGuard(other), std::make_pair(false, true));
    EXPECT_EQ(d->rows(other).size(), 1u) << "the guard is gone";
    const QString own = QStringLiteral("SELECT count(*) FROM 应付帐款");
    // A statement first compiled under the guard must run, and must still give its 20 rows once
    // the guard is gone.
    EXPECT_EQ(underGuard(own), std::make_pair(true, false));
    EXPECT_EQ(d->scalar(own).toInt(), 20);
}
