/*
 * Exercises the main window's picture buttons, which are image widgets. They swap between a rest
 * picture and a hot picture as the pointer enters, moves and leaves, and they run a command on a
 * mouse release. Small helpers deliver synthetic move and release events straight to a button, or
 * a real click through its top-level window, and compare the shown pixmap with the button's image
 * list. The tests cover lighting and its borders, commands run by any mouse button, inert
 * pictures, navigation buttons that switch panels and move a marker, and report pop-up menus.
 * Under real window events they check that no button keeps the mouse while a window, menu or
 * message box it opened is up.
 */
#include "mainwindow/hover_picture_button.h"
#include "mainwindow/picture_button.h"
#include "platform/ui/keyed_toolbar.h"
#include "tests/mainwindow/main_window_fixture.h"
#include "tests/support/message_box_click.h"
#include "tests/support/screenshot.h"

#include <QDialog>
#include <QEnterEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

using namespace mainwindow;

namespace {

// The event goes straight to the button, not through its window, so hover handling is tested
// without a shown window. The global position is still mapped, so code that reads it sees a
// matching point.
void moveTo(PictureButton* b, QPointF at) {
    QMouseEvent e(QEvent::MouseMove, at, b->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(b, &e);
}

// Releases at (5, 5), inside every button used here, with no mouse button still held afterwards.
void release(PictureButton* b, Qt::MouseButton button) {
    const QPointF at(5, 5);
    QMouseEvent e(QEvent::MouseButtonRelease, at, b->mapToGlobal(at), button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(b, &e);
}

// A click as the system delivers it: to the window under the pointer, which hands it to the widget there
// or to the widget that holds the mouse.
void clickThroughItsWindow(QWidget* target) {
    // The click is sent to the QWindow rather than the widget, so Qt's own dispatch picks the
    // receiver, including any widget that has grabbed the mouse.
    QWidget* top = target->window();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, target->mapTo(top, target->rect().center()));
}

// Compares the shown pixmap with the image list's picture pixel by pixel, through QImage.
bool shows(const PictureButton* b, int picture) {
    return b->pixmap().toImage() == b->images().picture(picture).toImage();
}

} // namespace

TEST_F(MainWindowTest, ButtonLightsUpUnderThePointerUntilItLeavesAndNothingHoldsTheMouse) {
    auto w = openMainWindow(core::IndustrialKind);
    // At rest, element 3 of Picture2 shows picture 7; when lit it shows picture 8, one above its
    // rest picture.
    PictureButton* b = w->button(QStringLiteral("Picture2"), 3);
    ASSERT_TRUE(shows(b, 7)) << "element i rests on picture 2i+1";
    moveTo(b, {10, 10});
    EXPECT_TRUE(shows(b, 8));
    // Lighting comes from move events alone; the button must not grab the mouse to do it.
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    // The point (width, height) lies one past the last pixel yet still counts as inside. One pixel
    // further right, or y = -1 above the button, is outside.
    moveTo(b, QPointF(b->width(), b->height()));
    EXPECT_TRUE(shows(b, 8)) << "the border counts as inside";
    moveTo(b, QPointF(b->width() + 1, 10));
    EXPECT_TRUE(shows(b, 7));
    moveTo(b, {10, -1});
    EXPECT_TRUE(shows(b, 7));

    // Navigation button 2 rests on picture 5 and lights on 6, following the same index pattern as
    // the panel buttons.
    PictureButton* nav = w->Picture3[2];
    moveTo(nav, {4, 4});
    EXPECT_TRUE(shows(nav, 6));
    moveTo(nav, {-1, 4});
    EXPECT_TRUE(shows(nav, 5));
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);

    // Lit by the pointer's entry, back at rest when it leaves, whatever moves came between.
    for (PictureButton* lit : {b, nav}) {
        // Enter and Leave events switch the picture by themselves, without any move event;
        // hotPicture and restPicture name the pair that the button uses.
        QEnterEvent enter(QPointF(4, 4), lit->mapTo(w.get(), QPointF(4, 4)), lit->mapToGlobal(QPointF(4, 4)));
        QApplication::sendEvent(lit, &enter);
        EXPECT_TRUE(shows(lit, lit->hotPicture())) << lit->objectName().toStdString();
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(lit, &leave);
        EXPECT_TRUE(shows(lit, lit->restPicture())) << lit->objectName().toStdString();
    }
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    // Once disabled, the button must stay on its rest picture even when the pointer enters.
    nav->setEnabled(false);
    QEnterEvent enter(QPointF(4, 4), nav->mapTo(w.get(), QPointF(4, 4)), nav->mapToGlobal(QPointF(4, 4)));
    QApplication::sendEvent(nav, &enter);
    EXPECT_TRUE(shows(nav, nav->restPicture())) << "a disabled button stays at rest";
}

