#pragma once
// Windows of higher folders that the shared dialogs open (the table browser, the catalogue), made known by
// the program when it starts, so the shared code does not depend on the folders that build them.
#include "platform/db/bound_sql.h"

#include <QString>
#include <QVariantHash>
#include <functional>
#include <optional>

class QWidget;

namespace core {

class DocumentLineTarget;
class ValueTarget;

using WindowOpener = std::function<void(QWidget* owner)>;
// What an opener hands the window besides its owner, by name ("kind", "description").
using WindowOptions = QVariantHash;
using OptionsOpener = std::function<void(QWidget* owner, const WindowOptions& options)>;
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
// The cash journal's options: the kind it opens with and the description put into its summary box.
inline const QString CashKindOption = QStringLiteral("kind");
inline const QString DescriptionOption = QStringLiteral("description");
} // namespace windows

// The openers below answer false only for a window the program does not register. A command that opens
// one is shown disabled while it is not registered (`has…`), so a caller may leave the answer unread;
// it reads it where something follows the window's close.
void registerWindowOpener(const QString& window, WindowOpener opener);
bool hasWindowOpener(const QString& window);
// Opens the window modally over `owner`; false when it is not part of the program.
bool openRegisteredWindow(const QString& window, QWidget* owner);
// A window that takes options from its opener; opened without options it is opened as above.
void registerWindowOpener(const QString& window, OptionsOpener opener);
// False when the window is not part of the program or takes no options.
bool openRegisteredWindow(const QString& window, QWidget* owner, const WindowOptions& options);

void registerLinePicker(const QString& window, LinePickerOpener opener);
bool hasLinePicker(const QString& window);
// Opens the picker modally over `owner` for `line`; false when it is not part of the program.
bool openLinePicker(const QString& window, QWidget* owner, DocumentLineTarget& line);

// A window that picks one value of a table's row into its opener's target (the store's table browser
// opened as a picker: 客户资料 gives 单位名称, 人事库 姓名, ...).
using ValuePickerOpener =
    std::function<void(QWidget* owner, const QString& table, const ValueTarget& target)>;
void registerValuePicker(const QString& window, ValuePickerOpener opener);
bool hasValuePicker(const QString& window);
// Opens the picker modally over `owner`; false when it is not part of the program.
bool openValuePicker(const QString& window, QWidget* owner, const QString& table, const ValueTarget& target);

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

} // namespace core
