/*
 * Keeps the program-wide registries of window openers, line pickers, value pickers and the
 * category picker. Each registry is a function-local static built on first use, so registering
 * from startup code needs no initialisation order. A window name may carry both a plain and a
 * typed opener. The plain map alone answers has and open by name, while the typed map is read only
 * by the options form of openRegisteredWindow.
 */
#include "core/window_openers.h"

#include <map>

namespace core {
namespace {
std::map<QString, WindowOpener>& openers() {
    static std::map<QString, WindowOpener> m;
    return m;
}
std::map<QString, std::any>& optionOpeners() {
    static std::map<QString, std::any> m;
    return m;
}
std::map<QString, LinePickerOpener>& pickers() {
    static std::map<QString, LinePickerOpener> m;
    return m;
}
std::map<QString, ValuePickerOpener>& valuePickers() {
    static std::map<QString, ValuePickerOpener> m;
    return m;
}
CategoryPickerOpener& categoryPicker() {
    static CategoryPickerOpener p;
    return p;
}
} // namespace

void registerWindowOpener(const QString& window, WindowOpener opener) {
    // Dropping the typed opener first means a plain registration leaves no options opener behind,
    // so opening that window with options then answers false.
    optionOpeners().erase(window);
    openers()[window] = std::move(opener);
}

// Both maps take the name, replacing any earlier opener. The plain entry lets the window also open
// without options.
void detail::registerOptionsOpener(const QString& window, WindowOpener plain, std::any typed) {
    openers()[window] = std::move(plain);
    optionOpeners()[window] = std::move(typed);
}

const std::any* detail::optionsOpener(const QString& window) {
    const auto it = optionOpeners().find(window);
    return it == optionOpeners().end() ? nullptr : &it->second;
}

bool hasWindowOpener(const QString& window) {
    return openers().count(window) > 0;
}

bool openRegisteredWindow(const QString& window, QWidget* owner) {
    const auto it = openers().find(window);
    // The lookup comes before the call, so an unknown name answers false instead of running an
    // empty function.
    if (it == openers().end()) return false;
    it->second(owner);
    return true;
}

void registerLinePicker(const QString& window, LinePickerOpener opener) {
    pickers()[window] = std::move(opener);
}

bool hasLinePicker(const QString& window) {
    return pickers().count(window) > 0;
}

bool openLinePicker(const QString& window, QWidget* owner, DocumentLineTarget& line) {
    const auto it = pickers().find(window);
    if (it == pickers().end()) return false;
    it->second(owner, line);
    return true;
}

void registerValuePicker(const QString& window, ValuePickerOpener opener) {
    valuePickers()[window] = std::move(opener);
}

bool hasValuePicker(const QString& window) {
    return valuePickers().count(window) > 0;
}

bool openValuePicker(const QString& window, QWidget* owner, const QString& table,
                     const ui::ValueTarget& target) {
    const auto it = valuePickers().find(window);
    if (it == valuePickers().end()) return false;
    it->second(owner, table, target);
    return true;
}

void registerCategoryPicker(CategoryPickerOpener opener) {
    categoryPicker() = std::move(opener);
}

bool hasCategoryPicker() {
    return static_cast<bool>(categoryPicker());
}

std::optional<PickedCategory> pickCategory(QWidget* owner) {
    // A picker never registered, or registered empty, answers none rather than throwing
    // std::bad_function_call.
    if (!categoryPicker()) return std::nullopt;
    return categoryPicker()(owner);
}

} // namespace core
