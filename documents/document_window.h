#pragma once
// What the stock-in and stock-out document windows share: the rows below the line grid (total, 现金银行,
// search, status panels), the blink of a header box still to fill in, the crash-journal copy on each
// activation and the close, and the current line a picked product is written to.
#include "company/doc_numbering.h"
#include "company/journal.h"
#include "core/document_line_target.h"
#include "core/product_key.h"
#include "core/ui/value_target.h"
#include "documents/document_lines.h"
#include "documents/number_policy.h"
#include "documents/stock_out_report.h"
#include "platform/db/bound_sql.h"
#include "stock/stock_effects.h"

#include <QDate>
#include <QDialog>
#include <QPalette>
#include <QStringList>
#include <QStyle>
#include <array>
#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QPushButton;
class QStatusBar;
class QTimer;

namespace dialogs {
struct InputSource;
} // namespace dialogs

namespace ui {
class DataGrid;
class DropDownTypeAhead;
class KeyedToolBar;
} // namespace ui

namespace documents {

// What the close deletes from the whole table: the lines that never got a product (the documents), or the
// lines whose quantity is still 0 (the slips).
enum class ClosePurge { BlankLines, ZeroQuantityLines };

// The journal of a document window: the copy and the flag "0" at each activation, the flag "1" at the
// close. `closeFailed` ends the program when the close finds a damaged line or cannot clean up (the flag
// left at "0"); what follows a failed copy is `afterCopyFailure`.
company::JournalPolicy
DocumentJournal(const QString& closeFailed,
                company::AfterCopyFailure afterCopyFailure = company::AfterCopyFailure::GoOn);

// What a read of a document's lines does when it fails; either way the grid keeps the lines it showed and
// the window the number it worked on. Tell: the engine's number is shown, where the grid would otherwise
// stand for something false (another document's lines, or lines as they were before a change). Log: the
// failure goes to the program's log only, where nothing false is shown, or where the read follows the
// focus (a message would take the focus it follows).
enum class OnFailure { Tell, Log };

// What differs between the document windows that the base must know.
struct DocumentWindowSetup {
    stock::StockEffectKind stockEffect = stock::StockEffectKind::Transfer; // what a line does to the stock
    QPalette::ColorRole blinkOff = QPalette::Window;   // the colour a blinking box shows between flashes
    NumberPolicy numberPolicy = NumberPolicy::Monthly; // how its documents are numbered
    company::JournalPolicy journal = DocumentJournal(QString());
    // Whether the close's message names the damaged line's number and product.
    bool namesDamagedLine = false;
    ClosePurge closePurge = ClosePurge::BlankLines;
    // The picker the product cell opens for the current line.
    QString linePicker = QStringLiteral("ProductCatalogue");
    // How the read of the shown lines at the close deals with a failure.
    OnFailure refreshFailure = OnFailure::Log;
    // The step the program's log names for a read of the lines whose failure is logged.
    const char* linesStep = "document lines";
};

class DocumentWindow : public QDialog, public core::DocumentLineTarget {
    Q_OBJECT
  public:
    using OnFailure = documents::OnFailure;

    QLabel* Label7 = nullptr; // the document's title
    QCheckBox* Check1 = nullptr;
    ui::DataGrid* DBGrid1 = nullptr;
    QLabel* Label6 = nullptr;
    QLineEdit* Text5 = nullptr;
    ui::KeyedToolBar* Toolbar2 = nullptr;
    QGroupBox* Frame3 = nullptr;
    QLabel* Label8 = nullptr;
    QComboBox* Combo2 = nullptr;
    QLabel* Label9 = nullptr;
    QComboBox* Combo1 = nullptr;
    QPushButton* Command3 = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    std::array<QLabel*, 5> Panels{};
    QTimer* Timer1 = nullptr;
    QMenu* find = nullptr; // the line's pop-up menu
    QAction* find1 = nullptr;
    QAction* Dele_rol = nullptr;
    ui::KeyedToolBar* Toolbar1 = nullptr;
    QDateEdit* DTPicker1 = nullptr;
    QMenu* WL = nullptr; // 往来帐, behind the 往来 button
    QAction* WL_add = nullptr;

