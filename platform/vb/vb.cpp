/*
 * Reads, rounds and formats numbers, dates and texts by one set of rules: Val and ReadNumber share
 * the scanner leadingNumber over text withoutBlanks, and ReadNumber first narrows full-width forms
 * and folds groups of thousands. FormatNumber and Decimals round half away from zero, CInt half to
 * even. Format sends a value to FormatDate or FormatNumber by the letters of its pattern.
 */
#include "platform/vb/vb.h"

#include <QRegularExpression>
#include <cmath>
#include <stdexcept>

namespace vb {

namespace {

// Drops spaces, tabs, carriage returns and line feeds only.
QString withoutBlanks(const QString& text) {
    QString t;
    t.reserve(text.size());
    for (QChar c : text)
        if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r') t += c;
    return t;
}

// Out-of-range indexes answer false, so callers may probe i - 1 and i + 1 at either end of the
// text.
bool isDigit(const QString& t, qsizetype i) {
    return i >= 0 && i < t.size() && t[i] >= u'0' && t[i] <= u'9';
}

// The leading number of a text without blanks, as Val reads it (empty when there is none), and where it
// ends.
struct Leading {
    QString number;
    qsizetype end = 0;
};

// A digit is needed before or after the point, so "-" or "+.e5" give an empty number and end 0. An
// exponent joins only with a digit after it: "2e" reads "2" ending at 1.
Leading leadingNumber(const QString& t) {
    qsizetype i = 0;
    QString num;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) num += t[i++];
    bool digits = false;
    while (isDigit(t, i))
        num += t[i++], digits = true;
    if (i < t.size() && t[i] == u'.') {
        num += t[i++];
        while (isDigit(t, i))
            num += t[i++], digits = true;
    }
    if (!digits) return {};
    if (i < t.size() && (t[i] == u'e' || t[i] == u'E')) {
        qsizetype j = i + 1;
        QString exp = QStringLiteral("e");
        if (j < t.size() && (t[j] == u'-' || t[j] == u'+')) exp += t[j++];
        bool expDigits = false;
        while (isDigit(t, j))
            exp += t[j++], expDigits = true;
        if (expDigits) num += exp, i = j;
    }
    return {num, i};
}

} // namespace

double Val(const QString& text) {
    // Blanks count nowhere: " 1 615 198th" reads 1615198.
    const Leading l = leadingNumber(withoutBlanks(text));
    // An exponent past the range gives the infinity of its sign (ReadNumber refuses it).
    return l.number.isEmpty() ? 0.0 : l.number.toDouble();
}

// Full-width U+FF01 to U+FF5E lie 0xFEE0 above ASCII '!' to '~', so subtracting it narrows them:
// U+FF11 becomes '1'. Each character maps alone, so the length never changes.
QString NarrowForms(const QString& text) {
    QString t = text;
    for (QChar& c : t) {
        const char16_t u = c.unicode();
        if (u >= 0xFF01 && u <= 0xFF5E)
            c = QChar(char16_t(u - 0xFEE0));
        else if (u == 0x3000)
            c = u' ';
        else if (u == 0x3002)
            c = u'.';
    }
    return t;
}

// The thousands step removes each comma as it checks the group behind it: "1,234,567.5" becomes
// "1234567.5", which reads whole.
NumberReading ReadNumber(const QString& text) {
    constexpr NumberReading unreadable{NumberReading::Kind::Unreadable, 0};
    QString t = withoutBlanks(NarrowForms(text));
    qsizetype i = !t.isEmpty() && (t[0] == u'-' || t[0] == u'+') ? 1 : 0;
    const qsizetype first = i;
    while (isDigit(t, i))
        ++i;
    // Thousands: a first group of one to three digits that is no lone 0, then groups of exactly three.
    if (i < t.size() && t[i] == u',' && isDigit(t, i - 1) && isDigit(t, i + 1)) {
        // A first group over three digits or starting with 0 cannot head thousands: "1234,567" and
        // "0,500" are unreadable.
        if (i - first > 3 || t[first] == u'0') return unreadable;
        while (i < t.size() && t[i] == u',' && isDigit(t, i + 1)) {
            t.remove(i, 1);
            qsizetype end = i;
            while (isDigit(t, end))
                ++end;
            // Later groups must be exactly three digits ("12,5" is unreadable); a comma with no
            // digit after it stays, so "1,000," reads 1000 but not whole.
            if (end - i != 3) return unreadable;
            i = end;
        }
    }
    const Leading l = leadingNumber(t);
    // A comma right after the number with a digit behind it would cut the number short ("1.5,3").
    if (l.end < t.size() && t[l.end] == u',' && isDigit(t, l.end - 1) && isDigit(t, l.end + 1))
        return unreadable;
    // Overflow to infinity and magnitudes above NumberLimit are out of range; exactly 1e15 still
    // passes.
    const double v = l.number.isEmpty() ? 0.0 : l.number.toDouble();
    if (!std::isfinite(v) || std::fabs(v) > NumberLimit) return {NumberReading::Kind::OutOfRange, 0};
    // A blank text reads 0 and is not whole.
    return {NumberReading::Kind::Number, v, !l.number.isEmpty() && l.end == t.size()};
}

