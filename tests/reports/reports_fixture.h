#pragma once
// A signed-in commercial company with its fresh database, a small table of known fields, and helpers to
// read back exported workbooks and to keep painted reports when NUMORA_SCREENSHOTS is set.
#include "core/hand_over.h"
#include "core/session.h"
#include "platform/db/database.h"
#include "reports/print_field_chooser.h"
#include "reports/report_recordset.h"
#include "tests/support/program_fixture.h"

#include <QDate>
#include <QProcess>
#include <QVariantList>
#include <QXmlStreamReader>
#include <map>

namespace reports_tests {

class ReportsTest : public testing_support::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        reports::registerPrintAndExport();
        reports::ReportRs().close();
        openCompany(QStringLiteral("甲公司"), core::CommercialKind);
    }
    void TearDown() override {
        reports::ReportRs().close();
        ProgramFolderTest::TearDown();
    }
    db::Database& db() { return *core::session().Db; }

    // 客户资料 row: 单位名称, 电话号码, 登记日期, 性质; the other fields blank.
    void addPartner(const QString& name, const QString& phone, const QDate& date, const QString& kind) {
        QVariantList v;
        const QString b = QStringLiteral(" ");
        v << b << name << b << b << phone << b << b << b << b << b << b << b << b << date << b << kind << b;
        db().exec(QStringLiteral("INSERT INTO 客户资料 VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"), v);
    }
};

// One cell of a worksheet as the file holds it: its type attribute ("" for a number, "inlineStr", "s"
// ...), its style index and its text or value.
struct Cell {
    QString type;
    QString style;
    QString text;
};
using Sheet = std::map<QString, Cell>; // by reference, "A1"

inline QByteArray unzipEntry(const QString& file, const QString& entry) {
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), file, entry});
    p.waitForFinished(60000);
    return p.readAllStandardOutput();
}

inline Sheet readSheet(const QString& file) {
    Sheet sheet;
    QXmlStreamReader x(unzipEntry(file, QStringLiteral("xl/worksheets/sheet1.xml")));
    QString ref;
    Cell cell;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == QLatin1String("c")) {
            ref = x.attributes().value(QLatin1String("r")).toString();
            cell = Cell{x.attributes().value(QLatin1String("t")).toString(),
                        x.attributes().value(QLatin1String("s")).toString(), QString()};
        } else if (x.isStartElement() && (x.name() == QLatin1String("t") || x.name() == QLatin1String("v"))) {
            cell.text += x.readElementText();
        } else if (x.isEndElement() && x.name() == QLatin1String("c")) {
            sheet[ref] = cell;
        }
    }
    return sheet;
}

} // namespace reports_tests
