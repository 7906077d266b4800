// Company files whose tables another tool changed: a table of the books that lacks a column or holds one
// out of its place is refused at the load, naming the file, the table and the column, before anything is
// written; the shapes the books may legitimately have still open.
#include "company/company_bootstrap.h"
#include "company/crash_journal.h"
#include "core/company_schema.h"
#include "core/session.h"
#include "platform/db/database.h"
#include "platform/db/table_def.h"
#include "platform/os/settings_file.h"
#include "tests/support/file_bytes.h"
#include "tests/support/program_fixture.h"
#include "tests/support/table_reshape.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>

using namespace core;
using namespace company;
using testing_support::bytesOf;
using testing_support::movedToEnd;
using testing_support::replaceByView;
using testing_support::reshapeTable;
using testing_support::retypeColumn;
using testing_support::without;

namespace {

// Fixture whose companies are built by the real bootstrap and then altered with the session
// closed, so each load meets the altered file as a fresh start would.
class CompanyLayoutTest : public testing_support::ProgramFolderTest {
  protected:
    QString file() const { return dataPath() + QStringLiteral("甲公司进销存数据.mdb"); }
    // A company made through the real bootstrap, then changed by `change` with the program closed.
    void makeCompany(const QString& kind, const std::function<void(db::Database&)>& change) {
        // Removing the file makes openCompany create it anew, so every loop case starts from the
        // bootstrap's layout and not from the previous case's damage.
        QFile::remove(file());
        openCompany(QStringLiteral("甲公司"), kind);
        // The session's connections are closed before the file is opened directly, so `change` is
        // the only writer and the next load reopens the file from disk.
        session().reset();
        auto d = db::Database::open(file(), os::databasePassword());
        change(*d);
    }
};

// One way of damaging a table: `kind` is the company kind given to both the bootstrap and the
// sign-in, and `told` is the detail text the refusal must carry.
struct Refused {
    const char* kind;
    const char16_t* table;
    // Inserted: a column of its own before it; AsText / AsNumber: declared "TEXT" / "DOUBLE" as a database
    // tool writes it; View: the table renamed and a view of its name reading it.
    enum Change { Dropped, Moved, Inserted, AsText, AsNumber, View } change;
    // Empty for View, where the whole table is replaced rather than one column.
    const char16_t* column;
    const char16_t* told; // after "数据文件“…”已损坏："
};

// Moved and Inserted give the same wording: putting 备用 before every column shifts 成功否 off its
// place just as moving a column to the end shifts the columns after it.
const Refused RefusedCases[] = {
    {"商业企业存货管理", u"进货数据", Refused::Dropped, u"数量", u"表“进货数据”缺少字段“数量”"},
    {"商业企业存货管理", u"进货数据", Refused::Dropped, u"进货单号", u"表“进货数据”缺少字段“进货单号”"},
    {"商业企业存货管理", u"发出存货", Refused::Dropped, u"经办人员", u"表“发出存货”缺少字段“经办人员”"},
    {"商业企业存货管理", u"发出存货", Refused::Dropped, u"门店编号", u"表“发出存货”缺少字段“门店编号”"},
    {"商业企业存货管理", u"产品明细", Refused::Moved, u"单价", u"表“产品明细”的字段“单价”不在原来的位置"},
    {"商业企业存货管理", u"入库报表设置", Refused::Dropped, u"报表脚", u"表“入库报表设置”缺少字段“报表脚”"},
    {"商业企业存货管理", u"修改数据成功否", Refused::Inserted, u"成功否",
     u"表“修改数据成功否”的字段“成功否”不在原来的位置"},
    {"工业企业存货管理", u"发出存货", Refused::Dropped, u"所属项目", u"表“发出存货”缺少字段“所属项目”"},
    {"工业企业存货管理", u"销售出货", Refused::Moved, u"出货单号",
     u"表“销售出货”的字段“出货单号”不在原来的位置"},
    {"工业企业存货管理", u"商品调拔", Refused::Dropped, u"发送否", u"表“商品调拔”缺少字段“发送否”"},
    {"商业企业存货管理", u"产品明细", Refused::AsText, u"数量",
     u"表“产品明细”的字段“数量”的类型不对（应存数字，却存文字）"},
    {"商业企业存货管理", u"进货数据", Refused::AsText, u"数量",
     u"表“进货数据”的字段“数量”的类型不对（应存数字，却存文字）"},
    {"工业企业存货管理", u"销售出货", Refused::AsText, u"单价",
     u"表“销售出货”的字段“单价”的类型不对（应存数字，却存文字）"},
    {"商业企业存货管理", u"产品明细", Refused::AsNumber, u"规格型号",
     u"表“产品明细”的字段“规格型号”的类型不对（应存文字，却存数字）"},
    {"商业企业存货管理", u"进货数据", Refused::AsText, u"进货日期",
     u"表“进货数据”的字段“进货日期”的类型不对（应存日期，却存文字）"},
    {"商业企业存货管理", u"进货数据", Refused::View, u"", u"“进货数据”不是数据表（是视图）"},
    {"工业企业存货管理", u"产品明细", Refused::View, u"", u"“产品明细”不是数据表（是视图）"},
};

} // namespace

