#pragma once
// The settings file "Numora.ini" beside the program: the database password and the maintenance code.
#include <QString>
#include <stdexcept>

namespace os {

// The settings file "Numora.ini" in the program folder, read as written: `[Section]` lines (a comment after
// the `]` let be), `key=value` lines and whole-line comments (`;` or `#` first), in UTF-8 or in UTF-16 with
// its byte order mark; a line ends at LF, CR LF or a lone CR. A value is the text after "=" without the
// blanks around it, commas, semicolons and inner spaces included; a value in double quotes is the text
// inside them (\" and \\ in it a quote and a backslash). A key before any section, or in [General], is a
// top-level key. Sections and keys are read in any case. Only a regular file (a link judged by what it
// leads to) of at most 1 MB is read.
QString settingsPath();

// A settings file the program cannot read as written, naming the file and why: the file is no regular
// file, is bigger than 1 MB or cannot be read; naming the line, when one is no comment, section or
// key=value (a full-width "＝" too), holds a key the programs do not read ("Database/Password",
// "Database/MaintenanceCode" and a top-level "MaintenanceCode" are all they read), or is, other than a
// comment, not as the file holds it (not UTF-8; in UTF-16 half of a surrogate pair or a byte left over at
// the end), its key named too when the programs read it; naming the key, when its line cannot be read
// otherwise (a quote left open, text after the closing quote, the key twice) or its value is empty.
class SettingsError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Reads the settings file as the programs' start does, before they open or create any file: its password
// and maintenance code are then the ones in force until the program ends, whatever the file holds later.
// What keeps the program from using them, naming the file and the line or key; empty when nothing does
// (nothing is then in force, and the next question reads the file again).
[[nodiscard]] QString readSettingsAtStart();

// The password of every database and exchange file, as in force since the start: setting "Password" of
// [Database], "384961" when the file has none; an empty one is refused (SettingsError). Asked before any
// start in this program folder (a tool, a test), the file is read then and its settings are in force
// from then on.
QString databasePassword();
// The code a maintenance gesture asks for, in force as the password is: setting "MaintenanceCode" of
// [Database] (or, in a file that has it there, at the top of Numora.ini); the database password unless
// set. An empty one is refused.
QString maintenanceCode();

} // namespace os
