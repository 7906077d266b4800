#pragma once
// The application object of both programs and of the tests: an exception that escapes an event handler
// is shown as the system's message and the program goes on, the window it came from still open. It sends
// the program's warnings to the log in the data folder.
#include "platform/ui/qt_prompts.h"

#include <QApplication>

namespace core::ui {

// It also installs the message boxes as the program's prompts (`prompts::prompts()`) while it exists.
class Application : public QApplication {
  public:
    Application(int& argc, char** argv);
    ~Application() override;
    bool notify(QObject* receiver, QEvent* event) override;

  private:
    ::ui::QtPrompts prompts_;
};

} // namespace core::ui
