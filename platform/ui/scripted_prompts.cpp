#include "platform/ui/scripted_prompts.h"

#include <stdexcept>

namespace ui {

QStringList ScriptedPrompts::texts() const {
    QStringList out;
    for (const auto& s : shown_)
        out << s.text;
    return out;
}

template <class T> T ScriptedPrompts::take(const QString& what) {
    if (answers_.empty() || !std::holds_alternative<T>(answers_.front()))
        throw std::logic_error(("no scripted answer for: " + what).toStdString());
    T v = std::get<T>(answers_.front());
    answers_.pop_front();
    return v;
}

void ScriptedPrompts::message(const QString& text, Icon icon, const QString& title) {
    shown_.push_back({Shown::Message, text, title, icon});
}

bool ScriptedPrompts::question(const QString& text, const QString& title) {
    shown_.push_back({Shown::Question, text, title, Icon::Question});
    return take<bool>(text);
}

std::optional<QString> ScriptedPrompts::input(const QString& prompt, const QString& title, const QString&) {
    shown_.push_back({Shown::Input, prompt, title, Icon::None});
    return take<std::optional<QString>>(prompt);
}

QString ScriptedPrompts::saveFileName(const QString& title, const QString&, const QString&, const QString&) {
    shown_.push_back({Shown::SaveFile, title, title, Icon::None});
    return take<QString>(title);
}

} // namespace ui
