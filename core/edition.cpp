#include "core/edition.h"

namespace core {

const Edition& Edition::hq() {
    static const Edition e = [] {
        Edition x;
        x.name = QStringLiteral("hq");
        x.appTitle = QStringLiteral("【Numora】进销存V2.0版");
        x.alreadyRunningText = QStringLiteral("【Numora】进销存V2.0版已经启动！");
        x.alreadyRunningTitle = QStringLiteral("【Numora】进销存V2.0版！");
        x.mainCaption = QStringLiteral("【Numora】进销存V2.0版");
        x.loginCaption = QStringLiteral("【Numora】登陆界面");
        x.dateCaption = QStringLiteral("【Numora】确认日期");
        x.companyCaption = QStringLiteral("增加使用单位");
        x.splashText = QStringLiteral("【Numora】进销存V2.0版 正在构造运行环境，请稍后......");
        x.dataFolderName = QStringLiteral("DATA");
        x.parameterDbName = QStringLiteral("总店_控制系统参数数据库.mdb");
        x.companyDbSuffix = QStringLiteral("进销存数据.mdb");
        x.journalFolderSuffix = QStringLiteral("总店_修改数据前备份");
        x.exitBackupFolderSuffix = QStringLiteral("总店_退出前数据备份");
        x.manualBackupFolderSuffix = QStringLiteral("总店_数据备份");
        x.otherBackupFolderSuffix = QStringLiteral("总店_其他备份");
        x.journalFlagTable = QStringLiteral("修改数据成功否");
        x.abortOperationText = QStringLiteral("操作失败!本系统将自动退出,请重新登陆后再试一次！");
        x.lowDiskErrorText = QStringLiteral("磁盘“%1”的空间太低，不能运行程序！");
        x.lowDiskWarningText = QStringLiteral("磁盘“%1”的空间较低，可能造成数据不能正常保存！");
        return x;
    }();
    return e;
}

namespace {
const Edition* current = nullptr;
}

const Edition& edition() {
    return current ? *current : Edition::hq();
}
void setEdition(const Edition& e) {
    current = &e;
}

} // namespace core
