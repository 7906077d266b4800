#include "company/company_paths.h"

#include "core/edition.h"
#include "core/session.h"
#include "platform/db/path_limit.h"
#include "platform/prompts/prompts.h"
#include "platform/vb/vb.h"

#include <algorithm>

namespace company {

QString companyDatabaseName() {
    return companyDatabaseName(core::session().CompanyName);
}

QString companyDatabaseName(const QString& company) {
    return vb::Trim(company) + core::edition().companyDbSuffix;
}

QString companyDatabasePath() {
    return vb::Trim(core::session().DataPath + companyDatabaseName());
}

QString companyFolder(const QString& suffix) {
    return companyFolder(core::session().CompanyName, suffix);
}

QString companyFolder(const QString& company, const QString& suffix) {
    return core::session().DataPath + vb::Trim(company) + suffix;
}

QString previousExitCopyName(const QString& company) {
    QString name = companyDatabaseName(company);
    name.insert(name.lastIndexOf(u'.'), QStringLiteral("_上一次"));
    return name;
}

QString freshExitCopyName(const QString& company) {
    return companyDatabaseName(company) + QStringLiteral(".new");
}

int companyNameByteLimit() {
    // A file name holds at most 255 bytes. The longest name made from a company name is one of its
    // folders or files; the engine and the copies add a few bytes more ("-journal", ".new.part").
    const core::Edition& e = core::edition();
    qsizetype longest = 0;
    for (const QString& suffix : {e.journalFolderSuffix, e.exitBackupFolderSuffix, e.manualBackupFolderSuffix,
                                  e.otherBackupFolderSuffix, e.companyDbSuffix})
        longest = std::max(longest, suffix.toUtf8().size());
    constexpr int nameMax = 255, extra = 24;
    return nameMax - int(longest) - extra;
}

namespace {

// The paths the engine opens that are made from a company name, below the data folder: the books, the
// journal copy (also as the finished copy not yet renamed), the new exit copy as it is written and
// checked, and the exit copy kept from the exit before. The folders, the manual backup's folder and the
// lock file beside the books are shorter than one of these.
QStringList enginePaths(const QString& company) {
    const core::Edition& e = core::edition();
    const QString name = vb::Trim(company);
    const QString exitFolder = name + e.exitBackupFolderSuffix + u'/';
    return {companyDatabaseName(name),
            name + e.journalFolderSuffix + u'/' + companyDatabaseName(name) + db::CopyTempSuffix,
            exitFolder + freshExitCopyName(name) + db::CopyTempSuffix,
            exitFolder + previousExitCopyName(name)};
}

} // namespace

bool CompanyPathRoom::fits() const {
    return longest <= db::MaxDatabasePathBytes;
}

CompanyPathRoom companyPathRoom(const QString& dataFolder, const QString& company) {
    const qsizetype folderBytes = db::folderPathBytes(dataFolder);
    const QString folder = dataFolder.endsWith(u'/') ? dataFolder : dataFolder + u'/';
    const QStringList paths = enginePaths(company);
    // Each path holds the name once or twice: its length less the name's is the same for any name.
    const QStringList emptyName = enginePaths(QString());
    const QStringList oneByte = enginePaths(QStringLiteral("a"));
    CompanyPathRoom room;
    room.nameBytesAllowed = companyNameByteLimit();
    for (qsizetype i = 0; i < paths.size(); ++i) {
        // As the engine opens it: a file there that is a link counts by what it leads to.
        room.longest = std::max(room.longest, db::databasePathBytes(folder + paths[i]));
        const qsizetype fixed = folderBytes + emptyName[i].toUtf8().size();
        const qsizetype perByte = oneByte[i].toUtf8().size() - emptyName[i].toUtf8().size();
        const qsizetype left = db::MaxDatabasePathBytes - fixed;
        const qsizetype allowed = left < 0 ? -1 : left / perByte;
        room.nameBytesAllowed = int(std::min<qsizetype>(room.nameBytesAllowed, allowed));
    }
    return room;
}

QString CompanyNameTooLongText(const CompanyPathRoom& room) {
    if (room.nameBytesAllowed < 1)
        return QStringLiteral(
            "本系统所在文件夹的路径太长，不能在这里新建单位。请把本系统移到路径较短的文件夹中，"
            "再新建单位。");
    // A Chinese character takes 3 bytes: with less room none fits, and none is counted.
    const int characters = room.nameBytesAllowed / 3;
    const QString about = characters > 0 ? QStringLiteral("（约%1个汉字）").arg(characters) : QString();
    return QStringLiteral("单位名称太长：本系统所在文件夹的路径下，单位名称最多可以有%1个字节%2。"
                          "请重新输入单位名称。")
        .arg(room.nameBytesAllowed)
        .arg(about);
}

QString DataFolderTooLongText(const QString& dataFolder, const QString& company,
                              const CompanyPathRoom& room) {
    return QStringLiteral(
               "本系统所在文件夹的路径太长，单位“%1”的数据文件和备份在数据文件夹“%2”中放不下"
               "（最长的路径要%3个字节，最多只能有%4个字节）。请把本系统移到路径较短的文件夹中再登陆，"
               "本系统将自动退出！")
        .arg(vb::Trim(company), dataFolder.endsWith(u'/') ? dataFolder.chopped(1) : dataFolder)
        .arg(room.longest)
        .arg(db::MaxDatabasePathBytes);
}

bool ToldFolderTooLong() {
    const auto& s = core::session();
    const CompanyPathRoom room = companyPathRoom(s.DataPath, s.CompanyName);
    if (room.fits()) return false;
    prompts::prompts().message(DataFolderTooLongText(s.DataPath, s.CompanyName, room), prompts::Icon::Error,
                               s.AppTitle);
    return true;
}

} // namespace company
