#pragma once
// What head office's imports of a shop's file share (the sales file and the returns file): the file and
// its safety copy in the chosen folder, head office's own change log replayed on the private working
// copy (never on the received file), the shape checks of the file and the stock check of the products
// concerned. The imports (imports/) run them as the steps of their change under the crash journal and ask
// their questions between them; nothing here asks anything. The file's rows go into head office's staging
// tables through exchange/package_copy.h.
#include "core/product_key.h"
#include "exchange/change_log_replay.h"
#include "exchange/package_reader.h"
#include "platform/db/database.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace exchange {

inline const QString SalesSafetyCopyName = QStringLiteral("发回销售数据备份.mdb");
inline const QString ReturnsSafetyCopyName = QStringLiteral("调拔回总店的商品数据备份.mdb");

// %1 the safety copy: it could not be taken, so nothing is taken in.
inline const QString SafetyCopyFailedText = QStringLiteral("不能建立接收数据的安全副本“%1”，数据没有接收！");
// %1 the received file, %2 its safety copy.
inline const QString ReceivedFileNotRestoredText =
    QStringLiteral("接收的数据文件“%1”没能从安全副本恢复，它的安全副本在“%2”。");
// %1 the received file, %2 its safety copy: another file stands in the received file's place and stays.
inline const QString ReceivedFileReplacedText =
    QStringLiteral("数据文件“%1”在读取后已被改动或替换，没有用安全副本覆盖它，接收的数据在安全副本“%2”中。");
// %1 the received file, %2 its safety copy: a link, a pipe or a folder stands in its place and stays.
inline const QString ReceivedFileNotRegularText =
    QStringLiteral("数据文件“%1”不是普通文件，没有用安全副本覆盖它，接收的数据在安全副本“%2”中。");
// %1 the files an import that succeeded could not remove, one a line.
inline const QString FilesLeftText = QStringLiteral("数据已接收，但下列文件没能删除：\n%1");

// A shop's file in the folder the user chose and the safety copy beside it.
struct ShopFile {
    QString folder;     // as chosen
    QString path;       // the received file: the package's fixed name in the folder
    QString safetyPath; // the safety copy's name in the folder
};
ShopFile ShopFileIn(const QString& folder, const company::PackageLayout& layout, const QString& safetyName);

// The safety copy of a received file. It is relied on, and removed, only while it is still the copy made
// (the same file, holding exactly the bytes that were read): an older copy, one changed since or a file
// the user put in its place is never put back nor removed. The file is put back only where nothing of its
// name is left: a file in its place that is not the file read (another file moved or copied there, other
// bytes written into it) or anything but a regular file (a link, a pipe) is the user's and stays as it is;
// it is looked at without being opened unless it is a regular file.
class SafetyCopy {
  public:
    // Copies the received file over an older safety copy and reads the copy back; false (and nothing to
    // rely on) when the copy could not be written or does not hold the bytes that were read (`read`).
    [[nodiscard]] bool take(const ShopFile& file, const ReadFile& read);
    bool taken() const { return !read_.digest.isEmpty(); }
    enum class Restore {
        Done,       // the received file holds the bytes read: still the file read, or put back
        Replaced,   // another file, or other bytes, in its place: left as it is
        NotRegular, // a link, a pipe or a folder in its place: left as it is, never opened
        Failed,     // nothing to put back from, or it could not be written
    };
    // Puts the received file back from the copy when nothing of its name is there.
    [[nodiscard]] Restore restore() const;
    const ShopFile& file() const { return file_; }
    // The copy as it was made: which file it is and the bytes it holds (those read); nothing read when
    // no copy was taken.
    const ReadFile& made() const { return made_; }

  private:
    ShopFile file_;
    ReadFile read_; // the received file as it was read
    ReadFile made_; // the safety copy as it was made
};

// Head office's own change log (基础资料修改记录) above the file's 已修改最大编号, the entries of `scope`
// run on the package's working copy, so that renamed products, categories and warehouses match. The
// received file is never written. A refused entry refuses the file: the copy stays as it was and the
// result names the entry. Once entries have run, the copy is checked again as the file was when it was
// opened (ReceivedPackage::checkAgain), and a copy that no longer passes refuses the file with that
// refusal's message. A database error is thrown.
ReplayResult ReplayOwnLogOnCopy(db::Database& headOffice, ReceivedPackage& package, const ReplayScope& scope);

// Counts of a package table for its shape check: its rows, and the distinct values of one column (the
// first two, in table order, `first` the value of the first row).
struct ColumnValues {
    qint64 rows = 0;
    QStringList distinct; // at most two
    QString first;
};
ColumnValues ValuesOf(ReceivedPackage& package, const QString& table, const QString& column);

// Whether a warehouse is a shop head office sends to: a warehouse of 仓库档案 that has a confirmation row
// in 总店已接收记录 or is the receiving warehouse of a sent transfer.
bool HeadOfficeSendsTo(db::Database& headOffice, const QString& warehouse);

// The first product among the rows of `keysTable` (grouped by the eight key fields) whose stock is out of
// balance: no 产品明细 row, or its warehouse figures by the stock formula (warehouses of 仓库档案) not
// adding up to 产品明细.数量 within half a unit of the last place of `decimalPattern`. Every product is
// checked, each over its own lines of the document tables only. Nothing when all agree. Throws
// db::DbError.
std::optional<core::ProductKey> ProductOutOfBalance(db::Database& headOffice, const QString& keysTable,
                                                    const QString& decimalPattern, bool industrial);

// What a receipt or an import that succeeded leaves of the files it removes.
struct FilesLeft {
    QString changed;    // the received file, left because it changed after it was read; empty when not
    QStringList failed; // files that could not be removed
    // Removes the received file only while it is still the file that was read, noting it when it stays.
    void removeReceived(const QString& path, const ReadFile& read);
    // Removes a file of a fixed name beside it (a regular file only), noting it when it stays.
    void removeBeside(const QString& path);
};
// Removes the received file after a successful import, only while it is still the file that was read
// (`read`), and then its safety copy, only while it is still the copy made (a file put in its place since
// is the user's and stays, without a word).
[[nodiscard]] FilesLeft RemoveShopFiles(const SafetyCopy& safety, const ReadFile& read);
// What a receipt or an import that succeeded has left, as the messages to show in turn: the received file
// that changed after it was read (ChangedSinceReadText), the files that could not be removed
// (FilesLeftText); none when nothing stays.
QStringList FilesLeftMessages(const FilesLeft& left);

} // namespace exchange
