#pragma once
// What the program is doing while work on the main thread keeps it from answering (the copy of the books
// left at the exit): a notice shown until the object returned goes. The program's application object
// installs the notice window (ui::BusyNotice); without it nothing is shown.
#include <QString>
#include <functional>
#include <memory>

namespace prompts {

using BusyShower = std::function<std::shared_ptr<void>(const QString& text)>;

[[nodiscard]] std::shared_ptr<void> showBusy(const QString& text);
// Who shows the notices: the program's window, or a test's recorder; empty: nobody.
void setBusyShower(BusyShower shower);

} // namespace prompts
