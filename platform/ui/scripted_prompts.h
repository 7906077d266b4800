#pragma once
// Prompts for tests: answers are given in advance, in order, and every prompt shown is recorded. Answers
// left unused and prompts asked without an answer are faults of the test, reported when it ends
// (ui::ModalScript::setFaultReporter).
#include "platform/prompts/prompts.h"

#include <QStringList>
#include <deque>
#include <variant>
#include <vector>

namespace ui {

class ScriptedPrompts : public prompts::Prompts {
  public:
    struct Shown {
        enum Kind { Message, Question, Input, SaveFile } kind;
        QString text;
        QString title;
        prompts::Icon icon;
    };

    ScriptedPrompts() { prompts::setPrompts(this); }
    ~ScriptedPrompts() override;

    // Answers, consumed in order by the prompt that asks.
    ScriptedPrompts& yes() { return push(true); }
    ScriptedPrompts& no() { return push(false); }
    ScriptedPrompts& type(const QString& text) { return push(std::optional<QString>(text)); }
    ScriptedPrompts& cancel() { return push(std::optional<QString>()); }
    ScriptedPrompts& chooseFile(const QString& path) { return push(path); }

    const std::vector<Shown>& shown() const { return shown_; }
    QStringList texts() const;
    QString last() const { return shown_.empty() ? QString() : shown_.back().text; }
    void clear() { shown_.clear(); }
    // Answers that no prompt asked for.
    size_t unused() const { return answers_.size(); }
    // Prompts that asked when no answer (or one of another kind) was next.
    const QStringList& unanswered() const { return unanswered_; }
    // Forgets the answers not yet used, for a test that means to leave them.
    void dropUnused() { answers_.clear(); }

    void message(const QString& text, prompts::Icon icon, const QString& title) override;
    [[nodiscard]] bool question(const QString& text, const QString& title) override;
    std::optional<QString> input(const QString& prompt, const QString& title,
                                 const QString& defaultText) override;
    QString saveFileName(const QString& title, const QString& folder, const QString& filter,
                         const QString& defaultSuffix) override;

  private:
    using Answer = std::variant<bool, std::optional<QString>, QString>;
    ScriptedPrompts& push(Answer a) {
        answers_.push_back(std::move(a));
        return *this;
    }
    template <class T> T take(const QString& what);
    std::deque<Answer> answers_;
    std::vector<Shown> shown_;
    QStringList unanswered_;
};

} // namespace ui
