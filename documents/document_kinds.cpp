/*
 * Looks up document kinds by a linear scan of the table, returning the first match. KindNamed
 * compares the hand-over name exactly; TitleOfKind trims only the given category.
 */
#include "documents/document_kinds.h"

#include "platform/vb/vb.h"

namespace documents {

std::optional<DocumentKind> KindNamed(const KindTable& kinds, const QString& docType) {
    for (const DocumentKind& k : kinds)
        if (docType == k.docType) return k;
    return std::nullopt;
}

std::optional<QString> TitleOfKind(const KindTable& kinds, const QString& category) {
    const QString c = vb::Trim(category);
    for (const DocumentKind& k : kinds)
        if (c == k.category) return k.title;
    return std::nullopt;
}

} // namespace documents