TEST_F(CompanyLayoutTest, ATableThatLostOrMovedAColumnIsRefusedAtTheLoadAndTheFileLeftAsItWas) {
    for (const Refused& c : RefusedCases) {
        const QString table = QString::fromUtf16(c.table), column = QString::fromUtf16(c.column);
        SCOPED_TRACE((table + u' ' + column).toStdString());
        // Dropped and Moved rebuild the table from its current column names with `column` left out
        // or put last; Inserted rebuilds it with 备用 in front of all of them.
        makeCompany(QString::fromUtf8(c.kind), [&](db::Database& d) {
            switch (c.change) {
            case Refused::AsText:
                return retypeColumn(d, table, column, QStringLiteral("TEXT"));
            case Refused::AsNumber:
                return retypeColumn(d, table, column, QStringLiteral("DOUBLE"));
            case Refused::View:
                return replaceByView(d, table);
            case Refused::Dropped:
                return reshapeTable(d, table, without(d, table, column));
            case Refused::Moved:
                return reshapeTable(d, table, movedToEnd(d, table, column));
            case Refused::Inserted:
                return reshapeTable(d, table, QStringList{QStringLiteral("备用")} + d.columnNames(table));
            }
        });
        // Taken after the damage and before the load, so an equal file afterwards shows the
        // refusal wrote nothing, not even the bootstrap's own additions.
        const QByteArray before = bytesOf(file());
        signIn(QStringLiteral("甲公司"), QString::fromUtf8(c.kind));
        // Prompts and end count from building the company are cleared, so exactly one message and
        // one program end are expected from the load.
        prompts.clear();
        programEnds = 0;
        EXPECT_FALSE(LoadCompanyDatabase());
        // The expected message wraps `told` in the file's path, and it must be the only prompt
        // shown.
        EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("数据文件“%1”已损坏：%2，本系统将自动退出！")
                                                   .arg(file(), QString::fromUtf16(c.told))});
        ASSERT_FALSE(prompts.shown().empty());
        EXPECT_EQ(prompts.shown().back().icon, prompts::Icon::Error);
        EXPECT_EQ(programEnds, 1);
        // A refused load leaves the session with no open database.
        EXPECT_FALSE(session().Db);
        EXPECT_EQ(bytesOf(file()), before) << "the refused file was written";
        // Closes what the load left before the next case removes and rebuilds the file.
        session().reset();
    }
}

// An unfinished change leaves the flag "0" and a journal copy: the damaged file is refused before the copy
// is put back over it.
TEST_F(CompanyLayoutTest, ADamagedFileIsRefusedBeforeTheJournalCopyIsPutBack) {
    // The journal copy is taken while the file is still sound and the flag is then set to "0", so
    // the next start sees an unfinished change with a good copy to put back.
    openCompany(QStringLiteral("甲公司"), CommercialKind);
    ASSERT_TRUE(
        CopyFileToFolder(JournalFolder(), session().DatabasePath, QStringLiteral("甲公司进销存数据.mdb")));
    ASSERT_TRUE(SetModifyFlag(QStringLiteral("0")));
    // The damage comes after the copy: only the live file lacks 数量.
    reshapeTable(*session().Db, QStringLiteral("进货数据"),
                 without(*session().Db, QStringLiteral("进货数据"), QStringLiteral("数量")));
    session().reset();
    const QByteArray before = bytesOf(file());
    signIn(QStringLiteral("甲公司"), CommercialKind);
    programEnds = 0;
    EXPECT_FALSE(LoadCompanyDatabase());
    EXPECT_EQ(programEnds, 1);
    EXPECT_TRUE(prompts.last().contains(QStringLiteral("表“进货数据”缺少字段“数量”")))
        << prompts.last().toStdString();
    // An unchanged file shows the layout check ran before the restore; had the copy been put back
    // first, the file would differ.
    EXPECT_EQ(bytesOf(file()), before);
}

