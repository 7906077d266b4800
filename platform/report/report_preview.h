#pragma once
// The modal preview of a report: pages as the printer will print them, with page setup and printing.
// Its object name is the design's name ("DataReport3"), its title the design's caption.
#include "platform/report/report_design.h"
#include "platform/report/report_layout.h"

#include <QPrintPreviewDialog>

namespace report {

// A file printed that could not be written for another reason than a full disk (see os::outputDiskFullText).
inline const QString PdfFailedText = QStringLiteral("不能写入文件：%1，没有打印。");

class ReportPreview : public QPrintPreviewDialog {
    Q_OBJECT
  public:
    // Lays the rows out on A4 at once (throws as paginate does); printing lays them out again for the
    // paper chosen in the page setup.
    ReportPreview(ReportDesign design, ReportData data, QWidget* owner);

    const ReportDesign& design() const { return design_; }
    // The pages as laid out on A4.
    const Layout& pages() const { return layout_; }
    [[nodiscard]] bool writePdf(const QString& path) const;

    // What the preview's printing does on the printer (also a PDF file chosen as the printer).
    void paintOn(QPrinter* printer);
    // The preview closes after a print, except after a print to a file that failed: the user is told and
    // may print again, to another place or after making room.
    void done(int result) override;

  private:
    ReportDesign design_;
    ReportData data_;
    Layout layout_;
    bool printFailed_ = false;
};

// Shows the rows in the preview, modally (throws as ReportPreview does). Its pages are freed when it
// closes, and the memory they took goes back to the system: a long list held in a preview leaves the
// program no bigger than before.
void showPreview(const ReportDesign& design, const ReportData& data, QWidget* owner);

} // namespace report
