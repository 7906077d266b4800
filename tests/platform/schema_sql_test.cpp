// A schema row is what its statement makes, as the engine loads it: the stored type and name beside the
// statement can be rewritten with the engine's writable_schema and are not believed.
#include "platform/db/database.h"
#include "platform/db/schema_sql.h"
#include "tests/support/schema_printer.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace db;

namespace {

// The scratch file's own tables: the planted rows' indexes and triggers are on them.
const char* const BaseTables[] = {"t", "发出存货"};
// Every name the statements below write or their rows are labelled with: what the engine made is looked
// for under each of them.
const char* const WrittenNames[] = {
    "tr",   "i",  "v",    "x",    "f",   "t",   "发出存货",  "销售出货",     "按产品",
    "记账", "视", "标签", "a\"b", "a`b", "x'y", "使用 单位", "\xC4\xB0NDEX", "\xE3\x80\x80x"};

// Whether the engine compiles the statement on the connection (nothing is run).
bool compiles(sqlite3* h, const QString& sql, QString* error = nullptr) {
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    const int rc = sqlite3_prepare_v2(h, text.constData(), int(text.size()), &st, nullptr);
    if (error) *error = QString::fromUtf8(sqlite3_errmsg(h));
    sqlite3_finalize(st);
    return rc == SQLITE_OK;
}

// What the engine holds on the connection, found by asking it for each written name as each kind of
// object in the file's schema and in the scratch one, never by reading the stored rows: an index's table
// is the one whose index list names it, a trigger's the one whose insert or update fires it (its body
// writes a row into log).
std::vector<SchemaObject> heldObjects(Database& d) {
    sqlite3* h = d.handle();
    std::vector<SchemaObject> out;
    const auto add = [&out](const SchemaObject& o) {
        if (std::find(out.begin(), out.end(), o) == out.end()) out.push_back(o);
    };
    const auto firing = [&d](const QString& table, const char* change) {
        const qint64 before = d.scalar("SELECT count(*) FROM main.log").toLongLong();
        d.exec(QString::fromLatin1(change).arg(QStringLiteral("main.") + Database::quote(table)));
        return d.scalar("SELECT count(*) FROM main.log").toLongLong() > before;
    };
    for (const bool temporary : {false, true}) {
        const QString schema = temporary ? QStringLiteral("temp") : QStringLiteral("main");
        for (const char* written : WrittenNames) {
            const QString name = QString::fromUtf8(written);
            const QString in = schema + u'.' + Database::quote(name);
            if (compiles(h, "DROP TABLE " + in)) {
                QString error;
                (void)compiles(
                    h, QStringLiteral("CREATE INDEX %1.探针 ON %2 (a)").arg(schema, Database::quote(name)),
                    &error);
                const bool isVirtual = error.contains(QLatin1String("virtual tables may not be indexed"));
                add({isVirtual ? "virtual table" : "table", name, name, temporary});
            }
            if (compiles(h, "DROP VIEW " + in)) add({"view", name, name, temporary});
            if (compiles(h, "DROP INDEX " + in)) {
                for (const char* table : BaseTables)
                    for (const db::Row& index :
                         d.rows(QStringLiteral("PRAGMA %1.index_list(%2)")
                                    .arg(schema, Database::quote(QString::fromUtf8(table)))))
                        if (index.value(1).toString() == name)
                            add({"index", name, QString::fromUtf8(table), temporary});
            }
            if (compiles(h, "DROP TRIGGER " + in)) {
                for (const char* table : BaseTables)
                    for (const char* change : {"INSERT INTO %1 DEFAULT VALUES", "UPDATE %1 SET a=a"})
                        if (firing(QString::fromUtf8(table), change))
                            add({"trigger", name, QString::fromUtf8(table), temporary});
            }
        }
    }
    return out;
}

struct Planted {
    QString sql;
    QString rowType; // the type and the name stored beside the statement
    QString rowName;
};

// What the engine does with a planted row.
enum class Engine {
    Loads, // it makes what the schema's reading says
    // The statement does not begin with CREATE and a space: the engine refuses the file or makes nothing of
    // the row, and the reading reads no object in it.
    RefusesTheOpening,
    // It refuses the file for a later word: the reading may still read an object.
    RefusesALaterWord,
};

// A scratch file with its own tables, copied for each row planted after them: the row has a page of its
// own, and the copy is opened again in a fresh connection to see what the engine made of it beside what
// the schema's reading says it is.
class PlantedRows : public testing::Test {
  protected:
    // A raw key spares the key's derivation in each of the many openings, as unsynchronised writes spare
    // the disk: the copies are thrown away.
    const QString password =
        QStringLiteral("x'2DD29CA851E7B56E4697B0E1F08507293D761A05CE4D1B628663F411A8086D99'");

