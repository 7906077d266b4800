/*
 * Gives statements the Jet string, date and conversion functions by registering them on a
 * connection. It also rewrites Left( and Right(, which the engine reads as join words, to the
 * registered VbLeft and VbRight. Each function reads its arguments through arg, hands them to the
 * vb routines and writes back text, a whole number or a double. One table drives both registration
 * and the list of names.
 */
#include "platform/db/jet_functions.h"

#include "platform/vb/vb.h"

#include <sqlite3.h>
#include <stdexcept>

namespace db {
namespace {

// Integers come back as qint64 and reals as double; anything else, blobs included, is read as
// UTF-8 text of its byte length.
QVariant arg(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        return static_cast<qint64>(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
        return sqlite3_value_double(v);
    default:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)),
                                 sqlite3_value_bytes(v));
    }
}

void resultText(sqlite3_context* c, const QString& s) {
    const QByteArray b = s.toUtf8();
    // SQLITE_TRANSIENT makes the engine copy the bytes, needed because b is destroyed when this
    // function returns.
    sqlite3_result_text(c, b.constData(), b.size(), SQLITE_TRANSIENT);
}

bool anyNull(int n, sqlite3_value** v) {
    for (int i = 0; i < n; ++i)
        if (sqlite3_value_type(v[i]) == SQLITE_NULL) return true;
    return false;
}

void fnTrim(sqlite3_context* c, int n, sqlite3_value** v) {
    // Any NULL argument gives NULL, as Jet functions pass NULL on; most functions below open with
    // the same check.
    if (anyNull(n, v)) return sqlite3_result_null(c);
    resultText(c, vb::Trim(arg(v[0]).toString()));
}
void fnLTrim(sqlite3_context* c, int n, sqlite3_value** v) {
    if (anyNull(n, v)) return sqlite3_result_null(c);
    resultText(c, vb::LTrim(arg(v[0]).toString()));
}
void fnRTrim(sqlite3_context* c, int n, sqlite3_value** v) {
    if (anyNull(n, v)) return sqlite3_result_null(c);
    resultText(c, vb::RTrim(arg(v[0]).toString()));
}
void fnLeft(sqlite3_context* c, int n, sqlite3_value** v) {
    if (anyNull(n, v)) return sqlite3_result_null(c);
    resultText(c, vb::Left(arg(v[0]).toString(), sqlite3_value_int(v[1])));
}
void fnRight(sqlite3_context* c, int n, sqlite3_value** v) {
    if (anyNull(n, v)) return sqlite3_result_null(c);
    resultText(c, vb::Right(arg(v[0]).toString(), sqlite3_value_int(v[1])));
}
void fnMid(sqlite3_context* c, int n, sqlite3_value** v) {
    if (anyNull(n, v)) return sqlite3_result_null(c);
    // Without a third argument, -1 goes to vb::Mid as the length.
    resultText(c,
               vb::Mid(arg(v[0]).toString(), sqlite3_value_int(v[1]), n > 2 ? sqlite3_value_int(v[2]) : -1));
}
void fnLen(sqlite3_context* c, int n, sqlite3_value** v) {
    if (anyNull(n, v)) return sqlite3_result_null(c);
    // Counts UTF-16 code units of the text form, so Len(12345) is 5.
    sqlite3_result_int(c, arg(v[0]).toString().size());
}
// part 0 gives the year, 1 the month and 2 the day; a value vb::ToDateTime cannot read as a date
// gives NULL, not an error.
void datePart(sqlite3_context* c, sqlite3_value* v, int part) {
    const QDateTime dt = vb::ToDateTime(arg(v));
    if (!dt.isValid()) return sqlite3_result_null(c);
    const QDate d = dt.date();
    sqlite3_result_int(c, part == 0 ? d.year() : part == 1 ? d.month() : d.day());
}
void fnYear(sqlite3_context* c, int n, sqlite3_value** v) {
    if (anyNull(n, v)) return sqlite3_result_null(c);
    datePart(c, v[0], 0);
}
void fnMonth(sqlite3_context* c, int n, sqlite3_value** v) {
    if (anyNull(n, v)) return sqlite3_result_null(c);
    datePart(c, v[0], 1);
}
void fnDay(sqlite3_context* c, int n, sqlite3_value** v) {
    if (anyNull(n, v)) return sqlite3_result_null(c);
    datePart(c, v[0], 2);
}
void fnFormat(sqlite3_context* c, int n, sqlite3_value** v) {
    // Only a NULL value gives NULL; a NULL format is read as an empty text.
    if (sqlite3_value_type(v[0]) == SQLITE_NULL) return sqlite3_result_null(c);
    resultText(c, vb::Format(arg(v[0]), n > 1 ? arg(v[1]).toString() : QString()));
}
void fnCDbl(sqlite3_context* c, int n, sqlite3_value** v) {
    if (anyNull(n, v)) return sqlite3_result_null(c);
    // A value vb::CDbl rejects by throwing becomes a statement error, since an exception must not
    // pass back into the engine's C code.
    try {
        sqlite3_result_double(c, vb::CDbl(arg(v[0])));
    } catch (const std::exception&) {
        sqlite3_result_error(c, "类型不匹配", -1);
    }
}
void fnVal(sqlite3_context* c, int n, sqlite3_value** v) {
    // Unlike the others, a NULL argument gives 0, not NULL.
    if (anyNull(n, v)) return sqlite3_result_double(c, 0);
    sqlite3_result_double(c, vb::Val(arg(v[0]).toString()));
}
void fnCStr(sqlite3_context* c, int n, sqlite3_value** v) {
    if (anyNull(n, v)) return sqlite3_result_null(c);
    resultText(c, arg(v[0]).toString());
}