TEST_F(MainWindowTest, AnyMouseButtonReleasedOnAButtonRunsItsCommandAndPutsItsPictureBack) {
    auto w = openMainWindow(core::IndustrialKind);
    // Both left and right releases run the command, so each of the 7 entries opens its window
    // twice, 14 times in all.
    for (Qt::MouseButton mouse : {Qt::LeftButton, Qt::RightButton}) {
        // Different panels reach the same window here: Picture11 element 1 and Picture2 element 3
        // both open Form36, and Picture14 element 3 and Picture2 element 4 both open Form37.
        for (const auto& [array, index, form] : {std::tuple{"Picture2", 0, "Form35"},
                                                 {"Picture2", 1, "Form38"},
                                                 {"Picture2", 3, "Form36"},
                                                 {"Picture2", 4, "Form37"},
                                                 {"Picture11", 1, "Form36"},
                                                 {"Picture14", 3, "Form37"},
                                                 {"Picture16", 3, "Form45"}}) {
            PictureButton* b = w->button(QString::fromUtf8(array), index);
            // The move lights the button first, so the picture check after the release shows that
            // the command put the rest picture back.
            moveTo(b, {5, 5});
            release(b, mouse);
            EXPECT_EQ(modals.opened().last(), QString::fromUtf8(form)) << array << index;
            EXPECT_TRUE(shows(b, 2 * index + 1));
            EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
        }
    }
    EXPECT_EQ(modals.opened().size(), 14);
}

TEST_F(MainWindowTest, PicturesThatAreNotButtonsAndButtonsWithoutTheirWindowDoNotReact) {
    auto w = openMainWindow(core::IndustrialKind);
    // These elements are either pictures with no command or buttons whose window this company kind
    // lacks. Moving over them keeps the rest picture, and releasing opens nothing.
    const std::pair<const char*, int> inert[] = {
        {"Picture5", 0}, {"Picture5", 1},  {"Picture7", 6}, {"Picture7", 7}, {"Picture7", 8},
        {"Picture7", 9}, {"Picture7", 15}};
    for (const auto& [array, index] : inert) {
        SCOPED_TRACE(std::string(array) + " " + std::to_string(index));
        PictureButton* b = w->button(QString::fromUtf8(array), index);
        ASSERT_NE(b, nullptr);
        moveTo(b, {5, 5});
        EXPECT_TRUE(shows(b, 2 * index + 1));
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
        release(b, Qt::LeftButton);
    }
    EXPECT_TRUE(modals.opened().isEmpty());
    // No pop-up menu may be left open either.
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    // An element outside the arrays does nothing.
    w->PictureArray_MouseUp(QStringLiteral("Picture7"), 12, Qt::LeftButton);
    w->PictureArray_MouseMove(QStringLiteral("Picture2"), 9, 1, 1);
    w->Picture3_Click(6);
    EXPECT_TRUE(w->panel(QStringLiteral("Picture12"))->isVisible());
}

TEST_F(MainWindowTest, NavigationButtonShowsItsPanelAndMovesTheMarker) {
    auto w = openMainWindow(core::IndustrialKind);
    EXPECT_TRUE(w->panel(QStringLiteral("Picture12"))->isVisible());
    // Panel names in navigation-button order: pressing Picture3[i] shows panels[i] and hides the
    // other five.
    const char* panels[] = {"Picture12", "Picture10", "Picture13", "Picture15", "Picture4", "Picture6"};
    for (int i : {4, 1, 5, 0}) {
        // A full press followed by a release is sent to the navigation button, as a real click
        // would deliver it.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), w->Picture3[i]->mapToGlobal(QPointF(5, 5)),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w->Picture3[i], &press);
        release(w->Picture3[i], Qt::LeftButton);
        for (int p = 0; p < 6; ++p)
            EXPECT_EQ(w->panel(QString::fromUtf8(panels[p]))->isVisible(), p == i) << i << " " << panels[p];
        EXPECT_EQ(w->Image14->y(), w->Picture3[i]->y() - 1) << "10 twips above the button";
    }
}

