#pragma once
// A company "甲公司" with the product 螺丝 (数量 5), the path of its journal copy and its journal flag, for
// the tests of the crash journal and of the guarded change.
#include "core/session.h"
#include "tests/support/program_fixture.h"

namespace company_tests {

// 成功否 of 修改数据成功否 as stored in `d`.
inline QString flag(db::Database& d) {
    return d.scalar(QStringLiteral("SELECT 成功否 FROM 修改数据成功否")).toString();
}

class JournalTest : public testing_support::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        openCompany(QStringLiteral("甲公司"), core::CommercialKind);
        db().exec(QStringLiteral("INSERT INTO 产品明细 (产品名称, 数量) VALUES ('螺丝', 5)"));
    }
    db::Database& db() { return *core::session().Db; }
    QString journalCopy() const {
        return dataPath() + QStringLiteral("甲公司总店_修改数据前备份/甲公司进销存数据.mdb");
    }
};

} // namespace company_tests
