#pragma once
// The sign-in state of one run: where the data lives, who is signed in to which company, the working
// date, the open database and report connection, the title and the number format. Set by the start-up
// chain and the main window's load, read by every window.
#include "platform/db/database.h"

#include <QDate>
#include <QString>
#include <memory>

namespace core {

inline const QString CommercialKind = QStringLiteral("商业企业存货管理");
inline const QString IndustrialKind = QStringLiteral("工业企业存货管理");

struct Session {
    QString AppTitle;
    QString DataPath;      // the data folder, always ending in "/"
    QString ControlDbPath; // the parameter database
    QString CompanyName;
    QString OperatorTable;
    QString OperatorName;
    QString OperatorLevel; // "1" may do everything, "2" may only browse
    QString CompanyKind;   // CommercialKind or IndustrialKind
    QDate WorkDate;
    QString DatabasePath;
    std::unique_ptr<db::Database> Db;      // the database all statements go to
    std::unique_ptr<db::Database> AdoConn; // the report connection, on the same file as Db
    QString JetProvider;
    QString DecimalPattern;
    QString StockOutTable;
    bool FirstCompanyMode = false;

    bool isIndustrial() const;
    // Closes both connections and lets the company file's lock go (core/company_file_lock.h).
    void closeDatabases();
    // Back to the values of a program start (tests run several sign-ins in one process).
    void reset();
};

Session& session();

} // namespace core
