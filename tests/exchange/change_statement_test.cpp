/*
 * Checks the round trip between a ChangeStatement and the text the writers log. A statement holds
 * a table, a list of columns to set, a list of key columns and a flag; render gives the exact
 * UPDATE text, and parseChangeStatement gives back an equal statement from that shape only and
 * refuses any other text. The parsed statement's bound form checks its table and column names
 * against an open database and passes every value as a parameter, so its sql and params go
 * straight to exec. The last test reads the query plan to see which index the key uses.
 */
#include "exchange/change_statement.h"
#include "platform/db/bound_sql.h"
#include "platform/db/database.h"
#include "tests/support/qt_printers.h"

#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace exchange;

namespace {

// The key of one product: the five levels, with a blank level held as a single space, then the
// name, model and unit. The product move and product rename cases both use it as their key list.
const std::vector<ColumnValue> ProductKeyOf = {{"一级类型", "五金"}, {"二级类型", " "}, {"三级类型", " "},
                                               {"四级类型", " "},    {"五级类型", " "}, {"产品名称", "螺丝"},
                                               {"规格型号", "M4"},   {"单位", "个"}};

// The texts the writers log, each with the statement it stands for: render gives the text, parse gives
// the statement back.
TEST(ChangeStatementTest, TheWritersTextsRenderAndParseBack) {
    // The writer field only labels the trace, so a failure names the case that broke.
    struct Case {
        const char* writer;
        ChangeStatement statement;
        QString text;
    };
    // A quote inside a value is doubled in the text, so C'D renders as 'C''D'. When the fourth
    // field is true, as in every category case, the text ends with one blank after the last key;
    // when it is false there is no trailing blank.
    const Case cases[] = {
        {"category rename",
         {"发出存货", {{"二级类型", "C'D"}}, {{"一级类型", "A"}, {"二级类型", "B"}}, true},
         "UPDATE 发出存货 SET 二级类型='C''D' WHERE 一级类型='A' AND 二级类型='B' "},
        {"category rename, top level",
         {"产品明细", {{"一级类型", "B"}}, {{"一级类型", "A"}}, true},
         "UPDATE 产品明细 SET 一级类型='B' WHERE 一级类型='A' "},
        {"move of a category",
         {"商品调拔",
          {{"一级类型", "新'类"}, {"二级类型", " "}, {"三级类型", " "}, {"四级类型", " "}, {"五级类型", " "}},
          {{"一级类型", "A"}},
          true},
         "UPDATE 商品调拔 SET 一级类型='新''类',二级类型=' ',三级类型=' ',四级类型=' ',五级类型=' ' WHERE "
         "一级类型='A' "},
        {"move of one product",
         {"产品明细",
          {{"一级类型", "X"}, {"二级类型", " "}, {"三级类型", " "}, {"四级类型", " "}, {"五级类型", " "}},
          ProductKeyOf,
          false},
         "UPDATE 产品明细 SET 一级类型='X',二级类型=' ',三级类型=' ',四级类型=' ',五级类型=' ' WHERE "
         "一级类型='五金' AND 二级类型=' ' AND 三级类型=' ' AND 四级类型=' ' AND 五级类型=' ' AND "
         "产品名称='螺丝' AND 规格型号='M4' AND 单位='个'"},
        {"product rename",
         {"销售出货", {{"产品名称", "螺钉"}, {"单位", "只"}}, ProductKeyOf, false},
         "UPDATE 销售出货 SET 产品名称='螺钉',单位='只' WHERE 一级类型='五金' AND 二级类型=' ' AND "
         "三级类型=' ' AND 四级类型=' ' AND 五级类型=' ' AND 产品名称='螺丝' AND 规格型号='M4' AND "
         "单位='个'"},
        {"warehouse rename",
         {"商品调拔", {{"收货仓库", "北库"}}, {{"收货仓库", "南'库"}}, false},
         "UPDATE 商品调拔 SET 收货仓库='北库' WHERE 收货仓库='南''库'"},
        {"values holding what looks like SQL",
         {"仓库档案", {{"仓库名称", "a' WHERE 1=1; DROP TABLE x --"}}, {{"仓库名称", "''"}}, false},
         "UPDATE 仓库档案 SET 仓库名称='a'' WHERE 1=1; DROP TABLE x --' WHERE 仓库名称=''''''"},
        {"empty value",
         {"仓库档案", {{"仓库名称", ""}}, {{"仓库名称", "x"}}, false},
         "UPDATE 仓库档案 SET 仓库名称='' WHERE 仓库名称='x'"},
    };
    // Render is checked before parse, so a failure shows which direction broke. The ASSERT ends
    // the test on a refusal before *parsed is read.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.writer);
        EXPECT_EQ(c.statement.render(), c.text);
        const auto parsed = parseChangeStatement(c.text);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(*parsed, c.statement);
    }
}

