#pragma once
// The program's title, which its messages carry, for the parts below the session that tell the user
// something (the grids, the print preview): read through the function the session installs (its AppTitle).
// A null text, so the program's name, while none is installed.
#include <QString>
#include <functional>

namespace prompts {

QString programTitle();
void setProgramTitleReader(std::function<QString()> reader);

} // namespace prompts