// Every case must open through openCompany with no prompt at all and leave 主仓库 present.
TEST_F(CompanyLayoutTest, TheShapesTheBooksMayHoldStillOpen) {
    const struct {
        const char* what;
        const char* kind;
        std::function<void(db::Database&)> change;
    } cases[] = {
        {"sound", "商业企业存货管理", [](db::Database&) {}},
        {"a column added after the layout's", "商业企业存货管理",
         [](db::Database& d) {
             // The added column goes after all existing ones, so the layout's columns keep their
             // positions.
             QStringList names = d.columnNames(QStringLiteral("进货数据"));
             names << QStringLiteral("自加字段");
             reshapeTable(d, QStringLiteral("进货数据"), names);
         }},
        {"a commercial 发出存货 in the requisition layout", "商业企业存货管理",
         [](db::Database& d) {
             // The table is replaced by core::requisitionLayout(), which the check must take as an
             // allowed shape of this table.
             d.dropTable(QStringLiteral("发出存货"));
             d.createTable(QStringLiteral("发出存货"), core::requisitionLayout());
         }},
        {"columns declared in other words of their kind", "商业企业存货管理",
         [](db::Database& d) {
             // Declared types that differ in wording but hold the same kind of value: REAL and
             // INTEGER for numbers, VARCHAR(50) and TEXT for text, DATETIME for a date.
             retypeColumn(d, QStringLiteral("进货数据"), QStringLiteral("数量"), QStringLiteral("REAL"));
             retypeColumn(d, QStringLiteral("进货数据"), QStringLiteral("单价"), QStringLiteral("INTEGER"));
             retypeColumn(d, QStringLiteral("产品明细"), QStringLiteral("产品名称"),
                          QStringLiteral("VARCHAR(50)"));
             retypeColumn(d, QStringLiteral("产品明细"), QStringLiteral("备注"), QStringLiteral("TEXT"));
             retypeColumn(d, QStringLiteral("发出存货"), QStringLiteral("发货日期"),
                          QStringLiteral("DATETIME"));
         }},
        {"a view and an index of names the books do not use", "商业企业存货管理",
         [](db::Database& d) {
             // Objects whose names are not tables of the books are not checked.
             d.exec(QStringLiteral("CREATE VIEW 用户自建_视图 AS SELECT 产品名称 FROM 产品明细"));
             d.exec(QStringLiteral("CREATE INDEX 用户自建_索引 ON 产品明细 (规格型号)"));
         }},
        {"user tables and a missing table", "工业企业存货管理",
         [](db::Database& d) {
             d.exec(QStringLiteral("CREATE TABLE 用户自建_甲 (名称 TEXT)"));
             d.exec(QStringLiteral("CREATE TABLE 用户自建_乙 (数量 REAL, 单价 REAL, 名称 TEXT)"));
             d.dropTable(QStringLiteral("主仓库"));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        makeCompany(QString::fromUtf8(c.kind), c.change);
        prompts.clear();
        openCompany(QStringLiteral("甲公司"), QString::fromUtf8(c.kind));
        EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(u'\n').toStdString();
        ASSERT_TRUE(session().Db);
        EXPECT_TRUE(session().Db->hasTable(QStringLiteral("主仓库")));
        session().reset();
    }
}

// The check reads the layouts the two programs' schemas give, table by table.
TEST(LayoutDifference, TheFirstDifferingTableAndColumnAreNamed) {
    QTemporaryDir dir;
    auto d = db::Database::open(dir.filePath(QStringLiteral("t.mdb")), QStringLiteral("k"),
                                db::Database::Mode::CreateNew);
    // Both schema tables use these three columns; 表二 also accepts the second layout set just
    // below.
    const db::ColumnList abc = db::columnsFromText(QStringLiteral("甲 Text, 乙 Double, 丙 Memo"));
    // The empty braces leave the entry's other fields at their defaults.
    db::Schema schema{{QStringLiteral("表一"), abc, {}, {}, {}, {}},
                      {QStringLiteral("表二"), abc, {}, {}, {}, {}}};
    schema[1].otherLayouts = {db::columnsFromText(QStringLiteral("甲 Text, 丁 Double"))};
    using Kind = db::LayoutDifference::Kind;
    using V = db::LayoutDifference::ValueKind;
    // `one` and `two` are the columns built for 表一 and 表二; `table` and `column` are null when no
    // difference is expected.
    const struct {
        const char* one;
        const char* two; // nullptr: no such table
        const char* table;
        const char* column;
        Kind kind;
        // Compared only for OtherType rows.
        V expected = V::Other, found = V::Other; // OtherType
    } cases[] = {
        {"甲 Text, 乙 Double, 丙 Memo", nullptr, nullptr, nullptr, Kind::Missing},
        {"甲 Text, 乙 Double, 丙 Memo, 戊 Text", "甲 Text, 丁 Double", nullptr, nullptr, Kind::Missing},
        {"甲 Text, 丙 Memo", nullptr, "表一", "乙", Kind::Missing},
        {"甲 Text, 丙 Memo, 乙 Double", nullptr, "表一", "乙", Kind::Moved},
        {"乙 Double, 甲 Text, 丙 Memo", nullptr, "表一", "甲", Kind::Moved},
        {"甲 Text, 乙 Double, 丙 Memo", "甲 Text, 乙 Double", "表二", "丙", Kind::Missing},
        {"甲 Text, 乙 Double, 丙 Memo", "甲 Text", "表二", "乙", Kind::Missing},
        {"甲 Text, 乙 Double, 丙 Memo", "丁 Double, 甲 Text", "表二", "甲", Kind::Moved},
        {"甲 Memo, 乙 Long, 丙 Text", "甲 Memo, 丁 Long", nullptr, nullptr, Kind::Missing},
        {"甲 Text, 乙 Text, 丙 Memo", nullptr, "表一", "乙", Kind::OtherType, V::Number, V::Text},
        {"甲 Double, 乙 Double, 丙 Memo", nullptr, "表一", "甲", Kind::OtherType, V::Text, V::Number},
        {"甲 Text, 乙 Date, 丙 Memo", nullptr, "表一", "乙", Kind::OtherType, V::Number, V::Date},
        {"甲 Text, 乙 Double, 丙 Memo", "甲 Text, 丁 Text", "表二", "丁", Kind::OtherType, V::Number,
         V::Text},
    };
    // Every case starts from an empty database, and 用户自建_表 with a column named 丙 is rebuilt each
    // time so a user table is never taken for part of the books.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.one) + " / " + (c.two ? c.two : "-"));
        for (const QString& t : d->tables())
            d->dropTable(t);
        d->createTable(QStringLiteral("表一"), db::columnsFromText(QString::fromUtf8(c.one)));
        if (c.two) d->createTable(QStringLiteral("表二"), db::columnsFromText(QString::fromUtf8(c.two)));
        d->createTable(QStringLiteral("用户自建_表"), db::columnsFromText(QStringLiteral("丙 Text")));
        // Traced on row three: 表一 built as 甲 Text, 丙 Memo lacks 乙, the second column of abc, so
        // the result is 表一 / 乙 / Missing; 表二 absent adds nothing, as the first row shows.
        const auto found = db::firstLayoutDifference(*d, schema);
        // The first row (no 表二), the extra trailing 戊 with 表二 in its other layout, and the
        // Memo/Long spellings of text/number all expect no difference.
        if (!c.table) {
            EXPECT_FALSE(found);
            continue;
        }
        ASSERT_TRUE(found);
        EXPECT_EQ(found->table, QString::fromUtf8(c.table));
        EXPECT_EQ(found->column, QString::fromUtf8(c.column));
        EXPECT_EQ(found->kind, c.kind);
        // Row "甲 Text, 丁 Text" for 表二 is reported against its other layout: 丁 should hold a number
        // but holds text.
        if (c.kind == Kind::OtherType) {
            EXPECT_EQ(found->expected, c.expected);
            EXPECT_EQ(found->found, c.found);
        }
    }
    // A view or an index under a table's name; a trigger does not take it.
    for (const QString& t : d->tables())
        d->dropTable(t);
    d->createTable(QStringLiteral("用户自建_表"), abc);
    // A trigger named 表二 does not stand in the table's place, so nothing is found.
    d->exec(QStringLiteral("CREATE TRIGGER 表二 AFTER INSERT ON 用户自建_表 BEGIN SELECT 1; END"));
    EXPECT_FALSE(db::firstLayoutDifference(*d, schema));
    // An index named 表二 while that table is absent is reported as NotATable with the object kind
    // "index".
    d->exec(QStringLiteral("CREATE INDEX 表二 ON 用户自建_表 (甲)"));
    auto found = db::firstLayoutDifference(*d, schema);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->table, QStringLiteral("表二"));
    EXPECT_EQ(found->kind, Kind::NotATable);
    EXPECT_EQ(found->object, QStringLiteral("index"));
    // The view named 表一 is reported ahead of the index, since 表一 comes first in the schema.
    d->exec(QStringLiteral("CREATE VIEW 表一 AS SELECT * FROM 用户自建_表"));
    found = db::firstLayoutDifference(*d, schema);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->table, QStringLiteral("表一"));
    EXPECT_EQ(found->object, QStringLiteral("view"));
}
