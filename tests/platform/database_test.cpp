/*
 * Tests the database layer over password-protected files. It covers opening files, including the
 * engine's limit on path length, table and column metadata, identifier quoting, Jet-style SQL
 * functions, recordsets, caching of the schema and of compiled statements, busy locks, nested
 * transactions, backups and file copies, change stamps, and attached files. DbFixture::make opens
 * or creates 测试.mdb in a temporary folder and adds a five-column 产品 table; tests that reopen the
 * same file use path(). Some tests call the engine directly, through handle() or sqlite3
 * functions, to compare the engine's behaviour with the layer's.
 */
#include "platform/db/database.h"
#include "platform/db/path_limit.h"
#include "platform/db/recordset.h"
#include "platform/db/statement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sqlite3.h>

using namespace db;

namespace {
struct DbFixture : ::testing::Test {
    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("测试.mdb")); }
    // The columns of 产品 are Text, Double, Date, Memo and Long, in that order, as
    // TablesKeepColumnOrderAndTypes checks.
    std::unique_ptr<Database> make() {
        auto d = Database::open(path(), QStringLiteral("384961"), Database::Mode::OpenOrCreate);
        d->createTable(QStringLiteral("产品"), {{QStringLiteral("名称"), FieldType::Text},
                                                {QStringLiteral("数量"), FieldType::Double},
                                                {QStringLiteral("日期"), FieldType::Date},
                                                {QStringLiteral("备注"), FieldType::Memo},
                                                {QStringLiteral("级别"), FieldType::Long}});
        return d;
    }
};
} // namespace

TEST_F(DbFixture, FileOpensOnlyWithItsPassword) {
    // Creates the file and closes it at once, so the opens below find an existing file in the
    // default mode.
    make().reset();
    EXPECT_NO_THROW(Database::open(path(), QStringLiteral("384961")));
    try {
        Database::open(path(), QStringLiteral("wrong"));
        FAIL() << "opened with a wrong password";
    } catch (const DbError& e) {
        // A wrong password must be reported with the code NotValidPassword, not as a general open
        // failure.
        EXPECT_EQ(e.code(), NotValidPassword);
    }
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // An unencrypted SQLite file begins with this text, so its absence from the raw bytes shows
    // the contents are not stored in plain form.
    EXPECT_FALSE(f.readAll().contains("SQLite format")); // encrypted on disk
}

TEST_F(DbFixture, MissingFileOrFolderIsReported) {
    // Without OpenOrCreate, a file that does not exist is an error. With OpenOrCreate, a folder
    // that does not exist is still an error.
    EXPECT_THROW(Database::open(path(), QStringLiteral("x")), DbError);
    EXPECT_THROW(Database::open(dir.filePath(QStringLiteral("no/such.mdb")), QStringLiteral("x"),
                                Database::Mode::OpenOrCreate),
                 DbError);
}

