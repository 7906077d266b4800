/*
 * Defines the two fixed editions and records which one the program runs as. hq() and store() each
 * fill an Edition once inside an immediately invoked lambda and keep it in a function-local
 * static, so the references they return stay valid for the whole run. edition() returns the
 * edition last passed to setEdition and falls back to hq() until one is set. setEdition keeps only
 * a pointer, so its argument must outlive every later call.
 */
#include "core/edition.h"

#include "core/company_schema.h"
#include "core/schema_names.h"
#include "core/store_schema.h"

namespace core {

const Edition& Edition::hq() {
    // Fields not set here keep the defaults from the Edition declaration: company kind and
    // operator level stay on, a load error still ends the program, and pickList and textEntry stay
    // default-constructed.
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
        x.journalFlagTable = tables::JournalFlag;
        x.abortOperationText = QStringLiteral("操作失败!本系统将自动退出,请重新登陆后再试一次！");
        x.lowDiskErrorText = QStringLiteral("磁盘“%1”的空间太低，不能运行程序！");
        x.lowDiskWarningText = QStringLiteral("磁盘“%1”的空间较低，可能造成数据不能正常保存！");
        x.companyQuestion = QStringLiteral("单位名称是“%1”吗？");
        x.operatorQuestion = QStringLiteral("操作人员是“%1”吗？");
        x.passwordMismatchText = QStringLiteral("两次输入的密码不一样！“操作密码”和“确认密码”要一样！");
        x.helpFile = QStringLiteral("Help.chm");
        x.loadDiskFullText = QStringLiteral("磁盘“%1”的空间不足!不能正常启动.");
        x.exportNoSpreadsheetText = QStringLiteral("请检查是否正确安装了Microsoft Office Excel！");
        x.exportErrorText = QStringLiteral("出现错误，数据没有成功导出，请检查是否正确安装了Excel。错误码%1");
        // Passes on the industrial flag and company name from the inputs; the work date goes
        // unused.
        x.schema = [](const SchemaInputs& in) { return companySchema(in.industrial, in.companyName); };
        return x;
    }();
    return e;
}

const Edition& Edition::store() {
    // Unlike hq(), it leaves the manual and other backup folder suffixes empty and turns off
    // company kind and operator level.
    static const Edition e = [] {
        Edition x;
        x.name = QStringLiteral("store");
        x.appTitle = QStringLiteral("【Numora】进销存V2.0门店版");
        x.alreadyRunningText = QStringLiteral("【Numora】进销存V2.0门店版已经启动！");
        x.alreadyRunningTitle = QStringLiteral("【Numora】进销存V2.0门店版！");
        x.mainCaption = QStringLiteral("【Numora】进销存V2.0门店版");
        x.loginCaption = QStringLiteral("【Numora】门店版_登陆界面");
        x.dateCaption = QStringLiteral("【Numora】门店版_确认日期");
        x.companyCaption = QStringLiteral("【Numora】进销存门店版_新建单位");
        x.splashText = QStringLiteral("【Numora】进销存V2.0门店版 正在构造运行环境，请稍后......");
        x.dataFolderName = QStringLiteral("ZaveDozo_DATA");
        x.parameterDbName = QStringLiteral("门店_控制系统参数数据库.mdb");
        x.companyDbSuffix = QStringLiteral("门店数据.mdb");
        x.journalFolderSuffix = QStringLiteral("数据交换前备份");
        x.exitBackupFolderSuffix = QStringLiteral("退出前数据备份");
        // The store's flag table, named separately from the head office's tables::JournalFlag.
        x.journalFlagTable = store_tables::JournalFlag;
        x.abortOperationText = QStringLiteral("接收数据失败!本系统将自动退出,请重新登陆后再试一次!");
        x.lowDiskErrorText = QStringLiteral("磁盘%1的空间太低，不能运行程序！");
        x.lowDiskWarningText = QStringLiteral("磁盘%1的空间较低，可能造成数据不能正常保存！");
        x.companyQuestion = QStringLiteral("单位名称是：“%1”吗？");
        x.operatorQuestion = QStringLiteral("操作人员是：“%1”吗？");
        x.passwordMismatchText = QStringLiteral("两次输入的密码不一样！注:“操作密码”和“确认密码”要一样！");
        x.helpFile = QStringLiteral("Help_Door.chm");
        x.loadDiskFullText = QStringLiteral("磁盘“%1”的空间不足！程序不能正常运行。");
        x.exportNoSpreadsheetText = QStringLiteral("请检查是否正确安装了Excel！");
        x.exportErrorText =
            QStringLiteral("出现错误，数据没有成功导出，请检查是否正确安装了Excel！错误码 %1");
        x.hasCompanyKind = false;
        x.hasOperatorLevel = false;
        x.loadGoesOnAfterError = true;
        // Only the work date reaches storeSchema; the industrial flag and company name are
        // ignored.
        x.schema = [](const SchemaInputs& in) { return storeSchema(in.workDate); };
        x.pickList = PickListOptions::store();
        x.textEntry = TextEntryOptions::store();
        return x;
    }();
    return e;
}

namespace {
// Null until setEdition runs.
const Edition* current = nullptr;
}

const Edition& edition() {
    return current ? *current : Edition::hq();
}
void setEdition(const Edition& e) {
    // Stores the address only. hq() and store() return statics, so passing either of them stays
    // valid.
    current = &e;
}

} // namespace core
