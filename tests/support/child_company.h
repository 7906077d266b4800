#pragma once
// The start of the child programs the tests run: the program folder named on the command line, the
// program's end handled by `onEnd`, and the session of a commercial company at a working date, ready for
// company::LoadCompanyDatabase (header only: the children link no test support).
#include "core/session.h"
#include "platform/os/program.h"

#include <QDate>
#include <QString>
#include <functional>

namespace testing_support {

inline core::Session& startChildSession(const char* programFolder, const char* company, const QDate& workDate,
                                        std::function<void(int)> onEnd) {
    os::setProgramFolder(QString::fromLocal8Bit(programFolder));
    os::setProgramEndHandler(std::move(onEnd));
    auto& s = core::session();
    s.DataPath = os::programFolder() + QStringLiteral("/DATA/");
    s.CompanyName = QString::fromLocal8Bit(company);
    s.CompanyKind = core::CommercialKind;
    s.WorkDate = workDate;
    return s;
}

} // namespace testing_support