namespace {

// Whether the engine itself opens a database by that path and writes to it through its side file.
bool engineOpens(const QString& path) {
    // Each step runs only if the one before returned SQLITE_OK, and the handle is closed in every
    // case. The CREATE and INSERT force a write, so a path the engine opens but cannot write
    // through still counts as failing.
    sqlite3* raw = nullptr;
    int rc =
        sqlite3_open_v2(path.toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_key(raw, "384961", 6);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(raw, "CREATE TABLE t(a); INSERT INTO t VALUES (1)", nullptr, nullptr, nullptr);
    sqlite3_close_v2(raw);
    return rc == SQLITE_OK;
}

// Removes the file a path led to, through a link at its name, and leaves the link.
void removeFileAt(const QString& path) {
    // canonicalFilePath follows links and is empty when nothing exists at the path, so a missing
    // file is skipped.
    const QString real = QFileInfo(path).canonicalFilePath();
    if (!real.isEmpty()) QFile::remove(real);
}

// Nested folders below `root` whose path takes `bytes` bytes.
QString folderOf(const QString& root, qsizetype bytes, QChar letter) {
    // Adds 61-byte steps ("/" plus 60 letters) while more than 62 bytes remain, then one last
    // folder sized so the whole path is exactly `bytes` bytes. For example, a 40-byte root asked
    // for 400 bytes takes five steps to reach 345 bytes, then gets "/" and 54 letters. Returns an
    // empty string when the folders cannot be made.
    QString folder = root;
    while (bytes - folder.toUtf8().size() > 62)
        folder += u'/' + QString(60, letter);
    folder += u'/' + QString(bytes - folder.toUtf8().size() - 1, letter);
    return QDir().mkpath(folder) ? folder : QString();
}

} // namespace

// The engine opens a database by a path of 504 bytes at most (its side files take 8 more), the path as it
// is handed: absolute from the current folder, nothing cleaned, no link among its folders followed (a link
// at the file's own name is). One longer is refused as a path too long, never as a file that cannot be
// reached, and nothing is made there. Each case is put to the engine itself, and the program agrees with it.
TEST_F(DbFixture, ADatabasePathOverTheEnginesLimitIsRefusedAsTooLong) {
    // deep is a 400-byte folder for paths near the limit, beyond is a 520-byte folder past the
    // limit, and shallow is a short folder. toBeyond is a short link to beyond, and toShallow is a
    // link inside deep that points to shallow.
    const QString deep = folderOf(dir.path(), 400, u'd');
    const QString beyond = folderOf(dir.path(), 520, u'e');
    const QString shallow = dir.filePath(QStringLiteral("浅"));
    ASSERT_FALSE(deep.isEmpty());
    ASSERT_FALSE(beyond.isEmpty());
    ASSERT_TRUE(QDir().mkpath(shallow));
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("旁"))));
    const QString toBeyond = dir.filePath(QStringLiteral("捷径")), toShallow = deep + QStringLiteral("/链");
    ASSERT_TRUE(QFile::link(beyond, toBeyond));
    ASSERT_TRUE(QFile::link(shallow, toShallow));
    // A name that ends a path begun with `folder` and "/" at `bytes` bytes.
    const auto endingAt = [](const QString& folder, qsizetype bytes) {
        // Names are made of ASCII f's, one byte each, so the name's length is whatever bytes
        // remain after the folder and the slash. For a 400-byte folder and a 504-byte path, that
        // is 103 letters.
        const qsizetype name = bytes - folder.toUtf8().size() - 1;
        EXPECT_GT(name, 0) << "no room for a name";
        return QString(name, u'f');
    };
    const auto at = [&](const QString& folder, qsizetype bytes) {
        return folder + u'/' + endingAt(folder, bytes);
    };
    // The same folder written with a step down and back up, and with a doubled "/".
    const QString roundabout = deep + QStringLiteral("/回/../回");
    ASSERT_TRUE(QDir().mkpath(deep + QStringLiteral("/回")));
    // doubled ends in "/", so at() adds a second slash, one byte that cleaning the path would
    // remove.
    const QString doubled = deep + u'/';
    // Links at the file's own name: a short one to a file beyond the limit, a long one to a short path.
    const QString shortLinkedName = dir.filePath(QStringLiteral("名"));
    // The engine follows a link at the file's own name. The short link is therefore refused and
    // the long one opens, and removeFileAt later removes the file made through it at 近.mdb.
    ASSERT_TRUE(QFile::link(at(deep, 505), shortLinkedName));
    const QString longLinkedName = at(deep, 510);
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("近.mdb")), longLinkedName));
    const struct {
        const char* what;
        QString path;
        bool opens;
        QString current = {}; // the current folder while the path is opened
    } cases[] = {
        {"at the limit", at(deep, 504), true},
        {"one byte over", at(deep, 505), false},
        {"a short path through a link to a folder beyond the limit", toBeyond + QStringLiteral("/f.mdb"),
         true},
        {"a path over the limit through a link to a short folder", at(toShallow, 505), false},
        {"at the limit through a link to a short folder", at(toShallow, 504), true},
        // "..", as the system takes it, is the parent of the link's target, not of the link.
        {"a step up from a link to a short folder", toShallow + QStringLiteral("/../旁/f.mdb"), true},
        {"over the limit as written, within it cleaned", at(roundabout, 505), false},
        {"over the limit with a doubled slash", at(doubled, 505), false},
        {"a relative path at the limit from the current folder", endingAt(deep, 504), true, deep},
        {"a relative path one byte over from the current folder", endingAt(deep, 505), false, deep},
        {"a short link at the file's name to a path over the limit", shortLinkedName, false},
        {"a link at the file's name over the limit to a short path", longLinkedName, true},
    };
    // The starting folder is saved and restored after each case, so the relative cases do not
    // change the folder for the cases after them.
    const QString home = QDir::currentPath();
    // books stays open across all cases; each case's file is attached to it under the alias x,
    // then detached.
    auto books = make();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.current.isEmpty()) {
            ASSERT_TRUE(QDir::setCurrent(c.current));
        }
        EXPECT_EQ(engineOpens(c.path), c.opens) << "the engine itself";
        // The file the engine made is removed, so Database::open starts with nothing at that path.
        removeFileAt(c.path);
        try {
            auto d = Database::open(c.path, QStringLiteral("384961"), Database::Mode::OpenOrCreate);
            d->createTable(QStringLiteral("t"), {{QStringLiteral("名称"), FieldType::Text}});
            d->exec(QStringLiteral("INSERT INTO t VALUES ('x')")); // through its side file
            EXPECT_TRUE(c.opens);
        } catch (const DbError& e) {
            EXPECT_FALSE(c.opens) << e.message().toStdString();
            EXPECT_EQ(e.code(), PathTooLong) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(c.path)) << e.message().toStdString();
            // On refusal nothing may be created at the path.
            EXPECT_FALSE(QFileInfo::exists(c.path));
        }
        // A second file is opened by the same rule.
        try {
            // Attaching must apply the same limit and report the same error code.
            books->attach(c.path, QStringLiteral("x"), QStringLiteral("384961"));
            EXPECT_EQ(books->scalar(QStringLiteral("SELECT 名称 FROM x.t")).toString(), QStringLiteral("x"));
            books->detach(QStringLiteral("x"));
            EXPECT_TRUE(c.opens);
        } catch (const DbError& e) {
            EXPECT_FALSE(c.opens) << e.message().toStdString();
            EXPECT_EQ(e.code(), PathTooLong) << e.message().toStdString();
        }
        // Removes the case's file before the next case, following a link at its name if there is
        // one.
        removeFileAt(c.path);
        ASSERT_TRUE(QDir::setCurrent(home));
    }
}

