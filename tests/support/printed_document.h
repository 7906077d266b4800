#pragma once
// What a printed stock-in or stock-out document shows of its figures, dates and numbers: each whole on one
// line, in its designed type, in the layout and in the printed file's text.
#include "platform/report/report_layout.h"
#include "tests/support/print_to_pdf.h"
#include "tests/support/printed_whole.h"

#include <QRegularExpression>
#include <gtest/gtest.h>
#include <map>

namespace testing_support {

// The values that do not stand whole on one line of a printed file's text (as pdfText gives it): a value
// broken across lines, or with another figure run onto it, is not found between non-figures.
inline QStringList notWholeIn(const QString& pdfText, const QStringList& values) {
    QStringList missing;
    for (const QString& v : values) {
        const QRegularExpression whole(QStringLiteral("(?<![0-9.])") + QRegularExpression::escape(v) +
                                       QStringLiteral("(?![0-9.])"));
        if (!whole.match(pdfText).hasMatch()) missing << v;
    }
    return missing;
}

// Checks a printed document's one page and its file: no text cut or run into another; every figure (the
// lines' 数量, 单价, 总价 and their sums), the document number, the date and the page numbers on one line
// in its designed type size; each of `shown` among them; all of them whole in the file's text.
inline void expectFiguresPrintedWhole(const report::Layout& pages, const QString& pdf,
                                      const QStringList& shown) {
    ASSERT_EQ(pages.pages.size(), 1u);
    EXPECT_EQ(cutTexts(pages), QStringList());
    const std::map<QString, double> sizes{{"Text4", 10.5},     {"Text7", 10.5},     {"Text5", 10.5},
                                          {"Function1", 10.5}, {"Function2", 10.5}, {"Label18", 10.5},
                                          {"Label19", 10.5},   {"Label3", 9},       {"Label6", 9}};
    QStringList whole;
    for (const report::Item& i : pages.pages[0].items) {
        const auto size = sizes.find(i.name);
        if (size == sizes.end() || i.text.isEmpty()) continue;
        whole << i.text;
        EXPECT_EQ(i.printedLines(), QStringList{i.text}) << i.name.toStdString();
        EXPECT_EQ(i.font.pointSize, size->second) << i.name.toStdString() << ": " << i.text.toStdString();
    }
    for (const QString& v : shown)
        EXPECT_TRUE(whole.contains(v)) << v.toStdString() << "\n" << whole.join(u'|').toStdString();
    const QString text = pdfText(pdf);
    EXPECT_EQ(notWholeIn(text, whole), QStringList()) << text.toStdString();
}

} // namespace testing_support
