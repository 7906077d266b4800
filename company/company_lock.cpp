/*
 * Takes the lock that sits beside the company file and reports on it. LockCompanyFile hands the
 * lock path and core::companyFileLock() to os::FileLock::take. Only Taken returns true. Held and
 * Failed each show an error, then end the program. CompanyFileLocked reads that same holder.
 */
#include "company/company_lock.h"

#include "core/company_file_lock.h"
#include "core/session.h"
#include "platform/os/file_lock.h"
#include "platform/os/program.h"
#include "platform/prompts/prompts.h"

#include <QDir>

namespace company {

QString CompanyLockPath(const QString& databasePath) {
    return databasePath + QStringLiteral(".lock");
}

QString CompanyFileInUseText(const QString& databasePath) {
    return QStringLiteral("数据文件“%1”正被另一个运行中的程序使用，不能同时打开！本系统将自动退出。")
        .arg(QDir::toNativeSeparators(databasePath));
}

bool LockCompanyFile() {
    auto& s = core::session();
    QString error;
    switch (os::FileLock::take(CompanyLockPath(s.DatabasePath), core::companyFileLock(), &error)) {
    case os::FileLock::Result::Taken:
        return true;
    case os::FileLock::Result::Held:
        prompts::prompts().message(CompanyFileInUseText(s.DatabasePath), prompts::Icon::Error, s.AppTitle);
        break;
    case os::FileLock::Result::Failed:
        // Failed names the lock file rather than the database and adds the error text that take
        // filled in.
        prompts::prompts().message(QStringLiteral("不能锁定数据文件“%1”：%2。本系统将自动退出。")
                                       .arg(QDir::toNativeSeparators(CompanyLockPath(s.DatabasePath)), error),
                                   prompts::Icon::Error, s.AppTitle);
        break;
    }
    os::endProgram(1);
    return false;
}

bool CompanyFileLocked() {
    return core::companyFileLock() != nullptr;
}

} // namespace company