    qint16 BlinkCount = 0;
    QLineEdit* BlinkBox = nullptr;
    QDate DateBeforeEdit; // the document's date before the date box changed

    NumberPolicy numberPolicy() const { return setup_.numberPolicy; }

    // False while no journal copy of this window's activations has succeeded.
    bool hasJournalCopy() const { return journal_.copied(); }

    virtual void Form_Load() = 0;
    virtual void Form_Activate() = 0;
    // The close clean-up; false when the program was ended on the way.
    [[nodiscard]] virtual bool Form_Unload() = 0;
    // The document table the window shows.
    virtual const DocumentTable& documentTable() const = 0;

    void find1_Click();
    void Toolbar2_ButtonClick();
    void Timer1_Timer();

    // Toolbar1: 计算 (add), 帮助 (Help) and 退出 (append3) are every window's; any other key is the
    // window's own (toolbarCommand). beforeToolbarCommand runs first (false: nothing runs), and
    // afterToolbarCommand after every command but 退出, unless the command says Skip.
    virtual void Toolbar1_ButtonClick(const QString& key);
    // The search below the grid: Combo1 offered the values of the column Combo2 names, keeping what was
    // typed; the cursor on the first line whose value in the named column is the wanted one.
    virtual void Combo1_GotFocus();
    void FindDocumentLine(const QString& value, const QString& column);

    QString lineTable() const override;
    std::optional<qint64> currentLineRowId() const override;
    // The line's stock effect taken back by the window's effect (a re-pick).
    void takeBackLine(db::Database& db, qint64 rowId) override;
    void lineWritten(qint64 rowId) override;

  protected:
    DocumentWindow(QWidget* owner, const DocumentWindowSetup& setup);
    // The end of a window's constructor: its object name and caption, its controls, a fixed dialog with a
    // close box, then its load.
    void start(const QString& objectName, const QString& caption);
    virtual void buildControls() = 0;
    static db::Database& database();

    // The rows below the grid; the total's button gets the object name totalButton and is returned for
    // the window to wire. Text5 and Combo1 report their focus to this window's eventFilter.
    QPushButton* buildLowerRows(const QString& totalButton);
    static const QStringList& panelLabels();
    enum class AfterCommand { Usual, Skip };
    virtual AfterCommand toolbarCommand(const QString& key);
    [[nodiscard]] virtual bool beforeToolbarCommand() { return true; }
    virtual void afterToolbarCommand() {}
    // The grid's line cells: a cell's button, a double click or the shifted input key (while lines are
    // shown) edit the current cell's column; the right button pops the line's menu up when showMenu allows.
    void wireLineGrid(const std::function<void(int column)>& editCell, const std::function<bool()>& showMenu);
    // The document printed as "DataReport2" in the report preview: the rows of the statement `lines` makes,
    // the header, the title, footer and switches of the settings table (the design's own when it cannot be
    // read). False, after the error is told, when the rows cannot be read.
    bool previewStockOutReport(const std::function<db::BoundSql()>& lines, const StockOutReportHeader& header,
                               const QString& settingsTable);
    // The rows open in reports::ReportRs() shown under `design` (a printed document's, its figure columns
    // fitted to the rows) in the report preview (the rows closed first); the window is active again after it.
    void previewReportRows(report::ReportDesign design);
    // The search's wiring: Combo1's type-ahead over the values it offers (ui::DropDownTypeAhead), whose
    // Enter, when it found an entry, and 找 (Command3) run `find`; without `find`, FindDocumentLine with
    // Combo1's value in the column Combo2 names.
    void wireLineSearch();
    void wireLineSearch(const std::function<void()>& find);
    // What every window's event filter does first: Text5 emptied when left, Combo1 offered its values when
    // entered, the date remembered when DTPicker1 is entered.
    void lowerRowsEvent(QObject* o, QEvent* e);
    // Shows a date without writing it; an invalid one leaves the box as it is.
    void setDate(const QDate& d);
    // The user changed the date box: written to every line of `number` when `mayChange` lets it (it
    // tells why not), the date before put back otherwise or on an error; the lines shown again.
    void changeDocumentDate(const std::function<bool()>& mayChange, const QString& number);

