/*
 * Tests rename propagation and the change log against a commercial company opened in the
 * program-folder fixture. PropagateRenamedValues takes a RecordChange, built here by copying one
 * stored row into both oldValues and newValues and overwriting named fields, rewrites the old
 * values in dependent tables and, with its third argument true, appends log rows. warehouseRows
 * and rowsHolding seed and count the same eight dependent cells, so a rename shows as a count per
 * name. AppendChangeLogEntry, NextChangeLogNumber and StoreChangeStatement are tested directly for
 * numbering, quote doubling and refusing statements the replay parser cannot read back.
 */
#include "core/session.h"
#include "masterdata/change_log.h"
#include "masterdata/rename_propagation.h"
#include "tests/support/program_fixture.h"

using namespace masterdata;

namespace {

// 南库 renamed 北'库: a statement of the warehouse writer's shape.
exchange::ChangeStatement WarehouseRename() {
    // Brace order is table, set pairs, key pairs, then a flag left false; the quote in the new
    // name is what ChangeLogNumbersAndQuotes expects doubled in the stored SQL.
    return {QStringLiteral("仓库档案"),
            {{QStringLiteral("仓库名称"), QStringLiteral("北'库")}},
            {{QStringLiteral("仓库名称"), QStringLiteral("南库")}},
            false};
}

// Each test opens a fresh company, so the change log starts with no rows and the first number is
// 00000001.
class RenameTest : public testing_support::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        openCompany(QStringLiteral("甲"), core::CommercialKind);
    }
    db::Database& db() { return *core::session().Db; }
    int count(const QString& sql, const QVariantList& p = {}) { return db().scalar(sql, p).toInt(); }

    // A change of one row of `table`: the values read from the row, with the named fields replaced.
    RecordChange change(const QString& table, const QString& where, const QVariantList& p,
                        const QMap<QString, QString>& replaced) {
        RecordChange c;
        c.table = table;
        // The replacement loop indexes newValues by position in this column list, so it relies on
        // columns() listing columns in the same order as SELECT *.
        c.fields = db().columns(table);
        // Only the first matching row is used, and at(0) fails when nothing matches, so the row
        // must be seeded first; with "1=1" the table's first row is taken.
        const auto row = db().rows(QStringLiteral("SELECT * FROM %1 WHERE %2").arg(table, where), p).at(0);
        c.oldValues = row;
        c.newValues = row;
        for (size_t i = 0; i < c.fields.size(); ++i)
            if (replaced.contains(c.fields[i].name))
                c.newValues[static_cast<int>(i)] = replaced[c.fields[i].name];
        return c;
    }
    // Puts the name in each place a warehouse can appear: one row in each of five tables with a
    // 仓库名称 column, a 商品调拔 row as sender and one as receiver, both with 发送否 '0', and one 主仓库 row,
    // eight cells in all.
    void warehouseRows(const QString& w) {
        for (const char* t : {"进货数据", "发出存货", "销售出货"})
            db().exec(QStringLiteral("INSERT INTO %1 (仓库名称, 产品名称) VALUES (?, 'x')")
                          .arg(QString::fromUtf8(t)),
                      {w});
        for (const char* t : {"总店已接收记录", "总店已接收记录_分店退库"})
            db().exec(QStringLiteral("INSERT INTO %1 (仓库名称) VALUES (?)").arg(QString::fromUtf8(t)), {w});
        db().exec(
            QStringLiteral("INSERT INTO 商品调拔 (发货仓库, 收货仓库, 发送否) VALUES (?, '其他库', '0')"),
            {w});
        db().exec(
            QStringLiteral("INSERT INTO 商品调拔 (发货仓库, 收货仓库, 发送否) VALUES ('其他库', ?, '0')"),
            {w});
        db().exec(QStringLiteral("INSERT INTO 主仓库 (名称) VALUES (?)"), {w});
    }
    // Counts the same eight cells, so a full rename moves the old name from 8 to 0 and the new one
    // from 0 to 8.
    int rowsHolding(const QString& w) {
        int n = 0;
        for (const char* t :
             {"进货数据", "发出存货", "销售出货", "总店已接收记录", "总店已接收记录_分店退库"})
            n += count(QStringLiteral("SELECT count(*) FROM %1 WHERE 仓库名称=?").arg(QString::fromUtf8(t)),
                       {w});
        n += count(QStringLiteral("SELECT count(*) FROM 商品调拔 WHERE 发货仓库=?"), {w});
        n += count(QStringLiteral("SELECT count(*) FROM 商品调拔 WHERE 收货仓库=?"), {w});
        n += count(QStringLiteral("SELECT count(*) FROM 主仓库 WHERE 名称=?"), {w});
        return n;
    }
};

} // namespace