TEST_F(DbFixture, TablesKeepColumnOrderAndTypes) {
    auto d = make();
    // The second table joins 产品 in tables(). columns(产品) must report five columns whose types
    // match the ones createTable was given.
    d->createTable(QStringLiteral("第二"), {{QStringLiteral("a"), FieldType::Text}});
    EXPECT_EQ(d->tables(), (QStringList{QStringLiteral("产品"), QStringLiteral("第二")}));
    const ColumnList cols = d->columns(QStringLiteral("产品"));
    ASSERT_EQ(cols.size(), 5u);
    const FieldType expected[] = {FieldType::Text, FieldType::Double, FieldType::Date, FieldType::Memo,
                                  FieldType::Long};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(cols[i].type, expected[i]) << i;
    EXPECT_TRUE(d->hasTable(QStringLiteral("第二")));
    EXPECT_FALSE(d->hasTable(QStringLiteral("第三")));
}

TEST_F(DbFixture, ObjectKindComparesNamesAsTheEngineDoes) {
    // objectKind gives table, view or index for a name, and an empty string otherwise. Names are
    // expected to match with case folded only for ASCII letters, as in the engine. ÉMIS finds the
    // view Émis because only the ASCII letters MIS differ in case, while émis differs in a
    // non-ASCII letter and finds nothing. A trigger gets an empty kind, and tables() lists only
    // the table.
    auto d = make();
    d->exec(QStringLiteral("CREATE VIEW Émis AS SELECT 名称 FROM 产品"));
    d->exec(QStringLiteral("CREATE INDEX Idx_A ON 产品 (名称)"));
    d->exec(QStringLiteral("CREATE TRIGGER Trig AFTER INSERT ON 产品 BEGIN SELECT 1; END"));
    struct Case {
        const char* name;
        const char* kind;
    } const cases[] = {{"产品", "table"},  {"ÉMIS", "view"}, {"émis", ""}, {"idx_a", "index"},
                       {"IDX_A", "index"}, {"trig", ""},     {"无", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(d->objectKind(QString::fromUtf8(c.name)), QString::fromUtf8(c.kind)) << c.name;
    EXPECT_EQ(d->tables(), QStringList{QStringLiteral("产品")});
}

TEST_F(DbFixture, ValuesAreBoundAndReadBackTyped) {
    auto d = make();
    // This text contains a quote and a second statement. Because it is bound as a parameter, it is
    // stored as written and 产品 still exists.
    const QString hostile = QStringLiteral("x'); DROP TABLE 产品; --");
    d->exec(QStringLiteral("INSERT INTO 产品 VALUES (?,?,?,?,?)"),
            {hostile, 2.5, QDate(2026, 3, 5), QStringLiteral("0012"), 7});
    const auto rows = d->rows(QStringLiteral("SELECT * FROM 产品"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].toString(), hostile);
    EXPECT_EQ(rows[0][2].toDate(), QDate(2026, 3, 5));
    // The Memo's "0012" comes back as text with its leading zeros, and the Long column takes 7.
    EXPECT_EQ(rows[0][3].toString(), QStringLiteral("0012")); // text stays text
    EXPECT_EQ(
        d->scalar(QStringLiteral("SELECT count(*) FROM 产品 WHERE 名称=?"), {hostile.toUpper()}).toInt(), 1)
        << "text compares ignore case";
}

TEST_F(DbFixture, JetFunctionsInsideStatements) {
    auto d = make();
    // The name holds two spaces on each side, so Len gives 6 characters and Trim leaves two.
    // Format is expected to round 2.675 to "2.68", Val reads the leading 12 of '12abc', and in
    // 'yyyymmdd' mm stands for the month.
    d->exec(QStringLiteral("INSERT INTO 产品 (名称, 数量, 日期) VALUES (?,?,?)"),
            {QStringLiteral("  螺丝  "), 2.675, QDate(2026, 3, 5)});
    const auto r =
        d->rows(QStringLiteral("SELECT Trim(名称), Len(名称), Left(Trim(名称),1), Year(日期), Month(日期), "
                               "Format(数量,'0.00'), CDbl('12'), Val('12abc'), Format(日期,'yyyymmdd') "
                               "FROM 产品"))[0];
    EXPECT_EQ(r[0].toString(), QStringLiteral("螺丝"));
    EXPECT_EQ(r[1].toInt(), 6);
    EXPECT_EQ(r[2].toString(), QStringLiteral("螺"));
    EXPECT_EQ(r[3].toInt(), 2026);
    EXPECT_EQ(r[4].toInt(), 3);
    EXPECT_EQ(r[5].toString(), QStringLiteral("2.68"));
    EXPECT_DOUBLE_EQ(r[6].toDouble(), 12);
    EXPECT_DOUBLE_EQ(r[7].toDouble(), 12);
    EXPECT_EQ(r[8].toString(), QStringLiteral("20260305"));
}

TEST_F(DbFixture, RecordsetMovesAddsChangesAndDeletes) {
    auto d = make();
    // Adds three rows, p1 to p3, with amounts 1 to 3. moveNext past the last row sets eof, and
    // movePrevious before the first row sets bof.
    for (int i = 1; i <= 3; ++i)
        d->exec(QStringLiteral("INSERT INTO 产品 (名称, 数量) VALUES (?,?)"),
                {QStringLiteral("p%1").arg(i), i});
    Recordset rs = d->table(QStringLiteral("产品"));
    EXPECT_EQ(rs.recordCount(), 3);
    EXPECT_EQ(rs.fieldCount(), 5);
    rs.moveLast();
    EXPECT_EQ(rs.value(QStringLiteral("名称")).toString(), QStringLiteral("p3"));
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    rs.moveFirst();
    rs.movePrevious();
    EXPECT_TRUE(rs.bof());

    rs.moveFirst();
    rs.moveNext();
    const qint64 id = rs.rowId();
    // edit, setValue and update write the second row, and the write is checked by that row's
    // rowid.
    rs.edit();
    rs.setValue(QStringLiteral("数量"), 20.0);
    rs.update();
    EXPECT_DOUBLE_EQ(d->scalar(QStringLiteral("SELECT 数量 FROM 产品 WHERE rowid=?"), {id}).toDouble(), 20.0);

    // After addNew and update the new row is current and counted, making 4.
    rs.addNew();
    rs.setValue(0, QStringLiteral("p4"));
    rs.update();
    EXPECT_EQ(rs.recordCount(), 4);
    EXPECT_EQ(rs.value(0).toString(), QStringLiteral("p4"));

    // The edited row is found again by rowid and deleted, leaving 3 rows in the table.
    rs.moveToRowId(id);
    rs.deleteCurrent();
    EXPECT_EQ(d->scalar(QStringLiteral("SELECT count(*) FROM 产品")).toInt(), 3);

    d->exec(QStringLiteral("INSERT INTO 产品 (名称) VALUES ('p5')"));
    rs.moveFirst();
    const qint64 keep = rs.rowId();
    // requery sees the row added through exec, 4 in all, and keeps the same record current by its
    // rowid.
    rs.requery();
    EXPECT_EQ(rs.recordCount(), 4);
    EXPECT_EQ(rs.rowId(), keep);
}

TEST_F(DbFixture, IdentifiersAreCheckedAndQuoted) {
    auto d = make();
    // checkedTable returns the name quoted in backticks, but only if such a table exists. A name
    // with a statement appended, or a column the table lacks, throws.
    EXPECT_EQ(d->checkedTable(QStringLiteral("产品")), QStringLiteral("`产品`"));
    EXPECT_THROW(d->checkedTable(QStringLiteral("产品; DROP TABLE 产品")), DbError);
    EXPECT_THROW(d->checkedColumn(QStringLiteral("产品"), QStringLiteral("价格")), DbError);
    // quote doubles a backtick inside the name, so a`b becomes `a``b`, and it leaves a double
    // quote alone. A table and a column with these characters are then made, written and read
    // through quoted names.
    EXPECT_EQ(Database::quote(QStringLiteral("a`b")), QStringLiteral("`a``b`"));
    EXPECT_EQ(Database::quote(QStringLiteral("a\"b")), QStringLiteral("`a\"b`"));
    d->createTable(QStringLiteral("a`b"), {{QStringLiteral("x\"y"), FieldType::Text}});
    d->exec(QStringLiteral("INSERT INTO %1 (%2) VALUES ('v')")
                .arg(Database::quote(QStringLiteral("a`b")), Database::quote(QStringLiteral("x\"y"))));
    EXPECT_EQ(
        d->column(QStringLiteral("SELECT %1 FROM %2")
                      .arg(Database::quote(QStringLiteral("x\"y")), Database::quote(QStringLiteral("a`b")))),
        QStringList{QStringLiteral("v")});
}

// A quoted name the table lacks is an error wherever it stands, never a text the rows are compared with
// (the engine would read a name in double quotes it cannot find so, and find no row).
TEST_F(DbFixture, AQuotedNameTheTableLacksIsAnError) {
    auto d = make();
    // The one row holds the text 价格, the same as the missing column's name, so a quoted name
    // treated as text would match it. Each statement must fail with "no such column", whether the
    // name is selected, compared, compared against a bound "0", or used in ORDER BY.
    d->exec(QStringLiteral("INSERT INTO 产品 (名称) VALUES ('价格')"));
    const QString missing = Database::quote(QStringLiteral("价格"));
    for (const QString& sql :
         {QStringLiteral("SELECT %1 FROM 产品"), QStringLiteral("SELECT 名称 FROM 产品 WHERE %1 = '价格'"),
          QStringLiteral("SELECT 名称 FROM 产品 WHERE 名称 = %1"),
          QStringLiteral("UPDATE 产品 SET 名称 = 'x' WHERE %1 >= ?"),
          QStringLiteral("SELECT 名称 FROM 产品 ORDER BY %1")}) {
        SCOPED_TRACE(sql.toStdString());
        try {
            d->exec(sql.arg(missing),
                    sql.contains(u'?') ? QVariantList{QStringLiteral("0")} : QVariantList{});
            ADD_FAILURE() << "no error";
        } catch (const DbError& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QLatin1String("no such column"))) << e.what();
        }
    }
    // A quoted name that does exist is read as a column, so 名称 = 名称 holds for the one row.
    EXPECT_EQ(d->scalar(QStringLiteral("SELECT count(*) FROM 产品 WHERE 名称 = %1")
                            .arg(Database::quote(QStringLiteral("名称"))))
                  .toInt(),
              1);
}

