/*
 * Records each prompt in shown_ and answers questions, inputs and file choices from a queue filled
 * in advance. The front answer is taken only when it is of the kind the prompt asks for, and
 * messages take no answer. On destruction the object uninstalls itself, then reports leftover
 * answers and unanswered prompts through ModalScript's reporter.
 */
#include "platform/ui/scripted_prompts.h"

#include "platform/ui/modal.h"

#include <stdexcept>

namespace ui {

QStringList ScriptedPrompts::texts() const {
    QStringList out;
    for (const auto& s : shown_)
        out << s.text;
    return out;
}

ScriptedPrompts::~ScriptedPrompts() {
    // Uninstalled first, so no prompt reaches this object while it is being destroyed.
    prompts::setPrompts(nullptr);
    if (!answers_.empty())
        ModalScript::reportFault(
            QStringLiteral("%1 scripted answer(s) that no prompt asked for").arg(answers_.size()));
    if (!unanswered_.isEmpty())
        ModalScript::reportFault(QStringLiteral("prompts asked without a scripted answer: ") +
                                 unanswered_.join(QStringLiteral(" | ")));
}

template <class T> T ScriptedPrompts::take(const QString& what) {
    // A kind mismatch leaves the answer queued. A yes() queued ahead of an input prompt stays for
    // the next question, and the input throws.
    if (answers_.empty() || !std::holds_alternative<T>(answers_.front())) {
        // Recorded as well: the exception may end inside an event handler that swallows it.
        unanswered_ << what;
        throw std::logic_error(("no scripted answer for: " + what).toStdString());
    }
    T v = std::get<T>(answers_.front());
    answers_.pop_front();
    return v;
}

void ScriptedPrompts::message(const QString& text, prompts::Icon icon, const QString& title) {
    shown_.push_back({Shown::Message, text, title, icon});
}

bool ScriptedPrompts::question(const QString& text, const QString& title) {
    shown_.push_back({Shown::Question, text, title, prompts::Icon::Question});
    return take<bool>(text);
}

std::optional<QString> ScriptedPrompts::input(const QString& prompt, const QString& title, const QString&) {
    shown_.push_back({Shown::Input, prompt, title, prompts::Icon::None});
    return take<std::optional<QString>>(prompt);
}

QString ScriptedPrompts::saveFileName(const QString& title, const QString&, const QString&, const QString&) {
    // The title stands in as the recorded text, since a save dialog has no message.
    shown_.push_back({Shown::SaveFile, title, title, prompts::Icon::None});
    return take<QString>(title);
}

} // namespace ui