// 进货数据 and 主仓库 are changed but not logged, so the eight cells give seven log rows: one each for
// four dependent tables, two for the sender and receiver columns of 商品调拔, and one for the
// warehouse table itself.
TEST_F(RenameTest, WarehouseRenameReachesEveryDependentColumnAndIsLoggedOnceSent) {
    db().exec(QStringLiteral("INSERT INTO 仓库档案 (仓库名称, 负责人) VALUES ('南库', '王')"));
    warehouseRows(QStringLiteral("南库"));
    warehouseRows(QStringLiteral("西库"));
    const RecordChange c = change(QStringLiteral("仓库档案"), QStringLiteral("仓库名称='南库'"), {},
                                  {{QStringLiteral("仓库名称"), QStringLiteral("北库")}});
    const PropagationResult r = PropagateRenamedValues(db(), c, true, QDate(2026, 3, 5));
    EXPECT_EQ(rowsHolding(QStringLiteral("南库")), 0);
    EXPECT_EQ(rowsHolding(QStringLiteral("北库")), 8);
    EXPECT_EQ(rowsHolding(QStringLiteral("西库")), 8) << "other warehouses are untouched";

    const auto log = db().rows(QStringLiteral(
        "SELECT 编号, 修改表名, 修改语句, 执行否, 创建时间 FROM 基础资料修改记录 ORDER BY 编号"));
    EXPECT_EQ(r.logRows, 7);
    ASSERT_EQ(log.size(), 7u);
    QMap<QString, int> perTable;
    for (size_t i = 0; i < log.size(); ++i) {
        // Numbers are eight zero-padded decimal digits counting from 1 in 编号 order; each row is
        // marked 否 in 执行否 and dated with the passed day.
        EXPECT_EQ(log[i][0].toString(), QStringLiteral("%1").arg(i + 1, 8, 10, QChar(u'0')));
        EXPECT_EQ(log[i][3].toString(), QStringLiteral("否"));
        EXPECT_EQ(log[i][4].toDate(), QDate(2026, 3, 5));
        ++perTable[log[i][1].toString()];
    }
    EXPECT_EQ(perTable, (QMap<QString, int>{{QStringLiteral("发出存货"), 1},
                                            {QStringLiteral("销售出货"), 1},
                                            {QStringLiteral("总店已接收记录"), 1},
                                            {QStringLiteral("总店已接收记录_分店退库"), 1},
                                            {QStringLiteral("商品调拔"), 2},
                                            {QStringLiteral("仓库档案"), 1}}));
    QStringList statements;
    for (const auto& row : log)
        statements << row[2].toString();
    EXPECT_TRUE(
        statements.contains(QStringLiteral("UPDATE 发出存货 SET 仓库名称='北库' WHERE 仓库名称='南库'")));
    EXPECT_TRUE(
        statements.contains(QStringLiteral("UPDATE 商品调拔 SET 收货仓库='北库' WHERE 收货仓库='南库'")));
    EXPECT_TRUE(
        statements.contains(QStringLiteral("UPDATE 仓库档案 SET 仓库名称='北库' WHERE 仓库名称='南库'")));
}

// With logging off the rename still reaches all eight cells. Partner and staff renames with
// logging on log nothing either, while the partner name reaches 联系人, 应收帐款 and 应付帐款 and the staff
// name reaches 经办人员.
TEST_F(RenameTest, NothingIsLoggedBeforeATransferWasSentOrForOtherTables) {
    db().exec(QStringLiteral("INSERT INTO 仓库档案 (仓库名称) VALUES ('南库')"));
    warehouseRows(QStringLiteral("南库"));
    PropagateRenamedValues(db(),
                           change(QStringLiteral("仓库档案"), QStringLiteral("1=1"), {},
                                  {{QStringLiteral("仓库名称"), QStringLiteral("北库")}}),
                           false, QDate(2026, 3, 5));
    EXPECT_EQ(rowsHolding(QStringLiteral("北库")), 8);

    db().exec(QStringLiteral("INSERT INTO 客户资料 (单位名称) VALUES ('旧名')"));
    db().exec(QStringLiteral("INSERT INTO 联系人 (单位名称) VALUES ('旧名')"));
    db().exec(QStringLiteral("INSERT INTO 应收帐款 (单位名称) VALUES ('旧名')"));
    db().exec(QStringLiteral("INSERT INTO 应付帐款 (单位名称) VALUES ('旧名')"));
    db().exec(QStringLiteral("INSERT INTO 人事库 (姓名) VALUES ('老王')"));
    db().exec(QStringLiteral("INSERT INTO 应收帐款 (单位名称, 经办人员) VALUES ('别家', '老王')"));
    PropagateRenamedValues(db(),
                           change(QStringLiteral("客户资料"), QStringLiteral("1=1"), {},
                                  {{QStringLiteral("单位名称"), QStringLiteral("新名")}}),
                           true, QDate(2026, 3, 5));
    PropagateRenamedValues(db(),
                           change(QStringLiteral("人事库"), QStringLiteral("1=1"), {},
                                  {{QStringLiteral("姓名"), QStringLiteral("小王")}}),
                           true, QDate(2026, 3, 5));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM 联系人 WHERE 单位名称='新名'")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM 应收帐款 WHERE 单位名称='新名'")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM 应付帐款 WHERE 单位名称='新名'")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM 应收帐款 WHERE 经办人员='小王'")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM 基础资料修改记录")), 0);
}

