#pragma once
// A document line of 进货数据 or 发出存货 that takes a product, with the take-back rules of the two
// document kinds: a receipt gives back its quantity and its value (the unit cost recomputed from what is
// left), an issue gives back its quantity at the unit cost the product has; every figure rounded to the
// decimal pattern.
#include "company/crash_journal.h"
#include "core/document_line_target.h"
#include "core/session.h"
#include "platform/db/database.h"
#include "platform/vb/vb.h"

#include <optional>

namespace catalogue_tests {

class TestLine : public core::DocumentLineTarget {
  public:
    enum class Rule { StockIn, StockOut };
    TestLine(QString table, Rule rule) : table_(std::move(table)), rule_(rule) {}

    std::optional<qint64> row;
    bool failAfterTakeBack = false;
    QString flagDuringTakeBack;
    QList<qint64> written;

    QString lineTable() const override { return table_; }
    std::optional<qint64> currentLineRowId() const override { return row; }
    void takeBackLine(db::Database& db, qint64 rowId) override {
        flagDuringTakeBack = company::ReadModifyFlag(QStringLiteral("修改数据成功否"));
        const QString key =
            QStringLiteral("一级类型=? AND 二级类型=? AND 三级类型=? AND 四级类型=? AND 五级类型=? AND "
                           "产品名称=? AND 规格型号=? AND 单位=?");
        const auto lines =
            db.rows(QStringLiteral("SELECT 一级类型, 二级类型, 三级类型, 四级类型, 五级类型, 产品名称, "
                                   "规格型号, 单位, 数量, 单价, 总价 FROM %1 WHERE rowid=?")
                        .arg(table_),
                    {rowId});
        if (lines.empty()) throw db::DbError(3021, QStringLiteral("no line"));
        const auto& l = lines.front();
        const QVariantList k = l.mid(0, 8);
        const double q = l.value(8).toDouble(), p = l.value(9).toDouble(), t = l.value(10).toDouble();
        const int places = vb::PatternPlaces(core::session().DecimalPattern);
        auto rd = [places](double v) { return vb::RoundHalfAway(v, places); };
        const auto products =
            db.rows(QStringLiteral("SELECT 数量, 单价, 总价 FROM 产品明细 WHERE ") + key, k);
        if (!products.empty()) {
            double n = products.front().value(0).toDouble(), a = products.front().value(1).toDouble(),
                   v = products.front().value(2).toDouble();
            if (rule_ == Rule::StockIn) {
                if (q != 0) n = rd(n - q);
                if (p != 0) a = n != 0 ? rd((v - t) / n) : 0;
            } else {
                if (q != 0) n = rd(n + q);
            }
            v = rd(n * a);
            db.exec(QStringLiteral("UPDATE 产品明细 SET 数量=?, 单价=?, 总价=? WHERE ") + key,
                    QVariantList{n, a, v} + k);
        }
        if (failAfterTakeBack) throw db::DbError(3026, QStringLiteral("disk full"));
    }
    void lineWritten(qint64 rowId) override { written << rowId; }

  private:
    QString table_;
    Rule rule_;
};

} // namespace catalogue_tests
