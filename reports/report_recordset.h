#pragma once
// The report recordset `ReportRs`: the rows a report preview reads, opened on the report connection just
// before the preview and closed when the preview closes or its setup is cancelled.
#include "platform/db/bound_sql.h"
#include "platform/report/report_data.h"

#include <optional>

namespace db {
class Database;
}

namespace reports {

class ReportRecordset {
  public:
    bool isOpen() const { return data_.has_value(); }
    // Reads the rows of the source; throws db::DbError and stays closed when the engine refuses it.
    void open(db::Database& connection, const db::BoundSql& source);
    void close() { data_.reset(); }
    // The rows; empty when closed.
    const report::ReportData& data() const;

  private:
    std::optional<report::ReportData> data_;
};

ReportRecordset& ReportRs();

} // namespace reports
