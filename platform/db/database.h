#pragma once
// A password-protected database file: statements with bound values, table lists and definitions,
// identifier checks, transactions, consistent copies and statements over a second file.
#include "platform/db/db_error.h"
#include "platform/db/field_type.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

class Recordset;
using Row = QVariantList;

// One object stored in a database file's schema, as the engine loads it (db::createdObject): a table, a
// virtual table, an index, a view or a trigger.
struct SchemaObject {
    // "table", "virtual table", "index", "view" or "trigger"; empty for a statement that is none of them
    QString type;
    QString name;  // as its statement writes it
    QString table; // the table an index or a trigger belongs to; a table's or a view's own name
    bool temporary = false; // loaded into the connection's scratch schema (CREATE TEMP …)
    bool operator==(const SchemaObject&) const = default;
};

class Database {
  public:
    // ReadOnly: an existing file, for reading only (a second connection for work on another thread).
    enum class Mode { OpenExisting, CreateNew, OpenOrCreate, ReadOnly };
    // How long a statement waits for a file another connection has locked before it fails as busy.
    static constexpr int BusyWaitMs = 5000;

    // Opens (or creates) the file with the password. Throws DbError: a missing file when it must exist,
    // a wrong password or a file that is no database (NotValidPassword), a folder that cannot be reached.
    static std::unique_ptr<Database> open(const QString& path, const QString& password,
                                          Mode mode = Mode::OpenExisting);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    QString path() const { return path_; }
    sqlite3* handle() const { return db_; }

    // Runs one statement with its values bound in order; returns the number of rows changed.
    int exec(const QString& sql, const QVariantList& params = {});
    // First column of the first row, or a null QVariant.
    QVariant scalar(const QString& sql, const QVariantList& params = {});
    // All rows of a query.
    std::vector<Row> rows(const QString& sql, const QVariantList& params = {});
    QStringList column(const QString& sql, const QVariantList& params = {});
    // A cursor over a query (read-only) or over a table (rows can be added, changed and deleted).
    Recordset query(const QString& sql, const QVariantList& params = {});
    Recordset table(const QString& table, const QString& where = {}, const QVariantList& params = {},
                    const QString& orderBy = {});

    // Tables in the order they were created, the engine's own tables left out.
    QStringList tables() const;
    // Every object stored in the file's schema (the main one, not this connection's scratch objects), in
    // the order it was created, the engine's own tables and indexes included. Each is what its statement
    // makes, whatever the stored row's type and name say; an index the engine makes for a table's
    // constraint (no statement) as the row names it.
    std::vector<SchemaObject> schemaObjects() const;
    bool hasTable(const QString& name) const; // exact name, ignoring case as the engine does
    // What holds a name among the names tables take, as the engine loads it: "table", "virtual table",
    // "view" or "index"; empty when none does (a trigger's name is of its own). Names compare as the
    // engine compares them.
    QString objectKind(const QString& name) const;
    // The table's name as the database holds it, or an empty text when there is no such table. A scratch
    // table of this connection (temp schema) is found first, as statements find it; tables() lists none.
    // A look-up that fails throws DbError with the engine's number (a locked file is busy, not missing);
    // so do hasTable and everything that finds a table by its name.
    QString storedTableName(const QString& name) const;
    ColumnList columns(const QString& table) const;
    QStringList columnNames(const QString& table) const;
    void createTable(const QString& name, const ColumnList& columns);
    void dropTable(const QString& name);

    // Quotes a name as an identifier, in back-quotes: a name the engine cannot find is then an error,
    // never read as a text value as a name in double quotes would be.
    static QString quote(const QString& name);
    // The quoted name of a table that exists; throws DbError(NoSuchObject) otherwise.
    QString checkedTable(const QString& name) const;
    QString checkedColumn(const QString& table, const QString& column) const;
    // checkedColumn of several columns of one table, from one reading of its columns.
    QStringList checkedColumns(const QString& table, const QStringList& columns) const;
    // checkedTable, then checkedColumns of that table, from one look at the schema.
    QStringList checkedNames(const QString& table, const QStringList& columns) const;

    // Transactions nest: the outermost is the engine's transaction, every inner one a savepoint. An inner
    // rollback undoes only the inner work; the outer transaction still commits or rolls back as a whole.
    // When the engine itself ended the transaction (disk full, I/O error), every statement fails until
    // the outermost scope has rolled back.
    void begin();
    void commit();
    void rollback();
    bool inTransaction() const { return depth_ > 0; }

