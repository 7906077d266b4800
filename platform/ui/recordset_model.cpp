#include "platform/ui/recordset_model.h"

#include "platform/db/db_error.h"

#include <QDate>
#include <QDateTime>

namespace ui {

RecordsetModel::RecordsetModel(QObject* parent) : QAbstractTableModel(parent) {}

void RecordsetModel::setRecordset(db::Recordset rs) {
    beginResetModel();
    rs_ = std::move(rs);
    endResetModel();
}

void RecordsetModel::requery() {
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

QString RecordsetModel::textOf(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return QString();
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        if (dt.time() == QTime(0, 0)) return dt.date().toString(QStringLiteral("yyyy-MM-dd"));
        return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(v.toDouble(), 'g', 15);
    default:
        return v.toString();
    }
}

QVariant RecordsetModel::value(int row, int column) const {
    return rs_.valueAt(row, column);
}

QString RecordsetModel::text(int row, int column) const {
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return QString();
    return textOf(rs_.valueAt(row, column));
}

int RecordsetModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !rs_.isOpen() ? 0 : rs_.recordCount();
}

int RecordsetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || !rs_.isOpen() ? 0 : rs_.fieldCount();
}

QVariant RecordsetModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole) return text(index.row(), index.column());
    if (role == Qt::TextAlignmentRole) {
        const auto t = rs_.fieldType(index.column());
        if (t == db::FieldType::Double || t == db::FieldType::Long)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    }
    return {};
}

QVariant RecordsetModel::headerData(int section, Qt::Orientation o, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (o == Qt::Horizontal) return section < columnCount() ? rs_.fieldName(section) : QVariant();
    return QString();
}

Qt::ItemFlags RecordsetModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (editable_ && rs_.updatable()) f |= Qt::ItemIsEditable;
    return f;
}

bool RecordsetModel::setRowValues(int row, const QVariantMap& values) {
    if (row < 0 || row >= rowCount()) return false;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        if (rs_.fieldIndex(it.key()) < 0) return false;
    rs_.moveTo(row);
    rs_.edit();
    try {
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            rs_.setValue(it.key(), it.value());
        rs_.update();
    } catch (...) {
        rs_.cancelUpdate();
        throw;
    }
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    return true;
}

bool RecordsetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
    const QString typed = value.toString();
    QVariant v;
    switch (rs_.fieldType(index.column())) {
    case db::FieldType::Double:
    case db::FieldType::Long: {
        bool ok = false;
        const double d = typed.trimmed().toDouble(&ok);
        if (!ok) return false;
        v = rs_.fieldType(index.column()) == db::FieldType::Long ? QVariant(qint64(d)) : QVariant(d);
        break;
    }
    case db::FieldType::Date: {
        const QDate d = QDate::fromString(typed.trimmed(), QStringLiteral("yyyy-MM-dd"));
        if (!d.isValid()) return false;
        v = d;
        break;
    }
    default:
        v = typed.isEmpty() ? QStringLiteral(" ") : typed;
    }
    return setRowValues(index.row(), {{rs_.fieldName(index.column()), v}});
}

} // namespace ui
