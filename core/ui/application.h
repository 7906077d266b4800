#pragma once
// The application object of both programs and of the tests: an exception that escapes an event handler
// is shown as the system's message and the program goes on, the window it came from still open.
#include "platform/ui/qt_prompts.h"

#include <QApplication>

namespace core {

// It also installs the message boxes as the program's prompts (`ui::prompts()`) while it exists.
class Application : public QApplication {
  public:
    Application(int& argc, char** argv);
    ~Application() override;
    bool notify(QObject* receiver, QEvent* event) override;

  private:
    ui::QtPrompts prompts_;
};

} // namespace core
