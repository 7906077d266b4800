#include "core/ui/application.h"

#include "core/error_messages.h"
#include "core/messages.h"
#include "core/skipped_steps.h"
#include "platform/db/db_error.h"
#include "platform/os/settings_file.h"
#include "platform/prompts/busy.h"
#include "platform/ui/busy_notice.h"

namespace core::ui {
namespace {

// A database error's number in the unknown-error message; any other exception has none (0). A settings
// file that cannot be read is told as such, with the file and the key.
void ShowEscapedError(const std::exception& e) {
    if (dynamic_cast<const os::SettingsError*>(&e)) {
        core::tell(QString::fromStdString(e.what()), prompts::Icon::Error);
        return;
    }
    const auto* dbError = dynamic_cast<const db::DbError*>(&e);
    core::ShowUnknownError(dbError ? dbError->code() : 0);
}

} // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    core::InstallProgramLog();
    prompts::setProgramPrompts(&prompts_);
    prompts::setBusyShower([](const QString& text) { return std::make_shared<::ui::BusyNotice>(text); });
}

Application::~Application() {
    prompts::setProgramPrompts(nullptr);
    prompts::setBusyShower({});
}

bool Application::notify(QObject* receiver, QEvent* event) {
    // Qt cannot carry an exception through its own frames: it would end the program without a word.
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        ShowEscapedError(e);
    }
    return false;
}

} // namespace core::ui
