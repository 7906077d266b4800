#pragma once
// The prompts as the programs show them: Qt's message boxes, input dialogs and save-file dialog, over the
// active window. The program's application object installs them (`prompts::setProgramPrompts`).
#include "platform/prompts/prompts.h"

namespace ui {

class QtPrompts : public prompts::Prompts {
  public:
    void message(const QString& text, prompts::Icon icon, const QString& title) override;
    [[nodiscard]] bool question(const QString& text, const QString& title) override;
    std::optional<QString> input(const QString& prompt, const QString& title,
                                 const QString& defaultText) override;
    std::optional<QString> secretInput(const QString& prompt, const QString& title) override;
    QString saveFileName(const QString& title, const QString& folder, const QString& filter,
                         const QString& defaultSuffix) override;
};

} // namespace ui
