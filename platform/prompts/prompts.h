#pragma once
// The one way windows tell and ask the user: message boxes, Yes/No questions, input boxes and the
// save-file dialog. Only the interface lives here; the message boxes are platform/ui's (`ui::QtPrompts`),
// and tests put a scripted implementation in their place.
#include <QString>
#include <optional>

class QWidget;

namespace prompts {

enum class Icon { None, Question, Error, Exclamation, Information };

class Prompts {
  public:
    virtual ~Prompts() = default;
    // A null title means "no title of its own": the program's name is shown.
    virtual void message(const QString& text, Icon icon, const QString& title) = 0;
    // Yes/No with the question icon; true for Yes.
    [[nodiscard]] virtual bool question(const QString& text, const QString& title) = 0;
    // The typed text, or nothing when cancelled.
    virtual std::optional<QString> input(const QString& prompt, const QString& title,
                                         const QString& defaultText = QString()) = 0;
    // An input box for a secret: what is typed is not shown.
    virtual std::optional<QString> secretInput(const QString& prompt, const QString& title) {
        return input(prompt, title);
    }
    // A file name to save to, or an empty text when cancelled.
    virtual QString saveFileName(const QString& title, const QString& folder, const QString& filter,
                                 const QString& defaultSuffix) = 0;
};

// The text as a message box shows it: a long run of characters that offers no place to break a line (a
// long name in Latin letters, a path) gets invisible break points, so the box never runs off the screen.
QString wrappableText(const QString& text);

// The prompts in use: the ones a test has set, else the program's own (the message boxes, installed when
// the program's application object is made), else prompts that show nothing, give what they would have
// shown as a warning and answer No or cancel.
Prompts& prompts();
void setPrompts(Prompts* p); // nullptr puts the program's own back
void setProgramPrompts(Prompts* p);

} // namespace prompts
