#pragma once
// Windows of higher folders that the shared dialogs open (the table browser, the catalogue), made known by
// the program when it starts, so the shared code does not depend on the folders that build them.
#include "platform/db/bound_sql.h"

#include <QString>
#include <any>
#include <functional>
#include <optional>

class QWidget;

namespace core::ui {
class ValueTarget;
}

namespace core {

class DocumentLineTarget;

using WindowOpener = std::function<void(QWidget* owner)>;
// A window that takes what its opener hands it besides its owner as one struct of its own (the cash
// journal's `accounts::CashJournalOpening`).
template <class Options> using OptionsOpener = std::function<void(QWidget* owner, const Options& options)>;
// A picker (the catalogue, the stock windows) opened for a document line it writes into.
using LinePickerOpener = std::function<void(QWidget* owner, DocumentLineTarget& line)>;

// Windows each edition registers with its own variant; shared windows open them by these names only.
namespace windows {
inline const QString PrintFieldChooser = QStringLiteral("PrintFieldChooser");
inline const QString ExcelExportRunner = QStringLiteral("ExcelExportRunner");
inline const QString CashBankJournal = QStringLiteral("CashBankJournal");
inline const QString GroupTotalsWindow = QStringLiteral("GroupTotalsWindow");
// The table browser, also as the value picker of the store's header boxes.
inline const QString BaseDataBrowser = QStringLiteral("BaseDataBrowser");
} // namespace windows

// The openers below answer false only for a window the program does not register. A command that opens
// one is shown disabled while it is not registered (`has…`), so a caller may leave the answer unread;
// it reads it where something follows the window's close.
void registerWindowOpener(const QString& window, WindowOpener opener);
bool hasWindowOpener(const QString& window);
// Opens the window modally over `owner`; false when it is not part of the program.
bool openRegisteredWindow(const QString& window, QWidget* owner);
// A window that takes options from its opener; opened without options it gets `Options{}`. A plain
// opener registered later under the name replaces it.
template <class Options> void registerWindowOpener(const QString& window, OptionsOpener<Options> opener);
// False when the window is not part of the program or takes no options of this type.
template <class Options>
bool openRegisteredWindow(const QString& window, QWidget* owner, const Options& options);

void registerLinePicker(const QString& window, LinePickerOpener opener);
bool hasLinePicker(const QString& window);
// Opens the picker modally over `owner` for `line`; false when it is not part of the program.
bool openLinePicker(const QString& window, QWidget* owner, DocumentLineTarget& line);

// A window that picks one value of a table's row into its opener's target (the store's table browser
// opened as a picker: 客户资料 gives 单位名称, 人事库 姓名, ...).
using ValuePickerOpener =
    std::function<void(QWidget* owner, const QString& table, const ui::ValueTarget& target)>;
void registerValuePicker(const QString& window, ValuePickerOpener opener);
bool hasValuePicker(const QString& window);
// Opens the picker modally over `owner`; false when it is not part of the program.
bool openValuePicker(const QString& window, QWidget* owner, const QString& table,
                     const ui::ValueTarget& target);

// The category picker's answer: the chosen node as level tests with their values ("一级类型=? AND
// 二级类型=?"), its own text, and its path from the top ("五金—螺丝").
struct PickedCategory {
    db::BoundSql condition;
    QString text;
    QString path;
};
// Opens the picker modally over `owner`; none when it was left without a choice.
using CategoryPickerOpener = std::function<std::optional<PickedCategory>(QWidget* owner)>;

void registerCategoryPicker(CategoryPickerOpener opener);
bool hasCategoryPicker();
// None when the picker is not part of the program or was left without a choice.
std::optional<PickedCategory> pickCategory(QWidget* owner);

namespace detail {
// One registry for all windows: the typed opener is kept beside the plain one, as the OptionsOpener of
// its options' type.
void registerOptionsOpener(const QString& window, WindowOpener plain, std::any typed);
const std::any* optionsOpener(const QString& window);
} // namespace detail

template <class Options> void registerWindowOpener(const QString& window, OptionsOpener<Options> opener) {
    WindowOpener plain = [opener](QWidget* owner) { opener(owner, Options{}); };
    detail::registerOptionsOpener(window, std::move(plain), std::move(opener));
}

template <class Options>
bool openRegisteredWindow(const QString& window, QWidget* owner, const Options& options) {
    const std::any* typed = detail::optionsOpener(window);
    const auto* opener = typed ? std::any_cast<OptionsOpener<Options>>(typed) : nullptr;
    if (!opener) return false;
    (*opener)(owner, options);
    return true;
}

} // namespace core