TEST(ChangeStatementTest, TextsOfAnyOtherShapeAreRefused) {
    // These texts pin the exact spelling: one statement, the keyword in capitals, single blanks,
    // bare names, only quoted text literals, and keys joined by AND alone. Two trailing blanks, a
    // leading blank or a newline are refused, even though one trailing blank is accepted.
    const QString refused[] = {
        "",
        "UPDATE 发出存货 SET 仓库名称='a'",                                         // no key list
        "UPDATE 发出存货 SET 仓库名称='a' WHERE 仓库名称='b'; DROP TABLE 产品明细", // a second statement
        "UPDATE 发出存货 SET 仓库名称='a' WHERE 仓库名称='b';",
        "UPDATE 发出存货 SET 仓库名称='a' WHERE 仓库名称=(SELECT 仓库名称 FROM 仓库档案)", // a subquery
        "UPDATE 发出存货 SET 仓库名称=(SELECT 1) WHERE 仓库名称='b'",
        "DROP TABLE 产品明细",
        "UPDATE 发出存货 SET 仓库名称='a WHERE 仓库名称='b",  // a literal that does not close
        "UPDATE 发出存货 SET 仓库名称='a' WHERE 仓库名称='b", // the last literal does not close
        "UPDATE 发出存货 SET 仓库名称='a' WHERE 仓库名称='b' OR 1=1",
        "UPDATE 发出存货 SET 仓库名称='a' WHERE 仓库名称='b' OR 仓库名称='c'",
        "UPDATE 发出存货 SET 仓库名称='a' WHERE 仓库名称 LIKE 'b'",
        "UPDATE 发出存货 SET 仓库名称=仓库名称 WHERE 仓库名称='b'", // a column, not a literal
        "UPDATE 发出存货 SET 数量=1 WHERE 仓库名称='b'",            // a number, not a text
        "update 发出存货 SET 仓库名称='a' WHERE 仓库名称='b'",      // not the writers' spelling
        "UPDATE 发出存货 SET 仓库名称='a' WHERE 仓库名称='b'  ",    // two trailing blanks
        " UPDATE 发出存货 SET 仓库名称='a' WHERE 仓库名称='b'",
        "UPDATE [发出存货] SET 仓库名称='a' WHERE 仓库名称='b'", // a quoted name
        "UPDATE \"发出存货\" SET 仓库名称='a' WHERE 仓库名称='b'",
        "UPDATE main.发出存货 SET 仓库名称='a' WHERE 仓库名称='b'", // another database
        "UPDATE 发出存货 SET 仓库名称='a', 单位='b' WHERE 仓库名称='b'",
        "UPDATE 发出存货 SET 仓库名称='a' WHERE 仓库名称='b' -- x",
        "UPDATE 发出存货 SET 仓库名称='a' WHERE 仓库名称='b'\n",
        "UPDATE 发出存货 SET 仓库名称='a' WHERE 仓库名称='b' AND",
        "UPDATE 发出存货 SET WHERE 仓库名称='b'",
    };
    for (const QString& text : refused)
        EXPECT_FALSE(parseChangeStatement(text).has_value()) << text.toStdString();
}

