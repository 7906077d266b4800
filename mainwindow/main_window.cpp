/*
 * Builds the main window entirely from the current shell's data and routes every command through
 * one launcher call. The constructor builds the menus, toolbars, navigation area and status bar in
 * that order, then starts a 300 ms timer only when the shell names an activity panel. Menu items,
 * toolbar buttons and picture buttons are kept in name-keyed hashes, and each one ends in
 * runCommand or a pop-up menu; its enabled state is fixed at build time by isAvailable. Load
 * styles the menus, resets the hand-over values, lays out and shows the window, then loads the
 * company database. Closing runs the shell's quit command once, guarded by exiting_, and resizes
 * of the central Picture1 re-place the white area and centre the panels in it.
 */
#include "mainwindow/main_window.h"

#include "company/company_bootstrap.h"
#include "company/disk_guard.h"
#include "core/error_messages.h"
#include "core/hand_over.h"
#include "core/messages.h"
#include "core/session.h"
#include "mainwindow/button_pictures.h"
#include "mainwindow/hover_picture_button.h"
#include "mainwindow/menu_tree.h"
#include "mainwindow/navigation_panels.h"
#include "mainwindow/picture_button.h"
#include "mainwindow/picture_panel.h"
#include "mainwindow/shell_lookups.h"
#include "platform/os/program.h"
#include "platform/prompts/prompts.h"
#include "platform/ui/keyed_toolbar.h"
#include "platform/ui/screen.h"
#include "platform/vb/vb.h"
#include "signin/startup.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>

namespace mainwindow {
namespace {

// Lengths of the layout are kept in twips, 15 to a pixel.
constexpr int TwipsPerPixel = 15;
// Rounds to the nearest pixel, so 1500 twips give 100 pixels and 10 twips give 1 (0.67 rounds up).
int px(int twips) {
    return qRound(static_cast<double>(twips) / TwipsPerPixel);
}
// Inverse of px for whole pixels: 100 pixels give 1500 twips.
int twips(int pixels) {
    return pixels * TwipsPerPixel;
}
// Used for the panel centre, which is stored in twips as a short.
short toShort(double v) {
    return static_cast<short>(vb::CInt(v));
}

} // namespace

// Only the width is tested, so an 800-wide screen gets no hint whatever its height; a 1024*768
// screen gets the text with 1024 and 768 filled in.
std::optional<QString> resolutionHint(const QSize& screen) {
    if (screen.width() == 800) return std::nullopt;
    return vb::Trim(QStringLiteral("现在屏幕的分辩率是 %1*%2,建议你将屏幕的分辩率改为800*600")
                        .arg(screen.width())
                        .arg(screen.height()));
}

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("MDIForm1"));
    resize(960, 680);
    // Menus come first because buildToolbars looks up drop-down menus by name in menus_, and
    // menu() returns null for a name not yet inserted.
    buildMenus();
    buildToolbars();
    buildNavigationArea();
    buildStatusBar();
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(300);
    connect(Timer1, &QTimer::timeout, this, &MainWindow::Timer1_Timer);
    // Without an activity panel the timer never runs; Timer1_Timer would return at once anyway.
    if (!shell().activityPanel.isEmpty()) Timer1->start();
}

MainWindow::~MainWindow() = default;

// ---- building the window ----

