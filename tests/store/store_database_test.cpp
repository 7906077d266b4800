/*
 * Tests the shop database that the store's load makes and then checks at every start. Each test
 * goes through the fixture's loadShop, which closes the open databases, signs the shop in and runs
 * LoadCompanyDatabase. The tests cover the first start's tables, columns and seed rows, the
 * remaking of a dropped table and the refusal of a reshaped one. They also cover the decimal
 * pattern, unreadable files, the restore from the journal copy when 接收数据成功否 was left at 0, the
 * exit copy and FirstFieldValue. The helpers below turn schemas and databases into lists and maps,
 * so that one EXPECT_EQ compares them.
 */
#include "company/backup_commands.h"
#include "company/crash_journal.h"
#include "company/first_field_value.h"
#include "core/store_schema.h"
#include "platform/os/program.h"
#include "tests/store/store_fixture.h"
#include "tests/support/file_bytes.h"
#include "tests/support/table_reshape.h"

#include <QFile>
#include <QFileInfo>
#include <map>

using namespace core;
using namespace company;

namespace {

using testing_support::bytesOf;

// Names come in the schema's own order, so comparing them with ShopTables checks the order as well
// as the set.
QStringList tableNames(const db::Schema& schema) {
    QStringList out;
    for (const auto& t : schema)
        out << t.name;
    return out;
}

// Returns the first column's values in rowid order, which is the order the rows were inserted. The
// table name goes through db.quote before it is put into the SQL.
QStringList firstColumn(db::Database& db, const QString& table) {
    QStringList out;
    for (const auto& r : db.rows(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(db.quote(table))))
        out << r.value(0).toString();
    return out;
}

// Maps every table to its row count. std::map keeps its keys sorted, so two maps are equal only
// when they hold the same tables with the same counts, whatever order db.tables() gave them in.
std::map<QString, qint64> rowCounts(db::Database& db) {
    std::map<QString, qint64> out;
    for (const QString& t : db.tables())
        out[t] = db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(db.quote(t))).toLongLong();
    return out;
}

} // namespace

// The first load into an empty data folder makes storeFile(). The schema and the file must both
// list ShopTables in order, and each seed row is checked against its expected value.
TEST_F(StoreTest, FirstStartMakesTheShopFileWithItsTwentySevenTablesInOrderAndTheirSeeds) {
    ASSERT_TRUE(loadShop());
    auto& s = session();
    EXPECT_EQ(s.DatabasePath, storeFile());
    db::Database& db = *s.Db;
    const QStringList& expected = ShopTables;
    // A null date is passed because only the table names are compared here.
    EXPECT_EQ(tableNames(storeSchema(QDate())), expected);
    EXPECT_EQ(db.tables(), expected);
    EXPECT_EQ(db.columnNames(QStringLiteral("销售出货")).size(), 19);
    EXPECT_EQ(db.columnNames(QStringLiteral("商品调拔")).size(), 17);
    // The received table must have exactly the pending-send table's columns, in the same order.
    EXPECT_EQ(db.columnNames(QStringLiteral("已接收数据")),
              db.columnNames(QStringLiteral("发送数据_待接收数据")));
    EXPECT_EQ(db.columnNames(QStringLiteral("仓库档案")), QStringList{QStringLiteral("仓库名称")});

    // The warehouse table starts with one row that holds a single space.
    EXPECT_EQ(firstColumn(db, QStringLiteral("仓库档案")), QStringList{" "});
    EXPECT_EQ(firstColumn(db, QStringLiteral("已发送的最大记录")), QStringList{"XS00000000"});
    EXPECT_EQ(firstColumn(db, QStringLiteral("已执行修改最大编号")), QStringList{"00000000"});
    EXPECT_EQ(firstColumn(db, QStringLiteral("已修改记录")), QStringList{"00000000"});
    EXPECT_EQ(firstColumn(db, QStringLiteral("接收数据成功否")), QStringList{"1"});
    EXPECT_EQ(firstColumn(db, QStringLiteral("小数位数")), QStringList{"0.00"});
    EXPECT_EQ(firstColumn(db, QStringLiteral("应收帐款结算方式")),
              (QStringList{"转帐支票", "现金支票", "收现金货款", "银行电汇", "银行汇票", "其他方式"}));
    const auto confirmations =
        db.rows(QStringLiteral("SELECT 仓库名称, 接收编号, 接收日期 FROM 总店已接收记录"));
    ASSERT_EQ(confirmations.size(), 1u);
    EXPECT_EQ(confirmations[0].value(0).toString(), QStringLiteral(" "));
    EXPECT_EQ(confirmations[0].value(1).toString(), QStringLiteral("XS00000000"));
    // The seed row's date equals the WorkDate that signInShop sets.
    EXPECT_EQ(confirmations[0].value(2).toDate(), QDate(2026, 3, 5));
    const auto print = db.rows(QStringLiteral("SELECT * FROM 出库报表设置 ORDER BY rowid"));
    ASSERT_EQ(print.size(), 2u);
    EXPECT_EQ(print[0].value(0).toString(), QStringLiteral("销售单"));
    EXPECT_EQ(print[0].value(1).toString(), QStringLiteral("Brelmor"));
    EXPECT_EQ(print[1].value(0).toString(), QStringLiteral("1"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM 属性")).toInt(), 7);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT 调入表 || '.' || 调入字段 FROM 属性 WHERE 表名='现金银行' AND "
                                       "字段名='银行名称'"))
                  .toString(),
              QStringLiteral("开户银行.银行名称"));
    // The load copies the seeded pattern into the session.
    EXPECT_EQ(s.DecimalPattern, QStringLiteral("0.00"));
    // The shop's folders are the store's: no head-office backup folder is made.
    EXPECT_FALSE(QFileInfo::exists(storeDataPath() + QStringLiteral("甲店总店_数据备份")));
    // A first start shows no prompt; if one appears, its text is printed with the failure.
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(u'\n').toStdString();
}

