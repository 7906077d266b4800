#include "accounts/account_windows.h"

#include "accounts/account_ledger.h"
#include "accounts/cash_bank_journal.h"
#include "accounts/project_accounting.h"
#include "core/hand_over.h"
#include "core/window_openers.h"
#include "platform/ui/modal.h"
#include "platform/vb/vb.h"

#include <QLineEdit>

namespace accounts {

void OpenLedgerWindow(QWidget* owner, LedgerKind kind) {
    AccountLedger w(kind, owner);
    ui::showModal(&w);
}

void OpenLedger(QWidget* owner, LedgerKind kind, const QString& party, const QString& action) {
    auto& h = core::handOver();
    h.AccountAction = action;
    if (!vb::Trim(party).isEmpty()) h.AccountParty = vb::Trim(party);
    OpenLedgerWindow(owner, kind);
}

void OpenCashBankJournal(QWidget* owner, int kind, const QString& description) {
    // The window reads the kind while it loads, before the description is written into it.
    core::handOver().CashBankKind = kind;
    CashBankJournal w(owner);
    if (!description.isEmpty()) w.Text1[4]->setText(description);
    ui::showModal(&w);
}

void registerAccountWindows() {
    core::registerWindowOpener(
        core::windows::CashBankJournal, core::OptionsOpener([](QWidget* owner, const core::WindowOptions& o) {
            OpenCashBankJournal(owner, o.value(core::windows::CashKindOption, -1).toInt(),
                                o.value(core::windows::DescriptionOption).toString());
        }));
}

void OpenProjectAccounting(QWidget* owner) {
    ProjectAccounting w(owner);
    ui::showModal(&w);
}

} // namespace accounts