// Names and columns are read once while the schema stays the same; every way the schema can change is
// seen at the next question, including a rollback that takes the schema's version number back.
TEST_F(DbFixture, TableNamesAndColumnsFollowEverySchemaChange) {
    auto d = make();
    const QString t = QStringLiteral("产品");
    // names calls columnNames every time, so each check sees what the cache answers. A missing
    // table's stored name is an empty string, and after ALTER TABLE checkedColumn knows the new
    // column 价格.
    const auto names = [&](const QString& table) { return d->columnNames(table); };
    EXPECT_EQ(names(t).size(), 5);
    EXPECT_EQ(d->storedTableName(QStringLiteral("新表")), QString());

    d->exec(QStringLiteral("ALTER TABLE 产品 ADD COLUMN 价格 DOUBLE"));
    EXPECT_EQ(d->checkedColumn(t, QStringLiteral("价格")), QStringLiteral("`价格`"));

    // In the first round the work is wrapped in an outer transaction, so the inner Transaction is
    // nested and its rollback leaves a transaction open. The second round has no outer
    // transaction. 另表 is undone with the outer transaction in the first round and kept in the
    // second, which the check after the loop relies on.
    for (const bool nested : {true, false}) {
        std::optional<Transaction> outer; // the table made and dropped by a savepoint or a transaction
        if (nested) outer.emplace(*d);
        {
            Transaction scope(*d);
            d->createTable(QStringLiteral("新表"), {{QStringLiteral("甲"), FieldType::Text}});
            EXPECT_EQ(names(QStringLiteral("新表")), QStringList{QStringLiteral("甲")});
        } // rolled back
        EXPECT_EQ(d->inTransaction(), nested);
        // Another table made now brings back the version number the rolled-back one had.
        d->createTable(QStringLiteral("另表"), {{QStringLiteral("乙"), FieldType::Text}});
        EXPECT_FALSE(d->hasTable(QStringLiteral("新表")));
        // columns of the rolled-back table must throw, even though the schema's version number is
        // again the one the table was read at.
        EXPECT_THROW(d->columns(QStringLiteral("新表")), DbError);
        EXPECT_EQ(names(QStringLiteral("另表")), QStringList{QStringLiteral("乙")});
    } // the nested round's outer transaction rolled back
    EXPECT_TRUE(d->hasTable(QStringLiteral("另表")));

    // A scratch table hides the stored one of the same name while it lives.
    d->exec(QStringLiteral("CREATE TEMP TABLE 产品 (临时 TEXT)"));
    // The temporary table shadows 产品 until it is dropped. After that the stored table's six
    // columns come back: the original five plus 价格.
    EXPECT_EQ(names(t), QStringList{QStringLiteral("临时")});
    d->exec(QStringLiteral("DROP TABLE temp.产品"));
    EXPECT_EQ(names(t).size(), 6);

    // Another connection's change, and a restore of an earlier copy.
    const QString copy = dir.filePath(QStringLiteral("早先.mdb"));
    // The copy holds 另表 and six columns of 产品. Another connection then adds 规格, drops 另表 and
    // closes. d must see 7 columns and no 另表, and after restoreFrom the copy, 6 columns and 另表
    // again.
    d->backupTo(copy);
    {
        auto other = Database::open(path(), QStringLiteral("384961"));
        other->exec(QStringLiteral("ALTER TABLE 产品 ADD COLUMN 规格 TEXT"));
        other->exec(QStringLiteral("DROP TABLE 另表"));
    }
    EXPECT_EQ(names(t).size(), 7);
    EXPECT_FALSE(d->hasTable(QStringLiteral("另表")));
    d->restoreFrom(copy);
    EXPECT_EQ(names(t).size(), 6);
    EXPECT_TRUE(d->hasTable(QStringLiteral("另表")));
}

