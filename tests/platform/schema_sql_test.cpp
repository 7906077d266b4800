// A schema row is what its statement makes, as the engine loads it: the stored type and name beside the
// statement can be rewritten with the engine's writable_schema and are not believed.
#include "platform/db/database.h"
#include "platform/db/schema_sql.h"
#include "tests/support/schema_printer.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace db;

namespace {

TEST(SchemaSql, TheObjectIsReadFromTheStatementsWordsAsTheEngineReadsThem) {
    struct Case {
        const char* sql;
        const char* type;
        const char* name;
        const char* table;
        bool temporary;
    } const cases[] = {
        {"CREATE TABLE `发出存货` (`数量` DOUBLE)", "table", "发出存货", "发出存货", false},
        {"create table 发出存货(数量)", "table", "发出存货", "发出存货", false},
        {"CREATE TABLE IF NOT EXISTS \"a\"\"b\" (x)", "table", "a\"b", "a\"b", false},
        {"CREATE TABLE [使用 单位] (x)", "table", "使用 单位", "使用 单位", false},
        {"CREATE TABLE 'x''y' (x)", "table", "x'y", "x'y", false},
        {"CREATE TABLE `a``b`(x)", "table", "a`b", "a`b", false},
        {"CREATE TABLE key (x)", "table", "key", "key", false},
        {"CREATE TABLE t$1 (x)", "table", "t$1", "t$1", false},
        {"CREATE TEMP TABLE t (x)", "table", "t", "t", true},
        {"CREATE/* a */TABLE -- b\n t (x)", "table", "t", "t", false},
        {"CREATE\tTEMPORARY\r\nVIEW v AS SELECT 1", "view", "v", "v", true},
        {"CREATE VIEW 发出存货 AS SELECT * FROM 销售出货", "view", "发出存货", "发出存货", false},
        {"CREATE VIRTUAL TABLE 发出存货 USING fts4(x)", "virtual table", "发出存货", "发出存货", false},
        {"CREATE INDEX 按产品 ON 发出存货 (产品名称)", "index", "按产品", "发出存货", false},
        {"CREATE UNIQUE INDEX IF NOT EXISTS 唯一 ON `发出存货`(x)", "index", "唯一", "发出存货", false},
        {"CREATE TRIGGER 改价 AFTER UPDATE ON 发出存货 BEGIN SELECT 1; END", "trigger", "改价", "发出存货",
         false},
        {"CREATE TRIGGER 改价 BEFORE UPDATE OF 仓库名称, \"on\" ON [销售出货] BEGIN SELECT 1; END", "trigger",
         "改价", "销售出货", false},
        {"CREATE TRIGGER t INSTEAD OF INSERT ON v BEGIN SELECT 1; END", "trigger", "t", "v", false},
        {"CREATE TEMP TRIGGER 记账 AFTER INSERT ON main.发出存货 BEGIN SELECT 1; END", "trigger", "记账",
         "发出存货", true},
        {"create trigger IF not EXISTS t delete on x begin select 1; end", "trigger", "t", "x", false},
        // Only ASCII letters fold: a keyword spelt with another letter is a name to the engine.
        {"CREATE TABLE \xC4\xB0NDEX (x)", "table", "\xC4\xB0NDEX", "\xC4\xB0NDEX", false},
        {"CREATE \xC4\xB0NDEX i ON t (x)", "", "", "", false},
        {"CREATE TABLE IF NOT EXI\xC5\xBFTS t (x)", "", "", "", false},
        // Statements that make none of these.
        {"CREATE", "", "", "", false},
        {"CREATE TABLE", "", "", "", false},
        {"CREATE TABLE \"unclosed", "", "", "", false},
        {"CREATE INDEX i", "", "", "", false},
        {"DROP TABLE t", "", "", "", false},
        {"CREATE SEQUENCE s", "", "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        const CreatedObject o = createdObject(QString::fromUtf8(c.sql));
        EXPECT_EQ(o.type, QString::fromUtf8(c.type));
        EXPECT_EQ(o.name, QString::fromUtf8(c.name));
        EXPECT_EQ(o.table, QString::fromUtf8(c.table));
        EXPECT_EQ(o.temporary, c.temporary);
    }
}

// Rows whose type, name or table a tool rewrote: the schema's objects and tables are what the engine
// loads, and a table's constraint index (no statement) keeps the name the engine finds it by.
TEST(SchemaSql, TheSchemasObjectsAreWhatTheEngineLoadsWhateverTheRowsSay) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("标签.mdb"));
    {
        auto d = Database::open(path, QStringLiteral("384961"), Database::Mode::CreateNew);
        for (const char* sql :
             {"CREATE TABLE 发出存货 (产品名称 TEXT UNIQUE, 数量 DOUBLE)",
              "CREATE TABLE 销售出货 (产品名称 TEXT, 数量 DOUBLE)",
              "CREATE VIEW 视 AS SELECT * FROM 销售出货",
              "CREATE TRIGGER 改价 AFTER UPDATE ON 发出存货 BEGIN SELECT 1; END",
              "CREATE INDEX 按产品 ON 销售出货 (产品名称)", "PRAGMA writable_schema=ON",
              "UPDATE sqlite_master SET type='index', tbl_name='销售出货' WHERE name='改价'",
              "UPDATE sqlite_master SET type='table' WHERE name='视'",
              "UPDATE sqlite_master SET type='trigger', name='别名' WHERE name='按产品'",
              "PRAGMA writable_schema=OFF"})
            d->exec(QString::fromUtf8(sql));
    }
    auto d = Database::open(path, QStringLiteral("384961"), Database::Mode::ReadOnly);
    const std::vector<SchemaObject> expected{
        {"table", "发出存货", "发出存货"}, {"index", "sqlite_autoindex_发出存货_1", "发出存货"},
        {"table", "销售出货", "销售出货"}, {"view", "视", "视"},
        {"trigger", "改价", "发出存货"},   {"index", "按产品", "销售出货"},
    };
    EXPECT_EQ(d->schemaObjects(), expected);
    EXPECT_EQ(d->tables(), (QStringList{"发出存货", "销售出货"}));
    EXPECT_EQ(d->objectKind("视"), "view");
    EXPECT_EQ(d->objectKind("改价"), "");
}

} // namespace
