#pragma once
// The export window "Form41": a captionless progress window that writes the rows of `ExportSql` to a new
// workbook when its bar reaches 5 of 20, opens it with the desktop's application for workbooks, and closes
// on the tick that finds the bar at 20. A text too long for a cell is written cut, and the user is told
// which cell.
#include <QDialog>

class QLabel;
class QProgressBar;
class QTimer;

namespace reports {

class ExcelExportRunner : public QDialog {
    Q_OBJECT
  public:
    explicit ExcelExportRunner(QWidget* owner = nullptr);

    QLabel* Label1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QTimer* Timer1 = nullptr; // the progress ticker
    QTimer* Timer2 = nullptr; // the export ticker

    void Timer1_Timer();
    void Timer2_Timer();
    // The workbook written by the last export, empty before.
    QString workbookPath() const { return path_; }

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void ExportQueryToExcel();
    // diskFull names the drive of `folder` (the data folder's when empty).
    void failed(int code, bool diskFull, const QString& folder = QString());

    QString path_;
    bool running_ = false;
};

// Shows the export window modally without an owner, for the statement in `ExportSql`.
void ShowExcelExport();

} // namespace reports
