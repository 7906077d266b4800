#include "core/ui/date_box.h"

#include "core/messages.h"
#include "platform/vb/vb.h"

#include <QEvent>
#include <QMetaObject>
#include <QRegularExpression>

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
    typing_ = true;
    QDateEdit::keyPressEvent(event);
    typing_ = false;
}

QValidator::State DateBox::validate(QString& input, int& pos) const {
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
