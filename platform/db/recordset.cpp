#include "platform/db/recordset.h"

#include "platform/db/database.h"

#include <sqlite3.h>

namespace db {

void Recordset::load() {
    sqlite3_stmt* st = db_->prepare(sql_, params_);
    const int n = sqlite3_column_count(st);
    const int first = updatable() ? 1 : 0; // over a table, column 0 is the rowid
    names_.clear();
    types_.clear();
    for (int i = first; i < n; ++i) {
        names_.push_back(QString::fromUtf8(sqlite3_column_name(st, i)));
        const char* decl = sqlite3_column_decltype(st, i);
        types_.push_back(decl ? fieldTypeOf(QString::fromUtf8(decl)) : FieldType::Other);
    }
    rows_.clear();
    int rc;
    qint64 ordinal = 0;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        Item it;
        it.rowId = updatable() ? sqlite3_column_int64(st, 0) : ordinal++;
        for (int i = first; i < n; ++i)
            it.values.append(fromColumn(st, i, types_[i - first]));
        rows_.push_back(std::move(it));
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) db_->fail(rc, sql_);
}

int Recordset::fieldIndex(const QString& name) const {
    for (size_t i = 0; i < names_.size(); ++i)
        if (names_[i].compare(name, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
    return -1;
}

bool Recordset::moveTo(int position) {
    if (position < 0 || position >= recordCount()) return false;
    pos_ = position;
    return true;
}

bool Recordset::moveToRowId(qint64 rowId) {
    for (int i = 0; i < recordCount(); ++i)
        if (rows_[i].rowId == rowId) {
            pos_ = i;
            return true;
        }
    return false;
}

QVariant Recordset::value(int field) const {
    if (mode_ != EditMode::None) return buffer_.at(field);
    if (bof() || eof()) throw DbError(3021, QStringLiteral("无当前记录。"));
    return rows_[pos_].values.at(field);
}

QVariant Recordset::value(const QString& field) const {
    const int i = fieldIndex(field);
    if (i < 0) throw DbError(NoSuchObject, QStringLiteral("没有此字段：") + field);
    return value(i);
}

qint64 Recordset::rowId() const {
    if (bof() || eof()) throw DbError(3021, QStringLiteral("无当前记录。"));
    return rows_[pos_].rowId;
}

void Recordset::addNew() {
    if (!updatable()) throw DbError(3027, QStringLiteral("不能更新。数据库或对象为只读。"));
    buffer_ = QVariantList();
    for (int i = 0; i < fieldCount(); ++i)
        buffer_.append(QVariant());
    mode_ = EditMode::Add;
}

void Recordset::edit() {
    if (!updatable()) throw DbError(3027, QStringLiteral("不能更新。数据库或对象为只读。"));
    if (bof() || eof()) throw DbError(3021, QStringLiteral("无当前记录。"));
    buffer_ = rows_[pos_].values;
    mode_ = EditMode::Edit;
}

void Recordset::setValue(int field, const QVariant& v) {
    if (mode_ == EditMode::None)
        throw DbError(3020, QStringLiteral("没有使用 AddNew 或 Edit 的更新或取消更新。"));
    buffer_[field] = v;
}

void Recordset::setValue(const QString& field, const QVariant& v) {
    const int i = fieldIndex(field);
    if (i < 0) throw DbError(NoSuchObject, QStringLiteral("没有此字段：") + field);
    setValue(i, v);
}

void Recordset::update() {
    if (mode_ == EditMode::None)
        throw DbError(3020, QStringLiteral("没有使用 AddNew 或 Edit 的更新或取消更新。"));
    const QString t = Database::quote(table_);
    if (mode_ == EditMode::Add) {
        QString cols, marks;
        for (int i = 0; i < fieldCount(); ++i) {
            if (i) cols += u',', marks += u',';
            cols += Database::quote(names_[i]);
            marks += u'?';
        }
        db_->exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(t, cols, marks), buffer_);
        Item it{db_->lastInsertRowId(), buffer_};
        rows_.push_back(std::move(it));
        pos_ = recordCount() - 1;
    } else {
        QString sets;
        for (int i = 0; i < fieldCount(); ++i) {
            if (i) sets += u',';
            sets += Database::quote(names_[i]) + QStringLiteral("=?");
        }
        QVariantList p = buffer_;
        p.append(rows_[pos_].rowId);
        db_->exec(QStringLiteral("UPDATE %1 SET %2 WHERE rowid=?").arg(t, sets), p);
        rows_[pos_].values = buffer_;
    }
    mode_ = EditMode::None;
}

void Recordset::deleteCurrent() {
    if (!updatable()) throw DbError(3027, QStringLiteral("不能更新。数据库或对象为只读。"));
    if (bof() || eof()) throw DbError(3021, QStringLiteral("无当前记录。"));
    db_->exec(QStringLiteral("DELETE FROM %1 WHERE rowid=?").arg(Database::quote(table_)),
              {rows_[pos_].rowId});
    rows_.erase(rows_.begin() + pos_);
}

void Recordset::rereadRow(int row) {
    if (!updatable() || row < 0 || row >= recordCount()) return;
    const auto found = db_->rows(QStringLiteral("SELECT * FROM %1 WHERE rowid=?").arg(Database::quote(table_)),
                                 {rows_[row].rowId});
    if (found.empty() || found.front().size() != fieldCount()) return;
    QVariantList values;
    for (int i = 0; i < fieldCount(); ++i)
        values.append(found.front().at(i));
    rows_[row].values = values;
}

void Recordset::requery() {
    const bool had = !bof() && !eof();
    const qint64 id = had ? rows_[pos_].rowId : 0;
    mode_ = EditMode::None;
    load();
    pos_ = 0;
    if (had && updatable()) moveToRowId(id);
}

} // namespace db