struct Fn {
    const char* name;
    int args;
    void (*f)(sqlite3_context*, int, sqlite3_value**);
};

} // namespace

// Returns the text unchanged when neither word appears. Otherwise it copies character by
// character, and text inside quotes, back-quotes or brackets is copied up to its closing
// character. A left or right that begins a word and is followed by spaces and ( gets Vb put before
// it, in its own case. So Right (Code, 2) becomes VbRight (Code, 2), while LEFT JOIN and Lefty(
// stay as they are.
QString translateJetSql(const QString& sql) {
    if (!sql.contains(QLatin1String("left"), Qt::CaseInsensitive) &&
        !sql.contains(QLatin1String("right"), Qt::CaseInsensitive))
        return sql;
    QString out;
    out.reserve(sql.size() + 8);
    QChar quote;
    for (int i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (!quote.isNull()) {
            out += c;
            if (c == quote) quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
            quote = c == u'[' ? QChar(u']') : c;
            out += c;
            continue;
        }
        const bool wordStart = i == 0 || !(sql[i - 1].isLetterOrNumber() || sql[i - 1] == u'_');
        if (wordStart) {
            for (const QLatin1String word : {QLatin1String("left"), QLatin1String("right")}) {
                if (sql.mid(i, word.size()).compare(word, Qt::CaseInsensitive) != 0) continue;
                int j = i + word.size();
                while (j < sql.size() && sql[j] == u' ')
                    ++j;
                if (j < sql.size() && sql[j] == u'(') {
                    out += QStringLiteral("Vb") + sql.mid(i, word.size());
                    // Skips the rest of the word; the spaces before ( are copied by the next turns
                    // of the loop.
                    i += word.size() - 1;
                    goto next;
                }
            }
        }
        out += c;
    next:;
    }
    return out;
}

namespace {
// Mid and Format each appear twice, once per argument count, and the engine picks the entry by the
// number of arguments a call gives.
const Fn jetFunctions[] = {
    {"Trim", 1, fnTrim},     {"LTrim", 1, fnLTrim}, {"RTrim", 1, fnRTrim}, {"VbLeft", 2, fnLeft},
    {"VbRight", 2, fnRight}, {"Mid", 2, fnMid},     {"Mid", 3, fnMid},     {"Len", 1, fnLen},
    {"Year", 1, fnYear},     {"Month", 1, fnMonth}, {"Day", 1, fnDay},     {"Format", 1, fnFormat},
    {"Format", 2, fnFormat}, {"CDbl", 1, fnCDbl},   {"Val", 1, fnVal},     {"CStr", 1, fnCStr},
};
} // namespace

void registerJetFunctions(sqlite3* db) {
    for (const Fn& f : jetFunctions)
        sqlite3_create_function_v2(db, f.name, f.args, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, f.f,
                                   nullptr, nullptr, nullptr);
}

QStringList jetFunctionNames() {
    // The sixteen entries give fourteen names, because the second Mid and Format entries are
    // skipped.
    QStringList names;
    for (const Fn& f : jetFunctions)
        if (!names.contains(QLatin1String(f.name))) names << QLatin1String(f.name);
    return names;
}

} // namespace db
