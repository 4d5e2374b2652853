// SQLite databases opened by name, query snapshots, and workbook sheets linked as tables: a
// link is kept in the database file (its connect string and source sheet) and every connection
// sees it as a virtual table that reads the sheet when it is queried.
#include "wb_internal.h"

#include "platform/basic/basic_error.h"
#include "platform/basic/basic_files.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <sys/stat.h>

namespace wb {

using detail::q;

namespace {

constexpr const char* LinkTable = "linked_sheets";
constexpr const char* ModuleName = "xlsheet";

std::string quoteIdent(std::string_view s) {
    std::string out = "\"";
    for (char c : s) {
        out += c;
        if (c == '"')
            out += '"';
    }
    return out + "\"";
}

std::string quoteLiteral(std::string_view s) {
    std::string out = "'";
    for (char c : s) {
        out += c;
        if (c == '\'')
            out += '\'';
    }
    return out + "'";
}

std::string unquoteLiteral(std::string_view s) {
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    if (s.size() < 2 || s.front() != '\'' || s.back() != '\'')
        return std::string(s);
    std::string out;
    for (std::size_t i = 1; i + 1 < s.size(); ++i) {
        out += s[i];
        if (s[i] == '\'' && s[i + 1] == '\'')
            ++i;
    }
    return out;
}

// The workbook path of a connect string: the value of its "Database=" part (any case). The
// links write that part last ("Excel 5.0;Database=<path>"), and a folder's name may hold a
// ";", so the value runs to the end of the string. A string that names options after its
// workbook reads too: when no file bears the whole value, the longest part of it before a ";"
// that names a file is the workbook.
std::string workbookOf(const std::string& connect) {
    std::size_t start = 0;
    while (start <= connect.size()) {
        std::size_t end = connect.find(';', start);
        if (end == std::string::npos)
            end = connect.size();
        std::string_view part(connect.data() + start, end - start);
        if (part.size() >= 9 && detail::iequals(part.substr(0, 9), "DATABASE=")) {
            const std::string whole = detail::slashPath(connect.substr(start + 9));
            if (!basic::FileExists(whole))
                for (std::size_t cut = whole.rfind(';'); cut != std::string::npos && cut > 0;
                     cut = whole.rfind(';', cut - 1))
                    if (basic::FileExists(whole.substr(0, cut)))
                        return whole.substr(0, cut);
            return whole;
        }
        start = end + 1;
    }
    return {};
}

struct SheetData {
    std::shared_ptr<const std::vector<Sheet>> book;
    const Sheet* sheet = nullptr;
};

// The sheet a link reads, as the workbook file holds it now.
SheetData readLinked(const std::string& connect, const std::string& source) {
    std::string file = workbookOf(connect);
    if (file.empty())
        throw Error(ErrBadWorkbook,
                    "The link " + q(connect) + " names no workbook (\"Database=\")");
    std::string resolved = basic::ResolvePath(file);
    SheetData d;
    d.book = detail::loadSheets(resolved);
    int i = detail::findSheet(*d.book, source);
    if (i < 0)
        throw Error(ErrNoSuchSheet, "The workbook " + q(resolved) + " has no sheet " + q(source),
                    resolved, source);
    d.sheet = &(*d.book)[static_cast<std::size_t>(i)];
    return d;
}

Value valueOf(sqlite3_stmt* st, int i) {
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_INTEGER:
        return Value(static_cast<double>(sqlite3_column_int64(st, i)));
    case SQLITE_FLOAT:
        return Value(sqlite3_column_double(st, i));
    case SQLITE_NULL:
        return Value();
    default: {
        const unsigned char* t = sqlite3_column_text(st, i);
        return Value(std::string(t ? reinterpret_cast<const char*>(t) : "",
                                 static_cast<std::size_t>(sqlite3_column_bytes(st, i))));
    }
    }
}

class Statement {
public:
    ~Statement() { sqlite3_finalize(st); }
    sqlite3_stmt* st = nullptr;
};

} // namespace

