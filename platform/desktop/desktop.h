#pragma once
// Programs and files the desktop starts for us: a document opened with the desktop's application for
// it, a program started by its fixed name with an argument list (never through a shell), and the
// desktop's calculator found by name.
#include <QString>
#include <QStringList>
#include <functional>

namespace desktop {

// Opens an existing file with the desktop's application for it, through the desktop's opener (xdg-open, else
// gio open) run with the file as its argument; false when the desktop has no opener or the opener reports
// that it could not open the file.
[[nodiscard]] bool openWithDesktop(const QString& path);
// Starts a program detached, by name or path, with its arguments; false when it could not be started.
[[nodiscard]] bool startProgram(const QString& program, const QStringList& arguments);

// The calculator programs looked for, in order of preference.
QStringList calculatorNames();
// The path of the first calculator program of this desktop, or an empty text when there is none.
QString findCalculator();

// Tests replace the desktop: what opens files, what starts programs and where programs are found.
// An empty function puts the real one back.
void setDesktopOpener(std::function<bool(const QString& path)> opener);
void setProgramStarter(std::function<bool(const QString& program, const QStringList& arguments)> starter);
void setProgramFinder(std::function<QString(const QString& name)> finder);

} // namespace desktop
