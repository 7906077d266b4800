#include "platform/db/field_type.h"

#include <QByteArray>

namespace db {

// Text and Memo must both keep TEXT affinity (so "0012" stays text) yet be told apart when read back;
// text compares ignore case as the books always have.
QString declaredType(FieldType type) {
    switch (type) {
    case FieldType::Text:
        return QStringLiteral("TEXT(255) COLLATE NOCASE");
    case FieldType::Memo:
        return QStringLiteral("LONGTEXT COLLATE NOCASE");
    case FieldType::Double:
        return QStringLiteral("DOUBLE");
    case FieldType::Date:
        return QStringLiteral("DATE");
    case FieldType::Long:
        return QStringLiteral("INTEGER");
    case FieldType::Other:
        return QStringLiteral("BLOB");
    }
    return QStringLiteral("BLOB");
}

qsizetype fieldWidth(FieldType type) {
    return type == FieldType::Text ? TextFieldWidth : 0;
}

FieldType fieldTypeOf(const QString& declared) {
    // The engine's own reading of a declared type (its column affinity), in its order: a column keeps text
    // as text only under TEXT affinity, and turns a number written as text into a number under the others
    // but BLOB. Of NUMERIC affinity, DATE and DATETIME name the books' date columns, whose dates are
    // written as text that no number reading takes.
    const QByteArray d = declared.trimmed().toUtf8().toUpper(); // ASCII letters only, as the engine folds
    if (d.contains("INT")) return FieldType::Long;
    if (d.contains("CHAR") || d.contains("CLOB") || d.contains("TEXT"))
        return d.startsWith("LONGTEXT") ? FieldType::Memo : FieldType::Text;
    if (d.isEmpty() || d.contains("BLOB")) return FieldType::Other;
    if (d.startsWith("DATE")) return FieldType::Date;
    return FieldType::Double;
}

} // namespace db
