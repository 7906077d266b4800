#include "imports/shop_file_import.h"

#include "company/company_paths.h"
#include "company/crash_journal.h"
#include "company/guarded_change.h"
#include "core/error_messages.h"
#include "core/hand_over.h"
#include "core/level_guard.h"
#include "core/messages.h"
#include "core/session.h"
#include "imports/shop_file_preview.h"
#include "platform/db/db_error.h"
#include "platform/ui/modal.h"
#include "platform/prompts/prompts.h"

#include <QDir>

namespace imports {

bool ShopFileImport::refused(const QString& text) {
    core::tell(text, ui::Icon::Error);
    return false;
}

bool ShopFileImport::flagBack() {
    if (core::SetModifyFlag(QStringLiteral("1"))) return true;
    core::EndWithMessage(texts_.failure.flagText());
    return false;
}

void ShopFileImport::run(QWidget* owner, const core::PickFolder& chooseFolder) {
    auto& s = core::session();
    if (!s.Db || !core::requireFullRights()) return;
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
    auto package = std::move(std::get<std::unique_ptr<exchange::ReceivedPackage>>(opened));
    db::Database& db = *s.Db;
    try {
        if (!checkFile(db, *package)) return;

        if (!core::CopyFileToFolder(core::JournalFolder(), s.DatabasePath, core::companyDatabaseName())) {
            ui::prompts().message(texts_.failure.failed, ui::Icon::None, QString());
            return;
        }
        exchange::SafetyCopy safety;
        if (!safety.take(file)) {
            refused(exchange::SafetyCopyFailedText.arg(QDir::toNativeSeparators(file.safetyPath)));
            return;
        }

        if (!confirm(db, *package)) return;

        if (!core::SetModifyFlag(QStringLiteral("0"))) {
            package.reset();
            core::EndWithMessage(texts_.failure.flagText());
            return;
        }
        afterFlagDown(db);

        bool ended = false;
        const bool accepted = preview(owner, *package, ended);
        if (ended) return;
        if (!accepted) {
            // A flag that cannot be set back has ended the program; nothing follows either way.
            (void)flagBack();
            return;
        }
        if (book(db, *package, safety) != exchange::BookingOutcome::Done) return;
    } catch (const core::ChangeRefused& r) {
        // Taken in meanwhile: nothing was booked.
        if (flagBack()) refused(r.message);
        return;
    } catch (const db::DbError& e) {
        package.reset();
        exchange::ImportFailed(e.code(), texts_.failure);
        return;
    }
    // The file stays held until it is removed, so that no sender replaces it meanwhile.
    const auto hold = package->handOverHold();
    const exchange::ReadFile read = package->readFile();
    package.reset();
    core::tell(texts_.done, ui::Icon::Exclamation);
    exchange::TellFilesLeft(exchange::RemoveShopFiles(file, read));
    core::handOver().ChosenFolder.clear();
}

bool ShowShopFilePreview(ShopFilePreview& preview, bool& ended) {
    ended = preview.programEnded();
    if (ended) return false;
    ui::showModal(&preview);
    return preview.accepted();
}

} // namespace imports
