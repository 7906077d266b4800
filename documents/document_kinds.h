#pragma once
// The kinds a document window opens a new document as: the name its opener hands over (`DocTypeName`), the
// large title, the kind written into its lines and whether the cash box shows.
#include <QString>
#include <optional>
#include <vector>

namespace documents {

struct DocumentKind {
    QString docType;
    QString title;
    QString category;
    bool cashBox = false;
};
using KindTable = std::vector<DocumentKind>;

// The kind of the name; none for a name outside the table.
std::optional<DocumentKind> KindNamed(const KindTable& kinds, const QString& docType);
// The title of a stored document from the kind of its lines (trimmed); none outside the table.
std::optional<QString> TitleOfKind(const KindTable& kinds, const QString& category);

} // namespace documents
