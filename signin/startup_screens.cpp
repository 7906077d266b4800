/*
 * Builds the three start-up windows shown after the login. The working-date window stores the
 * chosen date in the session and then shows the splash. The splash's timer makes and shows the
 * main window through `mainWindow()`, and the splash closes only through `Unload`. The About
 * window shows the signed-in company's name. All three draw their picture with `markPicture`.
 */
#include "signin/startup_screens.h"

#include "core/ui/date_box.h"
#include "core/edition.h"
#include "core/session.h"
#include "signin/startup.h"
#include "platform/ui/keyed_toolbar.h"
#include "platform/ui/window_setup.h"
#include "platform/vb/vb.h"

#include <QCloseEvent>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace signin {
namespace {

// The program's mark: a small drawn ledger, used where the windows show an icon picture.
QPixmap markPicture(int size) {
    // Draws a blue square inset 2 px with corners of radius size/8, and three white lines of width
    // size/16 from a quarter to three quarters across. The lines sit at 0.4, 0.6 and 0.8 of the
    // height: for size 40 they are at y = 16, 24 and 32, with a pen of 2.5.
    QPixmap p(size, size);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setBrush(QColor(30, 110, 180));
    g.setPen(Qt::NoPen);
    g.drawRoundedRect(QRectF(2, 2, size - 4, size - 4), size / 8.0, size / 8.0);
    g.setPen(QPen(Qt::white, size / 16.0));
    for (int i = 1; i <= 3; ++i)
        g.drawLine(QPointF(size * 0.25, size * (0.2 + 0.2 * i)),
                   QPointF(size * 0.75, size * (0.2 + 0.2 * i)));
    return p;
}

} // namespace

WorkDateWindow::WorkDateWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form20"));
    // The window is deleted once closed, so it is made on the heap and not kept after its close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(core::edition().dateCaption);
    auto* icon = new QLabel(this);
    icon->setPixmap(markPicture(40));
    auto* label = new QLabel(QStringLiteral("选择今天日期："), this);
    DTPicker1 = new core::ui::DateBox(this);
    DTPicker1->setDate(QDate::currentDate());
    DTPicker1->setObjectName(QStringLiteral("DTPicker1"));
    // Key presses on the date box reach `eventFilter` before the box sees them.
    DTPicker1->installEventFilter(this);
    Toolbar1 = ui::KeyedToolBar::withButton(this, QStringLiteral("Toolbar1"), QStringLiteral("OK"),
                                            QStringLiteral("确定"));
    connect(Toolbar1, &ui::KeyedToolBar::buttonClick, this, &WorkDateWindow::Toolbar1_ButtonClick);

    auto* row = new QHBoxLayout;
    row->addWidget(icon);
    row->addWidget(label);
    row->addWidget(DTPicker1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(row);
    v->addWidget(Toolbar1, 0, Qt::AlignHCenter);
    ui::setupFixedDialog(this, ui::CloseBox::Hidden);
}

bool WorkDateWindow::eventFilter(QObject* o, QEvent* e) {
    if (o == DTPicker1 && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        // Return, Enter and Space are always consumed here. The toolbar's first key, its "OK"
        // button, is pressed only when the typed date is accepted; that press runs
        // `Toolbar1_ButtonClick`, which checks the typing again before `accept`.
        if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Space) {
            // A date typed whole is taken or refused before the window takes it.
            if (DTPicker1->takeTyping()) Toolbar1->press(Toolbar1->keys().first());
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void WorkDateWindow::Toolbar1_ButtonClick(const QString& key) {
    // With any other key, or with typing that is refused, the window stays open.
    if (key == QLatin1String("OK") && DTPicker1->takeTyping()) accept();
}

void WorkDateWindow::unloadHandling() {
    // Guards against a second `done` writing the date or calling `ShowSplash` again.
    if (unloaded_) return;
    unloaded_ = true;
    // The date is stored before the splash appears, so the main window made at the splash's first
    // tick finds it set.
    core::session().WorkDate = DTPicker1->date();
    ShowSplash();
}

// `reject` does nothing, so this runs for `accept`; the date is saved before the dialog closes.
void WorkDateWindow::done(int r) {
    unloadHandling();
    QDialog::done(r);
}

SplashWindow::SplashWindow(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Form21"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    auto* pic = new QLabel(this);
    pic->setPixmap(markPicture(96));
    Label1 = new QLabel(core::edition().splashText, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setMinimumWidth(260);
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(24, 24, 24, 24);
    h->addWidget(pic);
    h->addWidget(Label1);
    // The size is fixed to the content's hint before centring, so `centreOnScreen` works with the
    // final size.
    adjustSize();
    setFixedSize(sizeHint());
    ui::centreOnScreen(this);
    // The first tick comes 3 s after the constructor, and ticks repeat every 3 s until `Unload`.
    // With no factory set, `mainWindow()` returns null and a tick does nothing.
    Timer1.setInterval(3000);
    connect(&Timer1, &QTimer::timeout, this, &SplashWindow::Timer1_Timer);
    Timer1.start();
}

void SplashWindow::Timer1_Timer() {
    if (QWidget* w = mainWindow()) w->show();
}

void SplashWindow::Unload() {
    // Set before `close()` so that `closeEvent` lets this close through.
    unloading_ = true;
    Timer1.stop();
    close();
}

void SplashWindow::closeEvent(QCloseEvent* e) {
    // Closed before the main window shows, it would leave the program running without a window.
    if (!unloading_) {
        e->ignore();
        return;
    }
    QWidget::closeEvent(e);
}

AboutWindow::AboutWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form15"));
    setWindowTitle(QStringLiteral("关于本系统"));
    auto* pic = new QLabel(this);
    pic->setPixmap(markPicture(64));
    auto* title = new QLabel(core::edition().mainCaption, this);
    QFont f = title->font();
    f.setPointSize(f.pointSize() + 4);
    f.setBold(true);
    title->setFont(f);
    auto* user = new QLabel(QStringLiteral("本软件使用单位："), this);
    Label6 = new QLabel(QStringLiteral("（未登记）"), this);
    Label6->setObjectName(QStringLiteral("Label6"));
    // A blank or all-space company name keeps "（未登记）".
    const QString name = vb::Trim(core::session().CompanyName);
    if (!name.isEmpty()) Label6->setText(name);
    auto* rights = new QLabel(QStringLiteral("版权所有：Numora 开发组"), this);
    Command1 = new QPushButton(QStringLiteral("确定"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    connect(Command1, &QPushButton::clicked, this, &QDialog::accept);

    auto* text = new QVBoxLayout;
    text->addWidget(title);
    auto* u = new QHBoxLayout;
    u->addWidget(user);
    // Stretch 1 gives the company name the rest of the row's width.
    u->addWidget(Label6, 1);
    text->addLayout(u);
    text->addWidget(rights);
    auto* h = new QHBoxLayout;
    h->addWidget(pic, 0, Qt::AlignTop);
    h->addLayout(text);
    auto* v = new QVBoxLayout(this);
    v->addLayout(h);
    v->addWidget(Command1, 0, Qt::AlignRight);
    ui::setupFixedDialog(this, ui::CloseBox::Shown);
}

} // namespace signin
