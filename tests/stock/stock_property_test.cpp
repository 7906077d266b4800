// Random sequences (fixed seeds) of receipts, prices, purchase returns, issues, sales returns, re-picks and
// deletions with decimal quantities, run through the stock rules on a real company file. After every step
// the product's figures must be at the decimal pattern, free of binary noise and consistent with the lines.
#include "core/session.h"
#include "platform/vb/vb.h"
#include "stock/stock_distribution.h"
#include "stock/stock_rules.h"
#include "tests/stock/stock_fixture.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <random>

using namespace stock;
using core::ProductKey;

namespace {

using stock_tests::X;
const ProductKey Y{QStringLiteral("五金"), QStringLiteral(" "), QStringLiteral(" "),
                   QStringLiteral(" "),    QStringLiteral(" "), QStringLiteral("螺母"),
                   QStringLiteral("M6"),   QStringLiteral("个")};
const QString Receipts = QStringLiteral("进货数据");
const QString Issues = QStringLiteral("发出存货");
const char* const Quantities[] = {"0.1", "0.2", "0.3", "0.7", "1.1", "2.35", "0.05", "3", "1 2.5", "0.3333"};
const char* const Prices[] = {"1.23", "4.56", "5", "6", "0.7", "2.35", "10", "3.333"};

struct Line {
    QString table;
    qint64 rowId;
    ProductKey key;
};

class StockPropertyTest : public stock_tests::StockRowsTest {
  public:
    using StockRowsTest::db;
    void SetUp() override {
        StockRowsTest::SetUp();
        openCompany(QStringLiteral("性质公司"), core::CommercialKind);
        db().exec(QStringLiteral("INSERT INTO 仓库档案 (仓库名称, 负责人, 备注) VALUES ('主仓库',' ',' ')"));
    }
    qint64 newLine(const QString& table, const ProductKey& k) {
        return documentLine(table, k, {}, {{core::columns::WarehouseName, QStringLiteral("主仓库")}});
    }
    StockRow stockOf(const ProductKey& k) { return StockRules(db(), pattern).stockOf(k).value(); }
    // The picker's work: the old product's take-back, then the new key with the figures at 0.
    void repick(StockRules& rules, const Line& l, const ProductKey& to) {
        db::Transaction t(db());
        const auto line = rules.readLine(l.table, l.rowId);
        if (l.table == Receipts)
            rules.reverseReceipt(*line);
        else
            rules.giveBackIssue(*line);
        QVariantList vals = to.values();
        vals << l.rowId;
        db().exec(
            QStringLiteral("UPDATE %1 SET 一级类型=?,二级类型=?,三级类型=?,四级类型=?,五级类型=?,产品名称=?,"
                           "规格型号=?,单位=?,数量=0,单价=0,总价=0 WHERE rowid=?")
                .arg(l.table),
            vals);
        t.commit();
    }

    QString pattern;
};

// One random sequence for one seed under the current pattern.
class Sequence {
  public:
    Sequence(StockPropertyTest& t, StockRules& rules, unsigned seed) : t_(t), rules_(rules), rng_(seed) {}

    void run() {
        const int receiptSteps = pick(6, 14), issueSteps = pick(4, 10);
        for (int i = 0; i < receiptSteps; ++i) {
            receiptStep();
            check("receipt step " + std::to_string(i));
        }
        // What takes stock out at its cost (issues, purchase returns) comes after the receipts are priced:
        // a price entered or taken back while part of the stock is out moves the average outside the
        // prices by the moving-average rule itself.
        for (int i = 0; i < issueSteps; ++i) {
            issueStep();
            check("issue step " + std::to_string(i));
        }
        // Issues and purchase returns before sales returns: the stock never goes below 0 on the way.
        std::shuffle(issues_.begin(), issues_.end(), rng_);
        std::stable_partition(issues_.begin(), issues_.end(), [&](const Line& l) {
            return l.table == Receipts || rules_.readLine(l.table, l.rowId)->figures.quantity >= 0;
        });
        for (const Line& l : issues_) {
            if (l.table == Receipts)
                ASSERT_TRUE(rules_.deleteReceiptLine(l.table, l.rowId).accepted());
            else
                ASSERT_TRUE(rules_.deleteIssueLine(l.table, l.rowId).accepted());
            check("issue or return deleted");
        }
        issues_.clear();
        std::shuffle(receipts_.begin(), receipts_.end(), rng_);
        while (!receipts_.empty()) {
            const Line l = receipts_.back();
            receipts_.pop_back();
            ASSERT_TRUE(rules_.deleteReceiptLine(l.table, l.rowId).accepted());
            check("receipt deleted");
        }
        for (const ProductKey& k : {X, Y})
            EXPECT_EQ(t_.stockOf(k), (StockRow{0, 0, 0})) << "every line deleted: " << k.name.toStdString();
    }

