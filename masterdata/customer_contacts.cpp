/*
 * Shows and edits the contacts of one partner in a grid. The constructor reads the company from
 * the hand-over state and checks the operator level, builds the toolbar whose keys
 * Toolbar1_ButtonClick dispatches, and loads the list through showList. Adding and deleting need
 * full rights and reload the list afterwards. Printing passes the same query's record source to
 * the print-field chooser. Closing, by "退出" or by Esc, goes through quit, which copies the first
 * contact onto the named partner row before accepting.
 */
#include "masterdata/customer_contacts.h"
#include "core/schema_names.h"
#include "core/window_openers.h"

#include "core/hand_over.h"
#include "core/level_guard.h"
#include "core/messages.h"
#include "core/session.h"
#include "masterdata/partner_contacts.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/keyed_toolbar.h"
#include "platform/prompts/prompts.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_setup.h"
#include "platform/vb/vb.h"
#include "reports/print_field_chooser.h"

#include <QLabel>
#include <QStyle>

namespace masterdata {
namespace {

using core::tell;

} // namespace

CustomerContacts::CustomerContacts(QWidget* owner, std::optional<qint64> partnerRow)
    : QDialog(owner), partnerRow_(partnerRow) {
    setObjectName(QStringLiteral("Form26"));
    setWindowTitle(QStringLiteral("客户资料—联系人"));
    company_ = core::handOver().ContactCompany;
    // A trimmed level of "1" is full rights: only then is the grid editable and the first contact
    // taken over on closing.
    fullRights_ = vb::Trim(core::session().OperatorLevel) == QLatin1String("1");

    Toolbar1 = new ui::KeyedToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setIconSize(QSize(16, 16));
    Toolbar1->addGap(QString());
    Toolbar1->addButton(QStringLiteral("Add"), QStringLiteral("增加"), QStringLiteral("增加联系人"))
        ->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    Toolbar1->addGap(QString());
    Toolbar1->addButton(QStringLiteral("Dele"), QStringLiteral("删除"), QStringLiteral("删除表格当前内容"))
        ->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    Toolbar1->addGap(QString());
    Toolbar1->addButton(QStringLiteral("Print"), QStringLiteral("打印"), QStringLiteral("打印表格内容"))
        ->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
    Toolbar1->addButton(QStringLiteral("Quit"), QStringLiteral("退出"), QStringLiteral("退出"))
        ->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    connect(Toolbar1, &ui::KeyedToolBar::buttonClick, this, &CustomerContacts::Toolbar1_ButtonClick);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    DBGrid1 = new ui::DataGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setEditable(fullRights_);
    // Column 0 stays hidden; an attempt to resize it is answered by DBGrid1_ColResize.
    DBGrid1->keepColumnHidden(0);
    connect(DBGrid1, &ui::DataGrid::hiddenColumnResize, this, &CustomerContacts::DBGrid1_ColResize);

    Toolbar1->setGeometry(0, 0, ui::twips(9540), ui::twips(615));
    Label1->setGeometry(ui::twipsRect(120, 700, 9300, 300));
    DBGrid1->setGeometry(ui::twipsRect(120, 1040, 9300, 3580));
    setFixedSize(ui::twips(9540), ui::twips(4740));
    ui::setupFixedDialog(this, ui::CloseBox::Hidden);

    Label1->setText(ContactsLabel(company_));
    showList(false);
    DBGrid1->setFocus();
}

void CustomerContacts::showList(bool last) {
    auto& db = core::session().Db;
    // With no open database the grid keeps what it shows.
    if (!db) return;
    try {
        DBGrid1->setRecordset(ContactsOf(company_).open(*db));
    } catch (const db::DbError& e) {
        prompts::prompts().message(e.message(), prompts::Icon::Error, core::session().AppTitle);
        return;
    }
    // After an add the grid goes to the last row; the current row is then selected again at column
    // 1, past the hidden column 0.
    if (last) DBGrid1->moveLast();
    DBGrid1->setCurrentRow(DBGrid1->currentRow(), 1);
}

void CustomerContacts::Toolbar1_ButtonClick(const QString& key) {
    const QString k = vb::Trim(key);
    // A pending cell edit is committed first, so deleting, printing and closing see the typed
    // value.
    DBGrid1->commitEdit();
    if (k == QLatin1String("Add"))
        addContact();
    else if (k == QLatin1String("Dele"))
        deleteContact();
    else if (k == QLatin1String("Print"))
        print();
    else if (k == QLatin1String("Quit"))
        quit();
}

void CustomerContacts::addContact() {
    if (!core::requireFullRights()) return;
    try {
        AddBlankContact(*core::session().Db, company_);
    } catch (const db::DbError& e) {
        prompts::prompts().message(e.message(), prompts::Icon::Error, core::session().AppTitle);
        return;
    }
    showList(true);
    DBGrid1->setFocus();
}

void CustomerContacts::deleteContact() {
    if (!core::requireFullRights()) return;
    // An empty list is answered with NoContactsText instead of a question.
    if (DBGrid1->rowCount() == 0) {
        tell(NoContactsText);
        return;
    }
    const QString name = vb::Trim(DBGrid1->currentText(core::columns::ContactPerson));
    if (!prompts::prompts().question(QStringLiteral("你确定删除：“") + name + QStringLiteral("”吗？"),
                                     core::session().AppTitle))
        return;
    try {
        // The recordset is moved to the grid's current row so that the record deleted is the one
        // on screen. An error is reported, and the list is reloaded either way.
        DBGrid1->recordset().moveTo(DBGrid1->currentRow());
        DBGrid1->recordset().deleteCurrent();
    } catch (const db::DbError& e) {
        prompts::prompts().message(e.message(), prompts::Icon::Error, core::session().AppTitle);
    }
    showList(false);
    DBGrid1->setFocus();
}

void CustomerContacts::print() {
    auto& h = core::handOver();
    h.PrintTable = ContactTable;
    // The print query is the list's own query, so the printout holds the same contacts.
    h.PrintSql = ContactsOf(company_).recordSource(*core::session().Db);
    core::openRegisteredWindow(core::windows::PrintFieldChooser, this);
}

void CustomerContacts::quit() {
    // The flag keeps quit from running twice, for example when "退出" is followed by a reject.
    if (closing_) return;
    closing_ = true;
    hide();
    DBGrid1->commitEdit();
    // The pending edit is committed before the takeover reads the contacts back from the database.
    DBGrid1->moveFirst();
    if (fullRights_ && partnerRow_) {
        try {
            // A failed takeover is reported, but the dialog still closes.
            TakeOverFirstContact(*core::session().Db, company_, *partnerRow_);
        } catch (const db::DbError& e) {
            prompts::prompts().message(e.message(), prompts::Icon::Error, core::session().AppTitle);
        }
    }
    QDialog::accept();
}

void CustomerContacts::reject() {
    quit();
}

// Answers a resize of the hidden column, whatever column is passed.
void CustomerContacts::DBGrid1_ColResize(int) {
    tell(QStringLiteral("不能改变这一列的宽度！"));
}

} // namespace masterdata
