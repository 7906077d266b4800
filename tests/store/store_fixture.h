/*
 * Sets up a temporary program folder run as the store edition. SetUp selects that edition under a
 * name that differs per process and copies its title into the session. storeDataPath and storeFile
 * build the shop's paths, and signInShop fills the session as a sign-in would. loadShop closes the
 * open databases, signs in and runs the real load. ShopTables is the first-start table order the
 * tests compare with.
 */
#pragma once
// A temporary program folder run as the store edition: its data folder "ZaveDozo_DATA" and a signed-in
// shop whose database the real load makes.
#include "company/company_bootstrap.h"
#include "core/edition.h"
#include "core/session.h"
#include "tests/support/program_fixture.h"

#include <QCoreApplication>
#include <QDir>

// The shop file's tables, in the order the first start makes them.
inline const QStringList ShopTables = {"联系人",
                                       "应收帐款结算方式",
                                       "应收帐款",
                                       "人事库",
                                       "客户资料",
                                       "开户银行",
                                       "现金银行",
                                       "出库报表设置",
                                       "销售出货",
                                       "小数位数",
                                       "产品明细",
                                       "产品分类",
                                       "接收数据编号",
                                       "属性",
                                       "基础资料修改记录",
                                       "已修改记录",
                                       "属性_查寻",
                                       "总店已接收记录",
                                       "总店已接收记录_分店退库",
                                       "已发送的最大记录",
                                       "仓库档案",
                                       "总店主仓库",
                                       "商品调拔",
                                       "已接收数据",
                                       "接收数据成功否",
                                       "已执行修改最大编号",
                                       "发送数据_待接收数据"};

class StoreTest : public testing_support::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        edition = core::Edition::store();
        // Adding the process id makes the edition name differ between test processes.
        edition.name = QStringLiteral("store-test-%1").arg(QCoreApplication::applicationPid());
        core::setEdition(edition);
        core::session().AppTitle = edition.appTitle;
    }
    // The trailing slash lets callers append folder and file names directly.
    QString storeDataPath() const { return programFolder() + QStringLiteral("/ZaveDozo_DATA/"); }
    QString storeFile(const QString& company = QStringLiteral("甲店")) const {
        // For example, 甲店 gives <program folder>/ZaveDozo_DATA/甲店门店数据.mdb.
        return storeDataPath() + company + QStringLiteral("门店数据.mdb");
    }
    void signInShop(const QString& company = QStringLiteral("甲店")) {
        // Creates the data folder, so a test can write files there before any load.
        QDir().mkpath(storeDataPath());
        auto& s = core::session();
        s.DataPath = storeDataPath();
        s.CompanyName = company;
        s.OperatorTable = company;
        s.OperatorName = QStringLiteral("张三");
        s.OperatorLevel = QStringLiteral("1");
        // A fixed working date, so dates stored by the load can be compared.
        s.WorkDate = QDate(2026, 3, 5);
    }
    // Signs the shop in and runs the load the main window runs; false when it ended the program.
    bool loadShop(const QString& company = QStringLiteral("甲店")) {
        core::session().closeDatabases();
        signInShop(company);
        // programEnds is read before the load, so an end asked for during the load makes the
        // result false even when LoadCompanyDatabase returns true.
        const int ends = programEnds;
        return company::LoadCompanyDatabase() && programEnds == ends;
    }
};