// Only the dropped 属性 is made again, with its 7 seed rows and at the end of the table list. The
// inserted customer and the renamed warehouse are kept.
TEST_F(StoreTest, AMissingTableComesBackWithItsSeedsAndNothingElseChanges) {
    ASSERT_TRUE(loadShop());
    db::Database& db = *session().Db;
    db.exec(QStringLiteral("INSERT INTO 客户资料 (单位名称) VALUES ('某客户')"));
    db.exec(QStringLiteral("UPDATE 仓库档案 SET 仓库名称='一号店'"));
    db.exec(QStringLiteral("DROP TABLE 属性"));
    // Counted while 属性 is absent, so that key is erased from the later map before the two maps are
    // compared.
    auto before = rowCounts(db);
    ASSERT_TRUE(loadShop());
    auto after = rowCounts(*session().Db);
    EXPECT_EQ(after[QStringLiteral("属性")], 7);
    after.erase(QStringLiteral("属性"));
    EXPECT_EQ(after, before);
    EXPECT_EQ(firstColumn(*session().Db, QStringLiteral("仓库档案")), QStringList{"一号店"});
    EXPECT_EQ(session().Db->tables().last(), QStringLiteral("属性"));
}

// A table of the shop's books in another shape is refused with the file, the table and the column named,
// and the file is left as it was: nothing created, nothing put back.
TEST_F(StoreTest, ATableOfASchemaNameWithOtherColumnsIsRefusedAndLeftAsItIs) {
    // Each case names a table, the change made to it, and the reason the refusal prompt must give.
    const struct {
        const char16_t* table;
        // The table made over with these columns, in this order; "TEXT <column>": that column declared
        // "TEXT" in its place; "VIEW": a view of the table's name in its place.
        const char* columns;
        const char16_t* told;
    } cases[] = {
        {u"属性", "别的", u"表“属性”缺少字段“表名”"},
        {u"销售出货",
         "一级类型,二级类型,三级类型,四级类型,五级类型,销售单号,购货单位,产品名称,规格型号,单位,单价,总价",
         u"表“销售出货”缺少字段“数量”"},
        {u"已接收数据",
         "一级类型,二级类型,三级类型,四级类型,五级类型,调拔单号,附加说明,调拔日期,发货仓库,收货仓库,产品名称,"
         "规格型号,"
         "单位,经办人员,数量,备注,发送否",
         u"表“已接收数据”的字段“数量”不在原来的位置"},
        {u"销售出货", "TEXT 数量", u"表“销售出货”的字段“数量”的类型不对（应存数字，却存文字）"},
        {u"产品明细", "TEXT 单价", u"表“产品明细”的字段“单价”的类型不对（应存数字，却存文字）"},
        {u"销售出货", "VIEW", u"“销售出货”不是数据表（是视图）"},
    };
    // Every case starts from a new file, because a refused file is left as it was and would
    // otherwise carry over into the next case.
    for (const auto& c : cases) {
        const QString table = QString::fromUtf16(c.table);
        SCOPED_TRACE(table.toStdString());
        QFile::remove(storeFile());
        ASSERT_TRUE(loadShop());
        const QString columns = QString::fromUtf8(c.columns);
        // A case of VIEW swaps the table for a view. A case starting "TEXT " retypes the named
        // column; mid(5) drops those five characters. Any other case rebuilds the table with the
        // comma-separated columns.
        if (columns == QLatin1String("VIEW"))
            testing_support::replaceByView(*session().Db, table);
        else if (columns.startsWith(QLatin1String("TEXT ")))
            testing_support::retypeColumn(*session().Db, table, columns.mid(5), QStringLiteral("TEXT"));
        else
            testing_support::reshapeTable(*session().Db, table, columns.split(u','));
        // With 客户资料 also dropped, the byte comparison below shows the refusal comes before any
        // missing table is made.
        session().Db->dropTable(QStringLiteral("客户资料")); // a missing table is not made either
        // Closed first, so the bytes read next are the file as the next load finds it.
        session().closeDatabases();
        const QByteArray before = bytesOf(storeFile());
        prompts.clear();
        // Returns false both when the load fails and when it ended the program.
        EXPECT_FALSE(loadShop());
        EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("数据文件“%1”已损坏：%2，本系统将自动退出！")
                                                   .arg(storeFile(), QString::fromUtf16(c.told))});
        // No database stays open after a refusal.
        EXPECT_FALSE(session().Db);
        EXPECT_EQ(bytesOf(storeFile()), before);
    }
    // Tables of the shop's own making, in any shape, are let be.
    QFile::remove(storeFile());
    // A table whose name is not in the schema, here 用户自建_甲, is not checked, so the next load gives
    // no prompt.
    ASSERT_TRUE(loadShop());
    session().Db->exec(QStringLiteral("CREATE TABLE 用户自建_甲 (别的 TEXT)"));
    prompts.clear();
    ASSERT_TRUE(loadShop());
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(u'\n').toStdString();
}

