#pragma once
// Where the program lives and how it ends: the program folder and the immediate end that skips every
// window's close handling. The settings file beside the program is settings_file.h's.
#include <QString>
#include <functional>

namespace os {

// The folder of the executable, unless set (tests point it at a temporary folder).
QString programFolder();
void setProgramFolder(const QString& folder);

// Ends the program at once: no window is closed through its own close handling. Callers return right
// after it, since a test's replacement records the end and returns.
void endProgram(int code = 0);
void setProgramEndHandler(std::function<void(int)> handler); // empty puts the real end back

// Work done when the program ends through endProgram, which runs no destructor: what a running copy must
// not leave behind. Runs once, the latest registered first; the id withdraws it.
int atProgramEnd(std::function<void()> work);
void withdrawAtProgramEnd(int id);

} // namespace os
