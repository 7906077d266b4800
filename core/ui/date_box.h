#pragma once
// The date box of every window ("yyyy-MM-dd", calendar on a button). A typed date that does not exist
// (2026-02-30, February 29th of a common year, the month 2026-13 or 2026-00) is refused with a message
// (vb::NoSuchDateText) and the box goes back to the date it last took, instead of quietly taking another
// day. The typed parts are read as every typed date is (vb::ReadDate). A date typed whole over the selected
// text ("2027-01-01", "2027年1月1日", "20270101", full-width digits too) is read whole (vb::ReadWholeDate):
// taken as soon as it reads as a day that exists, refused with the same message when the typing ends
// (Enter, Tab, the focus leaving, another key) on a text that does not; never mixed with the date it
// replaces; Esc leaves it for the date last taken, without a word. A typing is a run of keys typed into the
// box: any other key (Tab, which moves between the parts inside the box, an arrow, Enter), the mouse or
// the focus leaving ends it, and the date then shown is the date taken. The box is never narrower than its
// longest date in its display format and font needs beside the calendar button, whatever width a window
// gives it.
#include <QDate>
#include <QDateEdit>

#include "platform/vb/vb.h"

namespace core::ui {

class DateBox : public QDateEdit {
    Q_OBJECT
  public:
    explicit DateBox(QWidget* parent = nullptr);
    // As QDateEdit's, and the box keeps room for the longest date of the new format.
    void setDisplayFormat(const QString& format);
    // Ends a date being typed whole, as Enter would: true when the box holds what was typed (or nothing
    // was being typed), false when it was refused with the message. A window whose own key or button
    // takes the date before the box has seen the typing end calls it first.
    [[nodiscard]] bool takeTyping();

  protected:
    QValidator::State validate(QString& input, int& pos) const override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void changeEvent(QEvent* event) override;

  private:
    void refuse(const QString& typed);
    void fitWidth();
    bool wholeTextSelected() const;
    void typeWhole(const QString& text);
    vb::WholeDateReading readWhole() const;
    // The date typed whole taken, or the box back at the date before it, with the text its refusal names.
    std::optional<QString> endWhole();
    // The typing ended: the date shown is the one a later refused or abandoned typing goes back to.
    void takeShown();

    QDate before_; // the date the box last took: where a refused or abandoned typing goes back to
    bool typing_ = false;
    mutable bool refusing_ = false;
    bool whole_ = false; // a date typed over the whole text: the typing so far is `wholeText_`
    QString wholeText_;
};

} // namespace core::ui
