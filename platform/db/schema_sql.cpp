#include "platform/db/schema_sql.h"

#include <optional>

namespace db {
namespace {

// A run of blanks begins with one of these and goes on over every blank of the C library's, the vertical
// tab among them: a vertical tab is a blank only after another blank.
bool beginsBlanks(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\f' || c == u'\r';
}

bool isBlank(char16_t c) {
    return beginsBlanks(c) || c == u'\v';
}

bool isAsciiLetter(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// A keyword matches a word in any case of its ASCII letters only, as the engine's keywords do.
bool isKeyword(QStringView word, QLatin1StringView keyword) {
    if (word.size() != keyword.size()) return false;
    for (qsizetype i = 0; i < word.size(); ++i) {
        const char16_t c = word[i].unicode();
        const char16_t k = static_cast<char16_t>(keyword[i].unicode());
        if (c != k && !(isAsciiLetter(c) && (c | 0x20) == (k | 0x20))) return false;
    }
    return true;
}

// A bare name starts with a letter, '_' or any character beyond ASCII, and goes on with those, digits and
// '$'.
bool startsName(char16_t c) {
    return c >= 0x80 || isAsciiLetter(c) || c == u'_';
}

bool inName(char16_t c) {
    return startsName(c) || (c >= u'0' && c <= u'9') || c == u'$';
}

struct Token {
    enum class Kind { End, Word, Quoted, Other } kind = Kind::End;
    QString text; // a word as written, a quoted name without its quotes, any other character itself

    bool is(QLatin1StringView keyword) const { return kind == Kind::Word && isKeyword(text, keyword); }
    bool isChar(char16_t c) const { return kind == Kind::Other && text.size() == 1 && text[0] == c; }
};

class Tokens {
  public:
    explicit Tokens(const QString& sql) : s_(sql) {}

    Token next() {
        skipBlanks();
        if (i_ >= s_.size()) return {};
        const char16_t c = s_[i_].unicode();
        if (startsName(c)) {
            const qsizetype from = i_;
            while (i_ < s_.size() && inName(s_[i_].unicode()))
                ++i_;
            return {Token::Kind::Word, s_.mid(from, i_ - from)};
        }
        if (c == u'"' || c == u'`' || c == u'\'') return quoted(c, true);
        if (c == u'[') return quoted(u']', false);
        ++i_;
        return {Token::Kind::Other, QString(QChar(c))};
    }

  private:
    // Runs of blanks, "-- …" up to the end of the line (whose line feed begins a run of blanks) and
    // "/* … */" (or to the end of the text).
    void skipBlanks() {
        for (;;) {
            if (i_ < s_.size() && beginsBlanks(s_[i_].unicode())) {
                ++i_;
                while (i_ < s_.size() && isBlank(s_[i_].unicode()))
                    ++i_;
            } else if (s_.mid(i_, 2) == QLatin1String("--")) {
                const qsizetype end = s_.indexOf(u'\n', i_);
                i_ = end < 0 ? s_.size() : end;
            } else if (s_.mid(i_, 2) == QLatin1String("/*")) {
                const qsizetype end = s_.indexOf(QLatin1String("*/"), i_ + 2);
                i_ = end < 0 ? s_.size() : end + 2;
            } else {
                return;
            }
        }
    }

    // A name in quotes, a doubled closing quote standing for one; an unclosed one ends the statement.
    Token quoted(char16_t close, bool doubled) {
        QString text;
        for (qsizetype j = i_ + 1; j < s_.size(); ++j) {
            if (s_[j] != close) {
                text += s_[j];
            } else if (doubled && j + 1 < s_.size() && s_[j + 1] == close) {
                text += s_[j];
                ++j;
            } else {
                i_ = j + 1;
                return {Token::Kind::Quoted, text};
            }
        }
        i_ = s_.size();
        return {};
    }

    const QString& s_;
    qsizetype i_ = 0;
};

// A name, bare (a keyword the engine takes as a name too) or quoted.
std::optional<QString> nameOf(const Token& t) {
    if (t.kind == Token::Kind::Word || t.kind == Token::Kind::Quoted) return t.text;
    return std::nullopt;
}

// A name, or a file's name, a dot and a name: the object's own name, and the token after it.
std::optional<QString> qualifiedName(Tokens& t, Token& after) {
    std::optional<QString> name = nameOf(t.next());
    after = t.next();
    if (name && after.isChar(u'.')) {
        name = nameOf(t.next());
        after = t.next();
    }
    return name;
}

} // namespace

CreatedObject createdObject(const QString& sql) {
    // The engine loads no statement that does not begin with the word and a space.
    if (sql.size() < 7 || !isKeyword(QStringView(sql).left(6), QLatin1StringView("CREATE")) || sql[6] != u' ')
        return {};
    Tokens t(sql);
    if (!t.next().is(QLatin1StringView("CREATE"))) return {};
    CreatedObject o;
    Token w = t.next();
    if (w.is(QLatin1StringView("TEMP")) || w.is(QLatin1StringView("TEMPORARY"))) {
        o.temporary = true;
        w = t.next();
    }
    if (w.is(QLatin1StringView("UNIQUE"))) {
        w = t.next();
        if (!w.is(QLatin1StringView("INDEX"))) return {};
    }
    QString type;
    if (w.is(QLatin1StringView("VIRTUAL"))) {
        if (!t.next().is(QLatin1StringView("TABLE"))) return {};
        type = QStringLiteral("virtual table");
    } else {
        for (const char* kind : {"table", "view", "index", "trigger"})
            if (w.is(QLatin1StringView(kind))) type = QString::fromLatin1(kind);
        if (type.isEmpty()) return {};
    }

    Token after;
    Tokens ahead = t;
    if (ahead.next().is(QLatin1StringView("IF"))) {
        t.next();
        if (!t.next().is(QLatin1StringView("NOT")) || !t.next().is(QLatin1StringView("EXISTS"))) return {};
    }
    const std::optional<QString> name = qualifiedName(t, after);
    if (!name) return {};
    o.name = *name;
    if (type != QLatin1String("index") && type != QLatin1String("trigger")) {
        o.type = type;
        o.table = o.name;
        return o;
    }
    // An index's or a trigger's table follows the first ON (a trigger names its time and event before).
    while (!after.is(QLatin1StringView("ON"))) {
        if (after.kind == Token::Kind::End) return {};
        after = t.next();
    }
    const std::optional<QString> table = qualifiedName(t, after);
    if (!table) return {};
    o.type = type;
    o.table = *table;
    return o;
}

} // namespace db
