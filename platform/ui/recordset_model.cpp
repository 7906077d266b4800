/*
 * Presents a db::Recordset as a flat Qt table whose row count is the recordset's known count. The
 * table grows through fetchMore when the full count is first made, or from the front when a count
 * made in the background arrives. setRecordset installs grow callbacks that wrap each change in
 * begin and end insert or reset calls, and countWatcher_ calls countCame when the background count
 * finishes. Per-field styles, keyed by lower-case name, supply captions, vb::Format patterns and
 * read-only flags to data, headerData and flags. setData converts typed text to the field's type
 * and writes it through the edit handler or setRowValues.
 */
#include "platform/ui/recordset_model.h"

#include "platform/db/db_error.h"
#include "platform/vb/vb.h"

#include <cmath>

#include <QDate>
#include <QDateTime>

namespace ui {

RecordsetModel::RecordsetModel(QObject* parent) : QAbstractTableModel(parent) {
    // The watcher signals once for each future that watchCount sets, and countCame then takes the
    // count.
    connect(&countWatcher_, &QFutureWatcherBase::finished, this, &RecordsetModel::countCame);
}

void RecordsetModel::setRecordset(db::Recordset rs) {
    // The same rows sorted anew (a header click, 升序/降序) keep the count already made, or are counted
    // meanwhile in the background when it was not.
    if (!rs.takeCountOf(rs_) && rs.sql() != rs_.sql() && rs.sameRowsAs(rs_)) rs.countAhead(&rs_);
    beginResetModel();
    rs_ = std::move(rs);
    // The first callback opens a Qt change and the second closes it, with growing_ carrying n
    // between them. For example, n = 30 gives beginInsertRows(0, 29) and then endInsertRows, while
    // a negative n resets the whole model.
    rs_.setGrowHandler(
        [this](int n) {
            if (n > 0)
                beginInsertRows(QModelIndex(), 0, n - 1);
            else if (n < 0)
                beginResetModel();
            growing_ = n;
        },
        [this] {
            const int n = growing_;
            growing_ = 0;
            if (n > 0)
                endInsertRows();
            else if (n < 0)
                endResetModel();
            // The same n goes out, 0 included when no rows came.
            emit countTaken(n);
        });
    endResetModel();
    watchCount();
}

void RecordsetModel::watchCount() {
    countWatcher_.setFuture(rs_.countRunning() ? rs_.countDone() : QFuture<void>());
}

void RecordsetModel::countCame() {
    // A finish that arrives when no count runs, such as one for an empty future, changes nothing.
    if (!rs_.countRunning()) return;
    try {
        rs_.takeCount();
    } catch (const db::DbError& e) {
        emit countFailed(e.message());
        return;
    }
    // Written meanwhile by this recordset: counted again.
    if (rs_.countRunning()) watchCount();
}

bool RecordsetModel::openAtEnd() {
    if (!rs_.isOpen() || !rs_.opensAtEndUncounted()) return false;
    // The reset brackets openAtEnd because it replaces the rows shown. On an exception the reset
    // is still closed before the exception goes on, so the view is not left inside an unfinished
    // reset.
    beginResetModel();
    try {
        rs_.openAtEnd();
    } catch (...) {
        endResetModel();
        throw;
    }
    endResetModel();
    // Follows any count left running in the background; with none running, an empty future is set.
    watchCount();
    return true;
}

void RecordsetModel::requery() {
    // A closed recordset is left alone. Otherwise the model resets around the requery and closes
    // the reset even when the requery throws.
    if (!rs_.isOpen()) return;
    beginResetModel();
    try {
        rs_.requery();
    } catch (...) {
        endResetModel();
        throw;
    }
    endResetModel();
}

int RecordsetModel::columnOfField(const QString& field) const {
    return rs_.isOpen() ? rs_.findField(field) : -1;
}

QString RecordsetModel::fieldName(int column) const {
    return column >= 0 && column < columnCount() ? rs_.fieldName(column) : QString();
}

const RecordsetModel::ColumnStyle* RecordsetModel::styleOf(int column) const {
    // An empty style table skips the lookup, and columns out of range get no style. Names are
    // lowered to match the keys of styleFor, so setCaption("Amount") styles a field named AMOUNT.
    if (styles_.isEmpty() || column < 0 || column >= columnCount()) return nullptr;
    const auto it = styles_.constFind(rs_.fieldName(column).toLower());
    return it == styles_.cend() ? nullptr : &*it;
}

RecordsetModel::ColumnStyle& RecordsetModel::styleFor(const QString& field) {
    // operator[] inserts a default style for a new name, so setting one attribute leaves the
    // others at their defaults.
    return styles_[field.toLower()];
}

void RecordsetModel::columnChanged(const QString& field) {
    const int c = columnOfField(field);
    // A field missing from the current recordset signals nothing, but its style stays stored for
    // any later recordset that has it.
    if (c < 0) return;
    emit headerDataChanged(Qt::Horizontal, c, c);
    if (rowCount() > 0) emit dataChanged(index(0, c), index(rowCount() - 1, c));
}

void RecordsetModel::setCaption(const QString& field, const QString& caption) {
    styleFor(field).caption = caption;
    columnChanged(field);
}

void RecordsetModel::setFormat(const QString& field, const QString& pattern) {
    styleFor(field).format = pattern;
    columnChanged(field);
}

void RecordsetModel::setReadOnly(const QString& field, bool on) {
    styleFor(field).readOnly = on;
    columnChanged(field);
}

bool RecordsetModel::isReadOnly(int column) const {
    const ColumnStyle* s = styleOf(column);
    return s && s->readOnly;
}

QString RecordsetModel::textOf(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return QString();
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        // A date-time at exactly midnight is shown without its time, like a plain QDate.
        if (dt.time() == QTime(0, 0)) return dt.date().toString(QStringLiteral("yyyy-MM-dd"));
        return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    case QMetaType::Double:
    case QMetaType::Float:
        // Gives up to 15 significant digits in the shortest form: 0.1 shows as "0.1" and 1e20 as
        // "1e+20".
        return QString::number(v.toDouble(), 'g', 15);
    default:
        return v.toString();
    }
}