TEST_F(MainWindowTest, ReportButtonPopsItsMenuAtItsTopRightCornerWithTheCompanyKindsItems) {
    auto w = openMainWindow(core::CommercialKind);
    // Navigation button 5 shows panel Picture6, which holds the Picture7 report buttons.
    w->Picture3_Click(5);
    PictureButton* b = w->button(QStringLiteral("Picture7"), 1);
    QString popped;
    QStringList items;
    QPoint at;
    // The pop-up runs its own event loop inside the release handler. A zero-delay timer fires
    // inside that loop, inspects the menu and closes it, which lets the release return.
    QTimer::singleShot(0, [&] {
        auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!m) return;
        popped = m->objectName();
        at = m->pos();
        testing_support::screenshot(m, QStringLiteral("popup_ToolMenu_CK_commercial"));
        for (QAction* a : m->actions())
            if (a->isVisible()) items << (a->isSeparator() ? QStringLiteral("-") : a->text());
        m->close();
    });
    moveTo(b, {5, 5});
    release(b, Qt::LeftButton);
    EXPECT_EQ(popped, QStringLiteral("ToolMenu_CK"));
    EXPECT_EQ(items, (QStringList{"本月销售统计表", "-", "某类商品销售统计表", "某种商品销售统计表", "-",
                                  "自定义销售统计表"}));
    // The menu's top-left corner is placed at the button's top-right corner, in global
    // coordinates.
    EXPECT_EQ(at, b->mapToGlobal(QPoint(b->width(), 0)));
    EXPECT_TRUE(shows(b, 3)) << "back at rest after the pop-up closed";

    for (const auto& [index, menu] : {std::pair{0, "Pic7_Content"},
                                      {2, "Requit_YS"},
                                      {3, "Requit_YH"},
                                      {4, "Cash_Bank"},
                                      {5, "Behalf_Table"}}) {
        popped.clear();
        QTimer::singleShot(0, [&] {
            if (auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                popped = m->objectName();
                m->close();
            }
        });
        // Calling the handler directly with the right button pops each element's own menu. Element
        // 1 is left out because it was checked above.
        w->PictureArray_MouseUp(QStringLiteral("Picture7"), index, Qt::RightButton);
        EXPECT_EQ(popped, QString::fromUtf8(menu));
    }
}

// Under real mouse events: the navigation buttons switch the panels and go back to rest once the pointer
// leaves, and a window or pop-up menu opened by a lit picture button gets the mouse: nothing holds it.
TEST_F(MainWindowTest, AWindowOpenedByAPictureButtonTakesTheMouseClicks) {
    auto w = openMainWindow(core::IndustrialKind);
    // The clicks below travel through the real window handle, so the window needs a fixed size and
    // must be shown and exposed first.
    w->resize(1024, 720);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    // A point near Picture1's bottom-right corner, used to move the pointer off the buttons
    // between steps.
    const QPoint away(w->Picture1->width() - 5, w->Picture1->height() - 5);
    const QPoint at(10, 10);
    const struct Case {
        int panel; // the navigation button that shows the picture button
        const char* panelName;
        const char* array;
        int index;
        const char* form; // a window, or a pop-up menu
        const char* toolbar;
        const char* quitKey;
    } cases[] = {{0, "Picture12", "Picture2", 0, "Form35", "Toolbar2", "NO"},
                 {4, "Picture4", "Picture5", 2, "Form39", "Toolbar1", "Quit"},
                 {1, "Picture10", "Picture11", 1, "Form36", "Toolbar2", "NO"},
                 {5, "Picture6", "Picture7", 4, "Cash_Bank", nullptr, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.array << " " << c.index);
        QTest::mouseMove(w->Picture3[c.panel], at);
        QTest::mouseClick(w->Picture3[c.panel], Qt::LeftButton, {}, at);
        EXPECT_TRUE(w->panel(QString::fromUtf8(c.panelName))->isVisible());
        QTest::mouseMove(w->Picture1, away);
        EXPECT_TRUE(shows(w->Picture3[c.panel], w->Picture3[c.panel]->restPicture()))
            << "the navigation button at rest once the pointer left";

        PictureButton* b = w->button(QString::fromUtf8(c.array), c.index);
        ASSERT_TRUE(b && b->isVisible());
        QTest::mouseMove(b, at);
        ASSERT_TRUE(shows(b, b->hotPicture())) << "lit under the pointer";
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr) << "lit, it holds no mouse";
        // Starts out as the button itself, so the later check fails if no handler ran to record
        // the grabber.
        QWidget* grabberInside = b;
        bool closedByTheClick = false;
        // Cases with a toolbar open a dialog that is closed by a real click on its quit key. The
        // pop-up case closes its menu by clicking outside it.
        if (c.toolbar) {
            modals.on(QString::fromUtf8(c.form), [&](QDialog& d) {
                grabberInside = QWidget::mouseGrabber();
                auto* bar = d.findChild<ui::KeyedToolBar*>(QString::fromUtf8(c.toolbar));
                ASSERT_TRUE(bar);
                QWidget* quit = bar->widgetForAction(bar->button(QString::fromUtf8(c.quitKey)));
                ASSERT_TRUE(quit);
                clickThroughItsWindow(quit);
                closedByTheClick = !d.isVisible();
            });
        }
        const qsizetype before = modals.opened().size();
        // Press and release are sent separately through the window, so the pop-up's timer can be
        // armed between them.
        QTest::mousePress(w->windowHandle(), Qt::LeftButton, {}, b->mapTo(w.get(), at));
        if (!c.toolbar) {
            // The pop-up opens at the release: answered once it is open.
            QTimer::singleShot(0, [&] {
                auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                if (!m) return;
                grabberInside = QWidget::mouseGrabber();
                EXPECT_EQ(m->objectName(), QString::fromUtf8(c.form));
                // A click outside the pop-up closes it.
                QTest::mouseClick(m, Qt::LeftButton, {}, QPoint(-20, -20));
                closedByTheClick = !m->isVisible();
                // Closing the menu anyway keeps its loop from blocking the test when the outside
                // click failed.
                if (!closedByTheClick) m->close();
            });
        }
        QTest::mouseRelease(w->windowHandle(), Qt::LeftButton, {}, b->mapTo(w.get(), at));
        if (c.toolbar) {
            // Exactly one window opens per click, and it is the case's own.
            EXPECT_EQ(modals.opened().mid(before), QStringList{QString::fromUtf8(c.form)});
            modals.off(QString::fromUtf8(c.form));
        }
        EXPECT_NE(grabberInside, b) << "the button holds no mouse while the window is open";
        EXPECT_TRUE(closedByTheClick) << "a click in the window acts";
        EXPECT_TRUE(shows(b, b->restPicture())) << "the button at rest after the window";
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
        // Moves the pointer away, so the next case starts with every button at rest.
        QTest::mouseMove(w->Picture1, away);
    }
}

