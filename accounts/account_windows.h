#pragma once
// Opening the account windows from other folders: a ledger for a partner in a mode, the cash and bank
// journal with a preset kind and description, and the project list; and their registry names.
#include "accounts/account_ledger.h"
#include "accounts/cash_bank_journal.h"
#include "accounts/ledger_rules.h"

#include <QString>

class QWidget;

namespace accounts {

// The print field chooser and the Excel export window by their registry names; the print and export
// buttons of these windows are disabled in a program that does not register them.
inline const QString PrintWindowName = QStringLiteral("PrintFieldChooser");
inline const QString ExportWindowName = QStringLiteral("ExcelExportRunner");

// Opens the ledger modally over `owner` in `action` ("增加", or "支付" / "收回"), for `party` when it is
// not empty (trimmed); the ledger hands nothing back. Sets `AccountAction` and `AccountParty`.
void OpenLedger(QWidget* owner, LedgerKind kind, const QString& party, const QString& action,
                const LedgerOptions& options = {});
// Opens the ledger with the hand-over values as the caller left them (the main window's commands).
void OpenLedgerWindow(QWidget* owner, LedgerKind kind, const LedgerOptions& options = {});
// Opens the cash and bank journal modally; `kind` -1 or 0..3 presets 资金性质, `description` 摘要内容.
void OpenCashBankJournal(QWidget* owner, int kind = -1, const QString& description = QString(),
                         const CashJournalOptions& options = {});
// What the cash journal is opened with through the registry (the ledger's offer to post there): the
// journal's registered options type.
struct CashJournalOpening {
    int kind = -1;       // as OpenCashBankJournal's
    QString description; // as OpenCashBankJournal's
};
void OpenProjectAccounting(QWidget* owner);
// Makes the cash and bank journal of the edition's options known to the shared windows by its registry
// name (`core::windows::CashBankJournal`), opened with a `CashJournalOpening`.
void registerAccountWindows(const CashJournalOptions& options = {});

} // namespace accounts
