#include "core/session.h"
#include "core/ui/date_box.h"
#include "platform/ui/scripted_prompts.h"
#include "platform/vb/vb.h"
#include "tests/support/keyed_input.h"
#include "tests/support/shown_whole.h"

#include <QApplication>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

struct Typing {
    const char* format;
    QDate start;
    QDateTimeEdit::Section section;
    const char* keys;
    const char* refused; // the impossible date as told, or nullptr when the typing is a date
    QDate after;
};

// A date that does not exist is refused with a word, and the box goes back to the date it held before the
// typing, whichever part made it impossible; a possible date is taken as typed.
TEST(DateBoxTest, ATypedDateThatDoesNotExistIsRefused) {
    core::session().AppTitle = QStringLiteral("进销存");
    const Typing cases[] = {
        {"yyyy-MM-dd", QDate(2026, 2, 10), QDateTimeEdit::DaySection, "30", "2026-02-30", QDate(2026, 2, 10)},
        {"yyyy-MM-dd", QDate(2026, 4, 10), QDateTimeEdit::DaySection, "31", "2026-04-31", QDate(2026, 4, 10)},
        {"yyyy-MM-dd", QDate(2026, 1, 30), QDateTimeEdit::MonthSection, "02", "2026-02-30",
         QDate(2026, 1, 30)},
        {"yyyy-MM-dd", QDate(2024, 2, 29), QDateTimeEdit::YearSection, "2025", "2025-02-29",
         QDate(2024, 2, 29)},
        {"yyyy年M月d日", QDate(2026, 2, 10), QDateTimeEdit::DaySection, "30", "2026-02-30",
         QDate(2026, 2, 10)},
        // A month that does not exist is refused the same way, never taken as another month.
        {"yyyy-MM-dd", QDate(2026, 5, 1), QDateTimeEdit::MonthSection, "13", "2026-13-01", QDate(2026, 5, 1)},
        {"yyyy-MM-dd", QDate(2026, 5, 10), QDateTimeEdit::MonthSection, "00", "2026-00-10",
         QDate(2026, 5, 10)},
        {"yyyy-MM-dd", QDate(2026, 2, 10), QDateTimeEdit::DaySection, "00", "2026-02-00", QDate(2026, 2, 10)},
        {"yyyy年M月d日", QDate(2026, 5, 1), QDateTimeEdit::MonthSection, "13", "2026-13-01",
         QDate(2026, 5, 1)},
        // The whole date typed from the year on, the box moving from part to part by itself.
        {"yyyy-MM-dd", QDate(2026, 5, 1), QDateTimeEdit::YearSection, "20261301", "2026-13-01",
         QDate(2026, 5, 1)},
        {"yyyy-MM-dd", QDate(2026, 5, 10), QDateTimeEdit::YearSection, "20260010", "2026-00-10",
         QDate(2026, 5, 10)},
        {"yyyy-MM-dd", QDate(2026, 5, 1), QDateTimeEdit::YearSection, "20260230", "2026-02-30",
         QDate(2026, 5, 1)},
        {"yyyy-MM-dd", QDate(2026, 5, 1), QDateTimeEdit::YearSection, "20261231", nullptr,
         QDate(2026, 12, 31)},
        {"yyyy-MM-dd", QDate(2026, 5, 10), QDateTimeEdit::MonthSection, "05", nullptr, QDate(2026, 5, 10)},
        {"yyyy-MM-dd", QDate(2026, 2, 10), QDateTimeEdit::DaySection, "28", nullptr, QDate(2026, 2, 28)},
        {"yyyy-MM-dd", QDate(2023, 2, 10), QDateTimeEdit::YearSection, "2024", nullptr, QDate(2024, 2, 10)},
        {"yyyy-MM-dd", QDate(2024, 1, 29), QDateTimeEdit::MonthSection, "02", nullptr, QDate(2024, 2, 29)},
    };
    for (const Typing& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " " + c.start.toString(Qt::ISODate).toStdString() + " " +
                     c.keys);
        ui::ScriptedPrompts prompts;
        core::ui::DateBox box;
        box.setDisplayFormat(QString::fromUtf8(c.format));
        box.setDate(c.start);
        QList<QDate> changes;
        QObject::connect(&box, &QDateEdit::dateChanged, [&](const QDate& d) { changes << d; });
        box.show();
        box.setCurrentSection(c.section);
        box.setSelectedSection(c.section);
        QTest::keyClicks(&box, QString::fromLatin1(c.keys));
        QCoreApplication::processEvents();
        EXPECT_EQ(box.date(), c.after);
        if (c.refused) {
            ASSERT_EQ(prompts.texts(), QStringList{vb::NoSuchDateText.arg(QLatin1String(c.refused))});
            EXPECT_EQ(prompts.shown()[0].icon, prompts::Icon::Exclamation);
            EXPECT_EQ(prompts.shown()[0].title, QStringLiteral("进销存"));
            EXPECT_TRUE(changes.isEmpty() || changes.last() == c.start) << "the last word is the old date";
        } else {
            EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(u'\n').toStdString();
        }
    }
}

