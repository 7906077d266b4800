#pragma once
// Columns of the books declared as other database tools declare them, and what the sign-in of either
// program makes of each: a type under which the engine keeps numbers as numbers, text as text and dates as
// the books write them is read; one that turns numbers into text or text into numbers (or keeps whatever
// comes, as BLOB and no type do) is refused naming the file, the table and the column.
#include "core/session.h"
#include "platform/db/database.h"
#include "platform/os/settings_file.h"
#include "platform/ui/scripted_prompts.h"
#include "tests/support/file_bytes.h"
#include "tests/support/table_reshape.h"

#include <QDate>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace testing_support {

// A column of the books holding numbers, text or dates, and the value its one row holds.
struct TypedColumn {
    QString table;
    QString column;
    QVariant stored;
    const char* kind;    // as the refusal words it: 数字, 文字, 日期
    const char* storage; // as the engine keeps `stored` under a type that is read: real, text
};

struct DeclaredTypeCase {
    const char* declared;
    int column;        // 0 numbers, 1 text, 2 dates
    const char* found; // nullptr: read; else the kind of value the refusal says the column holds
};

inline const DeclaredTypeCase DeclaredTypeCases[] = {
    {"NUMERIC", 0, nullptr},  {"DECIMAL(18,4)", 0, nullptr}, {"BIGINT", 0, nullptr},
    {"NUMBER", 0, nullptr},   {"MONEY", 0, nullptr},         {"FLOAT", 0, nullptr},
    {"TEXT", 0, "文字"},      {"NVARCHAR(20)", 0, "文字"},   {"BLOB", 0, "其他类型"},
    {"", 0, "其他类型"},      {"DATETIME", 0, "日期"},       {"NVARCHAR(40)", 1, nullptr},
    {"CLOB", 1, nullptr},     {"MEMO", 1, "数字"},           {"NUMERIC", 1, "数字"},
    {"INT", 1, "数字"},       {"", 1, "其他类型"},           {"DATETIME", 2, nullptr},
    {"TIMESTAMP", 2, "数字"}, {"TEXT", 2, "文字"},
};

// For each case: the column declared so in `books` (the program closed), the sign-in (`signIn`, through the
// windows) either opens the books with the value read as it was stored, or tells the damage naming the file,
// the table and the column, ends the program and leaves the books byte for byte; `signOut` ends the
// sign-in, and the column gets its own type back.
inline void expectDeclaredTypesReadOrRefused(const QString& books, const std::vector<TypedColumn>& columns,
                                             ui::ScriptedPrompts& prompts, const int& programEnds,
                                             const std::function<void()>& signIn,
                                             const std::function<void()>& signOut) {
    for (const DeclaredTypeCase& c : DeclaredTypeCases) {
        const TypedColumn& column = columns.at(c.column);
        SCOPED_TRACE((column.column + u' ' + QString::fromUtf8(c.declared)).toStdString());
        QString own;
        {
            auto d = db::Database::open(books, os::databasePassword());
            for (const db::ColumnDef& def : d->columns(column.table))
                if (def.name == column.column) own = db::declaredType(def.type);
            retypeColumn(*d, column.table, column.column, QString::fromUtf8(c.declared));
        }
        const QByteArray before = bytesOf(books);
        prompts.clear();
        const int ends = programEnds;
        signIn();
        if (!c.found) {
            EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(u'\n').toStdString();
            EXPECT_EQ(programEnds, ends);
            db::Database* d = core::session().Db.get();
            EXPECT_TRUE(d);
            if (d) {
                const auto rows =
                    d->rows(QStringLiteral("SELECT typeof(%1), %1 FROM %2")
                                .arg(db::Database::quote(column.column), db::Database::quote(column.table)));
                EXPECT_EQ(rows.size(), 1u);
                if (!rows.empty()) {
                    EXPECT_EQ(rows[0].value(0).toString(), QString::fromUtf8(column.storage));
                    EXPECT_EQ(rows[0].value(1), column.stored);
                }
            }
        } else {
            const QString told =
                QStringLiteral(
                    "数据文件“%1”已损坏：表“%2”的字段“%3”的类型不对（应存%4，却存%5），本系统将自动退出！")
                    .arg(books, column.table, column.column, QString::fromUtf8(column.kind),
                         QString::fromUtf8(c.found));
            EXPECT_EQ(prompts.texts().size(), 1);
            EXPECT_TRUE(prompts.texts().value(0).startsWith(told))
                << prompts.texts().join(u'\n').toStdString();
            EXPECT_EQ(programEnds, ends + 1);
            EXPECT_TRUE(bytesOf(books) == before) << "the refused books were written";
        }
        signOut();
        auto d = db::Database::open(books, os::databasePassword());
        retypeColumn(*d, column.table, column.column, own);
        d->exec(QStringLiteral("UPDATE %1 SET %2 = ?")
                    .arg(db::Database::quote(column.table), db::Database::quote(column.column)),
                {column.stored});
    }
}

} // namespace testing_support