    void SetUp() override {
        auto d = Database::open(original(), password, Database::Mode::CreateNew);
        for (const char* table : BaseTables)
            d->exec(QStringLiteral("CREATE TABLE %1 (a)").arg(Database::quote(QString::fromUtf8(table))));
        d->exec("CREATE TABLE log (m)");
        d->exec("CREATE TABLE 占位 (a)");
        page_ = d->scalar("SELECT rootpage FROM sqlite_master WHERE name='占位'");
        own_ = heldObjects(*d);
    }

    // Each row the engine loads makes what the schema's reading says; a row it cannot load refuses the file,
    // and one whose statement does not open as the engine loads one is read as no object.
    void expectTheEngineAgrees(const Planted& p, Engine engine) {
        QString shown = p.sql;
        for (const auto& [blank, escape] :
             {std::pair{u'\t', "\\t"}, {u'\n', "\\n"}, {u'\v', "\\v"}, {u'\f', "\\f"}, {u'\r', "\\r"}})
            shown.replace(QChar(blank), QLatin1String(escape));
        SCOPED_TRACE(shown.toStdString());
        const QString path = dir_.filePath(QStringLiteral("比较.db"));
        ASSERT_TRUE(QFile::copy(original(), path));
        {
            auto d = Database::open(path, password);
            d->exec("PRAGMA synchronous=OFF");
            d->exec("PRAGMA writable_schema=ON");
            db::Transaction t(*d);
            d->exec("DELETE FROM sqlite_master WHERE name='占位'");
            d->exec(
                "INSERT INTO sqlite_master (type, name, tbl_name, rootpage, sql) VALUES (?, ?, 't', ?, ?)",
                {p.rowType, p.rowName, page_, p.sql});
            t.commit();
        }
        std::unique_ptr<Database> d;
        try {
            d = Database::open(path, password);
        } catch (const DbError& e) {
            EXPECT_EQ(e.code(), int(SQLITE_CORRUPT) + 10000) << e.what();
        }
        if (engine == Engine::Loads) {
            EXPECT_TRUE(d) << "the engine refused the row";
        } else if (engine == Engine::RefusesALaterWord) {
            EXPECT_FALSE(d) << "the engine loaded the row";
        }
        if (d) {
            d->exec("PRAGMA synchronous=OFF"); // for the writes that fire triggers
            // What the engine holds that the file's own objects are not.
            std::vector<SchemaObject> made;
            for (const SchemaObject& o : heldObjects(*d))
                if (std::find(own_.begin(), own_.end(), o) == own_.end()) made.push_back(o);
            EXPECT_EQ(made, engine == Engine::Loads ? std::vector<SchemaObject>{d->schemaObjects().back()}
                                                    : std::vector<SchemaObject>{});
        }
        d.reset();
        if (engine == Engine::RefusesTheOpening) {
            const CreatedObject read = createdObject(p.sql);
            EXPECT_EQ(read.type, QString()) << read.name.toStdString();
            EXPECT_EQ(read.name, QString());
        }
        EXPECT_TRUE(QFile::remove(path));
    }