// Product renames match on the full eight-part oldKey, set by hand because change() does not fill
// it. Each of the four tables holds the key under 五金 and 建材, and only the 五金 row changes. The 备注
// change is left out of the SET list, which carries only 产品名称 and 单位.
TEST_F(RenameTest, ProductRenameTouchesOnlyRowsWithTheFullOldKey) {
    const char* insert =
        "INSERT INTO %1 (一级类型,二级类型,三级类型,四级类型,五级类型,产品名称,规格型号,单位,数量) "
        "VALUES (?,' ',' ',' ',' ',?,?,?,1)";
    db().exec(QString::fromUtf8(insert).arg(QStringLiteral("产品明细")),
              {QStringLiteral("五金"), QStringLiteral("螺丝"), QStringLiteral("M6"), QStringLiteral("个")});
    for (const char* t : {"进货数据", "发出存货", "销售出货", "商品调拔"})
        for (const char* cat : {"五金", "建材"})
            db().exec(
                QString::fromUtf8(insert).arg(QString::fromUtf8(t)),
                {QString::fromUtf8(cat), QStringLiteral("螺丝"), QStringLiteral("M6"), QStringLiteral("个")});
    db().exec(QStringLiteral("INSERT INTO 商品调拔 (发货仓库, 发送否) VALUES ('a', '1')"));
    RecordChange c = change(QStringLiteral("产品明细"), QStringLiteral("1=1"), {},
                            {{QStringLiteral("产品名称"), QStringLiteral("螺钉")},
                             {QStringLiteral("单位"), QStringLiteral("只")},
                             {QStringLiteral("备注"), QStringLiteral("memo")}});
    c.oldKey = {QStringLiteral("五金"), QStringLiteral(" "),    QStringLiteral(" "),  QStringLiteral(" "),
                QStringLiteral(" "),    QStringLiteral("螺丝"), QStringLiteral("M6"), QStringLiteral("个")};
    const PropagationResult r = PropagateRenamedValues(db(), c, true, QDate(2026, 3, 5));
    for (const char* t : {"进货数据", "发出存货", "销售出货", "商品调拔"}) {
        const QString table = QString::fromUtf8(t);
        EXPECT_EQ(count(QStringLiteral(
                            "SELECT count(*) FROM %1 WHERE 一级类型='五金' AND 产品名称='螺钉' AND 单位='只'")
                            .arg(table)),
                  1)
            << t;
        EXPECT_EQ(count(QStringLiteral(
                            "SELECT count(*) FROM %1 WHERE 一级类型='建材' AND 产品名称='螺丝' AND 单位='个'")
                            .arg(table)),
                  1)
            << t << ": the same product name in another category is untouched";
    }
    EXPECT_TRUE(r.statements.contains(QStringLiteral(
        "UPDATE 进货数据 SET 产品名称='螺钉',单位='只' WHERE 一级类型='五金' AND 二级类型=' ' AND 三级类型=' "
        "' "
        "AND 四级类型=' ' AND 五级类型=' ' AND 产品名称='螺丝' AND 规格型号='M6' AND 单位='个'")));
    // One log row per logged table (发出存货, 销售出货, 商品调拔) and one for the catalogue itself.
    QStringList tables = db().column(QStringLiteral("SELECT 修改表名 FROM 基础资料修改记录 ORDER BY 编号"));
    // Both lists are sorted so the comparison ignores the order rows were logged in.
    tables.sort();
    QStringList expected{QStringLiteral("产品明细"), QStringLiteral("发出存货"), QStringLiteral("销售出货"),
                         QStringLiteral("商品调拔")};
    expected.sort();
    EXPECT_EQ(tables, expected);
    // The catalogue's own log statement starts with the same SET list and leading key condition as
    // the dependent tables' statements.
    EXPECT_TRUE(db().column(QStringLiteral("SELECT 修改语句 FROM 基础资料修改记录 WHERE 修改表名='产品明细'"))
                    .first()
                    .startsWith(QStringLiteral(
                        "UPDATE 产品明细 SET 产品名称='螺钉',单位='只' WHERE 一级类型='五金'")));
}

