#include "company/doc_numbering.h"

#include "platform/vb/vb.h"

namespace company {

QString NextDocNumber(const QString& lastNumber, const QDate& date) {
    const QString month = date.toString(QStringLiteral("yyyyMM"));
    const QString last = vb::Trim(lastNumber);
    if (last.isEmpty() || last.left(6) != month) return month + QStringLiteral("0001");
    const int next = static_cast<int>(vb::Val(vb::Mid(last, 7, 4))) + 1;
    if (next > 9999) return QString();
    return month + QStringLiteral("%1").arg(next, 4, 10, QLatin1Char('0'));
}

QString LastDocNumber(db::Database& db, const QString& table, const QString& column, const QDate& date) {
    // Numbers begin with YYYYMM, so "not after the month" is "below the next month's prefix" as text;
    // this lets the engine answer from the column's index.
    const QString col = db.checkedColumn(table, column);
    const QString bound = date.addMonths(1).toString(QStringLiteral("yyyyMM"));
    return vb::Trim(
        db.scalar(QStringLiteral("SELECT max(%1) FROM %2 WHERE %1 < ?").arg(col, db.checkedTable(table)),
                  {bound})
            .toString());
}

QString StepDocNumber(db::Database& db, const QString& table, const QString& column, const QString& from,
                      const QDate& date, NumberStep step) {
    const QString col = db.checkedColumn(table, column);
    const QString bound = date.addMonths(1).toString(QStringLiteral("yyyyMM"));
    const QString n = vb::Trim(from);
    QString where = QStringLiteral("%1 < ?1");
    QVariantList params{bound};
    switch (step) {
    case NumberStep::Previous:
        // One upper bound, the lower of the two, so that the engine reads back from it: with both, it
        // would read back from one and test the other on every entry in between.
        where += QStringLiteral(" ORDER BY %1 DESC");
        if (n.compare(bound) < 0) params = {n};
        break;
    case NumberStep::Next:
        // n followed by blanks sorts below n + "!".
        where += QStringLiteral(" AND %1 >= ?2 ORDER BY %1");
        params << n + u'!';
        break;
    case NumberStep::First:
        where += QStringLiteral(" ORDER BY %1");
        break;
    }
    return vb::Trim(
        db.scalar((QStringLiteral("SELECT %1 FROM %2 WHERE ") + where + QStringLiteral(" LIMIT 1"))
                      .arg(col, db.checkedTable(table)),
                  params)
            .toString());
}

NewDocNumber NumberNewDocument(db::Database& db, const QString& table, const QString& column,
                               const QDate& workDate, const QString& documentName) {
    NewDocNumber r;
    r.lastNumber = LastDocNumber(db, table, column, workDate);
    r.number = NextDocNumber(r.lastNumber, workDate);
    if (r.number.isEmpty())
        r.refusal = QStringLiteral("本月已填制了9999张%1,已达到最大限制,不能再填制！").arg(documentName);
    return r;
}

} // namespace company