// Case "0.000" is read as stored. Case " " gives the default "0.00". With no row, the previous
// "0.0" stays.
TEST_F(StoreTest, TheDecimalPatternIsReadAtEveryStart) {
    struct Case {
        const char* stored; // nullptr: the table has no row
        const char* before;
        const char* expected;
    } cases[] = {
        {"0.000", "0.00", "0.000"},
        {" ", "0.0", "0.00"},
        {nullptr, "0.0", "0.0"},
    };
    // One load before the loop opens session().Db for every case's edits.
    ASSERT_TRUE(loadShop());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        db::Database& db = *session().Db;
        // Clearing the table first leaves at most the one row that the case inserts.
        db.exec(QStringLiteral("DELETE FROM 小数位数"));
        if (c.stored)
            db.exec(QStringLiteral("INSERT INTO 小数位数 (位数) VALUES (?)"), {QString::fromUtf8(c.stored)});
        session().DecimalPattern = QString::fromUtf8(c.before);
        ASSERT_TRUE(loadShop());
        EXPECT_EQ(session().DecimalPattern, QString::fromUtf8(c.expected));
    }
}

TEST_F(StoreTest, AnEmptyOrUnreadableShopFileIsReportedAndNeverBecomesNewBooks) {
    // Covers an empty file and a file of plain text. Each must give exactly one prompt naming the
    // shop file and leave the file's bytes unchanged, so the load never replaces it with new
    // books.
    for (const QByteArray& content : {QByteArray(), QByteArray("no database here")}) {
        // signInShop creates the data folder, so the write below can open the file.
        signInShop();
        {
            // The scope closes f before the load reads the file.
            QFile f(storeFile());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        prompts.clear();
        EXPECT_FALSE(loadShop());
        EXPECT_EQ(prompts.texts().size(), 1);
        EXPECT_TRUE(prompts.last().contains(QStringLiteral("甲店门店数据.mdb")))
            << prompts.last().toStdString();
        EXPECT_EQ(bytesOf(storeFile()), content);
        QFile::remove(storeFile());
    }
}

// The journal copy is taken, the flag is set to 0, and a row is written before the databases
// close, as if the program ended in mid-change. The next load must bring back the copy, so the row
// is gone, and set the flag back to "1" without any prompt.
TEST_F(StoreTest, AFlagLeftAtZeroIsRestoredAtTheNextStart) {
    ASSERT_TRUE(loadShop());
    const QString journal = storeDataPath() + QStringLiteral("甲店数据交换前备份");
    // Copied before the flag drops and before the insert, so the copy holds no 客户资料 row.
    ASSERT_TRUE(CopyFileToFolder(journal, session().DatabasePath, QStringLiteral("甲店门店数据.mdb")));
    ASSERT_TRUE(SetModifyFlag(QStringLiteral("0")));
    session().Db->exec(QStringLiteral("INSERT INTO 客户资料 (单位名称) VALUES ('半途写入')"));
    session().closeDatabases(); // the program ends in the middle of the change

    ASSERT_TRUE(loadShop());
    EXPECT_EQ(session().Db->scalar(QStringLiteral("SELECT count(*) FROM 客户资料")).toInt(), 0);
    EXPECT_EQ(ReadModifyFlag(QStringLiteral("接收数据成功否")), QStringLiteral("1"));
    EXPECT_TRUE(session().AdoConn);
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(u'\n').toStdString();
}

// Without a journal copy, the load shows RestoreFailedText, keeps the flag at "0" and keeps the
// row written after it.
TEST_F(StoreTest, ARestoreWithoutAJournalCopyLeavesTheFlagAtZeroAndTellsTheUser) {
    ASSERT_TRUE(loadShop());
    ASSERT_TRUE(SetModifyFlag(QStringLiteral("0")));
    session().Db->exec(QStringLiteral("INSERT INTO 客户资料 (单位名称) VALUES ('留下')"));
    // loadShop closes the open databases itself before it reloads.
    ASSERT_TRUE(loadShop());
    EXPECT_EQ(prompts.texts(), QStringList{RestoreFailedText});
    EXPECT_EQ(ReadModifyFlag(QStringLiteral("接收数据成功否")), QStringLiteral("0"));
    EXPECT_EQ(session().Db->scalar(QStringLiteral("SELECT count(*) FROM 客户资料")).toInt(), 1);
}

// The exit folder is removed first, so the compared copy can only come from this ExitWithBackup.
TEST_F(StoreTest, TheExitCopyEqualsTheLiveFile) {
    ASSERT_TRUE(loadShop());
    session().Db->exec(QStringLiteral("INSERT INTO 客户资料 (单位名称) VALUES ('某客户')"));
    const QString exitFolder = storeDataPath() + QStringLiteral("甲店退出前数据备份");
    QDir(exitFolder).removeRecursively();
    ExitWithBackup();
    // The exit must end the program exactly once.
    EXPECT_EQ(programEnds, 1);
    const QByteArray live = bytesOf(storeFile());
    // An empty live file would make the equality below pass for nothing.
    ASSERT_FALSE(live.isEmpty());
    EXPECT_EQ(bytesOf(exitFolder + QStringLiteral("/甲店门店数据.mdb")), live);
}

// Expects the first row's value, an empty QString for a table with no rows, the earlier of two
// inserted rows, and db::DbError for an unknown column or table.
TEST_F(StoreTest, FirstFieldValueReadsTheFirstRowOrGivesEmptyText) {
    ASSERT_TRUE(loadShop());
    db::Database& db = *session().Db;
    EXPECT_EQ(FirstFieldValue(db, QStringLiteral("仓库档案"), QStringLiteral("仓库名称")),
              QStringLiteral(" "));
    // 总店主仓库 has no seed row, so the result is an empty QString.
    EXPECT_EQ(FirstFieldValue(db, QStringLiteral("总店主仓库"), QStringLiteral("仓库名称")), QString());
    db.exec(QStringLiteral("INSERT INTO 总店主仓库 (仓库名称) VALUES ('总仓'), ('别的')"));
    EXPECT_EQ(FirstFieldValue(db, QStringLiteral("总店主仓库"), QStringLiteral("仓库名称")),
              QStringLiteral("总仓"));
    EXPECT_THROW(FirstFieldValue(db, QStringLiteral("总店主仓库"), QStringLiteral("没有")), db::DbError);
    EXPECT_THROW(FirstFieldValue(db, QStringLiteral("没有的表"), QStringLiteral("仓库名称")), db::DbError);
}