// A table looked up while another connection holds the file locked is neither there nor missing: every
// way of finding a table by its name fails with the engine's busy number, and nothing of it is kept.
TEST_F(DbFixture, ALookUpOfALockedFileIsBusyNeverMissing) {
    // 产品 is looked up once before the lock so that an answer is already cached. BEGIN EXCLUSIVE on
    // holder locks the file, and a busy timeout of 0 makes d fail at once instead of waiting.
    // Every lookup must throw DbError with the code mapEngineCode gives for SQLITE_BUSY; hasTable
    // for a missing table must not answer false. Once holder closes at the end of the block, the
    // answers are right again.
    auto d = make();
    const QString t = QStringLiteral("产品");
    ASSERT_TRUE(d->hasTable(t)); // known before the lock
    const std::pair<const char*, std::function<void()>> lookUps[] = {
        {"hasTable", [&] { (void)d->hasTable(t); }},
        {"hasTable of a table not there", [&] { (void)d->hasTable(QStringLiteral("没有的表")); }},
        {"storedTableName", [&] { (void)d->storedTableName(t); }},
        {"checkedTable", [&] { (void)d->checkedTable(t); }},
        {"checkedNames", [&] { (void)d->checkedNames(t, {QStringLiteral("名称")}); }},
        {"columns", [&] { (void)d->columns(t); }},
        {"table", [&] { (void)d->table(t); }},
    };
    {
        auto holder = Database::open(path(), QStringLiteral("384961"));
        holder->exec(QStringLiteral("BEGIN EXCLUSIVE"));
        sqlite3_busy_timeout(d->handle(), 0);
        for (const auto& [name, lookUp] : lookUps) {
            try {
                lookUp();
                ADD_FAILURE() << name << " answered";
            } catch (const DbError& e) {
                EXPECT_EQ(e.code(), mapEngineCode(SQLITE_BUSY)) << name << ": " << e.message().toStdString();
            }
        }
    }
    EXPECT_TRUE(d->hasTable(t));
    EXPECT_FALSE(d->hasTable(QStringLiteral("没有的表")));
    EXPECT_EQ(d->tables(), QStringList{t});
}