// The parsed form runs with checked names and bound values: a value that looks like SQL stays a value.
TEST(ChangeStatementTest, TheBoundFormChecksNamesAndBindsValues) {
    // The database sits in a temporary folder, so each run starts from a new file.
    QTemporaryDir dir;
    auto db = db::Database::open(dir.filePath("t.mdb"), "pw", db::Database::Mode::CreateNew);
    db->exec("CREATE TABLE 仓库档案 (仓库名称 TEXT, 备注 TEXT)");
    // The value 南'库 is stored with one quote; in the SQL text the quote is doubled.
    db->exec("INSERT INTO 仓库档案 VALUES ('南''库', 'x'), ('东库', 'y')");
    const auto s = parseChangeStatement(
        "UPDATE 仓库档案 SET 仓库名称='北库; DROP TABLE 仓库档案' WHERE 仓库名称='南''库'");
    ASSERT_TRUE(s.has_value());
    const db::BoundSql b = s->bound(*db);
    // The parameters come in set order and then key order, with the doubled quotes of the text
    // undone.
    EXPECT_EQ(b.params, (QVariantList{"北库; DROP TABLE 仓库档案", "南'库"}));
    // Only the 南'库 row matches the key, so one row changes and 东库 is left as it was.
    EXPECT_EQ(db->exec(b.sql, b.params), 1);
    EXPECT_EQ(db->column("SELECT 仓库名称 FROM 仓库档案 ORDER BY rowid"),
              (QStringList{"北库; DROP TABLE 仓库档案", "东库"}));
    // A name the database does not hold is refused before anything runs.
    EXPECT_THROW((ChangeStatement{"仓库档案", {{"名称", "a"}}, {{"仓库名称", "b"}}, false}.bound(*db)),
                 db::DbError);
    // An unknown table is refused just as an unknown column is, before any SQL runs.
    EXPECT_THROW((ChangeStatement{"仓库", {{"仓库名称", "a"}}, {{"仓库名称", "b"}}, false}.bound(*db)),
                 db::DbError);
}

// A product's key finds its rows through the index of the product's name, not a level's index, which all the
// products of a category share; the levels keep their letter-case rule. A category's key keeps the level's.
TEST(ChangeStatementTest, AProductsKeyIsLookedUpThroughItsNamesIndex) {
    QTemporaryDir dir;
    auto db = db::Database::open(dir.filePath("t.mdb"), "pw", db::Database::Mode::CreateNew);
    // Every column is NOCASE, so the key 'wujin' matches the stored 'WUJIN'.
    db->exec(
        "CREATE TABLE 销售出货 (一级类型 TEXT COLLATE NOCASE, 二级类型 TEXT COLLATE NOCASE, 三级类型 TEXT "
        "COLLATE NOCASE, 四级类型 TEXT COLLATE NOCASE, 五级类型 TEXT COLLATE NOCASE, 产品名称 TEXT COLLATE "
        "NOCASE, 规格型号 TEXT COLLATE NOCASE, 单位 TEXT COLLATE NOCASE)");
    // Both rows share the first level, so an index on that level alone would find both rows, not
    // the one product.
    db->exec("CREATE INDEX 销售出货_一级类型 ON 销售出货 (一级类型)");
    db->exec("CREATE INDEX 销售出货_产品名称 ON 销售出货 (产品名称)");
    db->exec("INSERT INTO 销售出货 VALUES ('WUJIN',' ',' ',' ',' ','螺丝','M6','个'), ('WUJIN',' ',' ',' ',' "
             "','螺母','M6','个')");
    // The last column of each plan row is its detail text; the details are joined with ';' so a
    // plain substring match can find the index name.
    auto plan = [&](const db::BoundSql& b) {
        QStringList steps;
        for (const auto& r : db->rows("EXPLAIN QUERY PLAN " + b.sql, b.params))
            steps << r.back().toString();
        return steps.join(u';').toStdString();
    };
    const auto rename = parseChangeStatement(
        "UPDATE 销售出货 SET 产品名称='螺钉' WHERE 一级类型='wujin' AND 二级类型=' ' AND 三级类型=' ' AND "
        "四级类型=' ' AND 五级类型=' ' AND 产品名称='螺丝' AND 规格型号='M6' AND 单位='个'");
    ASSERT_TRUE(rename.has_value());
    const db::BoundSql b = rename->bound(*db);
    EXPECT_THAT(plan(b), testing::HasSubstr("销售出货_产品名称"));
    // Only the 螺丝 row matches the whole key, so one row is renamed and 螺母 keeps its name.
    EXPECT_EQ(db->exec(b.sql, b.params), 1);
    EXPECT_EQ(db->column("SELECT 产品名称 FROM 销售出货 ORDER BY rowid"), (QStringList{"螺钉", "螺母"}));

    // A key of the first level alone is a category's key, and its plan uses the level's index.
    const auto category =
        parseChangeStatement("UPDATE 销售出货 SET 一级类型='JINSHU' WHERE 一级类型='wujin' ");
    ASSERT_TRUE(category.has_value());
    EXPECT_THAT(plan(category->bound(*db)), testing::HasSubstr("销售出货_一级类型"));
}

} // namespace
