#pragma once
// Windows of later folders that the shared dialogs open (the table browser, the catalogue), made known by
// the program when it starts, so the shared code does not depend on the folders that build them.
#include <QString>
#include <functional>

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

} // namespace core