    // Label7, the large centred title above the header boxes.
    void buildTitle(const QString& text);
    // Toolbar1 along the top, text under the icons, in groups parted by the gaps line1, line2 and line3:
    // 保存 append1, 增加 append2 | 指定 append4, 上张, 下张 | 往来, 计算 add, 打印 append5, 导出 ToExcel,
    // 帮助 Help, 退出 append3; what differs between the windows is given (the arrow of 往来 opens the
    // menu WL).
    struct ToolbarKeys {
        QString previous, next; // the keys of 上张 and 下张
        // The key of 往来: none, the window has no such button; an empty key, a button without a key,
        // whose face presses as the empty key (no command of the window).
        std::optional<QString> accounts;
        QStringList tips; // of 增加, 指定, 上张, 下张, 打印
    };
    void buildToolbar(const ToolbarKeys& keys);
    // Toolbar1 along the top, text under the icons, with the buttons in order: one without a caption is a
    // gap of its key, or a separator when it has no key either; a captioned one without a key is a button
    // whose face presses as the empty key. A button given a menu opens it with its drop-down arrow.
    struct ToolbarButton {
        QString key, caption, tip;
        QStyle::StandardPixmap icon = QStyle::SP_CustomBase;
        QMenu* menu = nullptr;
    };
    void buildToolbarOf(const std::vector<ToolbarButton>& buttons);
    // WL "往来帐": WL_add with addCaption, a separator, and the settling item, returned. Both open the
    // registered window `ledger` (openLedger) and are disabled while the program has none.
    QAction* buildAccountsMenu(const QString& addCaption, const QString& settleCaption,
                               const QString& settleName, const QString& ledger);
    // The ledger of the accounts menu over this window, on `party` (trimmed, handed over also when empty:
    // the ledger must not open on an earlier partner) in the mode `action`.
    void openLedger(const QString& party, const QString& action);
    // The note beside the title that a return is a negative document, hidden until the title is a return's.
    QLabel* buildReturnNote(const QString& name, const QString& text, const QString& colour);
    // DTPicker1, the date box of every window.
    void buildDatePicker();
    // Header box `index` ("Text1_<index>"): read-only (its picker fills it), a Text field's width, the focus
    // colours, its focus events to this window's eventFilter.
    QLineEdit* buildHeaderBox(int index);
    // Puts the next number of the working month into `box`, or, when the month is full, tells so and puts its
    // last number. Returns the month's last number. A database error is told and leaves the box as it was.
    QString numberNewDocument(QLineEdit* box, const std::function<company::NewDocNumber()>& next);
    // The small "→" button beside a header box.
    static QPushButton* arrowButton(QWidget* parent, const QString& name, const QString& tip);
    // The line's pop-up menu: 查找, a separator, 删除这一行; returns the separator, before which a window
    // puts its own items.
    QAction* buildLineMenu();
    // Search: the values of a grid column offered in Combo1, keeping what was typed (Enter then takes the
    // value it shows, or the first value when it shows none; nothing found before the refill stays); the
    // first line whose value in that column is the wanted one, or the last line when none is.
    void offerColumnValues(int field);
    void findInColumn(int field, const QString& value);
    // The grid column of a field of the document table (-1 while no lines are shown).
    int columnOf(const QString& field) const;
    // The grid's 产品名称 column.
    int nameColumn() const;
    // The product of a grid row, read by the key's column names.
    core::ProductKey keyOfRow(int row) const;
    // The status panels for the current line: name, spec and unit from the grid, the stock and the
    // minimum from the catalogue, written with number.
    void showProductStatus(QString (*number)(double));

    // The journal copy on activation and the modify flag "0"; false when either failed (the window has
    // told, or the program was ended as its journal policy says).
    [[nodiscard]] bool copyJournal();
    // The close clean-up: the lines shown again, the partner filter reset, the lines of the whole table
    // the window's purge names deleted, the damage check, the modify flag "1". A damaged line or a database
    // error on the way ends the program with the flag left at "0", so the next start puts the journal copy
    // back. False when the program was ended.
    [[nodiscard]] bool closeDocument();

    // Whether this window takes a change now (its journal policy and full rights); tells why not.
    [[nodiscard]] bool mayWrite();