// A date typed over the box's whole text (Ctrl+A, then the date) is taken whole when the typing ends, or
// refused with the box's message and the box back at its date; the old year never stays beside the new
// month and day.
TEST(DateBoxTest, ADateTypedOverTheWholeTextIsTakenWholeOrRefused) {
    core::session().AppTitle = QStringLiteral("进销存");
    const QDate start(2026, 5, 10);
    const struct {
        const char* format;
        const char* keys;
        Qt::Key end; // the key that ends the typing: Enter, Tab (on to the next part) or Escape
        QDate after;
        const char* refused; // as told, or nullptr
    } cases[] = {
        {"yyyy-MM-dd", "2027-01-01", Qt::Key_Return, QDate(2027, 1, 1), nullptr},
        {"yyyy-MM-dd", "2027-1-1", Qt::Key_Return, QDate(2027, 1, 1), nullptr},
        {"yyyy-MM-dd", "20270101", Qt::Key_Return, QDate(2027, 1, 1), nullptr},
        {"yyyy-MM-dd", "2027/12/31", Qt::Key_Tab, QDate(2027, 12, 31), nullptr},
        {"yyyy-MM-dd", "2024-02-29", Qt::Key_Return, QDate(2024, 2, 29), nullptr},
        {"yyyy-MM-dd", "2027-02-30", Qt::Key_Return, start, "2027-02-30"},
        {"yyyy-MM-dd", "2027-13-01", Qt::Key_Tab, start, "2027-13-01"},
        {"yyyy-MM-dd", "2027-01", Qt::Key_Return, start, "2027-01"},
        {"yyyy-MM-dd", "1", Qt::Key_Return, start, "1"},
        {"yyyy-MM-dd", "2027-01-01", Qt::Key_Escape, start, nullptr},
        {"yyyy年M月d日", "2027-01-01", Qt::Key_Return, QDate(2027, 1, 1), nullptr},
        {"yyyy年M月d日", "20271231", Qt::Key_Tab, QDate(2027, 12, 31), nullptr},
        {"yyyy年M月d日", "2027-02-29", Qt::Key_Return, start, "2027-02-29"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " " + c.keys + " " + std::to_string(c.end));
        ui::ScriptedPrompts prompts;
        QWidget window;
        auto* box = new core::ui::DateBox(&window);
        auto* next = new QLineEdit(&window);
        next->move(0, 40);
        box->setDisplayFormat(QString::fromUtf8(c.format));
        box->setDate(start);
        QList<QDate> changes;
        QObject::connect(box, &QDateEdit::dateChanged, [&](const QDate& d) { changes << d; });
        window.show();
        window.activateWindow();
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, QString::fromLatin1(c.keys));
        EXPECT_EQ(box->text(), QString::fromLatin1(c.keys)) << "what is typed shows as typed";
        QTest::keyClick(box, c.end);
        QCoreApplication::processEvents();
        EXPECT_EQ(box->date(), c.after);
        EXPECT_EQ(box->text(), box->date().toString(box->displayFormat()));
        for (const QDate& d : changes)
            EXPECT_TRUE(d == start || d.year() == 2027 || d.year() == 2024)
                << d.toString(Qt::ISODate).toStdString();
        if (c.refused) {
            ASSERT_EQ(prompts.texts(), QStringList{vb::NoSuchDateText.arg(QLatin1String(c.refused))});
            EXPECT_EQ(prompts.shown()[0].icon, prompts::Icon::Exclamation);
        } else {
            EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(u'\n').toStdString();
        }
        // The typing over, the box types part by part again.
        box->setFocus();
        box->setCurrentSection(QDateTimeEdit::DaySection);
        box->setSelectedSection(QDateTimeEdit::DaySection);
        QTest::keyClicks(box, "09");
        EXPECT_EQ(box->date().day(), 9);
        EXPECT_EQ(box->date().year(), c.after.year());
    }
}

