#include "platform/db/field_type.h"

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
    const QString d = declared.trimmed().toUpper();
    if (d.startsWith(QLatin1String("LONGTEXT")) || d.startsWith(QLatin1String("MEMO")))
        return FieldType::Memo;
    if (d.startsWith(QLatin1String("TEXT")) || d.startsWith(QLatin1String("VARCHAR")) ||
        d.startsWith(QLatin1String("CHAR")))
        return FieldType::Text;
    if (d.startsWith(QLatin1String("DOUBLE")) || d.startsWith(QLatin1String("REAL")) ||
        d.startsWith(QLatin1String("FLOAT")))
        return FieldType::Double;
    if (d.startsWith(QLatin1String("DATE"))) return FieldType::Date;
    if (d.startsWith(QLatin1String("INT")) || d.startsWith(QLatin1String("LONG"))) return FieldType::Long;
    return FieldType::Other;
}

} // namespace db
