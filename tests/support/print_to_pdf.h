#pragma once
// Printing a report's preview to a PDF file as a user does, and reading the file's text back; keeping a
// preview's pages as PDF for looking at.
#include "platform/report/report_preview.h"
#include "tests/support/screenshot.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <gtest/gtest.h>

namespace testing_support {

// Writes the preview's pages as PDF under that name ("DataReport1.pdf") when NUMORA_SCREENSHOTS names a
// folder; nothing otherwise.
inline void keepPreviewPdf(report::ReportPreview& preview, const QString& fileName) {
    const QString pdf = screenshotPath(fileName);
    if (!pdf.isEmpty()) {
        EXPECT_TRUE(preview.writePdf(pdf));
    }
}

// Prints the preview as a user does: its print button, then in the print dialog the file printer with the
// file's path, and 打印. Returns the texts of message boxes the print dialog raised (each one closed, its
// question to replace a file answered Yes when `replace`).
inline QStringList printToPdfFile(report::ReportPreview& preview, const QString& path, bool replace = false) {
    // The preview's own button, in whatever language the program's sign-in set for the toolkit's texts.
    const QString caption = QCoreApplication::translate("QPrintPreviewDialog", "Print");
    QAction* print = nullptr;
    for (QAction* a : preview.findChildren<QAction*>())
        if (a->text() == caption) print = a;
    auto* bar = preview.findChild<QToolBar*>();
    if (!print || !bar || !bar->widgetForAction(print)) {
        ADD_FAILURE() << "no print button on the preview";
        return {};
    }
    QStringList boxes;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (!dialog) return ADD_FAILURE() << "no print dialog";
        auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
        auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        if (!printers || !file || !buttons) {
            dialog->reject();
            return ADD_FAILURE() << "the print dialog is not as expected";
        }
        printers->setCurrentIndex(printers->count() - 1); // the file printer (PDF)
        file->setText(path);
        // A question or warning of the dialog is answered no and recorded.
        QTimer::singleShot(0, [&boxes, replace] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                boxes << box->text();
                if (replace && box->button(QMessageBox::Yes))
                    box->button(QMessageBox::Yes)->click();
                else
                    box->reject();
            }
        });
        QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
        if (dialog->isVisible()) dialog->reject();
    });
    QTest::mouseClick(bar->widgetForAction(print), Qt::LeftButton);
    return boxes;
}

// The text of a PDF file as pdftotext reads it, keeping the page's layout (columns stay apart); empty with
// a failure when the file cannot be read.
inline QString pdfText(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"),
                                          QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext could not read " << path.toStdString() << ": "
                      << p.errorString().toStdString();
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace testing_support
