#pragma once
// What differs between the head-office and the store edition in the shared code: captions, titles, file
// and folder names, messages, the help file and the company database's tables.
#include "core/value_dialog_options.h"
#include "platform/db/table_def.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

namespace core {

// What the tables of a new company file are made from.
struct SchemaInputs {
    bool industrial = false; // the company kind (head office only)
    QString companyName;
    QDate workDate;
};
using SchemaMaker = std::function<db::Schema(const SchemaInputs&)>;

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
    QString companyQuestion;    // the new-company window's questions, with %1 for the box as typed
    QString operatorQuestion;
    QString passwordMismatchText; // the new-company window's two passwords differ
    QString helpFile;             // in the program folder
    QString loadDiskFullText;     // the company file's load on a full disk, with %1 for the drive
    QString exportNoSpreadsheetText; // an export written but no program on the desktop opens workbooks
    QString exportErrorText;         // an export that failed, with %1 for the error number
    bool hasCompanyKind = true;
    bool hasOperatorLevel = true;
    // The company file's load goes on after an error it cannot name (the store), or ends the program.
    bool loadGoesOnAfterError = false;
    // The tables of the company file, in creation order, with their seeds.
    SchemaMaker schema;
    // What the pick list and the text-entry box do unless their opener says otherwise.
    PickListOptions pickList;
    TextEntryOptions textEntry;

    // The captions looked for by the single-instance check, in order.
    QStringList instanceCaptions() const { return {mainCaption, loginCaption, dateCaption, companyCaption}; }

    static const Edition& hq();
    static const Edition& store();
};

// The edition this program runs as.
const Edition& edition();
void setEdition(const Edition& e);

} // namespace core