struct Database::Impl {
    sqlite3* db = nullptr;
    std::string path;
    // An error raised inside the sheet module while SQLite ran a statement, thrown once the
    // statement has failed, so the message names the workbook and sheet.
    std::optional<Error> pending;
    std::set<std::string> attached;           // links with a table in this connection
    std::map<std::string, Error> brokenLinks; // links whose sheet could not be read

    ~Impl() {
        if (db)
            sqlite3_close(db);
    }
    sqlite3* handle() {
        if (!db)
            throw Error(ErrBadDatabase, "The database " + q(path) + " is closed", path);
        return db;
    }
    [[noreturn]] void fail(const std::string& doing) {
        if (pending) {
            Error e = *pending;
            pending.reset();
            throw e;
        }
        const int code = db ? sqlite3_extended_errcode(db) : SQLITE_MISUSE;
        throw Error(numberOf(code),
                    doing + " in database " + q(path) +
                        " failed: " + (db ? reasonOf(code, sqlite3_errmsg(db)) : "it is not open"),
                    path);
    }
    // The machine's side of a failure in plain words: another program holding the file, a
    // file or folder that cannot be written; the engine's own text for the rest.
    std::string reasonOf(int code, const std::string& engineText) const {
        switch (code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return "another program holds the database (it stayed locked for " +
                   std::to_string(HeldDatabaseWaitMs / 1000) + " seconds)";
        case SQLITE_READONLY:
            if (code == SQLITE_READONLY_DIRECTORY)
                return "its folder " + basic::DirOf(path) +
                       " does not let the journal of a change be made beside it";
            return "the database is read-only";
        default:
            return engineText;
        }
    }
    static int numberOf(int code) {
        switch (code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return ErrHeld;
        case SQLITE_READONLY:
            return ErrCannotWrite;
        default:
            return ErrSql;
        }
    }
    void exec(const std::string& sql) {
        if (sqlite3_exec(handle(), sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
            fail("Running " + q(sql));
    }
    bool hasLinkTable();
    std::vector<std::array<std::string, 3>> links();
    void attach(const std::string& name, const std::string& connect, const std::string& source);
    void syncLinks();
    std::vector<std::string> storedTables();
};

namespace {

// The virtual table over a linked sheet. Its columns are the sheet's column names when the
// table is made; every query reads the sheet afresh (the workbook cache re-reads a file that
// has changed).
struct SheetVtab : sqlite3_vtab {
    Database::Impl* owner = nullptr;
    std::string connect, source;
    std::vector<std::string> columns; // as declared when the table was made
};

struct SheetCursor : sqlite3_vtab_cursor {
    SheetData data;
    std::vector<int> sheetCol; // table column -> column of the sheet as read now, -1 if gone
    std::vector<bool> numeric;
    std::vector<std::size_t> order; // sheet rows (1-based data rows) in the order returned
    std::size_t at = 0;

    // A cell as the query sees it: in a column whose cells all read as numbers, a text that
    // looks like a number is that number, so such columns compare and sort as numbers.
    Value cell(std::size_t row, std::size_t tableCol) const {
        static const Value none;
        int sc = tableCol < sheetCol.size() ? sheetCol[tableCol] : -1;
        if (sc < 0)
            return none;
        auto col = static_cast<std::size_t>(sc);
        const Value& v = data.sheet->at(row, col);
        if (v.isText() && col < numeric.size() && numeric[col])
            return Value(*detail::parseNumber(v.text()));
        return v;
    }
};

int fromError(sqlite3_vtab* vt, Database::Impl* owner, const Error& e) {
    sqlite3_free(vt->zErrMsg);
    vt->zErrMsg = sqlite3_mprintf("%s", e.what());
    if (owner)
        owner->pending = e;
    return SQLITE_ERROR;
}

int vtConnect(sqlite3* db, void* aux, int argc, const char* const* argv, sqlite3_vtab** out,
              char** err) {
    auto* owner = static_cast<Database::Impl*>(aux);
    if (argc != 5) {
        *err = sqlite3_mprintf("a linked sheet takes a connect string and a sheet name");
        return SQLITE_ERROR;
    }
    auto vt = std::make_unique<SheetVtab>();
    vt->owner = owner;
    vt->connect = unquoteLiteral(argv[3]);
    vt->source = unquoteLiteral(argv[4]);
    std::vector<std::string> names;
    try {
        names = detail::columnNames(*readLinked(vt->connect, vt->source).sheet);
    } catch (const Error& e) {
        *err = sqlite3_mprintf("%s", e.what());
        owner->pending = e;
        return SQLITE_ERROR;
    }
    if (names.empty())
        names.push_back("F1");
    // Column names repeated in the sheet (in any case) get a number so the table can hold them.
    std::string decl = "CREATE TABLE x(";
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::string n = names[i];
        for (std::size_t k = 0; k < i; ++k)
            if (detail::iequals(names[k], n))
                n.append("_").append(std::to_string(i + 1));
        names[i] = n;
        if (i)
            decl += ", ";
        decl += quoteIdent(n);
    }
    decl += ")";
    if (sqlite3_declare_vtab(db, decl.c_str()) != SQLITE_OK) {
        *err = sqlite3_mprintf("%s", sqlite3_errmsg(db));
        return SQLITE_ERROR;
    }
    vt->columns = names;
    *out = vt.release();
    return SQLITE_OK;
}

int vtDisconnect(sqlite3_vtab* vt) {
    delete static_cast<SheetVtab*>(vt);
    return SQLITE_OK;
}

// Sorting is done here, stably, so rows of equal key come in sheet order; SQLite's own sort
// makes no such promise.
int vtBestIndex(sqlite3_vtab*, sqlite3_index_info* info) {
    info->estimatedCost = 1000;
    if (info->nOrderBy > 0) {
        std::string orderKey;
        for (int i = 0; i < info->nOrderBy; ++i) {
            orderKey += std::to_string(info->aOrderBy[i].iColumn);
            orderKey += info->aOrderBy[i].desc ? "d " : "a ";
        }
        info->idxStr = sqlite3_mprintf("%s", orderKey.c_str());
        info->needToFreeIdxStr = 1;
        info->orderByConsumed = 1;
    }
    return SQLITE_OK;
}

int vtOpen(sqlite3_vtab*, sqlite3_vtab_cursor** out) {
    *out = new SheetCursor();
    return SQLITE_OK;
}

int vtClose(sqlite3_vtab_cursor* c) {
    delete static_cast<SheetCursor*>(c);
    return SQLITE_OK;
}

int rank(const Value& v) {
    return v.isEmpty() ? 0 : v.isNumber() ? 1 : 2;
}

int compareValues(const Value& a, const Value& b) {
    int ra = rank(a), rb = rank(b);
    if (ra != rb)
        return ra < rb ? -1 : 1;
    if (ra == 1)
        return a.num() < b.num() ? -1 : a.num() > b.num() ? 1 : 0;
    if (ra == 2) {
        int c = a.text().compare(b.text());
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    return 0;
}

int vtFilter(sqlite3_vtab_cursor* cur, int, const char* idxStr, int, sqlite3_value**) {
    auto* c = static_cast<SheetCursor*>(cur);
    auto* vt = static_cast<SheetVtab*>(cur->pVtab);
    try {
        c->data = readLinked(vt->connect, vt->source);
    } catch (const Error& e) {
        return fromError(vt, vt->owner, e);
    }
    const Sheet& s = *c->data.sheet;
    // Columns are matched by name, so a sheet whose columns were moved still reads right.
    auto now = detail::columnNames(s);
    c->sheetCol.assign(vt->columns.size(), -1);
    for (std::size_t i = 0; i < vt->columns.size(); ++i)
        for (std::size_t k = 0; k < now.size() && c->sheetCol[i] < 0; ++k)
            if (detail::iequals(now[k], vt->columns[i]))
                c->sheetCol[i] = static_cast<int>(k);
    // Only the cells the sheet holds are looked at, so the cost follows them.
    std::size_t cols = s.colCount();
    c->numeric.assign(cols, true);
    std::vector<bool> any(cols, false);
    for (std::size_t r = 1; r < s.rowCount(); ++r)
        for (const auto& [col, v] : s.cells[r].held()) {
            if (v.isText() && c->numeric[col])
                c->numeric[col] = detail::parseNumber(v.text()).has_value();
            any[col] = any[col] || !v.isEmpty();
        }
    for (std::size_t col = 0; col < cols; ++col)
        c->numeric[col] = c->numeric[col] && any[col];
    c->order.clear();
    for (std::size_t r = 1; r < s.rowCount(); ++r)
        c->order.push_back(r);
    if (idxStr && *idxStr) {
        std::vector<std::pair<int, bool>> keys;
        const char* p = idxStr;
        while (*p) {
            char* end = nullptr;
            long col = std::strtol(p, &end, 10);
            keys.emplace_back(static_cast<int>(col), *end == 'd');
            p = end + 1;
            while (*p == ' ')
                ++p;
        }
        std::stable_sort(c->order.begin(), c->order.end(), [&](std::size_t a, std::size_t b) {
            for (auto [col, desc] : keys) {
                int r = col < 0 ? (a < b   ? -1
                                   : a > b ? 1
                                           : 0)
                                : compareValues(c->cell(a, static_cast<std::size_t>(col)),
                                                c->cell(b, static_cast<std::size_t>(col)));
                if (r != 0)
                    return desc ? r > 0 : r < 0;
            }
            return false;
        });
    }
    c->at = 0;
    return SQLITE_OK;
}

int vtNext(sqlite3_vtab_cursor* cur) {
    ++static_cast<SheetCursor*>(cur)->at;
    return SQLITE_OK;
}

int vtEof(sqlite3_vtab_cursor* cur) {
    auto* c = static_cast<SheetCursor*>(cur);
    return c->at >= c->order.size();
}

int vtColumn(sqlite3_vtab_cursor* cur, sqlite3_context* ctx, int col) {
    auto* c = static_cast<SheetCursor*>(cur);
    Value v = c->cell(c->order[c->at], static_cast<std::size_t>(col));
    if (v.isNumber()) {
        sqlite3_result_double(ctx, v.num());
    } else if (v.isText()) {
        std::string t = v.text();
        sqlite3_result_text(ctx, t.c_str(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
    } else {
        sqlite3_result_null(ctx);
    }
    return SQLITE_OK;
}

int vtRowid(sqlite3_vtab_cursor* cur, sqlite3_int64* rowid) {
    auto* c = static_cast<SheetCursor*>(cur);
    *rowid = static_cast<sqlite3_int64>(c->order[c->at]);
    return SQLITE_OK;
}

const sqlite3_module* sheetModule() {
    static const sqlite3_module m = [] {
        sqlite3_module x{};
        x.iVersion = 0;
        x.xCreate = vtConnect;
        x.xConnect = vtConnect;
        x.xBestIndex = vtBestIndex;
        x.xDisconnect = vtDisconnect;
        x.xDestroy = vtDisconnect;
        x.xOpen = vtOpen;
        x.xClose = vtClose;
        x.xFilter = vtFilter;
        x.xNext = vtNext;
        x.xEof = vtEof;
        x.xColumn = vtColumn;
        x.xRowid = vtRowid;
        return x;
    }();
    return &m;
}

// A query's rows, read at once.
class QueryRecordset : public Recordset {
public:
    QueryRecordset(const std::string& file, const std::string& sql) : Recordset(file, sql) {}
    std::vector<std::string>& names() { return names_; }
    std::vector<Row>& rows() { return rows_; }

protected:
    std::string where() const override {
        return "the query " + q(sheet_) + " on database " + q(file_);
    }
};

} // namespace

bool Database::Impl::hasLinkTable() {
    Statement s;
    sqlite3_prepare_v2(handle(), "SELECT 1 FROM sqlite_master WHERE type='table' AND name=?", -1,
                       &s.st, nullptr);
    sqlite3_bind_text(s.st, 1, LinkTable, -1, SQLITE_STATIC);
    return sqlite3_step(s.st) == SQLITE_ROW;
}

std::vector<std::array<std::string, 3>> Database::Impl::links() {
    std::vector<std::array<std::string, 3>> out;
    if (!hasLinkTable())
        return out;
    Statement s;
    std::string sql = std::string("SELECT name, connect, source FROM ") + LinkTable;
    if (sqlite3_prepare_v2(handle(), sql.c_str(), -1, &s.st, nullptr) != SQLITE_OK)
        fail("Reading the linked sheets");
    while (sqlite3_step(s.st) == SQLITE_ROW) {
        std::array<std::string, 3> l;
        for (int i = 0; i < 3; ++i) {
            const unsigned char* t = sqlite3_column_text(s.st, i);
            l[static_cast<std::size_t>(i)] = t ? reinterpret_cast<const char*>(t) : "";
        }
        out.push_back(std::move(l));
    }
    return out;
}

void Database::Impl::attach(const std::string& name, const std::string& connect,
                            const std::string& source) {
    pending.reset();
    std::string sql = "CREATE VIRTUAL TABLE temp." + quoteIdent(name) + " USING " + ModuleName +
                      "(" + quoteLiteral(connect) + ", " + quoteLiteral(source) + ")";
    if (sqlite3_exec(handle(), sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        fail("Linking the sheet " + q(source) + " as " + q(name));
    attached.insert(name);
    brokenLinks.erase(name);
}

// Links made or deleted through another connection to the same file (the link helpers open
// their own) become visible here before each statement.
void Database::Impl::syncLinks() {
    auto now = links();
    std::set<std::string> names;
    for (const auto& l : now) {
        names.insert(l[0]);
        if (attached.count(l[0]))
            continue;
        try {
            attach(l[0], l[1], l[2]);
        } catch (const Error& e) {
            brokenLinks.erase(l[0]);
            brokenLinks.emplace(l[0], e);
        }
    }
    for (auto it = attached.begin(); it != attached.end();) {
        if (names.count(*it)) {
            ++it;
            continue;
        }
        exec("DROP TABLE IF EXISTS temp." + quoteIdent(*it));
        it = attached.erase(it);
    }
    for (auto it = brokenLinks.begin(); it != brokenLinks.end();)
        it = names.count(it->first) ? std::next(it) : brokenLinks.erase(it);
}

std::vector<std::string> Database::Impl::storedTables() {
    std::vector<std::string> out;
    Statement s;
    sqlite3_prepare_v2(handle(),
                       "SELECT name FROM main.sqlite_master WHERE type='table' AND name NOT LIKE "
                       "'sqlite\\_%' ESCAPE '\\' AND name <> ? ORDER BY name",
                       -1, &s.st, nullptr);
    sqlite3_bind_text(s.st, 1, LinkTable, -1, SQLITE_STATIC);
    while (sqlite3_step(s.st) == SQLITE_ROW)
        out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s.st, 0)));
    return out;
}

namespace {

Database::Impl& live(const std::shared_ptr<Database::Impl>& impl) {
    if (!impl || !impl->db)
        throw Error(ErrBadDatabase, "The database is closed");
    return *impl;
}

std::shared_ptr<Database::Impl> openFile(const std::string& path, bool create) {
    auto impl = std::make_shared<Database::Impl>();
    impl->path = path;
    struct stat st {};
    const bool exists = ::stat(path.c_str(), &st) == 0;
    if (!create && !exists)
        throw Error(basic::ErrFileNotFound, "File not found: " + q(path), path);
    // The engine would wait for ever on a FIFO put in the database's place.
    if (exists && !S_ISREG(st.st_mode))
        try {
            basic::RequireRegularFile(path, path);
        } catch (const basic::Error& e) {
            throw Error(ErrBadDatabase,
                        "The database " + q(path) + " cannot be opened: " + basic::messageOf(e),
                        path);
        }
    // A file the user has protected is only read, even by an administrator whom the system
    // would let write it.
    int flags = exists && basic::IsWriteProtected(path)
                    ? SQLITE_OPEN_READONLY
                    : SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    if (sqlite3_open_v2(path.c_str(), &impl->db, flags, nullptr) != SQLITE_OK)
        throw Error(ErrBadDatabase,
                    "The database " + q(path) + " cannot be opened: " +
                        (impl->db ? sqlite3_errmsg(impl->db) : "out of memory"),
                    path);
    sqlite3_busy_timeout(impl->db, HeldDatabaseWaitMs);
    if (sqlite3_exec(impl->db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) !=
        SQLITE_OK) {
        const int code = sqlite3_extended_errcode(impl->db);
        if (Database::Impl::numberOf(code) == ErrHeld)
            throw Error(ErrHeld,
                        "The database " + q(path) +
                            " cannot be read now: " + impl->reasonOf(code, {}),
                        path);
        throw Error(ErrBadDatabase,
                    "The file " + q(path) + " is not a database: " + sqlite3_errmsg(impl->db),
                    path);
    }
    // Nothing is forced to the disk: the databases this program writes are made again from
    // their workbooks and CSV files (the camps link at every start), and a sync for each
    // statement cost start-up a tenth of a second. The journal still guards against a program
    // that stops half-way through a change. (Set once the file is known to be readable: it
    // reads the file too, and would wait on a held one a second time.)
    sqlite3_exec(impl->db, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
    sqlite3_create_module(impl->db, ModuleName, sheetModule(), impl.get());
    impl->syncLinks();
    return impl;
}

} // namespace

Database Database::open(const std::string& dir, const std::string& name) {
    std::string p = dir.empty() ? name : basic::JoinPath(detail::slashPath(dir), name);
    return openPath(p);
}

Database Database::openPath(const std::string& path) {
    return Database(openFile(basic::ResolvePath(detail::slashPath(path)), false));
}

Database Database::create(const std::string& path) {
    return Database(openFile(detail::slashPath(path), true));
}

const std::string& Database::path() const {
    return live(impl_).path;
}

void Database::requireWritable() {
    Impl& d = live(impl_);
    if (sqlite3_db_readonly(d.db, "main") == 1)
        throw Error(ErrCannotWrite, "The database " + q(d.path) + " is read-only", d.path);
    // A change that is begun and taken back: it needs the write lock and the journal beside
    // the file, which is what a change of the links needs, and leaves the file as it was.
    auto refusal = [&] {
        const int code = sqlite3_extended_errcode(d.db);
        return Error(Impl::numberOf(code),
                     "The database " + q(d.path) +
                         " cannot be changed now: " + d.reasonOf(code, sqlite3_errmsg(d.db)),
                     d.path);
    };
    if (sqlite3_exec(d.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        throw refusal();
    Statement version;
    sqlite3_prepare_v2(d.db, "PRAGMA main.user_version", -1, &version.st, nullptr);
    const long long was =
        sqlite3_step(version.st) == SQLITE_ROW ? sqlite3_column_int64(version.st, 0) : 0;
    sqlite3_reset(version.st);
    const std::string same = "PRAGMA main.user_version = " + std::to_string(was);
    const bool changed = sqlite3_exec(d.db, same.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    std::optional<Error> why;
    if (!changed)
        why = refusal();
    sqlite3_exec(d.db, "ROLLBACK", nullptr, nullptr, nullptr);
    if (why)
        throw *why;
}

std::unique_ptr<Recordset> Database::openRecordset(const std::string& sql) {
    Impl& d = live(impl_);
    d.syncLinks();
    d.pending.reset();
    Statement s;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(d.db, sql.c_str(), static_cast<int>(sql.size()), &s.st, &tail) !=
        SQLITE_OK) {
        // A query of a link whose workbook cannot be read tells why the table is missing.
        std::string msg = sqlite3_errmsg(d.db);
        for (const auto& [name, err] : d.brokenLinks)
            if (detail::iequals(msg, "no such table: " + name))
                throw err;
        d.fail("The query " + q(sql));
    }
    for (; tail && *tail; ++tail)
        if (*tail != ' ' && *tail != ';' && *tail != '\n' && *tail != '\r' && *tail != '\t')
            throw Error(ErrSql, "The query " + q(sql) + " holds more than one statement", d.path);
    if (!s.st)
        throw Error(ErrSql, "The query " + q(sql) + " is empty", d.path);
    if (!sqlite3_stmt_readonly(s.st))
        throw Error(ErrReadOnly,
                    "The query " + q(sql) + " would change the database " + q(d.path) +
                        "; a snapshot only reads",
                    d.path);
    auto rs = std::make_unique<QueryRecordset>(d.path, sql);
    int n = sqlite3_column_count(s.st);
    for (int i = 0; i < n; ++i)
        rs->names().emplace_back(sqlite3_column_name(s.st, i));
    int rc;
    while ((rc = sqlite3_step(s.st)) == SQLITE_ROW) {
        Row row;
        for (int i = 0; i < n; ++i)
            if (sqlite3_column_type(s.st, i) != SQLITE_NULL)
                row.set(static_cast<std::size_t>(i), valueOf(s.st, i));
        rs->rows().push_back(std::move(row));
    }
    if (rc != SQLITE_DONE)
        d.fail("The query " + q(sql));
    return rs;
}

void Database::execute(const std::string& sql) {
    Impl& d = live(impl_);
    d.syncLinks();
    d.pending.reset();
    d.exec(sql);
}

void Database::linkSheet(const std::string& table, const std::string& connect,
                         const std::string& sourceSheet) {
    Impl& d = live(impl_);
    d.syncLinks();
    if (table.empty())
        throw Error(ErrSql, "A linked table needs a name", d.path);
    if (hasTable(table))
        throw Error(ErrTableExists,
                    "The table " + q(table) + " already exists in database " + q(d.path), d.path,
                    table);
    d.attach(table, connect, sourceSheet);
    try {
        d.exec(std::string("CREATE TABLE IF NOT EXISTS ") + LinkTable +
               "(name TEXT PRIMARY KEY COLLATE NOCASE, connect TEXT NOT NULL, source TEXT NOT "
               "NULL)");
        Statement s;
        std::string sql = std::string("INSERT INTO ") + LinkTable + " VALUES (?, ?, ?)";
        sqlite3_prepare_v2(d.db, sql.c_str(), -1, &s.st, nullptr);
        sqlite3_bind_text(s.st, 1, table.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(s.st, 2, connect.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(s.st, 3, sourceSheet.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(s.st) != SQLITE_DONE)
            d.fail("Storing the link " + q(table));
    } catch (...) {
        sqlite3_exec(d.db, ("DROP TABLE IF EXISTS temp." + quoteIdent(table)).c_str(), nullptr,
                     nullptr, nullptr);
        d.attached.erase(table);
        throw;
    }
}

std::vector<std::string> Database::tableNames() const {
    Impl& d = live(impl_);
    auto names = d.storedTables();
    for (const auto& l : d.links())
        names.push_back(l[0]);
    return names;
}

bool Database::hasTable(const std::string& table) const {
    for (const auto& n : tableNames())
        if (detail::iequals(n, table))
            return true;
    return false;
}

namespace {
const std::array<std::string, 3>* findLink(const std::vector<std::array<std::string, 3>>& links,
                                           const std::string& table) {
    for (const auto& l : links)
        if (detail::iequals(l[0], table))
            return &l;
    return nullptr;
}
} // namespace

std::string Database::connectOf(const std::string& table) const {
    Impl& d = live(impl_);
    auto links = d.links();
    if (auto l = findLink(links, table))
        return (*l)[1];
    if (hasTable(table))
        return {};
    throw Error(ErrNotFoundInCollection,
                "Item not found in this collection: table " + q(table) + " of database " +
                    q(d.path),
                d.path, table);
}

std::string Database::sourceOf(const std::string& table) const {
    Impl& d = live(impl_);
    auto links = d.links();
    if (auto l = findLink(links, table))
        return (*l)[2];
    connectOf(table); // raises for a table that does not exist
    return {};
}

void Database::deleteTable(const std::string& table) {
    Impl& d = live(impl_);
    auto links = d.links();
    if (auto l = findLink(links, table)) {
        std::string name = (*l)[0];
        d.exec("DROP TABLE IF EXISTS temp." + quoteIdent(name));
        d.attached.erase(name);
        d.brokenLinks.erase(name);
        Statement s;
        std::string sql = std::string("DELETE FROM ") + LinkTable + " WHERE name = ?";
        sqlite3_prepare_v2(d.db, sql.c_str(), -1, &s.st, nullptr);
        sqlite3_bind_text(s.st, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(s.st) != SQLITE_DONE)
            d.fail("Deleting the link " + q(name));
        return;
    }
    for (const auto& n : d.storedTables())
        if (detail::iequals(n, table)) {
            d.exec("DROP TABLE main." + quoteIdent(n));
            return;
        }
    connectOf(table); // raises: no such table
}

void Database::tableFromCsv(const std::string& table, std::string_view csvText) {
    Impl& d = live(impl_);
    Sheet sheet = sheetFromCsv(table, csvText);
    if (sheet.rowCount() == 0)
        throw Error(ErrSql, "The CSV text for table " + q(table) + " has no heading row", d.path,
                    table);
    auto names = detail::columnNames(sheet);
    std::vector<bool> real(names.size(), true);
    for (std::size_t c = 0; c < names.size(); ++c)
        for (std::size_t r = 1; r < sheet.rowCount(); ++r)
            if (sheet.at(r, c).isText())
                real[c] = false;
    std::string create = "CREATE TABLE main." + quoteIdent(table) + "(";
    std::string insert = "INSERT INTO main." + quoteIdent(table) + " VALUES (";
    for (std::size_t c = 0; c < names.size(); ++c) {
        create += (c ? ", " : "") + quoteIdent(names[c]) + (real[c] ? " REAL" : " TEXT");
        insert += c ? ", ?" : "?";
    }
    create += ")";
    insert += ")";
    d.exec("BEGIN");
    try {
        d.exec("DROP TABLE IF EXISTS main." + quoteIdent(table));
        d.exec(create);
        Statement s;
        if (sqlite3_prepare_v2(d.db, insert.c_str(), -1, &s.st, nullptr) != SQLITE_OK)
            d.fail("Filling table " + q(table));
        for (std::size_t r = 1; r < sheet.rowCount(); ++r) {
            sqlite3_reset(s.st);
            for (std::size_t c = 0; c < names.size(); ++c) {
                const Value& v = sheet.at(r, c);
                int i = static_cast<int>(c) + 1;
                if (v.isEmpty())
                    sqlite3_bind_null(s.st, i);
                else if (real[c])
                    sqlite3_bind_double(s.st, i, v.num());
                else
                    sqlite3_bind_text(s.st, i, v.text().c_str(), -1, SQLITE_TRANSIENT);
            }
            if (sqlite3_step(s.st) != SQLITE_DONE)
                d.fail("Filling table " + q(table));
        }
        d.exec("COMMIT");
    } catch (...) {
        sqlite3_exec(d.db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

void Database::Close() {
    impl_.reset();
}

bool Database::isOpen() const {
    return impl_ && impl_->db;
}

} // namespace wb
