#include "core/ui/date_box.h"

#include "core/messages.h"
#include "platform/vb/vb.h"

#include <QEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaObject>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <algorithm>

namespace core::ui {

DateBox::DateBox(QWidget* parent) : QDateEdit(parent) {
    setCalendarPopup(true);
    setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    before_ = date();
    // A date set by the program or picked, or a typing finished, is where a refused typing goes back to.
    connect(this, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        if (!typing_) before_ = d;
    });
    connect(this, &QAbstractSpinBox::editingFinished, this, [this] { before_ = date(); });
}

void DateBox::setDisplayFormat(const QString& format) {
    QDateEdit::setDisplayFormat(format);
    fitWidth();
}

// The editor's size hint holds the widest date of the range in the display format and the font, with the
// frame and the calendar button.
void DateBox::fitWidth() {
    setMinimumWidth(sizeHint().width());
}

void DateBox::changeEvent(QEvent* event) {
    QDateEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) fitWidth();
}

void DateBox::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    const bool printable = !text.isEmpty() && text.at(0).isPrint() &&
                           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (printable && (whole_ || wholeTextSelected())) {
        typeWhole(text);
        event->accept();
        return;
    }
    if (whole_) {
        if (event->key() == Qt::Key_Backspace) {
            typeWhole(QString());
            event->accept();
            return;
        }
        if (event->key() == Qt::Key_Escape) {
            whole_ = false;
            setDate(before_);
            event->accept();
            return;
        }
        // Any other key ends the typing first; a refused date stops it there.
        if (!takeTyping()) {
            event->accept();
            return;
        }
    }
    // A key that types into a part goes on with the typing; any other key (Tab, an arrow, Enter) ends it
    // and the date shown is taken.
    const bool typingKey = printable || event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete;
    typing_ = typingKey;
    QDateEdit::keyPressEvent(event);
    typing_ = false;
    if (!typingKey) takeShown();
}

// The spin box hands an input method's text to its editor before any handler of its own sees it.
bool DateBox::event(QEvent* event) {
    if (event->type() == QEvent::InputMethod) {
        // What an input method hands over at once ("２０２７－０１－０１" in full-width mode).
        auto* typed = static_cast<QInputMethodEvent*>(event);
        if (!typed->commitString().isEmpty() && typed->preeditString().isEmpty() &&
            (whole_ || wholeTextSelected())) {
            typeWhole(typed->commitString());
            event->accept();
            return true;
        }
    }
    return QDateEdit::event(event);
}

void DateBox::focusOutEvent(QFocusEvent* event) {
    if (whole_) {
        whole_ = false;
        // Not from inside the focus change: the message waits for it to finish.
        if (const std::optional<QString> refused = endWhole()) {
            QMetaObject::invokeMethod(
                this,
                [this, shown = *refused] {
                    core::tell(vb::NoSuchDateText.arg(shown), prompts::Icon::Exclamation);
                },
                Qt::QueuedConnection);
        }
    }
    QDateEdit::focusOutEvent(event);
}

void DateBox::mousePressEvent(QMouseEvent* event) {
    if (!takeTyping()) return;
    takeShown();
    QDateEdit::mousePressEvent(event);
}

// Tab moves between the parts of a date, inside the box: a date typed whole is ended first (a refused one
// keeps the focus), and the date shown is taken.
bool DateBox::focusNextPrevChild(bool next) {
    if (!takeTyping()) return true;
    const bool moved = QDateEdit::focusNextPrevChild(next);
    takeShown();
    return moved;
}

void DateBox::takeShown() {
    if (!whole_ && !refusing_) before_ = date();
}

bool DateBox::wholeTextSelected() const {
    const QLineEdit* edit = lineEdit();
    return edit->hasSelectedText() && edit->selectedText() == edit->text();
}