  private:
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    template <typename T, size_t N> T pickOf(const T (&from)[N]) { return from[pick(0, int(N) - 1)]; }
    ProductKey anyProduct() { return pick(0, 3) == 0 ? Y : X; }
    const vb::Decimals& d() const { return rules_.decimals(); }

    // A quantity typed, then the price typed: a receipt line the way a user enters it.
    bool enterReceipt(const Line& l, bool purchaseReturn) {
        const EntryReading n =
            rules_.readReceiptQuantity(QString::fromUtf8(pickOf(Quantities)), 0, purchaseReturn);
        if (!n.accepted()) return false; // rounds to 0 under the pattern
        if (purchaseReturn) {
            // A return never takes more than the stock.
            const double stock = t_.stockOf(l.key).quantity;
            const double q = d().less(stock, -n.value) ? -stock : n.value;
            if (d().isZero(q)) return false;
            EXPECT_TRUE(rules_.enterReceiptQuantity(l.table, l.rowId, q).accepted());
            // Returned at the product's cost as shown: the rest keeps its average.
            const double cost = t_.stockOf(l.key).price;
            if (d().isZero(cost)) return true;
            enterPrice(l, vb::FormatNumber(cost, t_.pattern));
            return true;
        }
        EXPECT_TRUE(rules_.enterReceiptQuantity(l.table, l.rowId, n.value).accepted());
        enterPrice(l, QString::fromUtf8(pickOf(Prices)));
        return true;
    }
    void enterPrice(const Line& l, const QString& typed) {
        const auto line = rules_.readLine(l.table, l.rowId);
        const EntryReading r = rules_.readReceiptPrice(typed, line->figures.quantity);
        ASSERT_TRUE(r.accepted()) << typed.toStdString();
        if (line->figures.quantity > 0) prices_[l.key.name].push_back(r.value);
        EXPECT_TRUE(rules_.enterReceiptPrice(l.table, l.rowId, r.value).accepted());
    }

    void receiptStep() {
        const int what = receipts_.empty() ? 0 : pick(1, 9);
        if (what <= 4) { // a new receipt line
            const ProductKey k = anyProduct();
            const Line l{Receipts, t_.newLine(Receipts, k), k};
            if (enterReceipt(l, false))
                receipts_.push_back(l);
            else
                ASSERT_TRUE(rules_.deleteReceiptLine(l.table, l.rowId).accepted()); // the blank line goes
        } else if (what <= 6) { // a price typed again on a received line
            const Line& l = receipts_[pick(0, int(receipts_.size()) - 1)];
            const auto line = rules_.readLine(l.table, l.rowId);
            if (line->figures.quantity > 0) enterPrice(l, QString::fromUtf8(pickOf(Prices)));
        } else if (what == 7) { // another product picked into a line, then received anew
            const size_t i = size_t(pick(0, int(receipts_.size()) - 1));
            const double q = rules_.readLine(Receipts, receipts_[i].rowId)->figures.quantity;
            if (q < 0 || d().less(t_.stockOf(receipts_[i].key).quantity, q)) return;
            const ProductKey to = receipts_[i].key.name == X.name ? Y : X;
            t_.repick(rules_, receipts_[i], to);
            receipts_[i].key = to;
            if (!enterReceipt(receipts_[i], false)) {
                ASSERT_TRUE(rules_.deleteReceiptLine(Receipts, receipts_[i].rowId).accepted());
                receipts_.erase(receipts_.begin() + long(i));
            }
        } else { // a line deleted; a purchase return only while it leaves no negative stock
            const size_t i = size_t(pick(0, int(receipts_.size()) - 1));
            const Line l = receipts_[i];
            const double q = rules_.readLine(l.table, l.rowId)->figures.quantity;
            if (d().less(t_.stockOf(l.key).quantity, q)) return;
            ASSERT_TRUE(rules_.deleteReceiptLine(l.table, l.rowId).accepted());
            receipts_.erase(receipts_.begin() + long(i));
        }
    }

