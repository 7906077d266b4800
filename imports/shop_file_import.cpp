/*
 * Runs head office's import of a shop's file as one fixed sequence. ShopFileImport::run picks the
 * folder, checks the file is there and opens it as a ReceivedPackage. It then passes the remaining
 * steps to company::RunJournalled as the callbacks of a JournalledChange, and derived imports fill
 * those steps through checkFile, confirm, afterFlagDown, preview, attach, book and keysTable.
 * ImportJournal turns an import's texts into the journal policy, and CheckBookedProducts is the
 * stock check after the commit. The package and the safety copy are locals that every callback
 * captures by reference, so they must outlive RunJournalled; ShowShopFilePreview is the modal
 * display that previews share.
 */
#include "imports/shop_file_import.h"

#include "company/disk_guard.h"
#include "core/hand_over.h"
#include "core/level_guard.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/skipped_steps.h"
#include "imports/shop_file_preview.h"
#include "platform/db/db_error.h"
#include "platform/ui/modal.h"
#include "platform/prompts/prompts.h"

#include <QDir>

namespace imports {

// Both flag texts come from flagText(), so an import that leaves flagFailed empty shows failedQuit
// when the flag cannot be set either way.
company::JournalPolicy ImportJournal(const ImportTexts& texts) {
    company::JournalPolicy p;
    p.afterCopyFailure = company::AfterCopyFailure::GoOn;
    p.afterDatabaseError = company::AfterDatabaseError::RestoreAtOnce;
    p.texts.copyFailed = texts.failed;
    p.texts.flagDownFailed = texts.flagText();
    p.texts.flagUpFailed = texts.flagText();
    p.texts.workFailed = texts.failedQuit;
    p.texts.restoreFailed = texts.restoreFailed;
    p.texts.diskFull = company::ReceiveDiskFullText();
    // An error before the flag goes to "0" reuses the same `failed` text as a failed journal copy.
    p.texts.failedBeforeFlag = texts.failed;
    return p;
}

std::optional<QString> CheckBookedProducts(db::Database& headOffice, const QString& keysTable,
                                           const exchange::SafetyCopy& safety, const ImportTexts& texts) {
    auto& s = core::session();
    // Figures that cannot be read agree with nothing: told as out of balance, the cause logged.
    bool balanced = false;
    const bool checked = core::SkipIfFails("shop import: balance check", [&] {
        balanced = !exchange::ProductOutOfBalance(headOffice, keysTable, s.DecimalPattern, s.isIndustrial());
    });
    if (checked && balanced) return std::nullopt;
    // The books go back at the next start (the flag stays "0"); the received file as it came.
    const QString received = QDir::toNativeSeparators(safety.file().path);
    const QString copy = QDir::toNativeSeparators(safety.file().safetyPath);
    // The restore result only chooses which message is shown, naming the received path and the
    // safety path; Done shows nothing. Every case still ends with the text returned below.
    switch (safety.restore()) {
    case exchange::SafetyCopy::Restore::Done: break;
    case exchange::SafetyCopy::Restore::Replaced:
        core::tell(exchange::ReceivedFileReplacedText.arg(received, copy), prompts::Icon::Error);
        break;
    case exchange::SafetyCopy::Restore::NotRegular:
        core::tell(exchange::ReceivedFileNotRegularText.arg(received, copy), prompts::Icon::Error);
        break;
    case exchange::SafetyCopy::Restore::Failed:
        core::tell(exchange::ReceivedFileNotRestoredText.arg(received, copy), prompts::Icon::Error);
        break;
    }
    // An import that sets `unbalanced`, such as the returns import, gets its own wording; one that
    // leaves it empty gets failedQuit.
    return texts.unbalanced.isEmpty() ? texts.failedQuit : texts.unbalanced;
}

bool ShopFileImport::refused(const QString& text) {
    core::tell(text, prompts::Icon::Error);
    return false;
}

void ShopFileImport::run(QWidget* owner, const dialogs::PickFolder& chooseFolder) {
    auto& s = core::session();
    // With no open database or without full rights, nothing is asked and nothing changes.
    if (!s.Db || !core::requireFullRights()) return;
    // A null chooser counts as a cancelled choice: the folder is empty and the method returns.
    const QString folder =
        chooseFolder ? chooseFolder(owner, QStringLiteral("请选择要读入数据的文件夹:")) : QString();
    if (folder.isEmpty()) return;
    const exchange::ShopFile file = exchange::ShopFileIn(folder, layout_, safetyName_);
    if (!exchange::ReceivedFileThere(file.path)) {
        refused(texts_.missing.arg(folder));
        return;
    }

    // The file held against senders, then the company and the file's tables on a private copy; the
    // received file itself is never opened for reading or writing.
    auto opened = exchange::ReceivedPackage::open(file.path, layout_, s.CompanyName);
    if (auto* refusal = std::get_if<exchange::PackageRefusal>(&opened)) {
        refused(refusalText(*refusal));
        return;
    }
    // The refusal branch has already returned, so the variant holds the package and std::get
    // cannot throw here.
    auto package = std::move(std::get<std::unique_ptr<exchange::ReceivedPackage>>(opened));
    exchange::SafetyCopy safety;
    company::JournalledChange change;
    change.policy = ImportJournal(texts_.failure);
    // goIf maps the step's boolean to go or stop; a step that returns false has already told the
    // user why.
    change.beforeCopy = [&](db::Database& db) { return company::JournalStep::goIf(checkFile(db, *package)); };
    change.afterCopy = [&](db::Database& db) {
        // The safety copy is taken only once the journal copy exists. If it fails, the change
        // stops with a text naming the safety path.
        if (!safety.take(file, package->readFile()))
            return company::JournalStep::stop(
                exchange::SafetyCopyFailedText.arg(QDir::toNativeSeparators(file.safetyPath)));
        return company::JournalStep::goIf(confirm(db, *package));
    };
    change.whileFlagDown = [&](db::Database& db) {
        afterFlagDown(db);
        bool ended = false;
        // `ended` separates a load that ended the program from a plain decline, and the load is
        // reported as ended() rather than as a refusal.
        const bool accepted = preview(owner, *package, ended);
        return ended ? company::JournalStep::ended() : company::JournalStep::goIf(accepted);
    };
    change.beforeTransaction = [&](db::Database& db) { return attach(db, *package); };
    change.work = [&](db::Database& db) { book(db, *package); };
    change.afterCommit = [&](db::Database& db) {
        return CheckBookedProducts(db, keysTable(), safety, texts_.failure);
    };
    // The working copy goes before the program ends or the journal copy is put back.
    change.release = [&] { package.reset(); };
    // Any outcome other than Done returns here, with no success message and no files removed.
    if (company::RunJournalled(*s.Db, change) != company::JournalOutcome::Done) return;

    // The file stays held until it is removed, so that no sender replaces it meanwhile.
    const auto hold = package->handOverHold();
    // Read before the package is released, because RemoveShopFiles still needs it afterwards.
    const exchange::ReadFile read = package->readFile();
    package.reset();
    core::tell(texts_.done, prompts::Icon::Exclamation);
    for (const QString& text : exchange::FilesLeftMessages(exchange::RemoveShopFiles(safety, read)))
        core::tell(text, prompts::Icon::Exclamation);
    // The remembered folder is cleared only after a successful import.
    core::handOver().ChosenFolder.clear();
}

bool ShowShopFilePreview(ShopFilePreview& preview, bool& ended) {
    // A preview whose load ended the program is never shown and counts as not accepted.
    ended = preview.programEnded();
    if (ended) return false;
    ui::showModal(&preview);
    return preview.accepted();
}

} // namespace imports
