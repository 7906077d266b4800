/*
 * Tests LoadCompanyDatabase through the fixture's openCompany and signIn. A new file must get each
 * table below in order with its layout and seed rows; a commercial company leaves out 产品用料明细表 and
 * 领料报表设置 and gives 发出存货 the 销售出货 layout. An older file gains only its missing tables, each seeded
 * as it is created, and every existing table keeps its layout and rows. A table that fails to be
 * made rolls back the whole run and ends the program. An unreadable file or an unusable company
 * name also ends the program with its message. Checks reopen the file directly after
 * session().reset() has closed it.
 */
#include "company/company_bootstrap.h"
#include "company/company_paths.h"
#include "company/parameter_database.h"
#include "core/company_schema.h"
#include "core/session.h"
#include "platform/db/database.h"
#include "platform/db/table_def.h"
#include "platform/os/files.h"
#include "platform/os/program.h"
#include "tests/support/program_fixture.h"
#include "tests/support/table_text.h"

#include <QDir>
#include <QFile>

using namespace core;
using namespace company;
using db::FieldType;
using testing_support::layoutText;
using testing_support::rowsText;

namespace {

// The tables in creation order, transcribed from the books' schema; T Text, D Double, A Date, M Memo, L Long.
// 20 and 37 are industrial only; 39 has two layouts.
struct Expected {
    // The table's number; 20 and 37 are skipped for a commercial company.
    int no;
    const char16_t* name;
    // Columns as layoutText renders them: "name type" pairs joined by commas.
    const char16_t* columns;
};
// Index 37 holds table 38, 销售出货, whose layout a commercial 发出存货 copies. 发出存货 itself is not listed;
// it is created after these.
const Expected Tables[] = {
    {1, u"表字段值属性", u"表名称 T,字段名称 T,是否为空 T"},
    {2, u"属性", u"表名 T,字段名 T,调入表 T,调入字段 T"},
    {3, u"产品明细",
     u"一级类型 T,二级类型 T,三级类型 T,四级类型 T,五级类型 T,产品名称 T,规格型号 T,单位 T,数量 D,"
     u"单价 D,总价 D,最低库存量 D,备注 M"},
    {4, u"产品分类", u"一级类型 T,二级类型 T,三级类型 T,四级类型 T,五级类型 T"},
    {5, u"托运商",
     u"单位简名 T,单位名称 T,单位地址 T,联系人 T,职务 T,电话号码 T,手机号码 T,主营业务 T,信誉度 T,备注 M"},
    {6, u"入库类别", u"入库类别 T,备注 M"},
    {7, u"进货数据",
     u"一级类型 T,二级类型 T,三级类型 T,四级类型 T,五级类型 T,进货单号 T,供货单位 T,产品名称 T,"
     u"规格型号 T,单位 T,数量 D,单价 D,总价 D,进货日期 A,仓库名称 T,经办人员 T,入库类别 T,存放地点 T,"
     u"发票号码 T,特殊说明 T,备注 M"},
    {8, u"客户资料",
     u"单位简名 T,单位名称 T,单位地址 T,联系人 T,电话号码 T,手机号码 T,传真号码 T,部门 T,职务 T,"
     u"开户银行 T,帐号 T,税号 T,邮编 T,登记日期 A,省份 T,性质 T,备注 M"},
    {9, u"人事库",
     u"姓名 T,性别 T,进厂时间 A,职务 T,电话号码 T,手机号码 T,部门 T,基本工资 D,津贴 D,学历 T,出生日期 A,"
     u"备注 M"},
    {10, u"属性_查寻", u"表名 T,字段名 T,调入表 T,调入字段 T"},
    {11, u"项目名称", u"项目名称 T,备注 M"},
    {12, u"出库类别", u"出库类别 T,备注 M"},
    {13, u"仓库档案", u"仓库名称 T,负责人 T,备注 M"},
    {14, u"应收帐款",
     u"单位名称 T,摘要内容 T,发生日期 A,业务单号 T,应收金额 D,已收金额 D,结算方式 T,经办人员 T,备注 M,"
     u"属性 T"},
    {15, u"应付帐款",
     u"单位名称 T,摘要内容 T,发生日期 A,业务单号 T,应付金额 D,已付金额 D,结算方式 T,经办人员 T,备注 M,"
     u"属性 T"},
    {16, u"数据类型", u"数据类型 T,备注 M"},
    {17, u"应付帐款结算方式", u"结算方式 T,备注 M"},
    {18, u"应收帐款结算方式", u"结算方式 T,备注 M"},
    {19, u"联系人", u"单位名称 T,联系人 T,手机号码 T,电话号码 T,传真号码 T,部门 T,职务 T,备注 M"},
    {20, u"产品用料明细表",
     u"一级类型 T,二级类型 T,三级类型 T,四级类型 T,五级类型 T,材料名称 T,材料规格 T,单位 T,"
     u"数量 D,备注 M,产成品名称 T,产成品规格型号 T,产成品单位 T"},
    {21, u"开户银行", u"银行名称 T,开户名称 T,帐号 T,备注 M"},
    {22, u"现金银行",
     u"银行名称 T,摘要 T,业务单号 T,发生日期 A,经办人员 T,增加金额 D,减少金额 D,资金性质 T,备注 M"},
    {23, u"入库报表设置", u"报表头 T,报表脚 T,供货单位 L,入库单号 L,供货日期 L,经办人员 L,软件商标 L"},
    {24, u"出库报表设置", u"报表头 T,报表脚 T,购货单位 L,出货单号 L,发货日期 L,经办人员 L,软件商标 L"},
    {25, u"小数位数", u"位数 T"},
    {26, u"商品调拔",
     u"一级类型 T,二级类型 T,三级类型 T,四级类型 T,五级类型 T,调拔单号 T,附加说明 T,调拔日期 A,"
     u"发货仓库 T,收货仓库 T,产品名称 T,规格型号 T,单位 T,数量 D,经办人员 T,备注 M,发送否 T"},
    {27, u"商品分布", u"仓库名称 T,库存量 D,平均进价 D,总价 D"},
    {28, u"仓库商品明细",
     u"一级类型 T,二级类型 T,三级类型 T,四级类型 T,五级类型 T,产品名称 T,规格型号 T,单位 T,数量 D,"
     u"平均进价 D,总价 D"},
    {29, u"基础资料修改记录", u"编号 T,修改表名 T,修改语句 M,执行否 T,创建时间 A"},
    {30, u"临时基础资料修改记录", u"编号 T,修改表名 T,修改语句 M,执行否 T,创建时间 A"},
    {31, u"总店已接收记录", u"仓库名称 T,接收编号 T,接收日期 A"},
    {32, u"总店已接收记录_分店退库", u"仓库名称 T,接收编号 T,接收日期 A"},
    {33, u"修改数据成功否", u"成功否 T"},
    {34, u"主仓库", u"名称 T"},
    {35, u"发送数据_待接门店销售收数据",
     u"一级类型 T,二级类型 T,三级类型 T,四级类型 T,五级类型 T,销售单号 T,购货单位 T,"
     u"产品名称 T,规格型号 T,单位 T,数量 D,单价 D,总价 D,销售日期 A,仓库名称 T,"
     u"经办人员 T,出库类别 T,附加说明 T,备注 M"},
    {36, u"门店退回的商品数据",
     u"一级类型 T,二级类型 T,三级类型 T,四级类型 T,五级类型 T,退库单号 T,附加说明 T,调拔日期 A,"
     u"产品名称 T,规格型号 T,单位 T,数量 D,经办人员 T,备注 M,发送否 T,发货仓库 T,收货仓库 T"},
    {37, u"领料报表设置", u"报表头 T,报表脚 T,领料人员 L,出货单号 L,领料日期 L,经办人员 L,软件商标 L"},
    {38, u"销售出货",
     u"一级类型 T,二级类型 T,三级类型 T,四级类型 T,五级类型 T,出货单号 T,购货单位 T,产品名称 T,规格型号 T,"
     u"单位 T,数量 D,单价 D,总价 D,发货日期 A,仓库名称 T,经办人员 T,出库类别 T,特殊说明 T,备注 M,始发站 T,"
     u"到达站 T,收货人 T,托运商 T,附加说明 T,门店编号 T"},
};
// The industrial 发出存货 layout, 24 columns, against the 25 of 销售出货, which adds 门店编号.
const char16_t* RequisitionLayout = u"一级类型 T,二级类型 T,三级类型 T,四级类型 T,五级类型 T,出库单号 "
                                    u"T,领料人员 T,产品名称 T,规格型号 T,单位 T,数量 D,"
                                    u"单价 D,总价 D,领料日期 A,仓库名称 T,所属项目 T,出库类别 T,特殊说明 "
                                    u"T,备注 M,始发站 T,到达站 T,收货人 T,托运商 T,"
                                    u"附加说明 T";

} // namespace

