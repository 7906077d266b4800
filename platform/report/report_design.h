#pragma once
// A banded report design: five sections in their fixed order (report header, page header, detail, page
// footer, report footer), each a height and its elements in stored order, addressed by name. Positions
// and sizes are in twips, relative to the section's top left corner.
#include <QString>
#include <array>
#include <vector>

namespace report {

enum class ElementKind { Label, TextBox, Line, Shape };
enum class Aggregate { None, Sum };

// Alignment codes of labels and text boxes.
enum Alignment : int { AlignLeft = 0, AlignRight = 1, AlignCentre = 2 };

struct Font {
    QString family = QStringLiteral("宋体");
    double pointSize = 9;
    bool bold = false;
};

struct Element {
    ElementKind kind = ElementKind::Label;
    QString name;
    int left = 0, top = 0, width = 0, height = 0;
    QString caption;   // a label's text; "%p" stands for this page's number, "%P" for the number of pages
    QString dataField; // a text box: the column it shows
    Aggregate aggregate = Aggregate::None; // Sum: the total of dataField over the report (page sections:
                                           // over the rows of that page)
    QString format;     // a text box: a number or date pattern (vb::Format); empty shows the value plainly
    bool whole = false; // a number, a date or a document number: printed on one line, never broken
    bool visible = true;
    int alignment = AlignLeft;
    Font font;

    // "RptLabel", "RptTextBox", "RptLine", "RptShape".
    QString typeName() const;
};

struct Section {
    QString name;
    int height = 0;
    std::vector<Element> elements;

    Element* find(const QString& name);
    const Element* find(const QString& name) const;
};

struct ReportDesign {
    enum Position : int { ReportHeader = 1, PageHeader = 2, Detail = 3, PageFooter = 4, ReportFooter = 5 };

    QString name;    // "DataReport3"
    QString caption; // the preview window's title
    int width = 0;   // the printed width, twips
    std::array<Section, 5> sections;

    // A section by its position 1 to 5; throws std::out_of_range otherwise.
    Section& section(int position);
    const Section& section(int position) const;
    // An element of a section by name, or nullptr.
    Element* element(int position, const QString& name);
    const Element* element(int position, const QString& name) const;
};

// Builders for designs written as data.
Element label(const QString& name, int left, int top, int width, int height, const QString& caption,
              Font font = {}, int alignment = AlignLeft, bool visible = true);
Element textBox(const QString& name, int left, int top, int width, int height, const QString& dataField,
                Font font = {}, int alignment = AlignLeft, bool visible = true);
// A line from (left, top) to (left + width, top + height): width 0 is vertical, height 0 horizontal.
Element line(const QString& name, int left, int top, int width, int height, bool visible = true);
Element shape(const QString& name, int left, int top, int width, int height, bool visible = true);

} // namespace report
