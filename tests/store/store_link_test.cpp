// The store program links the shared windows it opens and none of the head office's own.
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

TEST(StoreLinkTest, TheStoreProgramLinksNoWindowOnlyHeadOfficeOpens) {
    QProcess nm;
    nm.start(QStringLiteral("nm"), {QStringLiteral("-C"), QStringLiteral(NUMORASTORE_PATH)});
    ASSERT_TRUE(nm.waitForFinished(120000));
    const QString symbols = QString::fromUtf8(nm.readAllStandardOutput());
    QSet<QString> windows;
    const QRegularExpression meta(QStringLiteral(" [TDdR] (\\w+::\\w+)::staticMetaObject"));
    for (auto it = meta.globalMatch(symbols); it.hasNext();)
        windows << it.next().captured(1);
    ASSERT_TRUE(windows.contains(QStringLiteral("stock::GroupTotalsWindow")));
    ASSERT_TRUE(windows.contains(QStringLiteral("accounts::AccountLedger")));
    for (const char* hq :
         {"stock::SalesProfitReport", "stock::ProductDistribution", "accounts::ProjectAccounting",
          "reports::DecimalPlacesSetting", "stockin::StockInDocument", "catalogue::ProductCatalogue",
          "mainwindow::FunctionChooser", "mainwindow::MasterDataChooser", "mainwindow::OpeningBalanceChooser",
          "mainwindow::OtherStockInChooser", "mainwindow::OtherStockOutChooser",
          "masterdata::UserTableDesigner", "masterdata::UserTablePicker", "core::InputSourceEditor"})
        EXPECT_FALSE(windows.contains(QString::fromUtf8(hq))) << hq;
}