QString LTrim(const QString& text) {
    int b = 0;
    while (b < text.size() && text[b] == u' ')
        ++b;
    return text.mid(b);
}

QString RTrim(const QString& text) {
    int e = text.size();
    while (e > 0 && text[e - 1] == u' ')
        --e;
    return text.left(e);
}

QString Trim(const QString& text) {
    return LTrim(RTrim(text));
}

// A text with content keeps its own spaces: " a " stays " a ".
QString BlankIfEmpty(const QString& text) {
    return Trim(text).isEmpty() ? QStringLiteral(" ") : text;
}

QString Left(const QString& text, int n) {
    return n <= 0 ? QString() : text.left(n);
}
QString Right(const QString& text, int n) {
    return n <= 0 ? QString() : text.right(n);
}
// start1 counts from 1 and anything lower counts as 1: Mid("abcdef", 2, 3) is "bcd"; length -1
// runs to the end.
QString Mid(const QString& text, int start1, int length) {
    if (start1 < 1) start1 = 1;
    return text.mid(start1 - 1, length);
}

// Fifteen significant digits, so 0.1 + 0.2 shows as " .3".
QString Str(double value) {
    QString s = QString::number(value, 'g', 15);
    // No 0 before the point of a number between -1 and 1: " .5", "-.5".
    if (s.startsWith(QLatin1String("0.")))
        s.remove(0, 1);
    else if (s.startsWith(QLatin1String("-0.")))
        s.remove(1, 1);
    return value >= 0 ? QStringLiteral(" ") + s : s;
}

double RoundHalfAway(double value, int places) {
    const double f = std::pow(10.0, places);
    // The small nudge absorbs binary representation error (2.675 is stored as 2.67499999...).
    const double scaled = value * f;
    // The nudge carries the sign of scaled, so -2.675 gives -2.68 just as 2.675 gives 2.68.
    const double r = std::round(scaled + (scaled >= 0 ? 1e-9 : -1e-9));
    return r / f;
}

double RoundHalfEven(double value, int places) {
    const double f = std::pow(10.0, places);
    const double scaled = value * f;
    const double fl = std::floor(scaled);
    const double diff = scaled - fl;
    double r;
    // Only a fraction within 1e-9 of one half is a tie, and it goes to the even neighbour: 2.5
    // gives 2, 3.5 gives 4, -2.5 (floor -3, odd) gives -2.
    if (std::fabs(diff - 0.5) < 1e-9)
        r = (std::fmod(fl, 2.0) == 0.0) ? fl : fl + 1.0;
    else
        r = std::round(scaled);
    return r / f;
}

int CInt(double value) {
    return static_cast<int>(RoundHalfEven(value, 0));
}

// Trimmed first: " 0.000 " gives 3, while "0.", "00" and "#,##0.00" give -1.
int PatternPlaces(const QString& pattern) {
    const QString p = Trim(pattern);
    if (p == QLatin1String("0")) return 0;
    if (!p.startsWith(QLatin1String("0."))) return -1;
    const QString frac = p.mid(2);
    if (frac.isEmpty()) return -1;
    for (QChar c : frac)
        if (c != u'0') return -1;
    return frac.size();
}

