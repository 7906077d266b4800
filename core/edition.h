#pragma once
// What differs between the head-office and the store edition in the shared start-up and sign-in code:
// captions, titles, file and folder names, messages.
#include <QString>
#include <QStringList>

namespace core {

struct Edition {
    QString name;     // "hq" or "store": names the single-instance channel
    QString appTitle; // title set when the login window activates
    QString alreadyRunningText;
    QString alreadyRunningTitle;
    QString mainCaption;
    QString loginCaption;
    QString dateCaption;
    QString companyCaption;
    QString splashText;
    QString dataFolderName;  // "DATA"
    QString parameterDbName; // "总店_控制系统参数数据库.mdb"
    QString companyDbSuffix; // "进销存数据.mdb"
    QString journalFolderSuffix;
    QString exitBackupFolderSuffix;
    QString manualBackupFolderSuffix;
    QString otherBackupFolderSuffix;
    QString journalFlagTable;   // "修改数据成功否"
    QString abortOperationText; // the fatal message of a multi-step change that cannot go on
    QString lowDiskErrorText;   // with %1 for the drive
    QString lowDiskWarningText; // with %1 for the drive
    bool hasCompanyKind = true;
    bool hasOperatorLevel = true;

    // The captions looked for by the single-instance check, in order.
    QStringList instanceCaptions() const { return {mainCaption, loginCaption, dateCaption, companyCaption}; }

    static const Edition& hq();
};

// The edition this program runs as.
const Edition& edition();
void setEdition(const Edition& e);

} // namespace core
