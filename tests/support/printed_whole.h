#pragma once
// What a printed page shows of its texts, read from the layout: a text is whole when its lines give it
// back, each line fits the box it prints in, and no two printed texts share a spot of the page.
#include "platform/report/report_layout.h"
#include "platform/report/report_text.h"

#include <QFontMetricsF>
#include <QRectF>
#include <QStringList>

namespace testing_support {

// Where an item's text prints: as wide as its widest line, as high as its lines.
inline QRectF printedArea(const report::Item& it) {
    double widest = 0;
    const QStringList lines = it.printedLines();
    for (const QString& line : lines)
        widest = std::max(widest, report::textWidth(it.font, line.trimmed()));
    const double x =
        it.alignment == report::AlignRight ? it.rect.right() + 1 - report::TextInset - widest
        : it.alignment == report::AlignCentre
            ? it.rect.left() + report::TextInset + (report::textRoom(it.rect.width()) - widest) / 2
            : it.rect.left() + report::TextInset;
    const double high = (lines.size() - 1) * report::lineHeight(it.font) +
                        QFontMetricsF(report::printFont(it.font)).height();
    return QRectF(x, it.rect.top(), widest, high);
}

// The printed texts that are not whole, each as "page n, name: text" and why.
inline QStringList cutTexts(const report::Layout& layout) {
    QStringList cut;
    for (size_t p = 0; p < layout.pages.size(); ++p) {
        std::vector<const report::Item*> texts;
        for (const report::Item& it : layout.pages[p].items) {
            if (it.kind != report::ElementKind::Label && it.kind != report::ElementKind::TextBox) continue;
            if (it.text.isEmpty()) continue;
            const QString where = QStringLiteral("page %1, %2: %3").arg(p + 1).arg(it.name, it.text);
            const QStringList lines = it.printedLines();
            if (lines.join(QString()) != it.text)
                cut << where + QStringLiteral(" (lines: ") + lines.join(u'|') + u')';
            for (const QString& line : lines)
                if (report::textWidth(it.font, line.trimmed()) > report::textRoom(it.rect.width()))
                    cut << where + QStringLiteral(" (wider than its box: ") + line + u')';
            if (printedArea(it).bottom() > layout.pageSize.height())
                cut << where + QStringLiteral(" (below the page)");
            texts.push_back(&it);
        }
        for (size_t i = 0; i < texts.size(); ++i)
            for (size_t j = i + 1; j < texts.size(); ++j)
                if (printedArea(*texts[i]).intersects(printedArea(*texts[j])))
                    cut << QStringLiteral("page %1: %2 “%3” runs into %4 “%5”")
                               .arg(p + 1)
                               .arg(texts[i]->name, texts[i]->text, texts[j]->name, texts[j]->text);
    }
    return cut;
}

} // namespace testing_support