// A comma anywhere asks for grouping and '#' counts as '0', so "#,##0.00" gives 2 places. Leading
// zeros of the pattern do not pad: 5 with "000" gives "5".
QString FormatNumber(double value, const QString& pattern) {
    QString p = pattern;
    const bool grouping = p.contains(u',');
    p.remove(u',');
    p.replace(u'#', u'0');
    int places = 0;
    const int dot = p.indexOf(u'.');
    if (dot >= 0) places = p.size() - dot - 1;
    const double r = RoundHalfAway(value, places);
    QString s = QString::number(std::fabs(r), 'f', places);
    if (grouping) {
        const int intEnd = s.indexOf(u'.') >= 0 ? s.indexOf(u'.') : s.size();
        // Commas go in from the right of the whole part: "1234567.50" becomes "1234,567.50", then
        // "1,234,567.50"; i > 0 keeps one off the front.
        for (int i = intEnd - 3; i > 0; i -= 3)
            s.insert(i, u',');
    }
    // The magnitude was formatted, so the sign returns only for a result still below zero after
    // rounding: -0.004 with "0.00" shows "0.00".
    if (r < 0 && std::fabs(r) > 0) s.prepend(u'-');
    return s;
}

// Letters match in either case, a run at a time: three or more y give four year digits, fewer the
// last two; two or more of m, d, h, n or s pad to two. Other characters are copied, so 2026-03-05
// with "yyyy年m月d日" gives "2026年3月5日".
QString FormatDate(const QDateTime& value, const QString& pattern) {
    QString out;
    const QString p = pattern;
    int i = 0;
    auto run = [&](QChar c) {
        int j = i;
        while (j < p.size() && p[j].toLower() == c)
            ++j;
        return j - i;
    };
    // An h run makes a later m run read minutes until a y or m run, or a copied character other
    // than a colon, comes between: "hh:mm" gives the minute but "hh mm" the month.
    bool lastWasHour = false;
    while (i < p.size()) {
        const QChar c = p[i].toLower();
        if (c == u'y') {
            const int k = run(u'y');
            out += k >= 3 ? QString::number(value.date().year()).rightJustified(4, u'0')
                          : QString::number(value.date().year() % 100).rightJustified(2, u'0');
            i += k;
            lastWasHour = false;
        } else if (c == u'm') {
            const int k = run(u'm');
            const int v = lastWasHour ? value.time().minute() : value.date().month();
            out += k >= 2 ? QString::number(v).rightJustified(2, u'0') : QString::number(v);
            i += k;
            lastWasHour = false;
        } else if (c == u'd') {
            const int k = run(u'd');
            out += k >= 2 ? QString::number(value.date().day()).rightJustified(2, u'0')
                          : QString::number(value.date().day());
            i += k;
        } else if (c == u'h') {
            const int k = run(u'h');
            out += k >= 2 ? QString::number(value.time().hour()).rightJustified(2, u'0')
                          : QString::number(value.time().hour());
            i += k;
            lastWasHour = true;
        } else if (c == u'n') {
            const int k = run(u'n');
            out += k >= 2 ? QString::number(value.time().minute()).rightJustified(2, u'0')
                          : QString::number(value.time().minute());
            i += k;
        } else if (c == u's') {
            const int k = run(u's');
            out += k >= 2 ? QString::number(value.time().second()).rightJustified(2, u'0')
                          : QString::number(value.time().second());
            i += k;
        } else {
            if (c != u':') lastWasHour = lastWasHour && false;
            out += p[i++];
        }
    }
    return out;
}

// A string is tried whole, then its first ten characters as a date at midnight ("2026-03-05 noon"
// reads the day); anything else gives an invalid QDateTime.
QDateTime ToDateTime(const QVariant& value) {
    if (value.typeId() == QMetaType::QDate) return QDateTime(value.toDate(), QTime(0, 0));
    if (value.typeId() == QMetaType::QDateTime) return value.toDateTime();
    const QString s = Trim(value.toString());
    QDateTime dt = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (dt.isValid()) return dt;
    const QDate d = QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
    if (d.isValid()) return QDateTime(d, QTime(0, 0));
    return {};
}

std::optional<QDate> ReadDate(const QString& text) {
    static const QRegularExpression shape(QStringLiteral("^([0-9]{4})-([0-9]{1,2})-([0-9]{1,2})$"));
    const QRegularExpressionMatch m = shape.match(Trim(text));
    if (!m.hasMatch()) return std::nullopt;
    // QDate takes only a day that exists: no month 0 or 13, no February 30th.
    const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!d.isValid()) return std::nullopt;
    return d;
}

