#pragma once
// The date box of every window ("yyyy-MM-dd", calendar on a button). A typed date that does not exist
// (2026-02-30, February 29th of a common year, the month 2026-13 or 2026-00) is refused with a message
// (vb::NoSuchDateText) and the box goes back to the date it held before the typing, instead of quietly
// taking another day. The typed parts are read as every typed date is (vb::ReadDate). The box is never
// narrower than its longest date in its display format and font needs beside the calendar button, whatever
// width a window gives it.
#include <QDate>
#include <QDateEdit>

namespace core::ui {

class DateBox : public QDateEdit {
    Q_OBJECT
  public:
    explicit DateBox(QWidget* parent = nullptr);
    // As QDateEdit's, and the box keeps room for the longest date of the new format.
    void setDisplayFormat(const QString& format);

  protected:
    QValidator::State validate(QString& input, int& pos) const override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void refuse(const QString& typed);
    void fitWidth();

    QDate before_; // the date held before the typing began
    bool typing_ = false;
    mutable bool refusing_ = false;
};

} // namespace core::ui