void MainWindow::buildMenus() {
    // The lambda receives itself as `self` so that it can recurse into submenus. An item with
    // children becomes a submenu, a "-" caption becomes a separator, and anything else becomes an
    // action that runs the launcher of its own name.
    const auto addItems = [this](auto& self, QMenu* into, const QString& parent) -> void {
        for (const MenuItemDef* d : childrenOf(parent)) {
            QAction* a = nullptr;
            if (d->separator()) {
                a = into->addSeparator();
            } else if (!childrenOf(d->name).empty()) {
                QMenu* sub = into->addMenu(d->caption);
                sub->setObjectName(d->name);
                menus_.insert(d->name, sub);
                self(self, sub, d->name);
                a = sub->menuAction();
            } else {
                a = into->addAction(d->caption);
                const QString name = d->name;
                // The enabled state is decided once, here, from isAvailable.
                a->setEnabled(isAvailable(name));
                connect(a, &QAction::triggered, this, [this, name] { runCommand(name); });
            }
            // Separators, submenu actions and leaf actions all go into items_ under their
            // definition name, so item() finds any of them; a repeated name replaces the earlier
            // entry.
            a->setObjectName(d->name);
            if (!d->key.isEmpty()) a->setShortcut(d->key);
            if (d->hidden()) a->setVisible(false);
            items_.insert(d->name, a);
        }
    };
    // Top menus are the items with an empty parent. Pop-up ones are free QMenus owned by the
    // window rather than entries on the menu bar, so only menu() reaches them, from toolbars and
    // panels.
    for (const MenuItemDef* top : childrenOf(QString())) {
        QMenu* m = top->popup() ? new QMenu(top->caption, this) : menuBar()->addMenu(top->caption);
        m->setObjectName(top->name);
        m->menuAction()->setObjectName(top->name);
        menus_.insert(top->name, m);
        items_.insert(top->name, m->menuAction());
        addItems(addItems, m, top->name);
    }
}

void MainWindow::buildToolbars() {
    using S = ToolButtonDef;
    bool first = true;
    for (const ToolBarDef& def : shell().toolBars) {
        // Every bar after the first starts a new row, so a two-bar shell stacks them.
        if (!first) addToolBarBreak(Qt::TopToolBarArea);
        first = false;
        auto* bar = new ui::KeyedToolBar(this);
        bar->setObjectName(def.name);
        addToolBar(Qt::TopToolBarArea, bar);
        toolBars_.insert(def.name, bar);
        bar->setIconSize(QSize(24, 24));
        for (const ToolButtonDef& d : def.buttons) {
            // Separators and placeholders still carry the definition's key as their object name,
            // but they have no command.
            if (d.style == S::Separator) {
                bar->addSeparator()->setObjectName(d.key);
                continue;
            }
            if (d.style == S::Placeholder) {
                auto* gap = new QWidget(bar);
                gap->setFixedWidth(12);
                bar->addWidget(gap)->setObjectName(d.key);
                continue;
            }
            QAction* a = bar->addButton(d.key, d.caption, d.toolTip);
            a->setIcon(drawToolIcon(d.glyph));
            if (d.style == S::DropDown) {
                // Relies on buildMenus having filled menus_; an unknown popup name gives a null
                // menu.
                bar->setDropDownMenu(a, menu(d.popup));
            }
            // A button without a command stays enabled, and its click then finds an empty command
            // and does nothing.
            if (!d.command.isEmpty()) a->setEnabled(isAvailable(d.command));
        }
    }
    // Only bars named Toolbar1 and Toolbar3 get click handlers; value() gives null for a missing
    // bar, and that connect is skipped.
    Toolbar1 = toolBars_.value(QStringLiteral("Toolbar1"));
    Toolbar3 = toolBars_.value(QStringLiteral("Toolbar3"));
    if (Toolbar1) connect(Toolbar1, &ui::KeyedToolBar::buttonClick, this, &MainWindow::Toolbar1_ButtonClick);
    if (Toolbar3) connect(Toolbar3, &ui::KeyedToolBar::buttonClick, this, &MainWindow::Toolbar3_ButtonClick);
}

ui::KeyedToolBar* MainWindow::toolBar(const QString& name) const {
    return toolBars_.value(name);
}

const ToolButtonDef* MainWindow::toolButton(const QString& key) const {
    // Linear search across every bar in shell order, so a key repeated in two bars resolves to the
    // first bar's button. Empty keys never match.
    for (const ToolBarDef& bar : shell().toolBars)
        for (const ToolButtonDef& d : bar.buttons)
            if (!d.key.isEmpty() && d.key == key) return &d;
    return nullptr;
}