// A statement's text run again reuses the engine's compiled statement only while it still holds: the
// columns it shows follow the table, the same text runs nested inside itself, and a name of an attached
// file means the file attached now.
TEST_F(DbFixture, AStatementRunAgainFollowsTheSchemaAndTheAttachedFiles) {
    // Starts with one row, 甲, with an amount of 0.1. Both rows and table must see the added 价格
    // column and lose the rolled-back 规格. restoreFrom a six-column copy brings the count back to 6
    // after a seventh column was added.
    auto d = make();
    const QString all = QStringLiteral("SELECT * FROM 产品 ORDER BY rowid");
    d->exec(QStringLiteral("INSERT INTO 产品 (名称, 数量) VALUES ('甲', 0.1)"));
    EXPECT_EQ(d->rows(all).front().size(), 5);
    EXPECT_EQ(d->table(QStringLiteral("产品")).fieldCount(), 5);
    d->exec(QStringLiteral("ALTER TABLE 产品 ADD COLUMN 价格 DOUBLE"));
    EXPECT_EQ(d->rows(all).front().size(), 6);
    EXPECT_EQ(d->table(QStringLiteral("产品")).fieldCount(), 6);
    {
        Transaction t(*d);
        d->exec(QStringLiteral("ALTER TABLE 产品 ADD COLUMN 规格 TEXT"));
        EXPECT_EQ(d->rows(all).front().size(), 7);
    } // rolled back
    EXPECT_EQ(d->rows(all).front().size(), 6);
    EXPECT_EQ(d->table(QStringLiteral("产品")).fieldCount(), 6);
    const QString copy = dir.filePath(QStringLiteral("六列.mdb"));
    d->backupTo(copy);
    d->exec(QStringLiteral("ALTER TABLE 产品 ADD COLUMN 规格 TEXT"));
    EXPECT_EQ(d->table(QStringLiteral("产品")).fieldCount(), 7);
    d->restoreFrom(copy);
    EXPECT_EQ(d->table(QStringLiteral("产品")).fieldCount(), 6);
    EXPECT_EQ(d->rows(all).front().size(), 6);

    d->exec(QStringLiteral("INSERT INTO 产品 (名称, 数量) VALUES ('乙', 0.7)"));
    const QString names = QStringLiteral("SELECT 名称 FROM 产品 WHERE 数量 > ? ORDER BY rowid");
    // outer keeps a statement on this text open while it steps through 甲 (0.1) and 乙 (0.7) with >
    // 0. Inside each step, rows runs the same text with > 0.5 and gets only 乙, so pairs holds 甲乙
    // and 乙乙.
    Statement outer(*d, names, {0.0});
    QStringList pairs;
    while (outer.next())
        for (const auto& r : d->rows(names, {0.5}))
            pairs << outer.value(0).toString() + r.value(0).toString();
    EXPECT_EQ(pairs, (QStringList{"甲乙", "乙乙"}));

    // Each call creates a new file with a table t holding one value, closes it at the end of the
    // block, and attaches it as x. The same query text then reads 一 from the first file, fails
    // while nothing is attached, and reads 二 from the second.
    const auto attachFile = [&](const QString& name, const QString& value) {
        const QString path = dir.filePath(name);
        {
            auto o = Database::open(path, QStringLiteral("384961"), Database::Mode::CreateNew);
            o->createTable(QStringLiteral("t"), {{QStringLiteral("名称"), FieldType::Text}});
            o->exec(QStringLiteral("INSERT INTO t VALUES (?)"), {value});
        }
        d->attach(path, QStringLiteral("x"), QStringLiteral("384961"));
    };
    const QString fromAttached = QStringLiteral("SELECT 名称 FROM x.t");
    attachFile(QStringLiteral("一.mdb"), QStringLiteral("一"));
    EXPECT_EQ(d->scalar(fromAttached).toString(), QStringLiteral("一"));
    d->detach(QStringLiteral("x"));
    EXPECT_THROW(d->scalar(fromAttached), DbError);
    attachFile(QStringLiteral("二.mdb"), QStringLiteral("二"));
    EXPECT_EQ(d->scalar(fromAttached).toString(), QStringLiteral("二"));
    d->detach(QStringLiteral("x"));
}

TEST_F(DbFixture, TransactionIsAllOrNothing) {
    auto d = make();
    try {
        // The second insert names a missing table and throws before commit. Destroying t then
        // rolls back the first insert as well, leaving 0 rows.
        Transaction t(*d);
        d->exec(QStringLiteral("INSERT INTO 产品 (名称) VALUES ('a')"));
        d->exec(QStringLiteral("INSERT INTO 没有的表 VALUES (1)"));
        t.commit();
    } catch (const DbError&) {
    }
    EXPECT_EQ(d->scalar(QStringLiteral("SELECT count(*) FROM 产品")).toInt(), 0);
}