    // A consistent copy of this open database into a new file with the same password, through the
    // engine's online backup.
    void backupTo(const QString& targetPath) const;
    // The same at the speed of a file copy: the file's bytes (a reflink clone where the file system offers
    // one), written beside the target, flushed and renamed over it, while a read lock keeps every writer
    // out. Refused inside an unfinished transaction, so it never holds half a change.
    void copyFileTo(const QString& targetPath) const;

    // Changes whenever the content may have changed: a write transaction of this connection (even one
    // that wrote nothing), a commit of another connection to the file, a restore. Equal stamps of the
    // same open database mean nothing was written.
    struct ChangeStamp {
        quint64 connection = 0; // every open database has its own number
        quint64 commits = 0;
        qint64 dataVersion = 0;
        bool operator==(const ChangeStamp&) const = default;
    };
    ChangeStamp changeStamp() const;
    // The engine's quick check of every page of the file: an empty text when it is sound, otherwise what
    // the engine found (a page that cannot be read or decrypted counts). Never throws.
    [[nodiscard]] QString quickCheck() const;
    // The same for a file that is not open; a file that does not open with the password is not sound.
    [[nodiscard]] static QString quickCheckFile(const QString& path, const QString& password);

    // Replaces the whole content of this open database with that of a copy (same password), inside one
    // write of the engine: a failure or a crash on the way leaves the content as it was.
    void restoreFrom(const QString& sourcePath);
    // The same from a copy already open (the one that was checked), in any mode.
    void restoreFrom(const Database& source);

    // Makes another file's tables reachable as alias.table inside statements.
    void attach(const QString& path, const QString& alias, const QString& password);
    void detach(const QString& alias);

    int64_t lastInsertRowId() const;

    // For tests and benchmarks: every statement this connection prepares is handed to the observer, as it was
    // given; an empty function ends that. queryPlan is the engine's plan of a statement (EXPLAIN
    // QUERY PLAN, one detail a step, parameters left unbound).
    void setStatementObserver(std::function<void(const QString& sql)> observer);
    QStringList queryPlan(const QString& sql) const;

    // Hands back a statement this connection prepared for a recordset or a statement, once it is done
    // with: kept for the next run of the same text, or finalized.
    void release(sqlite3_stmt* st) const;

  private:
    Database(sqlite3* db, QString path);
    // A statement with its values bound: one kept from an earlier run of the same text when the engine
    // still holds it valid (no change of the schema, authorizer or attached files since), else a new one.
    // Every statement prepared is handed back through release(), never finalized by its user.
    sqlite3_stmt* prepare(const QString& sql, const QVariantList& params) const;
    // Table names and columns as the schema had them, read once while it stays the same (see
    // schemaCacheValid).
    struct SchemaCache {
        qint64 mainVersion = -1, tempVersion = -1;
        QHash<QString, QString> storedNames;
        QHash<QString, ColumnList> columns;
        sqlite3_stmt* versions[2] = {nullptr, nullptr};
    };
    // Statements not running now, by their text, the least recently used first.
    struct IdleStatement {
        QByteArray text;
        sqlite3_stmt* st;
    };
    mutable std::vector<IdleStatement> idle_;
    bool schemaCacheValid() const;
    void forgetSchema() const;
    QString lookUpTableName(const QString& name, bool cached) const;
    ColumnList readColumns(const QString& storedName, bool* complete) const;
    ColumnList columnsOf(const QString& storedName, bool cached) const;
    static QStringList matchColumns(const QString& table, const ColumnList& present,
                                    const QStringList& names);
    struct Released;
    [[noreturn]] void fail(int rc, const QString& context) const;
    void requireOpenTransaction() const;

    sqlite3* db_ = nullptr;
    QString path_;
    QString password_; // kept only to key consistent copies; never shown or written out
    int depth_ = 0;
    quint64 serial_ = 0;
    mutable quint64 commits_ = 0; // counted by the engine's commit hook
    std::function<void(const QString&)> observer_;
    mutable SchemaCache schema_;
    friend class Recordset;
    friend class Statement;
};

// Rolls back unless committed.
class Transaction {
  public:
    explicit Transaction(Database& db) : db_(db) { db_.begin(); }
    // A rollback that fails is logged ("numora.db"): a destructor must not throw, and an open transaction
    // ends with the connection.
    ~Transaction();
    void commit() {
        db_.commit();
        done_ = true;
    }

  private:
    Database& db_;
    bool done_ = false;
};

// Converts a value read from the engine to the Qt type of its column.
QVariant fromColumn(sqlite3_stmt* st, int i, FieldType type);

} // namespace db
