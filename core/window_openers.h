#pragma once
// Windows of later folders that the shared dialogs open (the table browser, the catalogue), made known by
// the program when it starts, so the shared code does not depend on the folders that build them.
#include <QString>
#include <functional>

class QWidget;

namespace core {

using WindowOpener = std::function<void(QWidget* owner)>;

void registerWindowOpener(const QString& window, WindowOpener opener);
bool hasWindowOpener(const QString& window);
// Opens the window modally over `owner`; false when it is not part of the program.
bool openRegisteredWindow(const QString& window, QWidget* owner);

} // namespace core