namespace {
// Inner scopes of a nested transaction, each run by its caller: `swallow` catches the inner failure and
// goes on, otherwise it reaches the caller.
void insert(Database& d, const char* name) {
    d.exec(QStringLiteral("INSERT INTO 产品 (名称) VALUES (?)"), {QString::fromUtf8(name)});
}
void failingScope(Database& d, const char* name) {
    // Inserts a row, then fails on a missing table, so commit is never reached and the scope ends
    // by the exception.
    Transaction t(d);
    insert(d, name);
    d.exec(QStringLiteral("INSERT INTO 没有的表 VALUES (1)"));
    t.commit();
}
QStringList names(Database& d) {
    return d.column(QStringLiteral("SELECT 名称 FROM 产品 ORDER BY rowid"));
}
} // namespace

TEST_F(DbFixture, InnerFailureUndoesOnlyTheInnerWork) {
    // Each case runs on a new file. A Transaction inside another acts as a nested scope: its
    // failure undoes only its own inserts, and the outermost scope decides what stays. A scope
    // that ends without commit, by exception or otherwise, undoes everything done since it began,
    // including inner scopes that committed, as the fifth case shows.
    struct Case {
        const char* what;
        std::function<void(Database&)> run; // may throw
        QStringList kept;
    };
    const std::vector<Case> cases = {
        {"inner failure swallowed, outer goes on and fails: nothing stays",
         [](Database& d) {
             Transaction t(d);
             insert(d, "1");
             try {
                 failingScope(d, "inner");
             } catch (const DbError&) {
             }
             insert(d, "2");
             throw DbError(1, QStringLiteral("outer fails"));
         },
         {}},
        {"inner failure swallowed, outer commits: the outer work without the inner",
         [](Database& d) {
             Transaction t(d);
             insert(d, "1");
             try {
                 failingScope(d, "inner");
             } catch (const DbError&) {
             }
             insert(d, "2");
             t.commit();
         },
         {QStringLiteral("1"), QStringLiteral("2")}},
        {"inner failure rethrown: the outer rolls back",
         [](Database& d) {
             Transaction t(d);
             insert(d, "1");
             failingScope(d, "inner");
             insert(d, "2");
             t.commit();
         },
         {}},
        {"three deep: the innermost fails and is swallowed in the middle",
         [](Database& d) {
             Transaction outer(d);
             insert(d, "a");
             {
                 Transaction middle(d);
                 insert(d, "b");
                 try {
                     failingScope(d, "c");
                 } catch (const DbError&) {
                 }
                 insert(d, "d");
                 middle.commit();
             }
             insert(d, "e");
             outer.commit();
         },
         {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("d"), QStringLiteral("e")}},
        {"three deep: the middle fails after its inner scope committed; the outer goes on",
         [](Database& d) {
             Transaction outer(d);
             insert(d, "a");
             try {
                 Transaction middle(d);
                 insert(d, "b");
                 {
                     Transaction inner(d);
                     insert(d, "c");
                     inner.commit();
                 }
                 throw DbError(1, QStringLiteral("middle fails"));
             } catch (const DbError&) {
             }
             insert(d, "e");
             outer.commit();
         },
         {QStringLiteral("a"), QStringLiteral("e")}},
        {"three deep: the innermost failure rethrown to the top",
         [](Database& d) {
             Transaction outer(d);
             insert(d, "a");
             Transaction middle(d);
             insert(d, "b");
             failingScope(d, "c");
             middle.commit();
             outer.commit();
         },
         {}},
    };
    for (const Case& c : cases) {
        auto d = make();
        try {
            c.run(*d);
        } catch (const DbError&) {
        }
        // Whatever run threw, no transaction may remain open afterwards.
        EXPECT_FALSE(d->inTransaction()) << c.what;
        EXPECT_EQ(names(*d), c.kept) << c.what;
        // The database is closed and its file removed, so the next case's make starts from an
        // empty table.
        d.reset();
        QFile::remove(path());
    }
}

