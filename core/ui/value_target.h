#pragma once
// Where a dialog hands its value back: the control its opener named when it opened the dialog (a text
// box, a combo box, a multi-line box or the current cell of a grid), or any setter the opener gives.
#include <QVariant>
#include <functional>

class QAbstractItemView;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace core::ui {

class ValueTarget {
  public:
    ValueTarget() = default; // writes nowhere
    explicit ValueTarget(std::function<void(const QVariant&)> write) : write_(std::move(write)) {}

    // The box's text becomes the value (a number as its shortest decimal text).
    static ValueTarget of(QLineEdit* box);
    static ValueTarget of(QComboBox* box);
    static ValueTarget of(QPlainTextEdit* box);
    // The grid's current cell, as an edit of its model (saved with the row by the grid).
    static ValueTarget currentCell(QAbstractItemView* grid);

    bool isSet() const { return static_cast<bool>(write_); }
    // The characters the place takes (a box's maximum, a cell's field width); 0 when it has no limit.
    qsizetype maxLength() const { return maxLength_; }
    ValueTarget withMaxLength(qsizetype n) const {
        ValueTarget t = *this;
        t.maxLength_ = n;
        return t;
    }
    // Writes the value; a control that no longer exists is left alone.
    void write(const QVariant& value) const {
        if (write_) write_(value);
    }

  private:
    std::function<void(const QVariant&)> write_;
    qsizetype maxLength_ = 0;
};

} // namespace core::ui
