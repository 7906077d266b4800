#pragma once
// The steps head office's imports of a shop's file share, in their order: the folder, the file in it,
// the file held and read through a private working copy (its company first), the import's own checks,
// the journal copy, the file's safety copy, the import's questions and checks, the journal flag "0", the
// preview, the booking under the crash journal, then the success message and the file removed. Each
// import gives its texts and its own steps; a refusal once the flag is "0" sets it back to "1".
#include "exchange/shop_import.h"
#include "imports/store_sales_import_window.h"

namespace imports {

class ShopFilePreview;

class ShopFileImport {
  public:
    struct Texts {
        QString missing; // no file in the folder: "…%1…" with the folder
        QString done;    // booked
        exchange::ImportTexts failure;
    };
    ShopFileImport(const core::PackageLayout& layout, QString safetyName, Texts texts)
        : layout_(layout), safetyName_(std::move(safetyName)), texts_(std::move(texts)) {}
    virtual ~ShopFileImport() = default;

    // Runs the import from the menu command.
    void run(QWidget* owner, const core::PickFolder& chooseFolder);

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
    // The booking (exchange::BookShopFile with this import's work).
    [[nodiscard]] virtual exchange::BookingOutcome book(db::Database& db, exchange::ReceivedPackage& package,
                                                        const exchange::SafetyCopy& safety) = 0;

    const exchange::ImportTexts& failureTexts() const { return texts_.failure; }
    // Tells a refusal (error icon); false, for the steps to return.
    static bool refused(const QString& text);

  private:
    // The flag back at "1" after a refusal once it was "0"; false when that failed and the program ended.
    [[nodiscard]] bool flagBack();

    const core::PackageLayout& layout_;
    QString safetyName_;
    Texts texts_;
};

// Shows a head-office preview of a shop's file modally; false when it was not accepted.
[[nodiscard]] bool ShowShopFilePreview(ShopFilePreview& preview, bool& ended);

} // namespace imports
