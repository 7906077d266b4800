/*
 * Implements the design's lookups and builders: the type name of each element kind, element lookup
 * by name within a section ignoring case, access to the five sections by 1-based position with a
 * range check, and builders that fill an element's kind, name, box and visibility through make
 * before adding their own fields.
 */
#include "platform/report/report_design.h"

#include <stdexcept>

namespace report {

QString Element::typeName() const {
    switch (kind) {
    case ElementKind::Label:
        return QStringLiteral("RptLabel");
    case ElementKind::TextBox:
        return QStringLiteral("RptTextBox");
    case ElementKind::Line:
        return QStringLiteral("RptLine");
    case ElementKind::Shape:
        return QStringLiteral("RptShape");
    }
    // Reached only when kind holds a value outside the four kinds: the name is then empty.
    return {};
}

Element* Section::find(const QString& n) {
    // When names differ only in case, the first in stored order wins.
    for (Element& e : elements)
        if (e.name.compare(n, Qt::CaseInsensitive) == 0) return &e;
    return nullptr;
}

const Element* Section::find(const QString& n) const {
    // The const overloads reuse the non-const ones; nothing is changed through the cast.
    return const_cast<Section*>(this)->find(n);
}

Section& ReportDesign::section(int position) {
    // Position 1 is sections[0], so Detail, 3, is sections[2]; 0 or 6 throws.
    if (position < 1 || position > 5) throw std::out_of_range("report section position");
    return sections[position - 1];
}

const Section& ReportDesign::section(int position) const {
    return const_cast<ReportDesign*>(this)->section(position);
}

Element* ReportDesign::element(int position, const QString& n) {
    return section(position).find(n);
}

const Element* ReportDesign::element(int position, const QString& n) const {
    return section(position).find(n);
}

namespace {
// Fields not set here keep Element's defaults, which is all lines and shapes get: no aggregate, an
// empty format, not whole, left aligned.
Element make(ElementKind kind, const QString& name, int left, int top, int width, int height, bool visible) {
    Element e;
    e.kind = kind;
    e.name = name;
    e.left = left;
    e.top = top;
    e.width = width;
    e.height = height;
    e.visible = visible;
    return e;
}
} // namespace

Element label(const QString& name, int left, int top, int width, int height, const QString& caption,
              Font font, int alignment, bool visible) {
    Element e = make(ElementKind::Label, name, left, top, width, height, visible);
    e.caption = caption;
    e.font = font;
    e.alignment = alignment;
    return e;
}

Element textBox(const QString& name, int left, int top, int width, int height, const QString& dataField,
                Font font, int alignment, bool visible) {
    Element e = make(ElementKind::TextBox, name, left, top, width, height, visible);
    e.dataField = dataField;
    e.font = font;
    e.alignment = alignment;
    return e;
}

Element line(const QString& name, int left, int top, int width, int height, bool visible) {
    return make(ElementKind::Line, name, left, top, width, height, visible);
}

Element shape(const QString& name, int left, int top, int width, int height, bool visible) {
    return make(ElementKind::Shape, name, left, top, width, height, visible);
}

} // namespace report
