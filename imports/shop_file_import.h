#pragma once
// The steps head office's imports of a shop's file share, in their order: the folder, the file in it,
// the file held and read through a private working copy (its company first), the import's own checks,
// the journal copy, the file's safety copy, the import's questions and checks, the journal flag "0", the
// preview, the booking under the crash journal (company::RunJournalled), then the success message and the
// file removed. Each import gives its texts and its own steps; a refusal once the flag is "0" sets it back
// to "1".
#include "company/journal.h"
#include "exchange/shop_import.h"
#include "imports/store_sales_import_window.h"

#include <memory>
#include <optional>

namespace imports {

class ShopFilePreview;

// The messages of an import's failures.
struct ImportTexts {
    QString failed;        // the journal copy failed, or an error before anything changed (flag "1"): shown,
                           // the program goes on
    QString failedQuit;    // an error after: the books put back at once, then the program ends
    QString restoreFailed; // the journal copy could not be put back: the program ends, the flag stays "0"
    QString unbalanced = {}; // the stock check failed, where an import words it apart; empty: `failedQuit`
    QString flagFailed = {}; // the journal flag cannot be set: the program ends; empty: `failedQuit`

    const QString& flagText() const { return flagFailed.isEmpty() ? failedQuit : flagFailed; }
};

// The journal of an import: a failed copy is told and the program goes on; a database error puts the
// copy back at once and ends the program, unless nothing had changed yet (a full disk told first).
company::JournalPolicy ImportJournal(const ImportTexts& texts);

// The check after an import's booking: the products of `keysTable` (exchange::ProductOutOfBalance at the
// session's pattern; figures that cannot be read agree with nothing). When one is out of balance the
// received file is put back from its safety copy where nothing of its name is left (another file, or
// a link or a pipe, in its place stays as it is; either is told first, with where the safety copy is) and
// the text the program ends with is returned; the books go back at the next start.
[[nodiscard]] std::optional<QString> CheckBookedProducts(db::Database& headOffice, const QString& keysTable,
                                                         const exchange::SafetyCopy& safety,
                                                         const ImportTexts& texts);

class ShopFileImport {
  public:
    struct Texts {
        QString missing; // no file in the folder: "…%1…" with the folder
        QString done;    // booked
        ImportTexts failure;
    };
    ShopFileImport(const company::PackageLayout& layout, QString safetyName, Texts texts)
        : layout_(layout), safetyName_(std::move(safetyName)), texts_(std::move(texts)) {}
    virtual ~ShopFileImport() = default;

    // Runs the import from the menu command.
    void run(QWidget* owner, const dialogs::PickFolder& chooseFolder);

  protected:
    // The reader's refusal as this import words it.
    virtual QString refusalText(const exchange::PackageRefusal& refusal) const { return refusal.message; }
    // The checks of the file before anything is copied; false when refused (the step told why).
    [[nodiscard]] virtual bool checkFile(db::Database& db, exchange::ReceivedPackage& package) = 0;
    // The questions and checks after the safety copy, before the flag goes to "0"; false to stop.
    [[nodiscard]] virtual bool confirm(db::Database& db, exchange::ReceivedPackage& package) = 0;
    // What is written as soon as the flag reads "0", before the preview.
    virtual void afterFlagDown(db::Database&) {}
    // Shows the preview modally; false when it was not accepted. `ended` when its load ended the program.
    [[nodiscard]] virtual bool preview(QWidget* owner, exchange::ReceivedPackage& package, bool& ended) = 0;
    // What the booking reads through, attached before its transaction and let go after it; none here.
    virtual std::shared_ptr<void> attach(db::Database&, exchange::ReceivedPackage&) { return nullptr; }
    // The booking, inside the transaction; a company::ChangeRefused when the file was taken in meanwhile.
    virtual void book(db::Database& db, exchange::ReceivedPackage& package) = 0;
    // The table whose products the stock check after the booking covers.
    virtual QString keysTable() const = 0;

    // Tells a refusal (error icon); false, for the steps to return.
    static bool refused(const QString& text);

  private:
    const company::PackageLayout& layout_;
    QString safetyName_;
    Texts texts_;
};

// Shows a head-office preview of a shop's file modally; false when it was not accepted.
[[nodiscard]] bool ShowShopFilePreview(ShopFilePreview& preview, bool& ended);

} // namespace imports
