#pragma once
// What the start-up tests of both editions look at: the windows shown, the new-company window's boxes,
// and the add-operator window's answers to a table of entries.
#include "core/ui/date_box.h"
#include "platform/ui/keyed_toolbar.h"
#include "platform/ui/scripted_prompts.h"
#include "signin/company_window.h"
#include "signin/login_dialog.h"
#include "signin/operator_windows.h"
#include "signin/startup.h"
#include "signin/startup_screens.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>
#include <initializer_list>
#include <optional>

namespace testing_support {

// The object names of the visible top-level windows, sorted.
inline QStringList visibleWindows() {
    QStringList out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) out << w->objectName();
    out.sort();
    return out;
}

// The visible top-level window of a class, or null.
template <class T> T* topLevel() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<T*>(w); t && t->isVisible()) return t;
    return nullptr;
}

// The new-company window's boxes: company, operator, password and its confirmation; head office's window
// also takes the company's kind (the index of its list), the shop's has none.
inline void fillCompanyWindow(signin::CompanyWindow& w, const QString& name, const QString& op,
                              const QString& pw, const QString& confirm, std::optional<int> kind = {}) {
    w.Text1[0]->setText(name);
    if (kind) w.Combo1->setCurrentIndex(*kind);
    w.Text1[1]->setText(op);
    w.Text1[2]->setText(pw);
    w.Text1[3]->setText(confirm);
}

// The sign-in from the login on: Enter in the date window; then the splash's tick makes the main window
// (the factory set), whose load opens the company file.
inline void onFromTheLogin() {
    QApplication::processEvents();
    auto* date = topLevel<signin::WorkDateWindow>();
    ASSERT_TRUE(date) << "the login did not go on to the date window";
    QTest::keyClick(date->DTPicker1, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_TRUE(signin::splashWindow());
    signin::splashWindow()->Timer1_Timer();
    QApplication::processEvents();
}

// The sign-in as a user goes through it: the program's start, the operator picked in the login window,
// the password typed and Enter, then on from the login.
inline void signInThroughTheWindows(const QString& operatorName, const QString& password) {
    signin::Main();
    signin::LoginDialog* login = signin::loginWindow();
    ASSERT_TRUE(login);
    login->Combo2->setCurrentIndex(login->Combo2->findText(operatorName));
    QTest::keyClicks(login->Text2, password);
    QTest::keyClick(login->Text2, Qt::Key_Return);
    onFromTheLogin();
}

// One entry of the add-operator window: operator, password, its confirmation, and the message shown.
struct OperatorEntry {
    const char* op;
    const char* pw;
    const char* confirm;
    const char* message;
};

// Types each entry into the window, presses 确定 and checks the message shown last.
inline void expectOperatorMessages(signin::OperatorWindow& w, const ui::ScriptedPrompts& prompts,
                                   std::initializer_list<OperatorEntry> entries) {
    for (const OperatorEntry& e : entries) {
        w.Text1[1]->setText(QString::fromUtf8(e.op));
        w.Text1[2]->setText(QString::fromUtf8(e.pw));
        w.Text1[3]->setText(QString::fromUtf8(e.confirm));
        w.Toolbar1->press(QStringLiteral("OK"));
        EXPECT_EQ(prompts.last(), QString::fromUtf8(e.message)) << e.op;
    }
}

} // namespace testing_support
