#pragma once
// A signed-in commercial company with its fresh database, and the hand-over variables cleared.
#include "core/hand_over.h"
#include "core/session.h"
#include "platform/db/database.h"
#include "tests/support/program_fixture.h"

#include <QVariantList>

namespace masterdata_tests {

class MasterDataTest : public testing_support::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        core::handOver() = core::HandOver{};
        openCompany(QStringLiteral("甲公司"), core::CommercialKind);
    }
    void TearDown() override {
        core::handOver() = core::HandOver{};
        ProgramFolderTest::TearDown();
    }
    db::Database& db() { return *core::session().Db; }

    // A partner row: 单位名称, 性质, 联系人; the other fields blank, 登记日期 a fixed day.
    void addPartner(const QString& name, const QString& kind, const QString& contact = QStringLiteral(" ")) {
        QVariantList v;
        const QString blank = QStringLiteral(" ");
        v << blank << name << blank << contact << blank << blank << blank << blank << blank << blank << blank
          << blank << blank << QDate(2026, 1, 2) << blank << kind << blank;
        db().exec(QStringLiteral("INSERT INTO 客户资料 VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"), v);
    }
    void addWarehouse(const QString& name) {
        db().exec(QStringLiteral("INSERT INTO 仓库档案 VALUES (?,?,?)"),
                  {name, QStringLiteral(" "), QStringLiteral(" ")});
    }
    // A product row under the given category levels, with stock figures.
    void addProduct(const QStringList& levels, const QString& name, const QString& spec, const QString& unit,
                    double quantity = 0, double price = 0) {
        QVariantList v;
        for (int i = 0; i < 5; ++i)
            v << (i < levels.size() ? levels[i] : QStringLiteral(" "));
        v << name << spec << unit << quantity << price << quantity * price << 0.0 << QStringLiteral(" ");
        db().exec(QStringLiteral("INSERT INTO 产品明细 VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)"), v);
    }
    int count(const QString& sql, const QVariantList& params = {}) {
        return db().scalar(sql, params).toInt();
    }
    QString text(const QString& sql, const QVariantList& params = {}) {
        return db().scalar(sql, params).toString();
    }
};

} // namespace masterdata_tests