vb::WholeDateReading DateBox::readWhole() const {
    const QString format = displayFormat();
    QString order = QStringLiteral("yMd");
    for (const QChar part : order)
        if (!format.contains(part)) return {std::nullopt, wholeText_};
    std::sort(order.begin(), order.end(),
              [&format](QChar a, QChar b) { return format.indexOf(a) < format.indexOf(b); });
    vb::WholeDateReading r = vb::ReadWholeDate(wholeText_, order);
    // A day the box cannot hold would be moved to its nearest end.
    if (r.date && (*r.date < minimumDate() || *r.date > maximumDate())) r.date.reset();
    return r;
}

// `text` added to the date typed whole (the last character taken off when it is empty); the box takes the
// date as soon as it reads.
void DateBox::typeWhole(const QString& text) {
    if (!whole_) {
        whole_ = true;
        wholeText_.clear();
    }
    if (text.isEmpty())
        wholeText_.chop(1);
    else
        wholeText_ += text;
    const vb::WholeDateReading r = readWhole();
    if (r.date && *r.date != date()) {
        typing_ = true;
        setDate(*r.date);
        typing_ = false;
    }
    // Shown without the editor's own reading of its parts, which would put the held date back.
    const QSignalBlocker quiet(lineEdit());
    lineEdit()->setText(wholeText_);
}

std::optional<QString> DateBox::endWhole() {
    const vb::WholeDateReading r = readWhole();
    if (vb::Trim(wholeText_).isEmpty()) {
        setDate(before_); // nothing typed: the date stays
        return std::nullopt;
    }
    if (r.date) {
        setDate(*r.date);
        before_ = *r.date;
        return std::nullopt;
    }
    setDate(before_);
    return r.shown;
}

bool DateBox::takeTyping() {
    if (!whole_) return true;
    whole_ = false;
    const std::optional<QString> refused = endWhole();
    if (refused) core::tell(vb::NoSuchDateText.arg(*refused), prompts::Icon::Exclamation);
    return !refused;
}

QValidator::State DateBox::validate(QString& input, int& pos) const {
    // A date typed whole is read when its typing ends.
    if (whole_) return QValidator::Intermediate;
    const QString typed = input;
    const QValidator::State state = QDateEdit::validate(input, pos);
    if (state == QValidator::Acceptable && input == typed) return state;
    // The editor either refuses a digit that makes no date (the 0 of "30" after February's "3") or turns
    // the date into another one ("02-30" into "02-28"). Each part is read as the last digits typed into it,
    // in the order the display format gives the parts.
    const QString format = displayFormat();
    const qsizetype at[3] = {format.indexOf(u'y'), format.indexOf(u'M'), format.indexOf(u'd')};
    if (at[0] < 0 || at[1] < 0 || at[2] < 0) return state;
    QStringList runs;
    static const QRegularExpression digits(QStringLiteral("\\d+"));
    for (auto it = digits.globalMatch(typed); it.hasNext();)
        runs << it.next().captured();
    if (runs.size() != 3) return state;
    int values[3];
    int places[3];
    for (int part = 0; part < 3; ++part) {
        int place = 0;
        for (int other = 0; other < 3; ++other)
            if (at[other] < at[part]) ++place;
        places[part] = place;
        const QString run = runs[place];
        if (part == 0 && run.size() < 4) return state; // a year still being typed
        values[part] = run.right(part == 0 ? 4 : 2).toInt();
    }
    const int y = values[0], m = values[1], d = values[2];
    // A lone 0 is the first digit of a month or day still being typed ("0" of "05").
    if ((m == 0 && runs[places[1]].size() < 2) || (d == 0 && runs[places[2]].size() < 2)) return state;
    const QString shown = vb::TypedDateText(y, m, d);
    if (vb::ReadDate(shown)) return state;
    if (!refusing_) {
        refusing_ = true;
        // Not from inside the editor's key handling: the message waits for it to finish.
        auto* self = const_cast<DateBox*>(this);
        QMetaObject::invokeMethod(
            self, [self, shown] { self->refuse(shown); }, Qt::QueuedConnection);
    }
    return QValidator::Invalid;
}

void DateBox::refuse(const QString& typed) {
    setDate(before_);
    refusing_ = false;
    core::tell(vb::NoSuchDateText.arg(typed), prompts::Icon::Exclamation);
}

} // namespace core::ui
