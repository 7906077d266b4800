/*
 * Chooses, at each call, which Prompts implementation answers, and reads the program title through
 * an installed function. prompts() prefers what a test set, then the program's own, then a
 * fallback that only logs a warning and answers No or cancels. The setters only store raw
 * pointers, so an installed object must outlive its use.
 */
#include "platform/prompts/prompts.h"
#include "platform/prompts/program_title.h"

#include <QDebug>

namespace prompts {
namespace {

// Where nothing else is installed (a program without its application object, a child program of the
// tests): nothing is shown and nothing is agreed to.
class UnattendedPrompts : public Prompts {
  public:
    void message(const QString& text, Icon, const QString&) override {
        qWarning().noquote() << "message not shown:" << text;
    }
    bool question(const QString& text, const QString&) override {
        qWarning().noquote() << "question not asked, answered No:" << text;
        return false;
    }
    std::optional<QString> input(const QString& prompt, const QString&, const QString&) override {
        qWarning().noquote() << "input not asked, cancelled:" << prompt;
        return std::nullopt;
    }
    QString saveFileName(const QString& title, const QString&, const QString&, const QString&) override {
        qWarning().noquote() << "file name not asked, cancelled:" << title;
        return QString();
    }
};

Prompts* current = nullptr;
Prompts* program = nullptr;
std::function<QString()> titleReader;

} // namespace

// A zero-width space (U+200B) goes after every 40th character of a run with no space or Han
// character; e.g. a 90-letter path gains two, after letters 40 and 80, giving 92 characters.
QString wrappableText(const QString& text) {
    constexpr int run = 40;
    QString out;
    out.reserve(text.size() + text.size() / run);
    int since = 0;
    for (QChar c : text) {
        out += c;
        // Spaces and ideographs are places to break already.
        if (c.isSpace() || c.script() == QChar::Script_Han) {
            since = 0;
        } else if (++since == run) {
            out += QChar(0x200B);
            since = 0;
        }
    }
    return out;
}

Prompts& prompts() {
    // Built on the first call and kept until the program ends, so the reference returned stays
    // valid.
    static UnattendedPrompts unattended;
    if (current) return *current;
    return program ? *program : unattended;
}

void setPrompts(Prompts* p) {
    current = p;
}

void setProgramPrompts(Prompts* p) {
    program = p;
}

QString programTitle() {
    // An empty reader yields a null QString.
    return titleReader ? titleReader() : QString();
}

void setProgramTitleReader(std::function<QString()> reader) {
    titleReader = std::move(reader);
}

} // namespace prompts
