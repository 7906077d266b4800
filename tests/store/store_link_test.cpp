// The store program links the shared windows it opens and none of the head office's own windows, tables
// or commands.
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// `nm -C` of the store program, read once.
const QString& storeSymbols() {
    static const QString symbols = [] {
        QProcess nm;
        nm.start(QStringLiteral("nm"), {QStringLiteral("-C"), QStringLiteral(NUMORASTORE_PATH)});
        if (!nm.waitForFinished(120000) || nm.exitCode() != 0) return QString();
        return QString::fromUtf8(nm.readAllStandardOutput());
    }();
    return symbols;
}

// The demangled names of the program's symbols.
QStringList storeFunctionNames() {
    QStringList names;
    const QRegularExpression line(QStringLiteral("^[0-9a-f]* *[A-Za-z] (.*)$"),
                                  QRegularExpression::MultilineOption);
    for (auto it = line.globalMatch(storeSymbols()); it.hasNext();)
        names << it.next().captured(1);
    return names;
}

bool linked(const QStringList& names, const QString& prefix) {
    return std::any_of(names.begin(), names.end(), [&](const QString& n) { return n.startsWith(prefix); });
}

} // namespace

TEST(StoreLinkTest, TheStoreProgramLinksNoWindowOnlyHeadOfficeOpens) {
    const QString& symbols = storeSymbols();
    ASSERT_FALSE(symbols.isEmpty());
    QSet<QString> windows;
    const QRegularExpression meta(QStringLiteral(" [TDdR] (\\w+::\\w+)::staticMetaObject"));
    for (auto it = meta.globalMatch(symbols); it.hasNext();)
        windows << it.next().captured(1);
    ASSERT_TRUE(windows.contains(QStringLiteral("stocklists::GroupTotalsWindow")));
    ASSERT_TRUE(windows.contains(QStringLiteral("accounts::AccountLedger")));
    for (const char* hq :
         {"stocklists::SalesProfitReport", "stocklists::ProductDistribution", "accounts::ProjectAccounting",
          "reports::DecimalPlacesSetting", "stockin::StockInDocument", "catalogue::ProductCatalogue",
          "hqshell::FunctionChooser", "hqshell::MasterDataChooser", "hqshell::OpeningBalanceChooser",
          "hqshell::OtherStockInChooser", "hqshell::OtherStockOutChooser", "masterdata::UserTableDesigner",
          "masterdata::UserTablePicker", "dialogs::InputSourceEditor"})
        EXPECT_FALSE(windows.contains(QString::fromUtf8(hq))) << hq;
}

// Head office's tables, its transfer slip and send, its imports and its stock-in and stock-out windows are
// not in the store program, not even as code no window reaches.
TEST(StoreLinkTest, TheStoreProgramLinksNoHeadOfficeFunction) {
    const QStringList names = storeFunctionNames();
    // What the store's own windows use is there: a failed listing cannot pass for a clean one.
    for (const char* shared : {"mainwindow::launch(", "mainwindow::applyHandOver(", "documents::TransferTable()",
                               "store::MakeStoreMainWindow("})
        EXPECT_TRUE(linked(names, QString::fromUtf8(shared))) << shared;
    // Each of those folders has a namespace of its own: nothing of them at all.
    for (const char* hq : {"hqshell::", "transfers::", "imports::", "stockin::", "stockout::"})
        EXPECT_FALSE(linked(names, QString::fromUtf8(hq))) << hq;
}
