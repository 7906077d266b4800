/*
 * Keeps one report's rows in an optional, so being open means holding data; ReportRs returns the
 * single shared instance.
 */
#include "reports/report_recordset.h"

namespace reports {

void ReportRecordset::open(db::Database& connection, const db::BoundSql& source) {
    // Reset first, so that a read that throws leaves the recordset closed rather than holding
    // older rows.
    data_.reset();
    data_ = report::ReportData::read(connection, source);
}

const report::ReportData& ReportRecordset::data() const {
    static const report::ReportData none;
    return data_ ? *data_ : none;
}

ReportRecordset& ReportRs() {
    static ReportRecordset rs;
    return rs;
}

} // namespace reports
