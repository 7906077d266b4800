#pragma once
// Where the program lives and how it ends: the program folder, the settings file beside it, and the
// immediate end that skips every window's close handling.
#include <QString>
#include <functional>

namespace os {

// The folder of the executable, unless set (tests point it at a temporary folder).
QString programFolder();
void setProgramFolder(const QString& folder);

// A value of the settings file "Numora.ini" in the program folder, or the default when it has none.
QString setting(const QString& key, const QString& defaultValue);

// The password of every database and exchange file.
QString databasePassword();
// The code a maintenance gesture asks for: setting "MaintenanceCode" of [Database] (or, in a file that
// has it there, at the top of Numora.ini); the database password unless set.
QString maintenanceCode();

// Ends the program at once: no window is closed through its own close handling. Callers return right
// after it, since a test's replacement records the end and returns.
void endProgram(int code = 0);
void setProgramEndHandler(std::function<void(int)> handler); // empty puts the real end back

// Work done when the program ends through endProgram, which runs no destructor: what a running copy must
// not leave behind. Runs once, the latest registered first; the id withdraws it.
int atProgramEnd(std::function<void()> work);
void withdrawAtProgramEnd(int id);

} // namespace os