void MainWindow::buildNavigationArea() {
    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setAutoFillBackground(true);
    QPalette pal = Picture1->palette();
    pal.setColor(QPalette::Window, QColor(236, 242, 250));
    Picture1->setPalette(pal);
    Picture1->installEventFilter(this);
    setCentralWidget(Picture1);

    Shape1 = new QFrame(Picture1);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setFrameShape(QFrame::Box);
    Shape1->setStyleSheet(
        QStringLiteral("QFrame#Shape1 { border: 1px solid #7BBAEF; background: #FFFFFF; }"));
    // The size given here is provisional; layOutNavigationArea sets the real geometry once
    // Picture1 has its size.
    Shape1->setGeometry(px(shell().navigationWidth), 0, 400, 300);

    std::vector<ButtonLook> navigation;
    for (const auto& def : shell().panels)
        navigation.push_back(def.navigation);
    ImageList4_ = drawNavigationImages(navigation);
    // Navigation buttons are stacked 68 pixels apart from y=8, so button 2 sits at y=144. Each
    // button's index is its panel's index in shell().panels, which Picture3_Click relies on.
    for (int i = 0; i < static_cast<int>(navigation.size()); ++i) {
        auto* b = new PictureButton(QStringLiteral("Picture3"), i, &ImageList4_, Picture1);
        b->move(5, 8 + i * 68);
        b->setCursor(Qt::PointingHandCursor);
        connect(b, &PictureButton::mouseMoved, this,
                [this](int index, QPointF p) { Picture3_MouseMove(index, p.x(), p.y()); });
        connect(b, &PictureButton::clicked, this, &MainWindow::Picture3_Click);
        // Buttons that only show a panel are always enabled; those that open a window are enabled
        // only when their launcher is available.
        if (!shell().panels[i].command.isEmpty()) b->setEnabled(isAvailable(shell().panels[i].command));
        Picture3.push_back(b);
    }
    Image14 = new QLabel(Picture1);
    Image14->setObjectName(QStringLiteral("Image14"));
    Image14->setPixmap(drawMarker());
    Image14->resize(Image14->pixmap().size());

    for (const auto& def : shell().panels) {
        auto* p = new PicturePanel(def, Picture1);
        panels_.insert(def.name, p);
        // The image list and button array are sized by the highest index, not by the count.
        // Indices 0, 2 and 5 give six slots, with the gaps filled by empty looks (Glyph::None) and
        // null buttons, which button() then returns as null.
        int last = 0;
        for (const auto& b : def.buttons)
            last = std::max(last, b.index);
        std::vector<ButtonLook> looks(last + 1, ButtonLook{QString(), Glyph::None, false});
        for (const auto& b : def.buttons)
            looks[b.index] = b.look;
        imageLists_.insert(def.imageListName, drawButtonImages(looks));
        const ImageList* images = &imageLists_[def.imageListName];
        std::vector<PictureButton*> array(last + 1, nullptr);
        const QString arrayName = def.arrayName;
        for (const auto& b : def.buttons) {
            auto* w = new PictureButton(arrayName, b.index, images, p);
            w->move(b.pos);
            if (!b.toolTip.isEmpty()) w->setToolTip(b.toolTip);
            // Pop-up buttons stay enabled because their command names a menu, not a launcher.
            if (!b.command.isEmpty() && !b.popup) w->setEnabled(isAvailable(b.command));
            connect(w, &PictureButton::mouseMoved, this, [this, arrayName](int index, QPointF pos) {
                PictureArray_MouseMove(arrayName, index, pos.x(), pos.y());
            });
            connect(w, &PictureButton::mouseUp, this, [this, arrayName](int index, Qt::MouseButton button) {
                PictureArray_MouseUp(arrayName, index, button);
            });
            array[b.index] = w;
        }
        arrays_.insert(arrayName, array);
        // Only the first panel of the shell starts visible; it is found by address because the
        // loop walks shell().panels by reference.
        p->setVisible(&def == &shell().panels.front());
    }

    Image1 = new QLabel(Picture1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(drawLogo());
    Image1->resize(Image1->pixmap().size());
    // The logo sits 100 pixels (1500 twips) from the right edge and stays hidden until the first
    // activation shows it.
    Image1->move(Picture1->width() - px(1500), 6);
    Image1->hide();
    // The marker sits just right of the first navigation button and 1 pixel (10 twips) above it.
    // Picture3_Click later moves it only vertically.
    Image14->move(Picture3[0]->x() + Picture3[0]->width() + 1, Picture3[0]->y() - px(10));
}

void MainWindow::buildStatusBar() {
    StatusBar1 = statusBar();
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    const int count = shell().statusPanels.size();
    for (int i = 0; i < count; ++i) {
        auto* l = new QLabel(StatusBar1);
        const QString& key = shell().statusPanels[i];
        l->setObjectName(key);
        if (i < shell().statusPanelTexts.size()) l->setText(shell().statusPanelTexts[i]);
        l->setFrameShape(QFrame::StyledPanel);
        l->setFrameShadow(QFrame::Sunken);
        // The last panels (at least the last one) take the free width; the others are as wide as their text.
        StatusBar1->addWidget(l, i >= std::min(count - 1, std::max(1, count - shell().widePanels)) ? 1 : 0);
        statusPanels_.insert(key, l);
    }
}

void MainWindow::styleMenus() {
    // Menu colours: light blue highlight, navy text, a pale band behind the menus.
    const QString style =
        QStringLiteral("QMenuBar { background: #FFFFFF; }"
                       "QMenuBar::item { padding: 4px 6px; color: #000080; background: transparent; }"
                       "QMenuBar::item:selected { background: #A5C3FF; }"
                       "QMenu { background: #FFFFFF; border: 1px solid #7BBAEF; }"
                       "QMenu::item { padding: 4px 24px 4px 20px; color: #000080; }"
                       "QMenu::item:selected { background: #A5C3FF; color: #000000; }"
                       "QMenu::item:disabled { color: #9A9A9A; }"
                       "QMenu::separator { height: 1px; background: #C6E3FF; margin: 3px 6px; }");
    // The same sheet is set on the bar and on every menu in menus_, including the pop-up menus
    // that are not under the bar.
    menuBar()->setStyleSheet(style);
    for (QMenu* m : std::as_const(menus_))
        m->setStyleSheet(style);
}

// ---- load, activation, resize, close, timer ----

void MainWindow::MDIForm_Load() {
    // When the shell asks for a disk check and it fails, nothing else runs: the window is not
    // shown and no database is loaded.
    if (shell().diskCheckAtLoad && !company::CheckDiskSpace()) return;
    InitMainWindow();
    // The afterLoad hook runs only after the company database has loaded successfully.
    if (company::LoadCompanyDatabase() && shell().afterLoad) shell().afterLoad(*this);
}

void MainWindow::InitMainWindow() {
    styleMenus();
    // The hand-over values are reset before beforeShow, so that hook sees the defaults.
    auto& h = core::handOver();
    h.CashBankKind = -1;
    h.ProductQueryMode = false;
    h.CategoryPickMode = false;
    h.OpenedFromMenu = false;
    h.PresetProductName.clear();
    h.PresetUnit.clear();
    h.PresetMinStock.clear();
    h.PresetRemark.clear();

    if (shell().beforeShow) shell().beforeShow(*this);
    // With false, only Shape1 is sized; the panels are not centred yet.
    layOutNavigationArea(false);
    show();
    if (shell().afterShow) shell().afterShow(*this);
}

void MainWindow::MDIForm_Activate() {
    // Once the exit has begun nothing asks anything: an activation it brings (the notice of the exit copy
    // shown over a window never activated before) does no first-activation work.
    if (exiting_) return;
    Image1->move(Picture1->width() - px(1500), Image1->y());
    Image1->show();
    // The hint is shown at most once. On an 800-wide screen the flag stays false, so the check
    // repeats on each activation and still finds nothing to say.
    if (!ResolutionHintShown) {
        if (const auto hint = resolutionHint(ui::screenSize())) {
            ResolutionHintShown = true;
            prompts::prompts().message(*hint, prompts::Icon::Exclamation, core::session().AppTitle);
        }
    }
}

void MainWindow::MDIForm_Resize() {
    layOutNavigationArea(true);
}

void MainWindow::layOutNavigationArea(bool centrePanels) {
    const int navigation = px(shell().navigationWidth);
    Shape1->setGeometry(navigation, 0, std::max(0, Picture1->width() - navigation), Picture1->height());
    if (!centrePanels) return;
    if (shell().logoFollowsEveryResize) Image1->move(Picture1->width() - px(1500), Image1->y());
    // The centre is worked out in twips. A Shape1 at x=120 that is 800 wide and 600 high gives X =
    // 12000/2 + 1800 = 7800 and Y = 9000/2 + 0 = 4500.
    PanelCenterY = toShort(twips(Shape1->height()) / 2.0 + twips(Shape1->y()));
    PanelCenterX = toShort(twips(Shape1->width()) / 2.0 + twips(Shape1->x()));
    // Panels are centred only when the centre lies at least 3000 twips down and 5500 across (200
    // and about 367 pixels). A smaller area leaves the panels where they were.
    if (PanelCenterY >= 3000 && PanelCenterX >= 5500) {
        Image1->move(Picture1->width() - px(1500), Image1->y());
        CenterPanels();
    }
}

void MainWindow::CenterPanels() {
    for (const auto& def : shell().panels) {
        QWidget* p = panels_.value(def.name);
        p->move(px(PanelCenterX) - p->width() / 2, px(PanelCenterY) - p->height() / 2);
    }
}

void MainWindow::HideAllPanels() {
    for (const auto& def : shell().panels)
        panels_.value(def.name)->hide();
}

void MainWindow::MDIForm_Unload() {
    // The flag is set first, so an activation caused by the exit's notices and a later closeEvent
    // both do nothing.
    exiting_ = true;
    // The program ends whatever fails on the way, but never without a word.
    try {
        // A true result from launch returns without ending the program. A false result, or an
        // exception after its message has been shown, ends the program with code 0.
        if (launch(shell().quitCommand, this)) return;
    } catch (const db::DbError& e) {
        core::ShowUnknownError(e.code());
    } catch (const std::exception& e) {
        core::tell(QString::fromLocal8Bit(e.what()), prompts::Icon::Error);
    }
    os::endProgram(0);
}

void MainWindow::Timer1_Timer() {
    QLabel* panel = statusPanel(shell().activityPanel);
    if (!panel) return; // a shell without the panel
    // Every 300 ms the panel shows the title of the modal widget, or else the active window, or
    // else the main window itself.
    const QWidget* active = QApplication::activeModalWidget();
    if (!active) active = QApplication::activeWindow();
    if (!active) active = this;
    panel->setText(QStringLiteral("当前操作内容：") + active->windowTitle());
}

bool MainWindow::event(QEvent* e) {
    // This forwards every activation, not only the first; MDIForm_Activate itself keeps the hint
    // to a single showing.
    if (e->type() == QEvent::WindowActivate) MDIForm_Activate();
    return QMainWindow::event(e);
}

void MainWindow::showEvent(QShowEvent* e) {
    // Shown is enough: a desktop may never activate a window a timer shows, and the splash stays on top.
    signin::UnloadSplash();
    QMainWindow::showEvent(e);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* e) {
    // Picture1's resize, not the window's, drives the layout, so a change in the toolbars or
    // status bar also triggers a re-layout.
    if (watched == Picture1 && e->type() == QEvent::Resize) MDIForm_Resize();
    return QMainWindow::eventFilter(watched, e);
}

void MainWindow::closeEvent(QCloseEvent* e) {
    // A close that arrives after the exit has begun is accepted without running the exit again.
    if (!exiting_) MDIForm_Unload();
    e->accept();
}

// ---- toolbars ----

void MainWindow::Toolbar1_ButtonClick(const QString& key) {
    // Keys are trimmed before the lookup, so " new " finds the button keyed "new".
    if (const ToolButtonDef* d = toolButton(vb::Trim(key)); d && !d->command.isEmpty())
        runCommand(d->command);
}

QMenu* MainWindow::Toolbar1_ButtonDropDown(const QString& key) const {
    const ToolButtonDef* d = toolButton(vb::Trim(key));
    return d && !d->popup.isEmpty() ? menu(d->popup) : nullptr;
}

// The second toolbar's keys are taken as they come, untrimmed.
void MainWindow::Toolbar3_ButtonClick(const QString& key) {
    if (const ToolButtonDef* d = toolButton(key); d && !d->command.isEmpty()) runCommand(d->command);
}

QMenu* MainWindow::Toolbar3_ButtonDropDown(const QString& key) const {
    const ToolButtonDef* d = toolButton(key);
    return d && !d->popup.isEmpty() ? menu(d->popup) : nullptr;
}

// ---- picture buttons ----

void MainWindow::Picture3_Click(int index) {
    // Out-of-range indices are ignored.
    if (index < 0 || index >= static_cast<int>(Picture3.size())) return;
    // A navigation button of a window leaves the panels and the pointer as they are.
    if (const QString& command = shell().panels[index].command; !command.isEmpty()) {
        runCommand(command);
        // After the command returns, the button is given back its rest picture.
        Picture3[index]->showRest();
        return;
    }
    HideAllPanels();
    panels_.value(shell().panels[index].name)->show();
    // The marker follows the clicked button and sits 1 pixel above it.
    Image14->move(Image14->x(), Picture3[index]->y() - px(10));
}

void MainWindow::Picture3_MouseMove(int index, double x, double y) {
    if (index < 0 || index >= static_cast<int>(Picture3.size())) return;
    PictureButton* b = Picture3[index];
    HoverPictureButton(b, b->images(), b->hotPicture(), b->restPicture(), x, y);
}

void MainWindow::PictureArray_MouseMove(const QString& array, int index, double x, double y) {
    const PanelButtonDef* def = findPanelButton(array, index);
    PictureButton* b = button(array, index);
    // Pictures that are not buttons, and buttons whose target has no opener, stay as they are.
    if (!def || !b || !def->look.button || !b->isEnabled()) return;
    HoverPictureButton(b, b->images(), b->hotPicture(), b->restPicture(), x, y);
}

void MainWindow::PictureArray_MouseUp(const QString& array, int index, Qt::MouseButton) {
    const PanelButtonDef* def = findPanelButton(array, index);
    PictureButton* b = button(array, index);
    // Buttons without a command, and disabled buttons, do nothing on release.
    if (!def || !b || def->command.isEmpty() || !b->isEnabled()) return;
    if (def->popup) {
        // The pop-up opens at the button's top-right corner, and exec blocks until the menu
        // closes.
        if (QMenu* m = menu(def->command)) m->exec(b->mapToGlobal(QPoint(b->width(), 0)));
    } else {
        runCommand(def->command);
    }
    // Whether after the menu closes or after the command returns, the button gets its rest picture
    // back.
    b->showRest();
}

// ---- commands and lookups ----

void MainWindow::runCommand(const QString& launcherName) {
    // A quit command from a menu or button marks the exit, so the closeEvent it leads to does not
    // run MDIForm_Unload a second time.
    if (launcherName == shell().quitCommand) exiting_ = true;
    launch(launcherName, this);
}

QAction* MainWindow::item(const QString& name) const {
    return items_.value(name);
}
QMenu* MainWindow::menu(const QString& name) const {
    return menus_.value(name);
}
QWidget* MainWindow::panel(const QString& name) const {
    return panels_.value(name);
}
QLabel* MainWindow::statusPanel(const QString& key) const {
    return statusPanels_.value(key);
}

PictureButton* MainWindow::button(const QString& array, int index) const {
    // "Picture3" is the navigation array, kept in its own vector rather than in arrays_. Unknown
    // names, out-of-range indices and gap slots all give null.
    if (array == QLatin1String("Picture3"))
        return index >= 0 && index < static_cast<int>(Picture3.size()) ? Picture3[index] : nullptr;
    const auto it = arrays_.constFind(array);
    if (it == arrays_.constEnd() || index < 0 || index >= static_cast<int>(it->size())) return nullptr;
    return (*it)[index];
}

} // namespace mainwindow