class CompanyBootstrapTest : public testing_support::ProgramFolderTest {
  protected:
    // Opens the file apart from the session, so what is seen is only what reached the file.
    std::unique_ptr<db::Database> reopen() {
        return db::Database::open(dataPath() + QStringLiteral("甲公司进销存数据.mdb"),
                                  QStringLiteral("384961"));
    }
    // An older company file with only the given tables (taken from a full new one).
    void makeOlderFile(const QStringList& keep, const QString& kind) {
        // A full new file of the kind is built, every table not kept is dropped, and reset closes
        // it so the next openCompany loads it as an older file.
        openCompany(QStringLiteral("甲公司"), kind);
        auto& d = *session().Db;
        for (const QString& t : d.tables())
            if (!keep.contains(t)) d.dropTable(t);
        session().reset();
    }
};

// Each kind starts from a removed file, so both layouts come from a new company.
TEST_F(CompanyBootstrapTest, NewCompanyHasEveryTableInOrderWithItsLayout) {
    for (const QString& kind : {CommercialKind, IndustrialKind}) {
        SCOPED_TRACE(kind.toStdString());
        QFile::remove(dataPath() + QStringLiteral("甲公司进销存数据.mdb"));
        openCompany(QStringLiteral("甲公司"), kind);
        const bool industrial = kind == IndustrialKind;
        session().reset();
        auto d = reopen();

        QStringList names;
        for (const auto& t : Tables) {
            if (!industrial && (t.no == 20 || t.no == 37)) continue;
            names << QString::fromUtf16(t.name);
            EXPECT_EQ(layoutText(d->columns(QString::fromUtf16(t.name))), QString::fromUtf16(t.columns))
                << t.no;
        }
        names << QStringLiteral("发出存货");
        EXPECT_EQ(d->tables(), names);
        // The list's 38 tables plus 发出存货 make 39; a commercial company drops two, leaving 37.
        EXPECT_EQ(d->tables().size(), industrial ? 39 : 37);

        const auto issues = d->columns(QStringLiteral("发出存货"));
        EXPECT_EQ(layoutText(issues),
                  QString::fromUtf16(industrial ? RequisitionLayout : Tables[37].columns));
        EXPECT_EQ(issues.size(), industrial ? 24u : 25u);
    }
}

