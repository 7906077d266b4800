#pragma once
// Windows of later folders that the shared dialogs open (the table browser, the catalogue), made known by
// the program when it starts, so the shared code does not depend on the folders that build them.
#include "platform/db/bound_sql.h"

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace core {

class DocumentLineTarget;

using WindowOpener = std::function<void(QWidget* owner)>;
// A picker (the catalogue, the stock windows) opened for a document line it writes into.
using LinePickerOpener = std::function<void(QWidget* owner, DocumentLineTarget& line)>;

void registerWindowOpener(const QString& window, WindowOpener opener);
bool hasWindowOpener(const QString& window);
// Opens the window modally over `owner`; false when it is not part of the program.
bool openRegisteredWindow(const QString& window, QWidget* owner);

void registerLinePicker(const QString& window, LinePickerOpener opener);
bool hasLinePicker(const QString& window);
// Opens the picker modally over `owner` for `line`; false when it is not part of the program.
bool openLinePicker(const QString& window, QWidget* owner, DocumentLineTarget& line);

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
