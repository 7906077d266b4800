#pragma once
// The text and number rules the books were kept by: leading-number reading, ASCII-space trimming,
// pattern formatting and the two rounding modes.
#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

namespace vb {

// Leading number of the text; 0 when there is none ("12abc" -> 12, " -3.5e2x" -> -350). Blanks, tabs and
// line breaks are ignored wherever they stand ("1 2" -> 12, "- 1 . 5" -> -1.5).
double Val(const QString& text);

// The text with the full-width forms an input method gives ("１２．５", "－３", "１，０００", the
// ideographic space) as the ASCII characters they stand for, and the ideographic full stop "。" as a point.
QString NarrowForms(const QString& text);

// The largest magnitude a typed number may have: beyond it a figure is no longer shown to its last
// whole digit (15 significant digits).
constexpr double NumberLimit = 1e15;
// How a typed number reads.
struct [[nodiscard]] NumberReading {
    enum class Kind {
        Number,     // `value` is the number
        Unreadable, // a comma stands between digits where no group of thousands can: "1,00", "12,5"
        OutOfRange, // not finite ("1e309") or beyond ±NumberLimit
    };
    Kind kind = Kind::Number;
    double value = 0;
    bool whole = false; // the number is the whole text, blanks and groups of thousands aside
    bool ok() const { return kind == Kind::Number; }
};
// The one reading of a typed number (every document line, prompt, record entry and slip): the leading
// number as Val reads it ("12abc" -> 12, blank or no number -> 0), after NarrowForms, with commas between
// groups of three digits before the point taken as thousands ("1,000" -> 1000, "1,500.50" -> 1500.5). A
// comma with digits on both sides anywhere else makes the text unreadable, never a number cut short.
// Stored values are read by Val, which this does not change.
NumberReading ReadNumber(const QString& text);
// The word that refuses a typed number that cannot be read, with the text typed.
inline const QString UnreadableNumberText = QStringLiteral("输入的数字“%1”无法识别，请重新输入！");

// Removes ASCII spaces only, not the ideographic space U+3000.
QString Trim(const QString& text);
QString LTrim(const QString& text);
QString RTrim(const QString& text);

// The stored form of a text: one space when it is empty or only spaces, the text itself otherwise.
QString BlankIfEmpty(const QString& text);

// The first n characters (all of them when n exceeds the length; "" when n <= 0).
QString Left(const QString& text, int n);
QString Right(const QString& text, int n);
QString Mid(const QString& text, int start1, int length = -1);

// A leading blank before a value >= 0, then the shortest decimal form, without a 0 before the point.
QString Str(double value);

// Rounds half away from zero to the given number of decimal places.
double RoundHalfAway(double value, int places);
// Rounds half to even (CInt, Round).
double RoundHalfEven(double value, int places = 0);
int CInt(double value);

// Number of decimal places of a "0", "0.0" ... "0.00000" pattern (-1 when it is not such a pattern).
int PatternPlaces(const QString& pattern);

// Format(value, pattern): number patterns ("0", "0.00", "#,##0.00") and date patterns ("yyyy-mm-dd",
// "yyyy年mm月dd日", "yyyymm", "hh:nn:ss"). A value that is neither a number nor a date is returned as text.
QString Format(const QVariant& value, const QString& pattern);
QString FormatNumber(double value, const QString& pattern);
QString FormatDate(const QDateTime& value, const QString& pattern);

// Reads a stored date ("yyyy-MM-dd" or "yyyy-MM-dd HH:mm:ss") or a QDate/QDateTime.
QDateTime ToDateTime(const QVariant& value);

// The one reading of a typed date: year, month and day ("2026-03-05"; a month or day of one digit too),
// the day they name. Nothing when the text is no such date or the day does not exist: a month outside 1 to
// 12 ("2026-13-01", "2026-00-10") is refused like a day outside its month ("2026-02-30"), never moved to
// another day.
std::optional<QDate> ReadDate(const QString& text);
// A date typed whole in a date box over its selected text: year, month and day in the order `partOrder`
// gives them (three of 'y', 'M', 'd'), as three runs of digits between separators ("2027-01-01",
// "2027年1月1日", "2027/1/1", after NarrowForms) or eight digits ("20270101"). `shown` is what the refusal
// names: the date as typed when the parts exist but the day does not, the text itself otherwise. Nothing
// read when the text is no such date.
struct WholeDateReading {
    std::optional<QDate> date;
    QString shown;
};
WholeDateReading ReadWholeDate(const QString& text, const QString& partOrder);
// The three parts as the date that was typed ("2026-13-01"), for the word that refuses it.
QString TypedDateText(int year, int month, int day);
// The word that refuses a typed date that does not exist, with TypedDateText or the text typed.
inline const QString NoSuchDateText = QStringLiteral("日期“%1”不存在，请重新输入！");

// CDbl: a number, or the text read as a whole number; throws std::invalid_argument when it is not one.
double CDbl(const QVariant& value);

// Equal within half a unit of the pattern's last decimal place.
bool AmountsEqual(double a, double b, const QString& pattern);

// Stock figures and amounts at the places of the decimal pattern ("0" to "0.00000"; any other text counts
// as "0.00"). Every figure written is rounded half away from zero; two figures are compared within half a
// unit of the last place, never as exact doubles, so binary noise (0.1 + 0.2 − 0.3) neither shows nor
// decides.
class Decimals {
  public:
    explicit Decimals(const QString& pattern);
    int places() const { return places_; }
    double rounded(double value) const; // never a negative zero
    bool isZero(double value) const;
    bool equal(double a, double b) const;
    bool less(double a, double b) const; // a below b by half a unit or more

  private:
    int places_;
    double half_;
};

} // namespace vb