TEST_F(RenameTest, UnchangedTextAndOtherFieldsRunNoStatement) {
    db().exec(QStringLiteral("INSERT INTO 仓库档案 (仓库名称, 负责人, 备注) VALUES ('南库', '王', ' ')"));
    // Only 负责人 and 备注 change; the warehouse name stays 南库 in old and new values, so no statement
    // runs.
    const PropagationResult r =
        PropagateRenamedValues(db(),
                               change(QStringLiteral("仓库档案"), QStringLiteral("1=1"), {},
                                      {{QStringLiteral("负责人"), QStringLiteral("李")},
                                       {QStringLiteral("备注"), QStringLiteral("x")}}),
                               true, QDate(2026, 3, 5));
    EXPECT_TRUE(r.statements.isEmpty());
}

// A log whose numbers cannot be read gives no number: "00000001" again would repeat a number the shops
// have run already.
TEST_F(RenameTest, ChangeLogThatCannotBeReadGivesNoNumber) {
    // One entry is logged, then the table is replaced by one without 编号, so reading the highest
    // number must throw DbError.
    AppendChangeLogEntry(db(), WarehouseRename(), QDate(2026, 3, 5));
    db().exec(QStringLiteral("ALTER TABLE 基础资料修改记录 RENAME TO 旧记录"));
    db().exec(QStringLiteral("CREATE TABLE 基础资料修改记录 (修改表名 TEXT)")); // without 编号
    EXPECT_THROW(NextChangeLogNumber(db()), db::DbError);
}

TEST_F(RenameTest, ChangeLogNumbersAndQuotes) {
    // The next number is one past the highest stored: after 00000001 and a hand-inserted 00000099
    // it is 00000100. The quote in 北'库 is stored doubled.
    EXPECT_EQ(NextChangeLogNumber(db()), QStringLiteral("00000001"));
    AppendChangeLogEntry(db(), WarehouseRename(), QDate(2026, 3, 5));
    db().exec(QStringLiteral("INSERT INTO 基础资料修改记录 (编号) VALUES ('00000099')"));
    EXPECT_EQ(NextChangeLogNumber(db()), QStringLiteral("00000100"));
    const auto first = db().rows(QStringLiteral("SELECT 修改表名, 修改语句 FROM 基础资料修改记录 WHERE 编号='00000001'"));
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].value(0).toString(), QStringLiteral("仓库档案"));
    EXPECT_EQ(first[0].value(1).toString(), QStringLiteral("UPDATE 仓库档案 SET 仓库名称='北''库' WHERE 仓库名称='南库'"));
    db().exec(QStringLiteral("INSERT INTO 基础资料修改记录 (编号) VALUES ('00000099')"));
    // With two rows numbered 00000099 the store returns false and shows an error prompt; with a
    // number no row holds it throws DbError.
    EXPECT_FALSE(StoreChangeStatement(db(), WarehouseRename(), QStringLiteral("00000099")));
    EXPECT_EQ(prompts.last(), QStringLiteral("在修改时发生错误！"));
    EXPECT_THROW((void)StoreChangeStatement(db(), WarehouseRename(), QStringLiteral("12345678")),
                 db::DbError);
}

// The log takes only statements the shops' replay reads back as they are: one whose text the codec
// would refuse or read differently is refused before anything is written, so a shop never receives an
// entry that stops every later receipt.
TEST_F(RenameTest, ChangeLogRefusesStatementsTheReplayCannotReadBack) {
    const exchange::ChangeStatement good = WarehouseRename();
    struct Case {
        const char* why;
        exchange::ChangeStatement statement;
    };
    // Each refused case alters one part of the good statement: an empty key list, an empty set
    // list, a blank in the table or column name, or a column name carrying further SQL.
    const Case cases[] = {
        {"no key list", {good.table, good.set, {}, false}},
        {"no set list", {good.table, {}, good.keys, false}},
        {"a table name with a blank", {QStringLiteral(" 仓库档案"), good.set, good.keys, false}},
        {"a column name with a blank", {good.table, {{QStringLiteral("仓库 名称"), QStringLiteral("x")}}, good.keys, false}},
        {"a column name carrying more SQL",
         {good.table, {{QStringLiteral("仓库名称='x' WHERE 1=1 --"), QStringLiteral("x")}}, good.keys, false}},
    };
    for (const Case& c : cases) {
        EXPECT_THROW(AppendChangeLogEntry(db(), c.statement, QDate(2026, 3, 5)), db::DbError) << c.why;
        // The count is checked after every case, so a throw after a partial write would show here.
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM 基础资料修改记录")), 0) << c.why;
    }
    AppendChangeLogEntry(db(), good, QDate(2026, 3, 5));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM 基础资料修改记录")), 1);
    const QString stored =
        db().scalar(QStringLiteral("SELECT 修改语句 FROM 基础资料修改记录")).toString();
    // The good statement round-trips: parsing the stored text gives back an equal ChangeStatement.
    EXPECT_EQ(exchange::parseChangeStatement(stored), good);
}
