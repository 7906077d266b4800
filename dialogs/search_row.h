#pragma once
// The search row under a list: "搜 索:" with a search box whose drop-down holds the values of a field,
// the "找" button, and "根 据:" with the field chooser.
class QComboBox;
class QLabel;
class QPushButton;
class QWidget;

namespace dialogs {

struct SearchRow {
    QLabel* Label3;
    QComboBox* Combo1; // editable; inserts nothing and completes nothing of its own
    QPushButton* Command1;
    QLabel* Label4;
    QComboBox* Combo2;
};

// Builds the row on `parent` with its left edge at `left` and its labels' top at `top` (twips); the
// chooser is `chooserWidth` twips wide. `withTips` gives the box, the button and the chooser their
// tool tips.
SearchRow AddSearchRow(QWidget* parent, int left, int top, int chooserWidth, bool withTips);

} // namespace dialogs