// The resolution hint, the program's own message box that the main window's activation shows, shown while
// the pointer rests on a lit picture button of either kind (a navigation button, a panel's), closes with a
// real click on its 确定.
TEST_F(MainWindowTest, AMessageBoxShownOverALitPictureButtonClosesWithAClickOnItsOk) {
    auto w = openMainWindow(core::IndustrialKind);
    w->resize(1024, 720);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    // Fixes the screen size that the activation reads when it decides on the resolution hint.
    ui::setScreenSizeReader([] { return QSize(1024, 768); });
    const QPoint away(w->Picture1->width() - 5, w->Picture1->height() - 5);
    const std::pair<const char*, int> buttons[] = {{"Picture3", 1}, {"Picture2", 2}};
    for (const auto& [array, index] : buttons) {
        SCOPED_TRACE(testing::Message() << array << " " << index);
        PictureButton* b = w->button(QString::fromUtf8(array), index);
        ASSERT_TRUE(b && b->isVisible());
        QTest::mouseMove(b, QPoint(10, 10));
        ASSERT_TRUE(shows(b, b->hotPicture())) << "lit under the pointer";
        // Clearing the flag makes MDIForm_Activate show the hint again for each button.
        w->ResolutionHintShown = false;
        // The helper runs the activation and reports whether a real click on 确定 closed the box.
        EXPECT_TRUE(testing_support::okClickClosesTheMessageBox(prompts, [&] { w->MDIForm_Activate(); }));
        EXPECT_TRUE(w->ResolutionHintShown);
        QTest::mouseMove(w->Picture1, away);
        EXPECT_TRUE(shows(b, b->restPicture()));
        EXPECT_TRUE(modals.opened().isEmpty()) << "the click went to the box, not to the button";
    }
    testing_support::screenshot(w.get(), QStringLiteral("MDIForm1"));
}

// Uses HoverPictureButton directly on a plain QLabel. On a box 40 wide, x = 40 counts as inside
// and shows the third argument's picture, 3. At x = 40.5 the point is outside and the box shows
// the fourth argument's picture, 1.
TEST(HoverPictureButtonAlone, WorksOnAnyBoxAndImageList) {
    ImageList images;
    for (QColor c : {Qt::red, Qt::green, Qt::blue}) {
        QPixmap p(10, 10);
        p.fill(c);
        images.add(p);
    }
    QLabel box;
    box.resize(40, 20);
    box.show();
    HoverPictureButton(&box, images, 3, 1, 40, 0);
    EXPECT_EQ(box.pixmap().toImage(), images.picture(3).toImage());
    HoverPictureButton(&box, images, 3, 1, 40.5, 0);
    EXPECT_EQ(box.pixmap().toImage(), images.picture(1).toImage());
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}