  private:
    QString original() const { return dir_.filePath(QStringLiteral("原件.db")); }
    QTemporaryDir dir_;
    QVariant page_;
    std::vector<SchemaObject> own_;
};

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
        {"CREATE /* a */TABLE -- b\n t (x)", "table", "t", "t", false},
        {"CREATE \tTEMPORARY\r\n\vVIEW v AS SELECT 1", "view", "v", "v", true},
        {"CREATE TRIGGER tr --\v\n\vAFTER INSERT ON t BEGIN SELECT 1; END", "trigger", "tr", "t", false},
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
        // Statements the engine does not load: a word other than CREATE and a space first, a vertical tab
        // where no blank goes before it.
        {"CREATE\tTABLE t (x)", "", "", "", false},
        {" CREATE TABLE t (x)", "", "", "", false},
        {"/**/CREATE TABLE t (x)", "", "", "", false},
        {"CREATE/**/TABLE t (x)", "", "", "", false},
        {"CREATE TABLE\vt (x)", "", "", "", false},
        {"CREATE /**/\vTABLE t (x)", "", "", "", false},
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
              // A vertical tab after a space is a blank to the engine.
              "UPDATE sqlite_master SET sql=replace(sql, 'CREATE TABLE', 'CREATE '||char(11)||'TABLE') "
              "WHERE name='销售出货'",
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
    EXPECT_EQ(d->objectKind("销售出货"), "table");
    EXPECT_EQ(d->objectKind("改价"), "");
}

TEST_F(PlantedRows, EveryBlankAndCommentBetweenTheWordsIsReadAsTheEngineLoadsIt) {
    const QString body = QStringLiteral(" BEGIN INSERT INTO log VALUES (1); END");
    // The statements, their words apart; a row labelled as the engine would have written it.
    const struct {
        QStringList words;
        const char* rowType;
        const char* rowName;
    } statements[] = {
        {{"CREATE", "TRIGGER", "tr", "AFTER", "INSERT", "ON", "t" + body}, "trigger", "tr"},
        {{"CREATE", "TEMP", "TRIGGER", "IF", "NOT", "EXISTS", "记账", "BEFORE", "UPDATE", "ON",
          "发出存货" + body},
         "trigger",
         "记账"},
        {{"CREATE", "UNIQUE", "INDEX", "IF", "NOT", "EXISTS", "按产品", "ON", "发出存货", "(a)"},
         "index",
         "按产品"},
        {{"CREATE", "TEMPORARY", "VIEW", "v", "AS", "SELECT 1"}, "view", "v"},
        {{"CREATE", "TABLE", "x", "(a)"}, "table", "x"},
        {{"CREATE", "VIRTUAL", "TABLE", "f", "USING", "fts4(a)"}, "table", "f"},
    };
    enum class Loads { Everywhere, NotAfterCreate, Nowhere };
    const struct {
        const char* text;
        Loads loads;
    } blanks[] = {
        {" ", Loads::Everywhere},
        {"\t", Loads::NotAfterCreate},
        {"\n", Loads::NotAfterCreate},
        {"\v", Loads::Nowhere},
        {"\f", Loads::NotAfterCreate},
        {"\r", Loads::NotAfterCreate},
        // A run of blanks goes on over a vertical tab, whatever began it.
        {" \v", Loads::Everywhere},
        {"\t\v\v", Loads::NotAfterCreate},
        {"\n\v", Loads::NotAfterCreate},
        {"\r\n\v\f", Loads::NotAfterCreate},
        {" \v\t\n\f\r ", Loads::Everywhere},
        {"\v ", Loads::Nowhere},
        {"/* 注 */", Loads::NotAfterCreate},
        {" /* 注 */", Loads::Everywhere},
        {"/**/\v", Loads::Nowhere},
        {"/*\v*/", Loads::NotAfterCreate},
        {"-- 注\n", Loads::NotAfterCreate},
        {" -- 注\v\n", Loads::Everywhere},
        // A line comment ends before its line's end, which begins a run of blanks.
        {"-- 注\n\v", Loads::NotAfterCreate},
        {" -- 注\r\n\v", Loads::Everywhere},
    };
    for (const auto& s : statements)
        for (qsizetype place = 1; place < s.words.size(); ++place)
            for (const auto& b : blanks) {
                QString sql = s.words.first();
                for (qsizetype i = 1; i < s.words.size(); ++i)
                    sql += (i == place ? QString::fromUtf8(b.text) : QStringLiteral(" ")) + s.words[i];
                const bool loads =
                    b.loads == Loads::Everywhere || (b.loads == Loads::NotAfterCreate && place > 1);
                expectTheEngineAgrees({sql, s.rowType, s.rowName}, loads        ? Engine::Loads
                                                                   : place == 1 ? Engine::RefusesTheOpening
                                                                                : Engine::RefusesALaterWord);
            }
}

