#pragma once
// The modal preview of a report: pages as the printer will print them, with page setup and printing.
// Its object name is the design's name ("DataReport3"), its title the design's caption.
#include "platform/report/report_design.h"
#include "platform/report/report_layout.h"

#include <QPrintPreviewDialog>

namespace report {

class ReportPreview : public QPrintPreviewDialog {
    Q_OBJECT
  public:
    // Lays the rows out on A4 at once (throws as paginate does); printing lays them out again for the
    // paper chosen in the page setup.
    ReportPreview(ReportDesign design, ReportData data, QWidget* owner);

    const ReportDesign& design() const { return design_; }
    // The pages as laid out on A4.
    const Layout& pages() const { return layout_; }
    bool writePdf(const QString& path) const;

  private:
    void paintOn(QPrinter* printer);

    ReportDesign design_;
    ReportData data_;
    Layout layout_;
};

} // namespace report