// A typing refused or left with Esc goes back to the date the box last took, whichever key ended the typing
// that took it: Tab moves between the parts inside the box, yet the date it leaves shown is taken.
TEST(DateBoxTest, ARefusedOrAbandonedTypingGoesBackToTheDateLastTaken) {
    core::session().AppTitle = QStringLiteral("进销存");
    const QDate start(2027, 1, 1), taken(2026, 12, 16);
    struct Ending {
        const char* what;
        std::function<void(QDateEdit*)> first; // the typing that takes `taken`
    };
    const auto whole = [](Qt::Key end) {
        return
            [end](QDateEdit* box) { testing_support::typeWholeDate(box, QStringLiteral("2026-12-16"), end); };
    };
    // The parts typed from the year on, the box moving from part to part by itself.
    const auto byParts = [](Qt::Key end) {
        return [end](QDateEdit* box) {
            box->setFocus();
            box->setCurrentSection(QDateTimeEdit::YearSection);
            box->setSelectedSection(QDateTimeEdit::YearSection);
            QTest::keyClicks(box, "20261216");
            QTest::keyClick(box, end);
        };
    };
    const Ending endings[] = {
        {"whole, Tab", whole(Qt::Key_Tab)},
        {"whole, Shift+Tab", whole(Qt::Key_Backtab)},
        {"whole, Enter", whole(Qt::Key_Return)},
        {"whole, Right", whole(Qt::Key_Right)},
        {"whole, Up then Down",
         [](QDateEdit* box) {
             testing_support::typeWholeDate(box, QStringLiteral("2026-12-16"), Qt::Key_Up);
             QTest::keyClick(box, Qt::Key_Down);
         }},
        {"by parts, Shift+Tab", byParts(Qt::Key_Backtab)},
        {"by parts, Left", byParts(Qt::Key_Left)},
    };
    for (const Ending& e : endings)
        for (const testing_support::DateRetyping& second : testing_support::DateRetypings) {
            SCOPED_TRACE(std::string(e.what) + " / " + second.what);
            ui::ScriptedPrompts prompts;
            QWidget window;
            auto* box = new core::ui::DateBox(&window);
            auto* next = new QLineEdit(&window);
            next->move(0, 40);
            box->setDate(start);
            window.show();
            QApplication::setActiveWindow(&window);
            e.first(box);
            ASSERT_EQ(box->date(), taken);
            ASSERT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(u'\n').toStdString();
            QList<QDate> changes;
            QObject::connect(box, &QDateEdit::dateChanged, [&](const QDate& d) { changes << d; });
            testing_support::typeWholeDate(box, QString::fromLatin1(second.keys), second.end);
            EXPECT_EQ(box->date(), taken);
            EXPECT_EQ(box->text(), QStringLiteral("2026-12-16"));
            EXPECT_FALSE(changes.contains(start)) << "never the date before the first typing";
            EXPECT_TRUE(changes.isEmpty() || changes.last() == taken);
            if (second.refused)
                EXPECT_EQ(prompts.texts(),
                          QStringList{vb::NoSuchDateText.arg(QLatin1String(second.refused))});
            else
                EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(u'\n').toStdString();
        }
}

