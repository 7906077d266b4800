#include "platform/report/report_preview.h"

#include "platform/report/report_painter.h"

#include <QPageLayout>
#include <QPrinter>

namespace report {

ReportPreview::ReportPreview(ReportDesign design, ReportData data, QWidget* owner)
    : QPrintPreviewDialog(owner), design_(std::move(design)), data_(std::move(data)) {
    setObjectName(design_.name);
    setWindowTitle(design_.caption);
    installFontSubstitutes();
    layout_ = paginate(design_, data_);
    if (QPrinter* p = printer()) {
        p->setPageSize(QPageSize(QPageSize::A4));
        p->setPageOrientation(QPageLayout::Portrait);
        p->setFullPage(true);
    }
    connect(this, &QPrintPreviewDialog::paintRequested, this, &ReportPreview::paintOn);
}

bool ReportPreview::writePdf(const QString& path) const {
    return report::writePdf(layout_, path, design_.caption);
}

void ReportPreview::paintOn(QPrinter* printer) {
    const QSizeF paper = printer->pageLayout().fullRectPoints().size();
    PageSetup setup;
    setup.pageWidth = qRound(paper.width() * 20);
    setup.pageHeight = qRound(paper.height() * 20);
    if (setup.pageWidth == layout_.pageSize.width() && setup.pageHeight == layout_.pageSize.height())
        printLayout(layout_, *printer);
    else
        printLayout(paginate(design_, data_, setup), *printer);
}

} // namespace report
