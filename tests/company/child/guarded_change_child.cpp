// Opens a company as the program does and runs a guarded change that stops in the middle, with its work
// committed and more of it half-written to the file, until it is killed.
//   guarded_change_child <program folder> <company>
#include "company/company_bootstrap.h"
#include "company/company_paths.h"
#include "company/journal.h"
#include "platform/ui/scripted_prompts.h"
#include "tests/support/child_company.h"

#include <QApplication>
#include <QThread>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 3) return 2;
    ui::ScriptedPrompts prompts;
    auto& s = testing_support::startChildSession(argv[1], argv[2], QDate(2026, 12, 14), [](int) {
        std::fprintf(stderr, "the program ended\n");
        std::_Exit(3);
    });
    if (!company::LoadCompanyDatabase()) return 3;
    // The work commits; the program is killed in the middle of the stock check, which has more of its
    // own writes half-written to the file.
    company::ProductsToCheck products;
    products.keys.push_back(core::ProductKey{.name = QStringLiteral("子进程的产品")});
    products.check = [](db::Database& d, const std::vector<core::ProductKey>&) {
        // A small page cache makes the engine write changed pages into the file before commit.
        d.exec(QStringLiteral("PRAGMA cache_size=8"));
        db::Transaction t(d);
        for (int i = 0; i < 3000; ++i)
            d.exec(QStringLiteral("INSERT INTO 商品分布 (仓库名称, 库存量) VALUES (?, ?)"),
                   {QStringLiteral("半途") + QString(200, u'长'), i});
        d.exec(QStringLiteral("DELETE FROM 属性"));
        std::printf("ready\n");
        std::fflush(stdout);
        for (;;)
            QThread::sleep(1);
        return company::StockCheckResult::Agrees;
    };
    const auto outcome = company::RunGuardedChange(
        *s.Db,
        [](db::Database& d) {
            d.exec(QStringLiteral("INSERT INTO 产品明细 (产品名称, 数量) VALUES ('子进程的产品', 99)"));
            d.exec(QStringLiteral("UPDATE 小数位数 SET 位数='0.0'"));
            d.exec(QStringLiteral("DELETE FROM 入库类别"));
        },
        products);
    return outcome == company::GuardedChangeOutcome::BackupFailed ? 4 : 5;
}
