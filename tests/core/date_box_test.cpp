#include "core/ui/date_box.h"
#include "core/session.h"
#include "platform/ui/scripted_prompts.h"
#include "platform/vb/vb.h"

#include <QCoreApplication>
#include <QTest>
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

} // namespace