    void issueStep() {
        const int what = issues_.empty() ? pick(0, 4) : pick(0, 9);
        if (what == 4 || what == 8) { // a purchase return of part or all of the stock, at its cost
            const ProductKey k = anyProduct();
            if (!d().less(0, t_.stockOf(k).quantity)) return;
            const Line l{Receipts, t_.newLine(Receipts, k), k};
            if (enterReceipt(l, true))
                issues_.push_back(l);
            else
                ASSERT_TRUE(rules_.deleteReceiptLine(l.table, l.rowId).accepted());
        } else if (what <=
                   3) { // a new issue line: a typed quantity, or the whole stock as the status bar shows it
            const ProductKey k = anyProduct();
            const Line l{Issues, t_.newLine(Issues, k), k};
            const bool salesReturn = what == 3;
            const double stock = t_.stockOf(k).quantity;
            const QString typed =
                what == 2 ? vb::FormatNumber(stock, t_.pattern) : QString::fromUtf8(pickOf(Quantities));
            const EntryReading n = rules_.readIssueQuantity(typed, 0, salesReturn);
            const IssueEntry e =
                n.accepted() ? rules_.enterIssueQuantity(Issues, l.rowId, n.value) : IssueEntry{};
            if (what == 2 && n.accepted() && d().less(0, stock)) {
                EXPECT_TRUE(e.accepted()) << "whole stock " << typed.toStdString();
            }
            if (e.accepted())
                issues_.push_back(l);
            else
                ASSERT_TRUE(rules_.deleteIssueLine(Issues, l.rowId).accepted());
        } else if (what <= 6) { // a quantity typed again
            const Line& l = issues_[pick(0, int(issues_.size()) - 1)];
            if (l.table == Receipts) return;
            const bool salesReturn = rules_.readLine(Issues, l.rowId)->figures.quantity < 0;
            const EntryReading n =
                rules_.readIssueQuantity(QString::fromUtf8(pickOf(Quantities)), 0, salesReturn);
            // One short of stock is refused and the line stays as it was, which the checks read back.
            if (n.accepted()) (void)rules_.enterIssueQuantity(Issues, l.rowId, n.value);
        } else if (what == 7) { // another product picked into the line (its quantity goes back)
            const size_t i = size_t(pick(0, int(issues_.size()) - 1));
            if (issues_[i].table == Receipts) return;
            const ProductKey to = issues_[i].key.name == X.name ? Y : X;
            t_.repick(rules_, issues_[i], to);
            issues_[i].key = to;
        } else {
            const size_t i = size_t(pick(0, int(issues_.size()) - 1));
            if (issues_[i].table == Receipts)
                ASSERT_TRUE(rules_.deleteReceiptLine(Receipts, issues_[i].rowId).accepted());
            else
                ASSERT_TRUE(rules_.deleteIssueLine(Issues, issues_[i].rowId).accepted());
            issues_.erase(issues_.begin() + long(i));
        }
    }

