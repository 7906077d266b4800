#pragma once
// What differs between the editions' pick list ("Form8") and text-entry box ("Form13"): both dialogs take
// these from their opener, by default the edition's (`Edition::pickList`, `Edition::textEntry`).
#include "core/schema_names.h"

#include <QString>
#include <QStringList>

namespace core {

struct PickListOptions {
    // Partners are listed by the kind `CustomerFilter` names until "显示所有单位" is ticked; otherwise
    // every partner (the shop keeps no partner kinds).
    bool partnerKinds = true;
    // A typed search text that is no number is written as typed; otherwise only when the table holds it
    // (the condition query asks for it as typed in either edition).
    bool typedTextAsTyped = false;
    // The leading toolbar button carries the caption "选择"; otherwise it is a bare placeholder.
    bool captionedFirstButton = true;
    // The tables whose rows the table browser adds: from the offer made for an empty table, and from
    // "增加". 产品明细 goes to the product catalogue from "增加" in either edition.
    QStringList browserForEmptyTable = {tables::Staff,    tables::Partners,   tables::StockInKinds,
                                        tables::Products, tables::Shippers,   tables::StockOutKinds,
                                        tables::Projects, tables::Warehouses, tables::BankAccounts};
    QStringList browserForAdd = {tables::Partners,
                                 tables::Staff,
                                 tables::StockInKinds,
                                 tables::StockOutKinds,
                                 tables::Shippers,
                                 tables::Projects,
                                 tables::Warehouses,
                                 tables::PayableSettlements,
                                 tables::ReceivableSettlements,
                                 tables::BankAccounts};

    static PickListOptions store() {
        PickListOptions o;
        o.partnerKinds = false;
        o.typedTextAsTyped = true;
        o.captionedFirstButton = false;
        o.browserForEmptyTable = {tables::Staff, tables::Partners, tables::Products};
        o.browserForAdd = {tables::Partners, tables::Staff, tables::Warehouses, tables::ReceivableSettlements,
                           tables::BankAccounts};
        return o;
    }
};

struct TextEntryOptions {
    // Enter in the box accepts the text as "选择" does; otherwise it starts a new line.
    bool enterAccepts = false;
    bool captionedFirstButton = true;

    static TextEntryOptions store() { return {true, false}; }
};

} // namespace core
