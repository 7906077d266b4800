/*
 * Runs one export of the statement in ExportSql behind a small progress window driven by two
 * half-second timers. Timer1 steps the bar from 0 to 20 and accepts the dialog on the tick that
 * finds it full, and Timer2 starts ExportQueryToExcel once the bar stands at 5. The export runs on
 * the calling thread. On success it jumps the bar to 20 so a later Timer1 tick closes the window;
 * on failure failed() stops Timer1, reports the error and rejects. running_ keeps both timers idle
 * while an export is under way.
 */
#include "reports/excel_export_runner.h"

#include "core/edition.h"
#include "core/hand_over.h"
#include "core/session.h"
#include "platform/db/db_error.h"
#include "platform/desktop/desktop.h"
#include "platform/excel/workbook_export.h"
#include "platform/os/files.h"
#include "platform/prompts/prompts.h"
#include "platform/ui/modal.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_setup.h"

#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>

namespace reports {

// Both timers start here, so ticking begins as soon as the modal loop runs: with 500 ms ticks the
// bar reaches 5 after about 2.5 s, and Timer2 starts the export on its next tick.
ExcelExportRunner::ExcelExportRunner(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("Form41"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(ui::twips(4620), ui::twips(1260));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(192, 255, 255));
    setPalette(pal);

    Label1 = new QLabel(QStringLiteral("正在导出数据，请稍后......"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setStyleSheet(QStringLiteral("color: rgb(0,0,255); background: transparent;"));
    Label1->setGeometry(ui::twipsRect(240, 180, 4155, 300));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 20);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setGeometry(ui::twipsRect(240, 600, 4155, 345));

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, &ExcelExportRunner::Timer1_Timer);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(500);
    connect(Timer2, &QTimer::timeout, this, &ExcelExportRunner::Timer2_Timer);
    Timer1->start();
    Timer2->start();
    ui::centreOnScreen(this);
}

void ExcelExportRunner::Timer1_Timer() {
    // Skipped during an export so the bar cannot fill and accept() the dialog underneath it.
    if (running_) return;
    if (ProgressBar1->value() < 20)
        ProgressBar1->setValue(ProgressBar1->value() + 1);
    else
        accept();
}

void ExcelExportRunner::Timer2_Timer() {
    // Only the value 5 starts an export; a successful one moves the bar to 20, which no longer
    // matches.
    if (running_ || ProgressBar1->value() != 5) return;
    ExportQueryToExcel();
}

void ExcelExportRunner::ExportQueryToExcel() {
    running_ = true;
    auto& s = core::session();
    // Cleared first so a failure before a new name is taken removes no earlier workbook; with no
    // database open the path stays empty and dropFile removes nothing.
    path_.clear();
    // A failed export leaves no file behind, not even the name it had taken.
    auto dropFile = [this] {
        if (!path_.isEmpty()) QFile::remove(path_);
    };
    excel::CutCells cut;
    try {
        if (!s.Db) throw db::DbError(db::DriveNotReady, QStringLiteral("没有打开的数据库"));
        path_ = excel::newWorkbookPath(QStringLiteral("导出数据"));
        excel::writeQuery(*s.Db, core::handOver().ExportSql, path_, &cut);
    } catch (const db::DbError& e) {
        running_ = false;
        dropFile();
        // Database errors carry no folder, so a full disk is reported for the data folder's drive.
        failed(e.code(), e.code() == db::DiskFull);
        return;
    } catch (const excel::WorkbookError& e) {
        running_ = false;
        dropFile();
        failed(e.code(), e.diskFull(), e.folder());
        return;
    }
    // With the bar full, the next Timer1 tick that runs accepts the dialog.
    ProgressBar1->setValue(20);
    running_ = false;
    if (cut.count > 0) {
        // Only the first cut cell is named, by its row and column; when more than one was cut the
        // total is appended, e.g. 3 cut cells gives the first one's place plus a count of 3.
        QString text = QStringLiteral("第%1行“%2”列的内容超过%3个字符，表格的单元格容纳不下，已截断后导出。")
                           .arg(cut.firstRow)
                           .arg(cut.firstColumn)
                           .arg(32767);
        if (cut.count > 1) text += QStringLiteral("（共有%1个这样的单元格）").arg(cut.count);
        prompts::prompts().message(text, prompts::Icon::Exclamation, s.AppTitle);
    }
    // A desktop that could not open the workbook (no opener, or an opener that found no application for
    // workbooks) is the case of the spreadsheet program missing; the workbook is written all the same and
    // stays, so the user is told where it is.
    if (!desktop::openWithDesktop(path_)) {
        // Stopped before the message so the full bar cannot accept the dialog while it is open;
        // the window then ends by reject(), and path_ keeps the written workbook for
        // workbookPath().
        Timer1->stop();
        prompts::prompts().message(core::edition().exportNoSpreadsheetText +
                                       QStringLiteral("\n数据已导出到文件：") +
                                       QDir::toNativeSeparators(path_),
                                   prompts::Icon::Error, s.AppTitle);
        reject();
    }
}

// Shared end of both failure paths: it stops Timer1 and shows either the disk-full text for folder
// (the data folder when folder is empty) or the edition's error text with the code, then rejects.
void ExcelExportRunner::failed(int code, bool diskFull, const QString& folder) {
    Timer1->stop();
    auto& s = core::session();
    if (diskFull) {
        prompts::prompts().message(os::outputDiskFullText(folder.isEmpty() ? s.DataPath : folder),
                                   prompts::Icon::Error, s.AppTitle);
    } else {
        prompts::prompts().message(core::edition().exportErrorText.arg(code), prompts::Icon::Error,
                                   s.AppTitle);
        ProgressBar1->setValue(20);
    }
    reject();
}

void ShowExcelExport() {
    // Lives on the stack, so showModal returns only after a timer tick, a failure or a missing
    // opener has ended the dialog.
    ExcelExportRunner w(nullptr);
    ui::showModal(&w);
}

// The user cannot close the window: Esc does nothing.
void ExcelExportRunner::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace reports
