#include "platform/excel/workbook_export.h"

#include "platform/db/database.h"
#include "platform/db/statement.h"
#include "platform/os/files.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#include <xlsxwriter.h>

namespace excel {
namespace {

bool diskIsFull(const QString& path) {
    if (errno == ENOSPC || errno == EDQUOT) return true;
    const auto free = os::freeBytes(QFileInfo(path).absolutePath());
    return free && *free < 1024 * 1024;
}

[[noreturn]] void fail(int code, const QString& path) {
    const bool full = diskIsFull(path);
    QFile::remove(path);
    throw WorkbookError(code, full, QString::fromUtf8(lxw_strerror(static_cast<lxw_error>(code))),
                        QFileInfo(path).absolutePath());
}

// The library's working files of one export live in a folder of their own beside the workbook. They are
// removed as soon as they are made (so nothing is left after a crash) and the library keeps them open;
// when it gives up half way it forgets some of them open, and the disk would stay full until the program
// ends. After a failure every file still open in that folder is closed.
class WorkFolder {
  public:
    explicit WorkFolder(const QString& workbook) : path_(workbook + QStringLiteral(".parts")) {
        owned_ = QDir().mkdir(path_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (!owned_) path_ = QFileInfo(workbook).absolutePath(); // no room for a folder: beside the workbook
    }
    ~WorkFolder() {
        if (owned_) QDir(path_).removeRecursively();
    }
    QString path() const { return path_; }
    // Closes what the library left open in the folder: files removed from it but still held.
    void closeForgotten() const {
        const QString prefix = QFileInfo(path_).absoluteFilePath() + u'/';
        const QDir fds(QStringLiteral("/proc/self/fd"));
        for (const QString& entry : fds.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
            bool number = false;
            const int fd = entry.toInt(&number);
            if (!number || fd <= 2) continue;
            const QString target = QFile::symLinkTarget(fds.filePath(entry));
            if (!target.startsWith(prefix) || !target.endsWith(QLatin1String(" (deleted)"))) continue;
            struct stat st {};
            if (::fstat(fd, &st) == 0 && st.st_nlink == 0) ::close(fd);
        }
    }

  private:
    QString path_;
    bool owned_ = false;
};

// Dates are stored as "yyyy-MM-dd" or "yyyy-MM-dd HH:mm:ss".
bool parseDate(const char* s, int n, lxw_datetime& out) {
    auto digits = [&](int at, int len, int& v) {
        v = 0;
        for (int i = at; i < at + len; ++i) {
            if (i >= n || s[i] < '0' || s[i] > '9') return false;
            v = v * 10 + (s[i] - '0');
        }
        return true;
    };
    int y, m, d, hh = 0, mm = 0, ss = 0;
    if (n < 10 || s[4] != '-' || s[7] != '-' || !digits(0, 4, y) || !digits(5, 2, m) || !digits(8, 2, d))
        return false;
    if (n >= 19 && (!digits(11, 2, hh) || !digits(14, 2, mm) || !digits(17, 2, ss))) return false;
    if (m < 1 || m > 12 || d < 1 || d > 31) return false;
    out = lxw_datetime{y, m, d, hh, mm, static_cast<double>(ss)};
    return true;
}

// Closes the workbook when the export leaves early, and with it every working file.
struct WorkbookGuard {
    lxw_workbook* wb;
    const WorkFolder& work;
    lxw_error close() {
        errno = 0;
        const lxw_error e = wb ? workbook_close(wb) : LXW_NO_ERROR;
        const int closeErrno = errno;
        wb = nullptr;
        if (e != LXW_NO_ERROR) work.closeForgotten();
        errno = closeErrno;
        return e;
    }
    ~WorkbookGuard() { close(); }
};

// Excel's limit of the characters in a cell.
constexpr qsizetype CellCharacters = 32767;

qint64 writeRows(db::Statement& st, lxw_worksheet* sheet, lxw_format* dateFormat, lxw_format* dateTimeFormat,
                 const QString& path, WorkbookGuard& guard, CutCells* cut);

} // namespace

qint64 writeQuery(db::Database& db, const db::BoundSql& statement, const QString& path, CutCells* cut) {
    if (cut) *cut = CutCells{};
    db::Statement st(db, statement.sql, statement.params);
    const WorkFolder work(path);
    const QByteArray file = QFile::encodeName(path);
    const QByteArray tmp = QFile::encodeName(work.path());
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = const_cast<char*>(tmp.constData());
    errno = 0;
    WorkbookGuard guard{workbook_new_opt(file.constData(), &options), work};
    if (!guard.wb) fail(LXW_ERROR_CREATING_XLSX_FILE, path);
    lxw_worksheet* sheet = workbook_add_worksheet(guard.wb, nullptr);
    if (!sheet) {
        guard.close();
        fail(LXW_ERROR_MEMORY_MALLOC_FAILED, path);
    }
    lxw_format* dateFormat = workbook_add_format(guard.wb);
    format_set_num_format(dateFormat, "yyyy-mm-dd");
    lxw_format* dateTimeFormat = workbook_add_format(guard.wb);
    format_set_num_format(dateTimeFormat, "yyyy-mm-dd hh:mm:ss");

    try {
        return writeRows(st, sheet, dateFormat, dateTimeFormat, path, guard, cut);
    } catch (const db::DbError&) {
        guard.close();
        QFile::remove(path);
        throw;
    }
}

namespace {
qint64 writeRows(db::Statement& st, lxw_worksheet* sheet, lxw_format* dateFormat, lxw_format* dateTimeFormat,
                 const QString& path, WorkbookGuard& guard, CutCells* cut) {
    auto check = [&](lxw_error e) {
        if (e != LXW_NO_ERROR) {
            const int writeErrno = errno;
            guard.close();
            errno = writeErrno;
            fail(e, path);
        }
    };
    const int n = st.columnCount();
    for (int c = 0; c < n; ++c)
        check(worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(c),
                                     st.names().at(c).toUtf8().constData(), nullptr));
    lxw_row_t row = 0;
    QByteArray shortened;
    while (st.next()) {
        ++row;
        for (int c = 0; c < n; ++c) {
            const auto storage = st.storage(c);
            if (storage == db::Statement::Storage::Null) continue;
            const auto col = static_cast<lxw_col_t>(c);
            const db::FieldType type = st.type(c);
            const bool numeric =
                storage == db::Statement::Storage::Integer || storage == db::Statement::Storage::Real;
            if (numeric && type != db::FieldType::Text && type != db::FieldType::Memo) {
                check(worksheet_write_number(sheet, row, col, st.number(c), nullptr));
                continue;
            }
            const char* text = st.utf8(c);
            const int size = st.utf8Size(c);
            if (type == db::FieldType::Date) {
                lxw_datetime dt;
                if (parseDate(text, size, dt)) {
                    check(worksheet_write_datetime(sheet, row, col, &dt,
                                                   size >= 19 ? dateTimeFormat : dateFormat));
                    continue;
                }
            }
            // A text longer than a cell holds is written cut to the cell's limit, and the caller is told.
            if (size > CellCharacters) {
                QString whole = QString::fromUtf8(text, size);
                if (whole.size() > CellCharacters) {
                    qsizetype keep = CellCharacters;
                    if (whole.at(keep - 1).isHighSurrogate()) --keep;
                    whole.truncate(keep);
                    shortened = whole.toUtf8();
                    text = shortened.constData();
                    if (cut) {
                        if (cut->count++ == 0) {
                            cut->firstRow = row + 1;
                            cut->firstColumn = st.names().at(c);
                        }
                    }
                }
            }
            check(worksheet_write_string(sheet, row, col, text, nullptr));
        }
    }
    const lxw_error closed = guard.close();
    if (closed != LXW_NO_ERROR) fail(closed, path);
    return row;
}
} // namespace

namespace {
QString& exportRoot() {
    static QString root;
    return root;
}
} // namespace

void setExportRoot(const QString& folder) {
    exportRoot() = folder;
}

QString userExportFolder() {
    const QString root = exportRoot().isEmpty() ? QDir::tempPath() : exportRoot();
    if (root.isEmpty())
        throw WorkbookError(LXW_ERROR_CREATING_TMPFILE, false, QStringLiteral("没有临时文件夹"));
    const QString folder = root + QStringLiteral("/Numora-%1").arg(getuid());
    QFileInfo fi(folder);
    // Another copy of the program may make the folder at the same moment.
    if (!fi.exists() && !QDir().mkdir(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner) &&
        !QFileInfo(folder).isDir())
        throw WorkbookError(LXW_ERROR_CREATING_TMPFILE, diskIsFull(root),
                            QStringLiteral("无法建立文件夹：") + folder, root);
    fi.refresh();
    if (fi.isSymLink() || !fi.isDir() || fi.ownerId() != getuid())
        throw WorkbookError(LXW_ERROR_CREATING_TMPFILE, false,
                            QStringLiteral("文件夹不属于本用户：") + folder);
    return folder;
}

QString newWorkbookPath(const QString& stem) {
    const QString folder = userExportFolder();
    const QString base =
        stem + u'_' + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss"));
    for (int n = 1;; ++n) {
        const QString path = QStringLiteral("%1/%2_%3.xlsx").arg(folder, base).arg(n);
        // Made here, empty, so that two exports in the same second never take one name.
        QFile reserve(path);
        if (reserve.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return path;
        if (!QFileInfo::exists(path))
            throw WorkbookError(LXW_ERROR_CREATING_TMPFILE, diskIsFull(folder),
                                QStringLiteral("无法建立文件：") + path, folder);
    }
}

} // namespace excel