// rowsText joins a row's columns with "|". In rows such as "转帐支票| ", the second field is a single
// space. The report settings tables each hold two rows.
TEST_F(CompanyBootstrapTest, NewCompanySeedRowsInOrder) {
    openCompany(QStringLiteral("甲公司"), IndustrialKind);
    EXPECT_EQ(session().DecimalPattern, QStringLiteral("0.00"));
    EXPECT_EQ(session().StockOutTable, QStringLiteral("销售出货"));
    ASSERT_TRUE(session().AdoConn);
    EXPECT_EQ(session().AdoConn->path(), session().DatabasePath);
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_TRUE(os::folderExists(dataPath() + QStringLiteral("甲公司总店_数据备份")));
    auto& d = *session().Db;

    const struct {
        const char16_t* table;
        QStringList rows;
    } seeds[] = {
        {u"修改数据成功否", {"1"}},
        {u"小数位数", {"0.00"}},
        {u"入库报表设置", {"入库单|甲公司|1|1|1|1|1", "1|1|1|1|1|1|1"}},
        {u"出库报表设置", {"出库单|甲公司|1|1|1|1|1", "1|1|1|1|1|1|1"}},
        {u"领料报表设置", {"出库单|甲公司|1|1|1|1|1", "1|1|1|1|1|1|1"}},
        {u"应收帐款结算方式",
         {"转帐支票| ", "现金支票| ", "收现金货款| ", "银行电汇| ", "银行汇票| ", "其他方式| "}},
        {u"应付帐款结算方式",
         {"转帐支票| ", "现金支票| ", "现金付款| ", "银行电汇| ", "银行汇票| ", "其他方式| "}},
        {u"入库类别",
         {"采购入库| ", "退料入库| ", "建帐期初数| ", "盘点盈余入库| ", "半成品入库| ", "其他方式入库| "}},
        {u"出库类别", {"领料出库| ", "销售出库| ", "盘点损失| ", "其他方式出库| ", "退料| ", "销售退回| "}},
        {u"数据类型", {"字符型| ", "数值型| ", "日期型| ", "备注型| "}},
        {u"表字段值属性",
         {"产品明细|产品名称|否", "产品明细|规格型号|否", "托运商|单位名称|否", "入库类别|入库类别|否",
          "出库类别|出库类别|否", "客户资料|单位名称|否", "人事库|姓名|否", "项目名称|项目名称|否",
          "仓库档案|仓库名称|否", "应收帐款结算方式|结算方式|否", "应付帐款结算方式|结算方式|否"}},
        {u"属性",
         {"进货数据|产品名称|产品明细|产品名称",
          "进货数据|规格型号|产品明细|规格型号",
          "进货数据|单位|产品明细|单位",
          "进货数据|仓库名称|仓库档案|仓库名称",
          "联系人|单位名称|客户资料|单位名称",
          "发出存货|产品名称|产品明细|产品名称",
          "发出存货|规格型号|产品明细|规格型号",
          "发出存货|单位|产品明细|单位",
          "发出存货|仓库名称|仓库档案|仓库名称",
          "销售出货|产品名称|产品明细|产品名称",
          "销售出货|规格型号|产品明细|规格型号",
          "销售出货|单位|产品明细|单位",
          "销售出货|仓库名称|仓库档案|仓库名称",
          "应收帐款|单位名称|客户资料|单位名称",
          "应付帐款|单位名称|客户资料|单位名称",
          "商品调拔|发货仓库|仓库档案|仓库名称",
          "商品调拔|收货仓库|仓库档案|仓库名称",
          "主仓库|名称|仓库档案|仓库名称",
          "商品调拔|经办人员|人事库|姓名",
          "应收帐款|经办人员|人事库|姓名",
          "应付帐款|经办人员|人事库|姓名",
          "商品调拔|产品名称|产品明细|产品名称",
          "商品调拔|规格型号|产品明细|规格型号",
          "商品调拔|单位|产品明细|单位",
          "总店已接收记录|仓库名称|仓库档案|仓库名称",
          "总店已接收记录_分店退库|仓库名称|仓库档案|仓库名称"}},
    };
    QStringList seeded;
    for (const auto& s : seeds) {
        const QString t = QString::fromUtf16(s.table);
        seeded << t;
        EXPECT_EQ(rowsText(d, t), s.rows) << t.toStdString();
    }
    // 属性 has exactly the 26 seeded rows.
    EXPECT_EQ(rowsText(d, QStringLiteral("属性")).size(), 26);
    // Every table not seeded above must be empty in a new company.
    for (const QString& t : d.tables())
        if (!seeded.contains(t)) {
            EXPECT_TRUE(rowsText(d, t).isEmpty()) << t.toStdString();
        }
}

