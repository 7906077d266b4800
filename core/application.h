#pragma once
// The application object of both programs and of the tests: an exception that escapes an event handler
// is shown as the system's message and the program goes on, the window it came from still open. It sends
// the program's log lines to the log in the data folder.
#include <QApplication>

namespace core {

class Application : public QApplication {
  public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace core
