// Opens a company as the program does, begins a guarded change and stops in the middle of it, with part
// of the change written and more of it half-written to the file, until it is killed.
//   guarded_change_child <program folder> <company>
#include "core/company_bootstrap.h"
#include "core/company_paths.h"
#include "core/crash_journal.h"
#include "core/session.h"
#include "platform/os/program.h"
#include "platform/ui/scripted_prompts.h"

#include <QApplication>
#include <QThread>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 3) return 2;
    ui::ScriptedPrompts prompts;
    os::setProgramFolder(QString::fromLocal8Bit(argv[1]));
    os::setProgramEndHandler([](int) {
        std::fprintf(stderr, "the program ended\n");
        std::_Exit(3);
    });
    auto& s = core::session();
    s.DataPath = os::programFolder() + QStringLiteral("/DATA/");
    s.CompanyName = QString::fromLocal8Bit(argv[2]);
    s.CompanyKind = core::CommercialKind;
    s.WorkDate = QDate(2026, 12, 14);
    if (!core::LoadCompanyDatabase()) return 3;
    if (!core::CopyFileToFolder(core::JournalFolder(), s.DatabasePath, core::companyDatabaseName())) return 4;
    if (!core::SetModifyFlag(QStringLiteral("0"))) return 5;

    db::Database& d = *s.Db;
    // Written and committed: a change of several statements, not finished.
    d.exec(QStringLiteral("INSERT INTO 产品明细 (产品名称, 数量) VALUES ('子进程的产品', 99)"));
    d.exec(QStringLiteral("UPDATE 小数位数 SET 位数='0.0'"));
    d.exec(QStringLiteral("DELETE FROM 入库类别"));
    // Half written: a small page cache makes the engine write changed pages into the file before commit.
    d.exec(QStringLiteral("PRAGMA cache_size=8"));
    d.begin();
    for (int i = 0; i < 3000; ++i)
        d.exec(QStringLiteral("INSERT INTO 进货数据 (进货单号, 产品名称, 备注) VALUES (?, ?, ?)"),
               {QStringLiteral("202612%1").arg(i % 10000, 4, 10, QLatin1Char('0')), QStringLiteral("半途"),
                QString(200, u'长')});
    d.exec(QStringLiteral("DELETE FROM 属性"));
    std::printf("ready\n");
    std::fflush(stdout);
    for (;;)
        QThread::sleep(1);
}
