#pragma once
// A report laid out on pages: every printed element as a positioned item with its final text, page
// numbers and sums filled in. Plain data, so tests read it without a screen; painting only draws it.
#include "platform/report/report_data.h"
#include "platform/report/report_design.h"

#include <QRect>
#include <QSize>
#include <QStringList>
#include <vector>

namespace report {

// Paper and margins in twips; the design's width is centred between the side edges.
struct PageSetup {
    int pageWidth = 11906; // A4 portrait
    int pageHeight = 16838;
    int topMargin = 567;
    int bottomMargin = 567;
};

// A long list holds millions of items: the fields are in an order that leaves no gap between them.
struct Item {
    ElementKind kind = ElementKind::Label;
    int section = 0; // its section's position
    QString name;    // the element it comes from
    QRect rect;      // on the page, twips; a text of several lines is that much taller than designed
    QString text;
    QStringList lines; // the lines a text wraps into; empty when it prints on one line
    int alignment = AlignLeft;
    Font font;

    // The text as printed: its one line, or the lines it wraps into (none for no text).
    QStringList printedLines() const;
};

struct Page {
    std::vector<Item> items;
    // The texts of the page's labels and text boxes, top to bottom, left to right.
    QStringList texts() const;
    const Item* find(const QString& name) const; // the first item of that element
    int count(const QString& name) const;
};

struct Layout {
    QSize pageSize; // twips
    std::vector<Page> pages;
};

// Lays the rows out: the report header once at the top of the first page, the page header at the top and
// the page footer at the bottom of every page, one detail band per row while it fits, and the report
// footer once after the last row: on a new page only when what it prints (its texts of more than blanks,
// its lines and frames, down to the lowest of them) does not fit below the last row, so a footer that
// prints nothing never adds a page. "%p" and "%P" in labels become
// the page's number and the number of pages. A text wider than its box (less the inset on each side) is
// never cut: it wraps in its box, which grows by a line each; its band grows as much, what lies below the
// grown box moving down and the lines and frames that reach below it stretching. A whole text
// (Element::whole) never wraps: wider than its box, it prints on one line in the largest smaller type that
// fits (fittingFont). A page number is never broken: its label widens to hold it on one line in the part of
// its box where no other text of its line begins, and whatever begins right of the label's left edge on its
// line (inside its box or after it) moves right as much, keeping its distance from the number. Throws
// std::invalid_argument when a shown text box names a column the data lacks.
Layout paginate(const ReportDesign& design, const ReportData& data, const PageSetup& setup = {});

// The text a text box shows for a value.
QString displayText(const QVariant& value, const QString& format = QString());

} // namespace report
