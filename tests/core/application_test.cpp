#include "core/ui/application.h"
#include "core/error_messages.h"
#include "platform/db/db_error.h"
#include "tests/support/program_fixture.h"

#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

namespace {

// A window whose key handler meets a database error it does not handle.
class FailingWindow : public QWidget {
  protected:
    void keyPressEvent(QKeyEvent*) override { throw db::DbError(10019, QStringLiteral("constraint failed")); }
};

class ApplicationTest : public testing_support::ProgramFolderTest {};

TEST_F(ApplicationTest, AnErrorEscapingAnEventHandlerIsShownAndTheProgramGoesOn) {
    ASSERT_NE(dynamic_cast<core::ui::Application*>(QCoreApplication::instance()), nullptr);
    FailingWindow w;
    w.show();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QCoreApplication::sendEvent(&w, &key);
    EXPECT_EQ(prompts.last(), core::UnknownErrorText(10019));
    EXPECT_TRUE(w.isVisible());

    // Any other exception, from a timer of the event loop.
    prompts.clear();
    QTimer::singleShot(0, &w, [] { throw std::runtime_error("out of range"); });
    QCoreApplication::processEvents();
    EXPECT_EQ(prompts.last(), core::UnknownErrorText(0));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(programEnds, 0);
}

} // namespace