// partOrder must be three characters holding y, M and d, or nothing is read. Parts go by their
// letter's position: with "dMy", "5/3/2026" gives year 2026, month 3, day 5 and shown
// "2026-03-05".
WholeDateReading ReadWholeDate(const QString& text, const QString& partOrder) {
    static const QRegularExpression runs(
        QStringLiteral("^([0-9]+)[-/. 年月日]+([0-9]+)[-/. 年月日]+([0-9]+)[ 年月日]*$"));
    static const QRegularExpression eight(QStringLiteral("^([0-9]{4})([0-9]{2})([0-9]{2})$"));
    const QString t = Trim(NarrowForms(text));
    WholeDateReading r{std::nullopt, text};
    const qsizetype year = partOrder.indexOf(u'y'), month = partOrder.indexOf(u'M'),
                    day = partOrder.indexOf(u'd');
    if (partOrder.size() != 3 || year < 0 || month < 0 || day < 0) return r;
    QStringList parts;
    if (const QRegularExpressionMatch m = runs.match(t); m.hasMatch()) {
        parts = {m.captured(1), m.captured(2), m.captured(3)};
    } else if (year == 0 && eight.match(t).hasMatch()) {
        // Eight digits only where the year comes first: the parts then fall at 4, 2 and 2.
        parts = {t.left(4), t.mid(4, 2), t.mid(6, 2)};
    } else {
        return r;
    }
    // Only parts of the right widths make shown the typed date, which ReadDate then refuses when
    // the day does not exist.
    if (parts[year].size() != 4 || parts[month].size() > 2 || parts[day].size() > 2) return r;
    r.shown = TypedDateText(parts[year].toInt(), parts[month].toInt(), parts[day].toInt());
    r.date = ReadDate(r.shown);
    return r;
}

// (2026, 3, 5) gives "2026-03-05", the shape ReadDate reads.
QString TypedDateText(int year, int month, int day) {
    return QStringLiteral("%1-%2-%3")
        .arg(year, 4, 10, QChar(u'0'))
        .arg(month, 2, 10, QChar(u'0'))
        .arg(day, 2, 10, QChar(u'0'));
}

static bool isDatePattern(const QString& pattern) {
    for (QChar c : pattern) {
        const QChar l = c.toLower();
        if (l == u'y' || l == u'd' || l == u'm' || l == u'h' || l == u'n' || l == u's') return true;
    }
    return false;
}

// A null value gives an empty text. Numbers come from the variant, then from its trimmed text; an
// empty pattern gives 15 significant digits.
QString Format(const QVariant& value, const QString& pattern) {
    if (value.isNull()) return QString();
    if (isDatePattern(pattern)) {
        const QDateTime dt = ToDateTime(value);
        if (dt.isValid()) return FormatDate(dt, pattern);
        return value.toString();
    }
    bool ok = false;
    double d = value.toDouble(&ok);
    if (!ok) {
        const QString s = Trim(value.toString());
        d = s.toDouble(&ok);
    }
    if (!ok) return value.toString();
    if (pattern.isEmpty()) return QString::number(d, 'g', 15);
    return FormatNumber(d, pattern);
}

// The trimmed text must read as a number in full: " 12 " gives 12, while "12abc" throws.
double CDbl(const QVariant& value) {
    if (value.isNull()) throw std::invalid_argument("null");
    bool ok = false;
    const double d = value.toDouble(&ok);
    if (ok) return d;
    const double t = Trim(value.toString()).toDouble(&ok);
    if (ok) return t;
    throw std::invalid_argument("not a number");
}

bool AmountsEqual(double a, double b, const QString& pattern) {
    return Decimals(pattern).equal(a, b);
}

} // namespace vb

namespace vb {

// A pattern PatternPlaces rejects counts as two places; half_ is then 0.005.
Decimals::Decimals(const QString& pattern) : places_(PatternPlaces(pattern)) {
    if (places_ < 0) places_ = 2;
    half_ = 0.5 * std::pow(10.0, -places_);
}

double Decimals::rounded(double value) const {
    const double r = RoundHalfAway(value, places_);
    // -0.0 compares equal to 0 and comes back as +0.0.
    return r == 0 ? 0.0 : r;
}

bool Decimals::isZero(double value) const {
    return std::fabs(value) < half_;
}

bool Decimals::equal(double a, double b) const {
    return std::fabs(a - b) < half_;
}

// For finite a and b, exactly one of equal(a, b), less(a, b) and less(b, a) holds.
bool Decimals::less(double a, double b) const {
    return b - a >= half_;
}

} // namespace vb