    // The line cells: a new product from the picker; the typed quantity or price after the checks
    // common to both documents (nothing when refused or cancelled); whether a reading is taken,
    // telling its refusal.
    void productCell();
    std::optional<QString> askLineQuantity();
    struct TypedPrice {
        QString typed;
        double quantity;
    };
    std::optional<TypedPrice> askLinePrice();
    [[nodiscard]] static bool takeReading(const stock::EntryReading& r);
    // The quantity and price cells of the current line by the window's stock effect (`returned`: a return
    // kind, stored below zero); a refusal for want of stock is told.
    void quantityCell(bool returned);
    void priceCell();
    // The same after the window's own checks and prompt: the typed text read and entered by the effect.
    void enterLineQuantity(const QString& typed, bool returned);
    void enterLinePrice(const QString& typed, double lineQuantity);
    // Asks, then deletes the current line with its stock effect (a failure is told); false when declined.
    [[nodiscard]] bool deleteCurrentLine();
    // Where a free text typed or picked for a column of the current line is written.
    core::ui::ValueTarget lineTextTarget(int column);
    // A free text of the current line through the text entry box, starting from the cell's text.
    void textCell(int column);

    // Shows the lines of a typed or listed number with the cursor on the first; false (told, unless the
    // number is empty) when its length is refused, its lines cannot be read (the window keeps what it
    // showed) or it has no lines.
    [[nodiscard]] bool openNumber(const QString& number, const QString& lengthRefusal,
                                  const QString& missingText);
    // 上张 and 下张 over the stored numbers up to the working month, asked of the number's index: the one
    // before `shown` is loaded, or, when there is none, the first one again and `firstText` told; the one
    // after `shown` is loaded (true), or, when there is none, `startNew` starts a new document; after the
    // month's last number (9999) `fullText` is told. A number not of the window's number policy is not
    // loaded. A database error is told and loads nothing: the window stays as it was.
    void showPreviousNumber(const QString& shown, const std::function<void(const QString&)>& load,
                            const QString& firstText);
    [[nodiscard]] bool showNextNumber(const QString& shown, const std::function<void(const QString&)>& load,
                                      const QString& fullText, const std::function<void()>& startNew);

    // Header boxes: asks before a filled box is changed (true: go on); takes the new value from where
    // the field's values come from, the text entry starting from entryText (false when a typed number
    // was cancelled or refused); writes a changed box to every line of the shown document with write.
    [[nodiscard]] bool confirmHeaderChange(const QString& oldValue, const QString& field);
    [[nodiscard]] bool takeHeaderValue(QLineEdit* box, const dialogs::InputSource& source,
                                       const QString& entryText);
    void writeHeaderBox(QLineEdit* box, const QString& oldValue,
                        const std::function<void(const QString& value)>& write);

    // The one step that shows a document's lines: the lines of `number` read into the grid, and the window
    // works on that number from then on. False when they cannot be read: the failure told or logged as
    // `onFailure` says, the grid and the number as they were. The lines shown read again are those of
    // shownNumber_.
    [[nodiscard]] bool showLines(const QString& number, OnFailure onFailure);
    // The lines shown read again (showLines), and the cursor back on the line it was on, in `column`.
    void reread(int column, OnFailure onFailure);
    // A modal window of ours has closed: the window is active again.
    void afterChildWindow();
    void setCashBox(bool ticked);

    void showEvent(QShowEvent* e) override;
    void reject() override;

    bool activated_ = false;
    bool unloaded_ = false;
    bool loading_ = false;
    QString shownNumber_; // the number whose lines the grid shows
    QString ledger_;      // the registered ledger the accounts menu opens

  private:
    // Reads the lines of shownNumber_ into the grid; a database error is thrown, the grid keeping what it
    // showed. Only showLines reads through it.
    virtual void readDocumentLines() = 0;
    // The stored number one step from `from`, empty when there is none; nothing when it could not be read
    // (told).
    std::optional<QString> storedNumber(const QString& from, company::NumberStep step) const;
    DocumentWindowSetup setup_;
    company::JournalBracket journal_;
    ui::DropDownTypeAhead* lineSearch_ = nullptr;
};

} // namespace documents
