// Test programs run with the programs' application object, offscreen unless told otherwise.
#include "core/ui/application.h"
#include "platform/ui/modal.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    core::ui::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Numorahq"));
    ::testing::InitGoogleTest(&argc, argv);
    // A scripted window action that never ran, or a scripted answer left over, fails the test.
    ui::ModalScript::setFaultReporter([](const QString& fault) { ADD_FAILURE() << fault.toStdString(); });
    return RUN_ALL_TESTS();
}