TEST_F(CompanyBootstrapTest, CommercialCompanyKeepsSalesInIssuesTable) {
    openCompany(QStringLiteral("甲公司"), CommercialKind);
    EXPECT_EQ(session().StockOutTable, QStringLiteral("发出存货"));
    EXPECT_FALSE(session().Db->hasTable(QStringLiteral("领料报表设置")));
}

// The older file lacks 主仓库, 门店退回的商品数据, 数据类型 and 发出存货. 发出存货 is then recreated in the requisition
// layout even for a commercial company, to show an existing table's layout is left alone.
TEST_F(CompanyBootstrapTest, OlderFileGainsOnlyItsMissingTablesWithTheirSeeds) {
    QStringList all;
    {
        openCompany(QStringLiteral("甲公司"), CommercialKind);
        all = session().Db->tables();
        session().reset();
    }
    // An older release: no 主仓库, no 门店退回的商品数据, no 数据类型; 入库类别 emptied by the user; 属性
    // with a row of its own; 发出存货 still in the requisition layout.
    QStringList keep = all;
    for (const char16_t* t : {u"主仓库", u"门店退回的商品数据", u"数据类型", u"发出存货"})
        keep.removeAll(QString::fromUtf16(t));
    makeOlderFile(keep, CommercialKind);
    QMap<QString, QStringList> before;
    {
        auto d = reopen();
        d->createTable(QStringLiteral("发出存货"), requisitionLayout());
        d->exec(QStringLiteral("DELETE FROM 入库类别"));
        d->exec(QStringLiteral("INSERT INTO 属性 VALUES ('用户自建_甲','名称','仓库档案','仓库名称')"));
        // A pattern differing from the seed shows DecimalPattern is read from the file, not
        // reseeded.
        d->exec(QStringLiteral("UPDATE 小数位数 SET 位数='0.000'"));
        before = testing_support::tablesText(*d);
    }

    openCompany(QStringLiteral("甲公司"), CommercialKind);
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_EQ(session().DecimalPattern, QStringLiteral("0.000"));
    auto& d = *session().Db;
    for (const char16_t* t : {u"主仓库", u"门店退回的商品数据", u"数据类型"})
        EXPECT_TRUE(d.hasTable(QString::fromUtf16(t))) << QString::fromUtf16(t).toStdString();
    EXPECT_TRUE(rowsText(d, QStringLiteral("主仓库")).isEmpty());
    // 入库类别, emptied but still present, is not reseeded, while 数据类型, created now, gets its four
    // rows.
    EXPECT_EQ(rowsText(d, QStringLiteral("数据类型")).size(), 4) << "created now, so seeded now";

    // Every table that was there is exactly as it was: layout and rows.
    const auto after = testing_support::tablesText(d);
    // Exactly the three missing tables are added.
    EXPECT_EQ(after.size(), before.size() + 3);
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        EXPECT_EQ(after.value(it.key()), it.value()) << it.key().toStdString();
    EXPECT_EQ(layoutText(d.columns(QStringLiteral("发出存货"))), QString::fromUtf16(RequisitionLayout))
        << "an existing 发出存货 keeps its layout";
}

