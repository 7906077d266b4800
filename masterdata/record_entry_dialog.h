#pragma once
// "Form29", "添加资料库": adds a row to any table, or changes the row its opener names by rowid, with one
// label and one box (or date picker) per field of the table, built when it opens.
#include "platform/db/field_type.h"

#include <QDate>
#include <QDialog>
#include <QTimer>
#include <map>
#include <optional>

class QDateEdit;
class QLabel;
class QLineEdit;

namespace ui {
class KeyedToolBar;
}

namespace masterdata {

// What the edition's dialog checks and how it writes.
struct RecordEntryOptions {
    // Head office: the required fields, a product already in stock and a rename onto another row's value
    // are refused, and a number box must hold a number; the store checks quotes and lengths only.
    bool headOfficeChecks = true;
    // Head office: a change runs under the crash journal and is logged for the shops, an add sets the
    // journal flag; the store's entries are local changes that leave the journal alone.
    bool journal = true;
    // A new partner takes its kind (性质) from `CustomerFilter`.
    bool partnerKindPreset = true;
    // The date pickers of a new row; today when none.
    std::optional<QDate> newRowDate;
    // 产品明细: head office hides the five category levels (a new product takes its category from the
    // catalogue); the store shows every field. Either way the boxes of 数量, 单价 and 总价 are disabled
    // and show where the figures come from.
    bool productLevelsHidden = true;

    static RecordEntryOptions headOffice() { return {}; }
    static RecordEntryOptions store(const QDate& workDate) { return {false, false, false, workDate, false}; }
};

class RecordEntryDialog : public QDialog {
    Q_OBJECT
  public:
    // Reads `RecordTable` and `RecordModifyMode`. `rowToChange`: in change mode, the rowid of the row the
    // opener shows as current; without one there is no current row and nothing can be changed.
    explicit RecordEntryDialog(QWidget* opener = nullptr, std::optional<qint64> rowToChange = std::nullopt,
                               RecordEntryOptions options = RecordEntryOptions::headOffice());

    // Element 0 of each is the hidden template the others copy.
    std::map<int, QLabel*> Label1;
    std::map<int, QLineEdit*> Text1;
    std::map<int, QDateEdit*> DTPicker1;
    ui::KeyedToolBar* Toolbar1;
    ui::KeyedToolBar* Toolbar2;
    QTimer Timer1;

    int HiddenFieldCount = 0;
    int LongestNameLength = 0;
    int TextBoxCount = 0;
    int DatePickerCount = 0;
    QLineEdit* BlinkBox = nullptr;
    int BlinkCount = 0;

    void Toolbar1_ButtonClick(const QString& key);
    void Toolbar2_ButtonClick(const QString& key);
    void Timer1_Timer();

    // The colour of a blinking box between its window-coloured ticks.
    static QColor desktopColour();

    void done(int r) override;

  protected:
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    void build();
    void place(int i, const db::ColumnDef& f, bool secondColumn);
    void save();
    [[nodiscard]] bool change(const db::ColumnList& fields, const QVariantList& values);
    QWidget* boxOf(int field) const;
    // 产品明细's boxes of 数量, 单价 and 总价, disabled, showing `text`.
    void showProductFigures(const QString& text);

    RecordEntryOptions options_;
    QString table_;
    bool modify_ = false;
    db::ColumnList fields_;
    std::vector<QWidget*> boxes_; // the box or picker of each shown field
    qint64 rowId_ = -1;
    bool unloaded_ = false;
    // Layout in twips, as the window computes it.
    std::map<int, int> labelTop_, labelLeft_;
};

} // namespace masterdata