// Tab moves between the parts of the date inside the box; only past the last part does it leave the box.
TEST(DateBoxTest, TabMovesBetweenThePartsInsideTheBox) {
    QWidget window;
    auto* box = new core::ui::DateBox(&window);
    auto* next = new QLineEdit(&window);
    next->move(0, 40);
    box->setDate(QDate(2027, 1, 1));
    window.show();
    QApplication::setActiveWindow(&window);
    box->setFocus();
    box->setCurrentSection(QDateTimeEdit::YearSection);
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_TRUE(box->hasFocus());
    EXPECT_EQ(box->currentSection(), QDateTimeEdit::MonthSection);
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_TRUE(box->hasFocus());
    EXPECT_EQ(box->currentSection(), QDateTimeEdit::DaySection);
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_TRUE(next->hasFocus());
    // A date typed whole and ended by Tab: the box keeps the keyboard, on its next part.
    testing_support::typeWholeDate(box, QStringLiteral("2026-12-16"), Qt::Key_Tab);
    EXPECT_TRUE(box->hasFocus());
    EXPECT_EQ(box->currentSection(), QDateTimeEdit::MonthSection);
    EXPECT_EQ(box->date(), QDate(2026, 12, 16));
}

// What a Chinese input method in full-width mode hands over at once, over the whole text.
TEST(DateBoxTest, AFullWidthDateFromAnInputMethodIsTakenWhole) {
    ui::ScriptedPrompts prompts;
    core::ui::DateBox box;
    box.setDate(QDate(2026, 5, 10));
    box.show();
    box.setFocus();
    QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("２０２７－０１－０１"));
    QCoreApplication::sendEvent(&box, &commit);
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_EQ(box.date(), QDate(2027, 1, 1));
    EXPECT_TRUE(prompts.texts().isEmpty());
}

// Whatever width a window gives it, the box keeps room for the longest date of its format in its font,
// beside its calendar button; a window that gives it more keeps what it gave.
TEST(DateBoxTest, TheLongestDateOfItsFormatShowsWholeBesideTheButton) {
    const struct {
        const char* format;
        int pixelSize;
        int givenWidth;
        QDate date;
        const char* shown;
    } cases[] = {
        {"yyyy年M月d日", 12, 120, QDate(2026, 12, 25), "2026年12月25日"},
        {"yyyy年M月d日", 12, 40, QDate(2026, 12, 15), "2026年12月15日"},
        {"yyyy年M月d日", 16, 120, QDate(2026, 12, 25), "2026年12月25日"},
        {"yyyy年M月d日", 9, 120, QDate(2026, 11, 28), "2026年11月28日"},
        {"yyyy-MM-dd", 12, 99, QDate(2026, 12, 25), "2026-12-25"},
        {"yyyy-MM-dd", 16, 60, QDate(2026, 12, 25), "2026-12-25"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " " + std::to_string(c.pixelSize) + "px " +
                     std::to_string(c.givenWidth));
        QWidget window;
        window.resize(400, 100);
        QFont f = window.font();
        f.setPixelSize(c.pixelSize);
        window.setFont(f);
        auto* box = new core::ui::DateBox(&window);
        box->setDisplayFormat(QString::fromUtf8(c.format));
        box->setGeometry(10, 10, c.givenWidth, 22);
        box->setDate(c.date);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        EXPECT_EQ(box->text(), QString::fromUtf8(c.shown));
        const testing_support::DateTextFit fit = testing_support::dateTextFit(box);
        EXPECT_TRUE(fit.fits()) << fit.needed << " > " << fit.room;
        EXPECT_GE(box->width(), c.givenWidth);
    }

    // A font set after the window placed the box widens it again.
    QWidget window;
    auto* box = new core::ui::DateBox(&window);
    box->setDisplayFormat(QStringLiteral("yyyy年M月d日"));
    box->setGeometry(10, 10, 120, 22);
    box->setDate(QDate(2026, 12, 25));
    window.show();
    QFont f = window.font();
    f.setPixelSize(20);
    window.setFont(f);
    EXPECT_TRUE(testing_support::dateTextFit(box).fits());
}

} // namespace