    void check(const std::string& step) {
        for (const ProductKey& k : {X, Y}) {
            SCOPED_TRACE(step + " " + k.name.toStdString());
            const StockRow s = t_.stockOf(k);
            // Stored at the pattern, the value following the stock and the cost.
            EXPECT_EQ(s.quantity, d().rounded(s.quantity));
            EXPECT_EQ(s.price, d().rounded(s.price));
            EXPECT_EQ(s.value, d().rounded(s.quantity * s.price));
            if (d().isZero(s.quantity)) {
                EXPECT_EQ(s.quantity, 0);
                EXPECT_EQ(s.value, 0);
            }
            // The stock is what the live lines say.
            double lines = 0;
            for (const auto& r :
                 t_.db().rows(QStringLiteral("SELECT sum(数量) FROM 进货数据 WHERE 产品名称=?"), {k.name}))
                lines += r.value(0).toDouble();
            for (const auto& r :
                 t_.db().rows(QStringLiteral("SELECT sum(数量) FROM 发出存货 WHERE 产品名称=?"), {k.name}))
                lines -= r.value(0).toDouble();
            EXPECT_TRUE(d().equal(s.quantity, lines)) << s.quantity << " beside " << lines;
            // A cost that changes lies within the prices entered, give or take the rounding of the figures
            // it comes from (a unit of the value and of the line total over the stock left, carried on
            // from the stock before); one that stays is
            // the one checked when it came, kept over an empty stock as well.
            const auto& ps = prices_[k.name];
            const bool changed = !lastPrice_.contains(k.name) || lastPrice_[k.name] != s.price;
            lastPrice_[k.name] = s.price;
            if (changed && !ps.empty() && !(d().isZero(s.quantity) && s.price == 0)) {
                const double lo = *std::min_element(ps.begin(), ps.end());
                const double hi = *std::max_element(ps.begin(), ps.end());
                const double unit = std::pow(10.0, -d().places());
                const double slack =
                    d().isZero(s.quantity) ? 0 : unit * (1 + 2 * (1 + maxStock_) / std::fabs(s.quantity));
                EXPECT_GE(s.price, lo - slack) << "prices " << lo << ".." << hi << ", stock " << s.quantity;
                EXPECT_LE(s.price, hi + slack) << "prices " << lo << ".." << hi << ", stock " << s.quantity;
            }
            maxStock_ = std::max(maxStock_, s.quantity);
            // The whole stock as shown can be issued, leaving nothing (tried, then rolled back).
            if (d().less(0, s.quantity)) {
                db::Transaction probe(t_.db());
                const qint64 row = t_.newLine(Issues, k);
                const EntryReading n =
                    rules_.readIssueQuantity(vb::FormatNumber(s.quantity, t_.pattern), 0, false);
                ASSERT_TRUE(n.accepted());
                const IssueEntry e = rules_.enterIssueQuantity(Issues, row, n.value);
                EXPECT_TRUE(e.accepted()) << e.message.toStdString();
                EXPECT_EQ(t_.stockOf(k), (StockRow{0, s.price, 0}));
            }
        }
        EXPECT_EQ(CheckStockDistribution(t_.db(), {X, Y}), DistributionCheck::Agrees);
    }

    StockPropertyTest& t_;
    StockRules& rules_;
    std::mt19937 rng_;
    std::vector<Line> receipts_, issues_;
    std::map<QString, std::vector<double>> prices_;
    std::map<QString, double> lastPrice_;
    double maxStock_ = 0;
};

TEST_F(StockPropertyTest, RandomSequencesKeepTheFiguresAtThePattern) {
    for (const char* p : {"0", "0.00", "0.0000"}) {
        pattern = QString::fromUtf8(p);
        core::session().DecimalPattern = pattern;
        for (unsigned seed = 1; seed <= 12; ++seed) {
            SCOPED_TRACE(std::string("pattern ") + p + ", seed " + std::to_string(seed));
            for (const char* t : {"DELETE FROM 产品明细", "DELETE FROM 进货数据", "DELETE FROM 发出存货"})
                db().exec(QString::fromUtf8(t));
            for (const ProductKey& k : {X, Y})
                product(k, 0, 0, 0);
            StockRules rules(db(), pattern);
            Sequence(*this, rules, seed).run();
            if (HasFatalFailure() || HasFailure()) return; // the first failing sequence is enough to read
        }
    }
}

} // namespace
