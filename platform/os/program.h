#pragma once
// Where the program lives and how it ends: the program folder, the settings file beside it, and the
// immediate end that skips every window's close handling.
#include <QString>
#include <functional>
#include <stdexcept>

namespace os {

// The folder of the executable, unless set (tests point it at a temporary folder).
QString programFolder();
void setProgramFolder(const QString& folder);

// The settings file "Numora.ini" in the program folder, read as written: `[Section]` lines (a comment after
// the `]` let be), `key=value` lines and whole-line comments (`;` or `#` first), in UTF-8 or in UTF-16 with
// its byte order mark. A value is the text after "=" without the blanks around it, commas, semicolons and
// inner spaces included; a value in double quotes is the text inside them (\" and \\ in it a quote and a
// backslash). A key before any section, or in [General], is a top-level key. Sections and keys are read in
// any case. Only a regular file (a link judged by what it leads to) of at most 1 MB is read.
QString settingsPath();

// A settings file the program cannot read as written: what it names and why.
class SettingsError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The settings file holds only "Database/Password", "Database/MaintenanceCode" and a top-level
// "MaintenanceCode". Reading it throws SettingsError naming the file and why: the file is no regular file,
// is bigger than 1 MB or cannot be read; naming the line, when one is no comment, section or key=value (a
// full-width "＝" too) or holds a key the programs do not read; naming the key, when its line cannot be
// read (a quote left open, text after the closing quote, the key twice, not UTF-8).

// What keeps the program from using its settings, naming the file and the key; empty when nothing does.
// Checked before the programs open or create any file.
[[nodiscard]] QString settingsProblem();

// The password of every database and exchange file: setting "Password" of [Database], "384961" when the
// file has none; an empty one is refused (SettingsError).
QString databasePassword();
// The code a maintenance gesture asks for: setting "MaintenanceCode" of [Database] (or, in a file that
// has it there, at the top of Numora.ini); the database password unless set. An empty one is refused.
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
