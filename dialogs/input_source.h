#pragma once
#include "core/schema_names.h"
// The input-source registry (table 属性): where an entry field takes its value from, a number
// prompt, the text-entry box or the values of another table's field, and how a number answer reads.
#include <QString>
#include <optional>

namespace db {
class Database;
}

namespace dialogs {

inline const QString& RegistryTable = core::tables::InputSources;
inline const QString NumberSource = QStringLiteral("数字输入框");
inline const QString TextSource = QStringLiteral("文本输入框");

struct InputSource {
    QString table; // 调入表, trimmed
    QString field; // 调入字段, trimmed
    enum class Kind { Number, Text, Table };
    Kind kind() const;
};

// The source registered for field `field` of table `table` (the first row the registry returns);
// nothing when the registry holds none or cannot be read.
std::optional<InputSource> LookupInputSource(db::Database& db, const QString& table, const QString& field);

// The sources a field can be given: the number prompt, the text-entry box, then every table of the
// database in creation order.
QStringList InputSourceChoices(db::Database& db);
// Gives field `field` of table `table` the source: every registry row for it changed, or one row added
// when it has none, in one transaction. A prompt's 调入字段 is blank; a table source names a table and
// a field the database holds (otherwise DbError NoSuchObject, nothing written).
void SaveInputSource(db::Database& db, const QString& table, const QString& field, const InputSource& source);

// What an answer to the number prompt gives: a number, nothing (blank or Cancel) or a refusal (an
// answer that does not start with a number other than 0, or whose number cannot be read or held: see
// vb::ReadNumber).
struct [[nodiscard]] NumberAnswer {
    enum class Kind { Cancelled, Refused, Number } kind;
    double value = 0;
};
NumberAnswer ReadNumberAnswer(const std::optional<QString>& answer);

} // namespace dialogs
