#pragma once
// Scripted prompts that run a hook whenever a given prompt shows, before it is answered: what a second
// program or the user does at that moment (a file removed while a question is open, a change made as a
// message shows).
#include "platform/ui/scripted_prompts.h"

#include <functional>
#include <utility>

namespace testing_support {

class PromptsWithHook : public ui::ScriptedPrompts {
  public:
    using Kind = Shown::Kind;
    // `text` empty: every prompt of the kind.
    PromptsWithHook(Kind kind, QString text, std::function<void()> hook)
        : kind_(kind), text_(std::move(text)), hook_(std::move(hook)) {}

    void message(const QString& text, prompts::Icon icon, const QString& title) override {
        run(Shown::Message, text);
        ScriptedPrompts::message(text, icon, title);
    }
    bool question(const QString& text, const QString& title) override {
        run(Shown::Question, text);
        return ScriptedPrompts::question(text, title);
    }

  private:
    void run(Kind kind, const QString& text) {
        if (kind == kind_ && (text_.isEmpty() || text == text_)) hook_();
    }

    Kind kind_;
    QString text_;
    std::function<void()> hook_;
};

} // namespace testing_support
