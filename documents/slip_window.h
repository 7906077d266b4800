#pragma once
// The slip window: numbered slips of nine digits whose lines are rows of one table, the header boxes
// written to every line, a sent slip locked, the lines' product picked from a stock list, and the close
// purge of the lines that never got a quantity. Head office's transfer slip ("商品调拔") is one layout
// of it; everything that differs between slips (table, captions, boxes and their pickers, messages, the
// stock effect of a quantity, the journal policy, the send) is the layout's data.
#include "documents/document_window.h"

#include <QDate>
#include <functional>
#include <map>
#include <vector>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace documents {

class SlipWindow;

// The actions a locked slip refuses, each with its own message.
enum class SlipAction { Header, Add, Cell, Delete };

struct SlipHeaderBox {
    QString field; // the column the box shows; its label is the field and "："
    enum class Picker { None, TextEntry, PickList } picker = Picker::None;
    QString sourceTable, sourceField; // the pick list's values
};

struct SlipLayout {
    DocumentTable table;
    QString objectName;
    QString caption;
    // The header boxes in the order of their controls (Text1_0 …), shown two to a row, the date picker
    // after them; one of them is the number box (table.number).
    std::vector<SlipHeaderBox> boxes;
    // 增加: the boxes that must not be empty, in order; a pair of boxes that must not name the same
    // value, with the message; the values every new line takes besides the header boxes.
    QStringList requiredBoxes;
    QStringList distinctBoxes;
    QString sameValueText;
    QVariantMap newLineValues;
    // Values a new line takes from the books (the shop's own warehouses), read when 增加 adds it; a refusal
    // text instead when the books cannot give them yet. None: nothing from the books.
    struct BookValues {
        QVariantMap values;
        QString refusal;
    };
    std::function<BookValues(db::Database&)> lineValuesFromBooks;

    // Toolbar1: the key and tip of 删除, the tips of 指定, 上张 and 下张.
    QString deleteKey;
    QString deleteTip, openTip, previousTip, nextTip;

    // 指定: the question, the refusal of an answer that is not nine characters, a number without lines.
    QString numberPrompt;
    QString numberLengthText;
    QString missingNumberText;
    // The last number reached: at the load and on 下张.
    QString limitText;
    QString nextLimitText;

    // A slip whose remark begins with the marker was made by an import and is never changed; a remark
    // typed with that beginning is refused. No marker: no such slips.
    QString returnMarker;
    QString markerLockText;
    QString markerEntryText;
    // A sent slip refuses these actions with these messages.
    std::map<SlipAction, QString> sentTexts;

    // The line cells.
    QString linePicker;     // the stock list a product is picked from (a registered line picker)
    QString pickWarehouse;  // the box whose warehouse the list shows; empty: the list's own
    QString noProductText;  // a quantity before the product
    QString badProductText; // a quantity on a line without a category
    QString deleteColumn;   // the current column after a delete
    // The no-product refusal makes 产品名称 the current column.
    bool productAfterNoProduct = false;
    // A header box left empty by its picker (cancelled) becomes " " even on a slip without lines.
    bool blankAfterPick = false;

    // The frame "发送数据：": its notes, the 说明 message and the send (none: 发送 is disabled).
    QStringList sendNotes;
    QString explainText;
    std::function<void(SlipWindow&)> send;
    // The notes below the grid.
    QStringList lowerNotes;

    stock::StockEffectKind stockEffect = stock::StockEffectKind::Transfer;
    // How the reads of the shown lines around a command and at the close deal with a failure.
    OnFailure refreshFailure = OnFailure::Tell;
    // The journal: its close message is the close's of a damaged line or a failed clean-up.
    company::JournalPolicy journal = DocumentJournal(QString());
};

class SlipWindow : public DocumentWindow {
    Q_OBJECT
  public:
    SlipWindow(QWidget* owner, SlipLayout layout);

    std::vector<QLabel*> Label1;
    std::vector<QLineEdit*> Text1;
    std::vector<QPushButton*> Command1; // null for a box without a picker
    QLabel* Label2 = nullptr;           // the date's label
    QGroupBox* Frame1 = nullptr;        // 发送数据：
    ui::KeyedToolBar* Toolbar3 = nullptr;
    std::vector<QLabel*> SendNotes;
    std::vector<QLabel*> LowerNotes;

    QString RemarkBeforeEdit;

    const SlipLayout& layout() const { return layout_; }
    const DocumentTable& documentTable() const override { return layout_.table; }
    QStringList figuresClearedByPick() const override { return {layout_.table.quantity}; }

    void Form_Load() override;
    void Form_Activate() override;
    [[nodiscard]] bool Form_Unload() override;

    // The box of a header field; null when the layout has none.
    QLineEdit* box(const QString& field) const;
    QString slipNumber() const;
    bool hasLines() const;

    void Toolbar1_ButtonClick(const QString& key) override;
    void Toolbar2_ButtonClick();
    void Toolbar3_ButtonClick();
    // The header box's picker ("→" or a double-click on the box).
    void Command1_Click(int index);
    void Text1_GotFocus(int index);
    void Text1_LostFocus(int index);
    void DTPicker1_GotFocus();
    void DTPicker1_Change();
    // The line cells (the cell button, a double-click, the input method's key with Shift).
    virtual void EditSlipCell(int column);

    // Re-reads the lines and puts the cursor on the last one, in the product column.
    void ApplySlipGridLayout();
    // The header from the slip in view (its last line); an empty slip empties the boxes.
    void ShowSlipHeader();
    // The lock test: a slip made by an import or a sent slip refuses the action (told); true when refused.
    [[nodiscard]] bool CheckSlipLock(SlipAction action);
    // 增加 (a variant whose guards run in another order gives its own).
    virtual void AddSlipLine();
    void DeleteSlipLine();
    void OpenSlipByNumber();
    void ShowPreviousSlip();
    void ShowNextSlip();
    void PrintSlip();
    void ExportSlip();
    // The close's clean-up run for a send: false when the program was ended.
    [[nodiscard]] bool CommitSlip() { return closeDocument(); }
    // A window opened from here (the send's folder chooser) has closed: the activation runs again.
    using DocumentWindow::afterChildWindow;

  protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    // What a new line takes: the header boxes (an empty one as " "), the number, the date and the
    // layout's fixed values.
    virtual QVariantMap newLineValues() const;

  private:
    void buildControls() override;
    void readDocumentLines() override;
    void showNumber(const QString& number);
    // The cursor on the last line shown, in the product column.
    void layOutGrid();
    int boxIndex(const QString& field) const;
    bool remarkIsMarked() const;
    void productCell();
    void slipQuantityCell();
    void writeHeader(int index, const QString& oldValue);

    SlipLayout layout_;
};

} // namespace documents