QVariant RecordsetModel::value(int row, int column) const {
    return rs_.valueAt(row, column);
}

QString RecordsetModel::text(int row, int column) const {
    if (column < 0 || column >= columnCount() || !rs_.hasRow(row)) return QString();
    const QVariant v = rs_.valueAt(row, column);
    const ColumnStyle* s = styleOf(column);
    // A pattern applies only to non-null values; null falls to textOf and shows as empty.
    if (s && !s->format.isEmpty() && !v.isNull()) return vb::Format(v, s->format);
    return textOf(v);
}

int RecordsetModel::rowCount(const QModelIndex& parent) const {
    // Uses the known count only, so showing the model never forces a count.
    return parent.isValid() || !rs_.isOpen() ? 0 : rs_.knownCount();
}

bool RecordsetModel::canFetchMore(const QModelIndex& parent) const {
    // A list opened at its end has nothing after its known rows.
    return !parent.isValid() && rs_.isOpen() && !rs_.countKnown() && !rs_.countPending();
}

void RecordsetModel::fetchMore(const QModelIndex& parent) {
    if (!canFetchMore(parent)) return;
    const int before = rowCount();
    // recordCount makes the full count, and the rows from before up to total - 1 are inserted. For
    // example, 100 known rows and a total of 250 insert rows 100 to 249.
    const int total = rs_.recordCount();
    if (total <= before) {
        if (total < before) { // fewer than the first page showed: rows went meanwhile
            beginResetModel();
            // An empty reset makes the view read the smaller count again.
            endResetModel();
        }
        return;
    }
    beginInsertRows(QModelIndex(), before, total - 1);
    endInsertRows();
}

int RecordsetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || !rs_.isOpen() ? 0 : rs_.fieldCount();
}

QVariant RecordsetModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (role == Qt::DisplayRole) return text(index.row(), index.column());
    if (role == Qt::EditRole) {
        if (index.row() >= rowCount() || index.column() >= columnCount()) return {};
        return textOf(rs_.valueAt(index.row(), index.column()));
    }
    if (role == FieldWidthRole) return QVariant::fromValue(db::fieldWidth(rs_.fieldType(index.column())));
    if (role == Qt::TextAlignmentRole) {
        const auto t = rs_.fieldType(index.column());
        // Numeric fields align right; any other role or type ends with an empty variant.
        if (t == db::FieldType::Double || t == db::FieldType::Long)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    }
    return {};
}

QVariant RecordsetModel::headerData(int section, Qt::Orientation o, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (o == Qt::Horizontal) {
        if (section < 0 || section >= columnCount()) return {};
        const ColumnStyle* s = styleOf(section);
        // An empty caption falls back to the field name, the same as having no style at all.
        return s && !s->caption.isEmpty() ? s->caption : rs_.fieldName(section);
    }
    // Vertical headers show empty text instead of row numbers.
    return QString();
}

Qt::ItemFlags RecordsetModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // A cell is editable only when the model is made editable, the recordset can be written or a
    // handler takes edits, and the column is not read-only.
    if (editable_ && (rs_.updatable() || handler_) && !isReadOnly(index.column())) f |= Qt::ItemIsEditable;
    return f;
}

bool RecordsetModel::setRowValues(int row, const QVariantMap& values) {
    if (!rs_.isOpen() || !rs_.hasRow(row)) return false;
    // Every name is checked before any write, so an unknown field leaves the row untouched.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        if (rs_.findField(it.key()) < 0) return false;
    rs_.moveTo(row);
    rs_.edit();
    try {
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            rs_.setValue(it.key(), it.value());
        rs_.update();
    } catch (...) {
        // A failing write or update is cancelled, so the recordset leaves edit mode before the
        // exception goes on.
        rs_.cancelUpdate();
        throw;
    }
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    return true;
}

void RecordsetModel::rereadRow(int row) {
    if (!rs_.isOpen() || !rs_.hasRow(row)) return;
    rs_.rereadRow(row);
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

bool RecordsetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
    const QString typed = value.toString();
    QVariant v;
    switch (rs_.fieldType(index.column())) {
    case db::FieldType::Double:
    case db::FieldType::Long: {
        // The whole text a number, read as every typed number is (groups of thousands, full-width
        // forms); one the books cannot hold or cannot read is refused like text.
        const vb::NumberReading read = vb::ReadNumber(typed);
        // Text that is only partly a number is refused, just as text that is no number at all.
        if (!read.ok() || !read.whole) return false;
        const double d = read.value;
        // A Long field takes the value cut toward zero, so 12.7 stores 12.
        v = rs_.fieldType(index.column()) == db::FieldType::Long ? QVariant(qint64(d)) : QVariant(d);
        break;
    }
    case db::FieldType::Date: {
        const std::optional<QDate> d = vb::ReadDate(typed);
        if (!d) return false;
        v = *d;
        break;
    }
    default: {
        const qsizetype width = db::fieldWidth(rs_.fieldType(index.column()));
        if (width > 0 && typed.size() > width) return false; // the editor already stops there
        // Empty text is stored as a single space, not as an empty string.
        v = typed.isEmpty() ? QStringLiteral(" ") : typed;
    }
    }
    const QString field = rs_.fieldName(index.column());
    if (handler_) {
        // The handler gets the row's rowid, not its row number. On success the row is read again
        // so the cell shows what the handler wrote.
        if (!handler_(rs_.rowIdAt(index.row()), field, v)) return false;
        rereadRow(index.row());
        return true;
    }
    return setRowValues(index.row(), {{field, v}});
}

} // namespace ui
