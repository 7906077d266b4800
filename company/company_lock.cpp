#include "company/company_lock.h"

#include "core/company_file_lock.h"
#include "core/session.h"
#include "platform/os/file_lock.h"
#include "platform/os/program.h"
#include "platform/prompts/prompts.h"

#include <QDir>

namespace core {

QString CompanyLockPath(const QString& databasePath) {
    return databasePath + QStringLiteral(".lock");
}

QString CompanyFileInUseText(const QString& databasePath) {
    return QStringLiteral("数据文件“%1”正被另一个运行中的程序使用，不能同时打开！本系统将自动退出。")
        .arg(QDir::toNativeSeparators(databasePath));
}

bool LockCompanyFile() {
    auto& s = session();
    QString error;
    switch (os::FileLock::take(CompanyLockPath(s.DatabasePath), companyFileLock(), &error)) {
    case os::FileLock::Result::Taken:
        return true;
    case os::FileLock::Result::Held:
        ui::prompts().message(CompanyFileInUseText(s.DatabasePath), ui::Icon::Error, s.AppTitle);
        break;
    case os::FileLock::Result::Failed:
        ui::prompts().message(QStringLiteral("不能锁定数据文件“%1”：%2。本系统将自动退出。")
                                  .arg(QDir::toNativeSeparators(CompanyLockPath(s.DatabasePath)), error),
                              ui::Icon::Error, s.AppTitle);
        break;
    }
    os::endProgram(1);
    return false;
}

bool CompanyFileLocked() {
    return companyFileLock() != nullptr;
}

} // namespace core