TEST_F(PlantedRows, EveryQuotingAndFormOfTheStatementsIsReadAsTheEngineLoadsIt) {
    const struct {
        const char* sql;
        const char* rowType;
        const char* rowName;
        Engine engine;
    } cases[] = {
        {"CREATE TABLE \"a\"\"b\" (a)", "table", "a\"b", Engine::Loads},
        {"CREATE TABLE `a``b`(a)", "table", "a`b", Engine::Loads},
        {"CREATE TABLE [使用 单位] (a)", "table", "使用 单位", Engine::Loads},
        {"CREATE TABLE 'x''y' (a)", "table", "x'y", Engine::Loads},
        {"CREATE INDEX [按产品] ON `发出存货` (a)", "index", "按产品", Engine::Loads},
        {"CREATE INDEX \"i\" ON 't' (a)", "index", "i", Engine::Loads},
        {"create trigger 'tr' after insert on \"t\" BEGIN INSERT INTO log VALUES (1); END", "trigger", "tr",
         Engine::Loads},
        {"CREATE TRIGGER [tr] AFTER INSERT ON `发出存货` BEGIN INSERT INTO log VALUES (1); END", "trigger",
         "tr", Engine::Loads},
        {"cReAtE TeMp TrIgGeR tr InSeRt On t BEGIN INSERT INTO log VALUES (1); END", "trigger", "tr",
         Engine::Loads},
        {"CREATE TEMP TABLE x (a)", "table", "x", Engine::Loads},
        {"CREATE TEMPORARY TABLE IF NOT EXISTS x (a)", "table", "x", Engine::Loads},
        {"CREATE TEMP VIEW v AS SELECT * FROM t", "view", "v", Engine::Loads},
        {"CREATE VIEW IF NOT EXISTS 视 AS SELECT * FROM 发出存货", "view", "视", Engine::Loads},
        {"CREATE TABLE IF NOT EXISTS 销售出货 (a)", "table", "销售出货", Engine::Loads},
        {"CREATE INDEX IF NOT EXISTS 按产品 ON 发出存货 (a)", "index", "按产品", Engine::Loads},
        {"CREATE UNIQUE INDEX i ON t (a)", "index", "i", Engine::Loads},
        {"CREATE VIRTUAL TABLE IF NOT EXISTS f USING fts4(a)", "table", "f", Engine::Loads},
        {"CREATE TABLE \xC4\xB0NDEX (a)", "table", "\xC4\xB0NDEX", Engine::Loads},
        // A blank beyond ASCII is a letter of a name to the engine.
        {"CREATE TABLE \xE3\x80\x80x (a)", "table", "x", Engine::Loads},
        {"CREATE TRIGGER tr AFTER INSERT ON main.t BEGIN INSERT INTO log VALUES (1); END", "trigger", "tr",
         Engine::Loads},
        {"CREATE TRIGGER tr BEFORE UPDATE OF [on], a ON t BEGIN INSERT INTO log VALUES (1); END", "trigger",
         "tr", Engine::Loads},
        // A row whose type and name a tool rewrote.
        {"CREATE TRIGGER 记账 AFTER INSERT ON 发出存货 BEGIN INSERT INTO log VALUES (1); END", "index",
         "标签", Engine::Loads},
        {"CREATE TEMP TRIGGER tr AFTER INSERT ON t BEGIN INSERT INTO log VALUES (1); END", "table", "t",
         Engine::Loads},
        {"CREATE VIEW 视 AS SELECT 1", "table", "标签", Engine::Loads},
        {"CREATE TABLE 销售出货 (a)", "index", "按产品", Engine::Loads},
        {"CREATE INDEX 按产品 ON t (a)", "trigger", "x", Engine::Loads},
        // Rows the engine refuses for a later word: the object named in a file other than its row's, a
        // keyword spelt with a letter beyond ASCII.
        {"CREATE TABLE main.x (a)", "table", "x", Engine::RefusesALaterWord},
        {"CREATE TEMP TRIGGER temp.tr AFTER INSERT ON t BEGIN INSERT INTO log VALUES (1); END", "trigger",
         "tr", Engine::RefusesALaterWord},
        {"CREATE \xC4\xB0NDEX i ON t (a)", "index", "i", Engine::RefusesALaterWord},
        // Statements that do not begin with CREATE and a space, whatever their words after it.
        {"CREATE\tTABLE x (a)", "table", "x", Engine::RefusesTheOpening},
        {"create\ttable x (a)", "table", "x", Engine::RefusesTheOpening},
        {"CREATE\nTABLE x (a)", "table", "x", Engine::RefusesTheOpening},
        {"CREATE\r\nTABLE x (a)", "table", "x", Engine::RefusesTheOpening},
        {"CREATE\fTABLE x (a)", "table", "x", Engine::RefusesTheOpening},
        {"CREATE\vTABLE x (a)", "table", "x", Engine::RefusesTheOpening},
        {"createtable x (a)", "table", "x", Engine::RefusesTheOpening},
        {"CREATED TABLE x (a)", "table", "x", Engine::RefusesTheOpening},
        {"create/**/table x (a)", "table", "x", Engine::RefusesTheOpening},
        {"CREATE-- 注\nTABLE x (a)", "table", "x", Engine::RefusesTheOpening},
        {" CREATE TABLE x (a)", "table", "x", Engine::RefusesTheOpening},
        {"\tcreate table x (a)", "table", "x", Engine::RefusesTheOpening},
        {"\nCREATE TABLE x (a)", "table", "x", Engine::RefusesTheOpening},
        {"/* 注 */CREATE TABLE x (a)", "table", "x", Engine::RefusesTheOpening},
        {"-- 注\nCREATE TABLE x (a)", "table", "x", Engine::RefusesTheOpening},
        {"\xEF\xBC\xA3\xEF\xBC\xB2\xEF\xBC\xA5\xEF\xBC\xA1\xEF\xBC\xB4\xEF\xBC\xA5 TABLE x (a)", "table", "x",
         Engine::RefusesTheOpening},
        {"CREATE", "table", "x", Engine::RefusesTheOpening},
        {"CREATE\tTEMP TABLE x (a)", "table", "x", Engine::RefusesTheOpening},
        {"CREATE\tVIRTUAL TABLE f USING fts4(a)", "table", "f", Engine::RefusesTheOpening},
        {"CREATE\tVIEW v AS SELECT 1", "view", "v", Engine::RefusesTheOpening},
        {"CREATE\tUNIQUE INDEX i ON t (a)", "index", "i", Engine::RefusesTheOpening},
        {"create/**/index 按产品 ON 发出存货 (a)", "index", "按产品", Engine::RefusesTheOpening},
        {"CREATE\nTRIGGER tr AFTER INSERT ON t BEGIN INSERT INTO log VALUES (1); END", "trigger", "tr",
         Engine::RefusesTheOpening},
        {"DROP TABLE t", "table", "t", Engine::RefusesTheOpening},
        {"SELECT 1", "table", "x", Engine::RefusesTheOpening},
    };
    for (const auto& c : cases)
        expectTheEngineAgrees(
            {QString::fromUtf8(c.sql), QString::fromUtf8(c.rowType), QString::fromUtf8(c.rowName)}, c.engine);
}

} // namespace
