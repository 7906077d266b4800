#include "exchange/package_reader.h"

#include "exchange/received_values.h"
#include "platform/os/program.h"

#include <QFileInfo>
#include <QStringList>
#include <filesystem>

namespace exchange {
namespace {

namespace fs = std::filesystem;

PackageRefusal refusal(PackageRefusal::Kind kind, const QString& message) {
    return {kind, message};
}

QString quotedColumns(const db::ColumnList& columns) {
    QStringList names;
    for (const db::ColumnDef& c : columns)
        names << db::Database::quote(c.name);
    return names.join(QStringLiteral(", "));
}

QString missingText(const QString& name) {
    return QStringLiteral("没有找到数据文件“%1”！").arg(name);
}

QString unreadableText(const QString& name) {
    return QStringLiteral("不能读取数据文件“%1”！").arg(name);
}

} // namespace

std::variant<std::unique_ptr<os::FileLock>, PackageRefusal> HoldReceivedFile(const QString& receivedPath) {
    using Kind = PackageRefusal::Kind;
    const QString name = QFileInfo(receivedPath).fileName();
    std::error_code ec;
    if (fs::symlink_status(fs::path(receivedPath.toStdU16String()), ec).type() != fs::file_type::regular)
        return refusal(Kind::Missing, missingText(name));
    std::unique_ptr<os::FileLock> hold;
    switch (os::FileLock::take(receivedPath, hold, nullptr, os::FileLock::Missing::Fail)) {
    case os::FileLock::Result::Taken:
        return hold;
    case os::FileLock::Result::Held:
        return refusal(Kind::InUse, QStringLiteral("数据文件“%1”正在使用，不能接收！").arg(name));
    case os::FileLock::Result::Failed:
        break;
    }
    // Gone or replaced by something else since it was looked at, or not readable.
    if (fs::symlink_status(fs::path(receivedPath.toStdU16String()), ec).type() != fs::file_type::regular)
        return refusal(Kind::Missing, missingText(name));
    return refusal(Kind::Unreadable, unreadableText(name));
}

std::variant<std::unique_ptr<ReceivedPackage>, PackageRefusal>
ReceivedPackage::open(const QString& receivedPath, const core::PackageLayout& layout, const QString& company,
                      std::unique_ptr<os::FileLock> hold) {
    using Kind = PackageRefusal::Kind;
    const QString name = QFileInfo(receivedPath).fileName();
    if (!hold) {
        auto held = HoldReceivedFile(receivedPath);
        if (auto* r = std::get_if<PackageRefusal>(&held)) return *r;
        hold = std::move(std::get<std::unique_ptr<os::FileLock>>(held));
    }
    std::error_code ec;
    const fs::path source(receivedPath.toStdU16String());

    std::unique_ptr<ReceivedPackage> p(new ReceivedPackage(layout));
    p->hold_ = std::move(hold);
    if (!p->dir_.isValid()) return refusal(Kind::Unreadable, unreadableText(name));
    p->copy_ = p->dir_.filePath(name);
    fs::copy_file(source, fs::path(p->copy_.toStdU16String()), ec);
    if (ec) return refusal(Kind::Unreadable, unreadableText(name));

    const QString damaged = QStringLiteral("数据文件“%1”已损坏或不是本系统的数据文件，不能接收！").arg(name);
    try {
        p->db_ = db::Database::open(p->copy_, os::databasePassword(), db::Database::Mode::ReadOnly);
        const QStringList check = p->db_->column(QStringLiteral("PRAGMA integrity_check"));
        if (check != QStringList{QStringLiteral("ok")}) return refusal(Kind::Damaged, damaged);
    } catch (const db::DbError&) {
        return refusal(Kind::Damaged, damaged);
    }

    db::Database& d = *p->db_;
    const auto missingTable = [&](const QString& t) {
        return refusal(Kind::MissingTable,
                       QStringLiteral("数据文件“%1”中没有“%2”表，不能接收！").arg(name, t));
    };
    const auto missingColumn = [&](const QString& t, const QString& c) {
        return refusal(Kind::MissingColumn,
                       QStringLiteral("数据文件“%1”的“%2”表中没有“%3”字段，不能接收！").arg(name, t, c));
    };
    // Whether every column of the list is there; the first one missing otherwise.
    const auto absentColumn = [&](const QString& t, const db::ColumnList& columns) -> std::optional<QString> {
        const QStringList have = d.columnNames(t);
        for (const db::ColumnDef& c : columns)
            if (!have.contains(c.name, Qt::CaseInsensitive)) return c.name;
        return std::nullopt;
    };

    try {
        // The sender first, before anything else is looked at.
        if (!d.hasTable(core::SenderTable)) return missingTable(core::SenderTable);
        if (auto c = absentColumn(core::SenderTable, layout.sender))
            return missingColumn(core::SenderTable, *c);
        const auto senders =
            d.rows(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid LIMIT 1")
                       .arg(quotedColumns(layout.sender), d.checkedTable(core::SenderTable)));
        if (senders.empty())
            return refusal(Kind::NoSender,
                           QStringLiteral("数据文件“%1”中没有发送单位，不能接收！").arg(name));
        p->sender_ = senders.front();
        for (const db::ColumnDef& c : layout.sender)
            p->senderColumns_ << c.name;
        const QString from = p->sender(core::SenderCompany).toString();
        if (from.trimmed() != company.trimmed())
            return refusal(Kind::OtherCompany, QStringLiteral("此时门店版的使用单位是“") + company +
                                                   QStringLiteral("”\r发来商品数据的单位是“") + from +
                                                   QStringLiteral("”\r   使用单位不一样！不能接收数据！"));
        for (const core::PackageTable& t : layout.tables) {
            if (!d.hasTable(t.name)) return missingTable(t.name);
            if (auto c = absentColumn(t.name, t.columns)) return missingColumn(t.name, *c);
        }
        if (auto r = ReceivedValueRefusal(d, layout)) return refusal(Kind::BadValue, *r);
    } catch (const db::DbError&) {
        return refusal(Kind::Damaged, damaged);
    }
    return p;
}

QVariant ReceivedPackage::sender(const QString& column) const {
    const qsizetype i = senderColumns_.indexOf(column);
    return i < 0 ? QVariant() : sender_.value(i);
}

std::vector<db::Row> ReceivedPackage::rows(const QString& packageTable) {
    const core::PackageTable* t = core::findPackageTable(layout_, packageTable);
    if (!t) throw db::DbError(db::NoSuchObject, packageTable);
    return db_->rows(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                         .arg(quotedColumns(t->columns), db_->checkedTable(t->name)));
}

std::unique_ptr<db::Database> ReceivedPackage::openCopyForWriting() const {
    return db::Database::open(copy_, os::databasePassword(), db::Database::Mode::OpenExisting);
}

bool RemoveReceivedFile(const QString& path) {
    std::error_code ec;
    const fs::path p(path.toStdU16String());
    const fs::file_type type = fs::symlink_status(p, ec).type();
    if (type == fs::file_type::not_found) return true;
    if (ec || type != fs::file_type::regular) return false;
    return fs::remove(p, ec) && !ec;
}

} // namespace exchange
