#include "platform/report/report_preview.h"

#include "platform/os/files.h"
#include "platform/prompts/program_title.h"
#include "platform/prompts/prompts.h"
#include "platform/report/report_painter.h"
#include "platform/ui/modal.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPaintEngine>
#include <QPrinter>
#include <optional>
#ifdef __GLIBC__
#include <malloc.h>
#endif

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
    std::optional<Layout> other;
    if (setup.pageWidth != layout_.pageSize.width() || setup.pageHeight != layout_.pageSize.height())
        other = paginate(design_, data_, setup);
    const Layout& pages = other ? *other : layout_;
    // Printed to a file, whatever the printer's own engine (the preview paints pictures of the pages): the
    // file is written here, whole or not at all, and checked once on the disk, where the printer's engine
    // would leave a broken file and report nothing.
    const QPaintEngine* engine = printer->paintEngine();
    const QString file = printer->outputFileName();
    if (!file.isEmpty() && engine && engine->type() != QPaintEngine::Picture) {
        bool diskFull = false;
        printFailed_ = !report::writePdf(pages, file, design_.caption, &diskFull);
        if (printFailed_) {
            const auto free = os::freeBytes(QFileInfo(file).absolutePath());
            if (diskFull || (free && *free < 1024 * 1024))
                prompts::prompts().message(os::outputDiskFullText(file), prompts::Icon::Error,
                                           prompts::programTitle());
            else
                prompts::prompts().message(PdfFailedText.arg(file), prompts::Icon::Error,
                                           prompts::programTitle());
        }
        return;
    }
    printLayout(pages, *printer);
}

void ReportPreview::done(int result) {
    if (printFailed_ && result == QDialog::Accepted) {
        printFailed_ = false;
        return;
    }
    QPrintPreviewDialog::done(result);
}

void showPreview(const ReportDesign& design, const ReportData& data, QWidget* owner) {
    {
        ReportPreview preview(design, data, owner);
        ui::showModal(&preview);
    }
#ifdef __GLIBC__
    // The allocator keeps what is freed for the program's next use; the pages of a long list are many
    // times what the program holds otherwise.
    malloc_trim(0);
#endif
}

} // namespace report