// The raw ROLLBACK ends the whole transaction behind both Transaction objects. The layer must then
// refuse a write rather than let it run outside any transaction, and outer.commit must throw.
// Afterwards nothing from the insert of "1" remains, and a plain insert works again.
TEST_F(DbFixture, TransactionEndedByTheEngineLetsNothingWriteOutsideIt) {
    auto d = make();
    try {
        Transaction outer(*d);
        insert(*d, "1");
        {
            Transaction inner(*d);
            // What the engine does by itself after a disk-full or I/O error.
            ASSERT_EQ(sqlite3_exec(d->handle(), "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
        }
        EXPECT_THROW(insert(*d, "2"), DbError) << "would be written on its own";
        EXPECT_THROW(outer.commit(), DbError);
    } catch (const DbError&) {
    }
    EXPECT_FALSE(d->inTransaction());
    EXPECT_TRUE(names(*d).isEmpty());
    insert(*d, "3");
    EXPECT_EQ(names(*d), QStringList{QStringLiteral("3")});
}

// The copy taken after two inserts replaces the one taken after one. It opens with the same
// password and holds both rows, and no .part file is left beside it.
TEST_F(DbFixture, ConsistentCopyOpensWithTheSamePassword) {
    auto d = make();
    d->exec(QStringLiteral("INSERT INTO 产品 (名称) VALUES ('a')"));
    const QString copy = dir.filePath(QStringLiteral("copy.mdb"));
    d->backupTo(copy);
    d->exec(QStringLiteral("INSERT INTO 产品 (名称) VALUES ('b')"));
    d->backupTo(copy); // replaces the earlier copy
    auto c = Database::open(copy, QStringLiteral("384961"));
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT count(*) FROM 产品")).toInt(), 2);
    EXPECT_FALSE(QFile::exists(copy + QStringLiteral(".part")));
}

TEST_F(DbFixture, FileCopyIsAConsistentCopyAndNeverHalfAChange) {
    // copyFileTo replaces an earlier copy, and the result passes integrity_check. Inside a
    // Transaction on this connection it throws, and the earlier copy stays as it was.
    auto d = make();
    insert(*d, "a");
    const QString copy = dir.filePath(QStringLiteral("copy.mdb"));
    d->copyFileTo(copy);
    insert(*d, "b");
    d->copyFileTo(copy); // replaces the earlier copy
    {
        auto c = Database::open(copy, QStringLiteral("384961"));
        EXPECT_EQ(names(*c), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
        EXPECT_EQ(c->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    }
    EXPECT_FALSE(QFile::exists(copy + QStringLiteral(".part")));

    // Inside a transaction: refused, the earlier copy stays.
    {
        Transaction t(*d);
        insert(*d, "c");
        EXPECT_THROW(d->copyFileTo(copy), DbError);
    }
    // Another connection's unfinished transaction is not in the copy; its commit waits for the read lock.
    auto other = Database::open(path(), QStringLiteral("384961"));
    {
        // While another connection holds twenty uncommitted rows, the copy still contains only a
        // and b, and that connection commits only after the copy is made.
        Transaction t(*other);
        for (int i = 0; i < 20; ++i)
            other->exec(QStringLiteral("INSERT INTO 产品 (名称, 备注) VALUES ('x', ?)"),
                        {QString(200, u'长')});
        d->copyFileTo(copy);
        t.commit();
    }
    auto c = Database::open(copy, QStringLiteral("384961"));
    EXPECT_EQ(names(*c), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(c->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    // A failure to write the target is an error, not a silent success.
    EXPECT_THROW(d->copyFileTo(dir.filePath(QStringLiteral("无/copy.mdb"))), DbError);
}

TEST_F(DbFixture, ChangeStampMovesOnlyWithWrites) {
    // changeStamp stays the same across reads, file copies, a rolled-back write and a backup. It
    // changes after a write by this connection, a write by another connection to the same file,
    // and a restore. Stamps are compared only with ==, and two connections to one file give
    // different stamps.
    auto d = make();
    const auto start = d->changeStamp();
    d->scalar(QStringLiteral("SELECT count(*) FROM 产品"));
    d->copyFileTo(dir.filePath(QStringLiteral("copy.mdb")));
    EXPECT_EQ(d->changeStamp(), start) << "reads and copies";
    insert(*d, "a");
    const auto afterOwn = d->changeStamp();
    EXPECT_FALSE(afterOwn == start) << "a write of this connection";
    {
        Transaction t(*d);
        insert(*d, "b");
    } // rolled back
    EXPECT_EQ(d->changeStamp(), afterOwn);
    auto other = Database::open(path(), QStringLiteral("384961"));
    insert(*other, "c");
    EXPECT_FALSE(d->changeStamp() == afterOwn) << "a write of another connection";
    // The stamp read after createTable is the base for the backup and restore checks that follow.
    d->createTable(QStringLiteral("新表"), {{QStringLiteral("名称"), FieldType::Text}});
    const auto afterDdl = d->changeStamp();
    d->backupTo(dir.filePath(QStringLiteral("b.mdb")));
    EXPECT_EQ(d->changeStamp(), afterDdl);
    d->restoreFrom(dir.filePath(QStringLiteral("b.mdb")));
    EXPECT_FALSE(d->changeStamp() == afterDdl) << "a restore";
    EXPECT_FALSE(other->changeStamp() == d->changeStamp()) << "each open database has its own stamps";
}

TEST_F(DbFixture, StatementsOverASecondFile) {
    auto d = make();
    // A second file with a table t is attached as x. One statement copies its row into 产品, and the
    // copied row remains after detach.
    const QString other = dir.filePath(QStringLiteral("other.mdb"));
    {
        auto o = Database::open(other, QStringLiteral("384961"), Database::Mode::CreateNew);
        o->createTable(QStringLiteral("t"), {{QStringLiteral("名称"), FieldType::Text}});
        o->exec(QStringLiteral("INSERT INTO t VALUES ('x')"));
    }
    d->attach(other, QStringLiteral("x"), QStringLiteral("384961"));
    d->exec(QStringLiteral("INSERT INTO 产品 (名称) SELECT 名称 FROM x.t"));
    d->detach(QStringLiteral("x"));
    EXPECT_EQ(d->scalar(QStringLiteral("SELECT 名称 FROM 产品")).toString(), QStringLiteral("x"));
}
