/*
 * Opens the ledger and the cash and bank journal as modal windows. It also registers the journal
 * under its registry name, so a ledger can open it with a kind and a description.
 */
#include "accounts/account_windows.h"

#include "accounts/account_ledger.h"
#include "accounts/cash_bank_journal.h"
#include "core/hand_over.h"
#include "core/window_openers.h"
#include "platform/ui/modal.h"
#include "platform/vb/vb.h"

#include <QLineEdit>

namespace accounts {

void OpenLedgerWindow(QWidget* owner, LedgerKind kind, const LedgerOptions& options) {
    // The window lives on the stack; showModal returns after it closes.
    AccountLedger w(kind, owner, options);
    ui::showModal(&w);
}

void OpenLedger(QWidget* owner, LedgerKind kind, const QString& party, const QString& action,
                const LedgerOptions& options) {
    auto& h = core::handOver();
    h.AccountAction = action;
    // A blank party keeps whatever AccountParty already held.
    if (!vb::Trim(party).isEmpty()) h.AccountParty = vb::Trim(party);
    OpenLedgerWindow(owner, kind, options);
}

void OpenCashBankJournal(QWidget* owner, int kind, const QString& description,
                         const CashJournalOptions& options) {
    // The window reads the kind while it loads, before the description is written into it.
    core::handOver().CashBankKind = kind;
    CashBankJournal w(owner, options);
    if (!description.isEmpty()) w.Text1[4]->setText(description);
    ui::showModal(&w);
}

void registerAccountWindows(const CashJournalOptions& options) {
    core::registerWindowOpener<CashJournalOpening>(
        core::windows::CashBankJournal, [options](QWidget* owner, const CashJournalOpening& o) {
            OpenCashBankJournal(owner, o.kind, o.description, options);
        });
}

} // namespace accounts
