#pragma once
// The working-date window, the splash window and the About window of the start-up chain.
#include <QDialog>
#include <QTimer>

class QLabel;
class QPushButton;

namespace ui {
class KeyedToolBar;
}
namespace core::ui {
class DateBox;
}

namespace signin {

// "Form20": confirms the working date; there is no way to leave it without setting the date.
class WorkDateWindow : public QDialog {
    Q_OBJECT
  public:
    explicit WorkDateWindow(QWidget* parent = nullptr);
    core::ui::DateBox* DTPicker1;
    ui::KeyedToolBar* Toolbar1;
    void Toolbar1_ButtonClick(const QString& key);

    // Left only through "确定": Escape and close requests do nothing.
    void done(int r) override;
    void reject() override {}

  protected:
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    void unloadHandling();
    bool unloaded_ = false;
};

// "Form21": stays above all windows; every tick of its timer shows the main window.
class SplashWindow : public QWidget {
    Q_OBJECT
  public:
    explicit SplashWindow(QWidget* parent = nullptr);
    QLabel* Label1;
    QTimer Timer1;
    void Timer1_Timer();
    // Closes the window (the main window's show); a close request from elsewhere does nothing.
    void Unload();

  protected:
    void closeEvent(QCloseEvent* e) override;

  private:
    bool unloading_ = false;
};

// "Form15": About, with the signed-in company's name.
class AboutWindow : public QDialog {
    Q_OBJECT
  public:
    explicit AboutWindow(QWidget* parent = nullptr);
    QLabel* Label6;
    QPushButton* Command1;
};

} // namespace signin