TEST_F(CompanyBootstrapTest, DroppedTableComesBackSeeded) {
    // With an empty keep list every table is dropped; all 37 come back, and 入库类别 is seeded with
    // its six rows.
    makeOlderFile({}, CommercialKind); // all dropped: a file with no tables at all
    openCompany(QStringLiteral("甲公司"), CommercialKind);
    EXPECT_EQ(session().Db->tables().size(), 37);
    EXPECT_EQ(rowsText(*session().Db, QStringLiteral("入库类别")).size(), 6);
}

// 入库类别, 修改数据成功否 and 主仓库 are removed, and a table takes the name the 产品明细_产品名称 index needs. The
// load fails after recreating tables, and the file must show none of them.
TEST_F(CompanyBootstrapTest, AFailingTableLeavesNothingOfTheRunAndEndsTheProgram) {
    QStringList keep;
    {
        openCompany(QStringLiteral("甲公司"), CommercialKind);
        keep = session().Db->tables();
        session().reset();
    }
    for (const char16_t* t : {u"入库类别", u"修改数据成功否", u"主仓库"})
        keep.removeAll(QString::fromUtf16(t));
    makeOlderFile(keep, CommercialKind);
    {
        // A table of its own holds the name of an index the load adds after the missing tables, so adding
        // that index fails.
        auto d = reopen();
        d->exec(QStringLiteral("DROP INDEX `产品明细_产品名称`"));
        d->exec(QStringLiteral("CREATE TABLE `产品明细_产品名称` (名称 TEXT)"));
    }
    // signIn prepares the session without loading, so LoadCompanyDatabase is called directly to
    // see its result.
    signIn(QStringLiteral("甲公司"), CommercialKind);
    EXPECT_FALSE(LoadCompanyDatabase());
    EXPECT_EQ(programEnds, 1);
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_TRUE(prompts.last().startsWith(QStringLiteral("出现未知错误！错误编号：")))
        << prompts.last().toStdString();
    EXPECT_EQ(prompts.shown().back().icon, prompts::Icon::Error);
    EXPECT_EQ(prompts.shown().back().title, session().AppTitle);
    EXPECT_FALSE(session().Db);

    auto d = reopen();
    EXPECT_FALSE(d->hasTable(QStringLiteral("入库类别")))
        << "created before the failure, so rolled back with it";
    EXPECT_FALSE(d->hasTable(QStringLiteral("修改数据成功否")));
}

TEST_F(CompanyBootstrapTest, UnusableDatabaseOrCompanyNameEndsTheProgram) {
    signIn(QStringLiteral("甲公司"), CommercialKind);
    QFile f(dataPath() + QStringLiteral("甲公司进销存数据.mdb"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 8192 bytes of 'x' are not a database the load can open.
    f.write(QByteArray(8192, 'x'));
    f.close();
    EXPECT_FALSE(LoadCompanyDatabase());
    EXPECT_EQ(prompts.last(),
              QStringLiteral("不能打开“%1”（数据库密码不对或文件已损坏），本系统将自动退出！错误编号：3031")
                  .arg(dataPath() + QStringLiteral("甲公司进销存数据.mdb")));
    EXPECT_EQ(programEnds, 1);

    for (const char* name : {"../甲", "甲/乙", "甲'", "[甲]", "  ", "甲\t"}) {
        signIn(QString::fromUtf8(name), CommercialKind);
        EXPECT_FALSE(LoadCompanyDatabase()) << name;
        // Only the all-space name starts with a space and gets the request to enter the name;
        // every other name gets its unusableCompanyNameReason text.
        EXPECT_EQ(prompts.last(), QString(*name == ' ' ? QStringLiteral("请正确输入：单位名称")
                                                       : unusableCompanyNameReason(QString::fromUtf8(name))));
    }
    // One end for the unreadable file plus one for each of the six names.
    EXPECT_EQ(programEnds, 7);
    EXPECT_EQ(QDir(programFolder()).entryList(QDir::Files).size(), 0u)
        << "nothing made outside the data folder";
}
