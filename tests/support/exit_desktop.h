#pragma once
// The desktop the exit meets without a window manager: no window is activated when it shows, and the main
// window ("MDIForm1") gets its first activation once the notice of the exit copy (ui::BusyNotice, the
// program's real notice window) is up over it.
#include <QObject>

namespace testing_support {

class ActivatedFirstByTheNotice : public QObject {
  public:
    // Installs the program's notice window for prompts::showBusy, and holds back every activation until
    // the notice shows.
    ActivatedFirstByTheNotice();
    ~ActivatedFirstByTheNotice() override;
    // The notice showed, and the activation it brought reached the main window.
    bool activatedUnderTheNotice() const { return activatedUnderTheNotice_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    bool noticeShown_ = false;
    bool activatedUnderTheNotice_ = false;
};

} // namespace testing_support
