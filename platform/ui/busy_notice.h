#pragma once
// What the program is doing while it cannot answer, because work that takes a while runs on the main
// thread (the copy of the books left at the exit): a small window with the text in the middle of the
// screen, and the wait cursor, from the object's making until it goes. Shown through prompts::showBusy.
#include <QString>
#include <memory>

class QWidget;

namespace ui {

class BusyNotice {
  public:
    explicit BusyNotice(const QString& text);
    ~BusyNotice();
    BusyNotice(const BusyNotice&) = delete;
    BusyNotice& operator=(const BusyNotice&) = delete;

  private:
    std::unique_ptr<QWidget> window_;
};

} // namespace ui
