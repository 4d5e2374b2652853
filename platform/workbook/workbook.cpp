// Workbooks opened by name, their sheets as recordsets, and the record-by-record write-back.
#include "wb_internal.h"

#include "platform/basic/basic_error.h"
#include "platform/basic/basic_files.h"

namespace wb {

using detail::q;

struct Workbook::Impl {
    std::string path;
    // Shared with the cache of workbooks read until a record is written back: opening a
    // workbook copies none of its cells.
    std::shared_ptr<const std::vector<Sheet>> sheets;

    void save(const std::string& target, const std::vector<Sheet>& content);
};

namespace {

Workbook::Impl& live(const std::shared_ptr<Workbook::Impl>& impl) {
    if (!impl)
        throw Error(ErrBadWorkbook, "The workbook is closed");
    return *impl;
}

// A sheet as records: the first row names the columns, every later row up to the last one
// holding a value is a record (an empty row inside the sheet is a record of empty fields).
class SheetRecordset : public Recordset {
public:
    // The base initializer can still use book because bases are initialized before members, and
    // only book_ moves from it.
    SheetRecordset(std::shared_ptr<Workbook::Impl> book, std::size_t index)
        : Recordset(book->path, (*book->sheets)[index].name + "$"), book_(std::move(book)),
          index_(index) {
        const Sheet& s = (*book_->sheets)[index_];
        names_ = detail::columnNames(s);
        // Rows are copied from below the headings, so record n is sheet row n + 1. A sheet without
        // rows is tested for, as begin() + 1 would run past its end.
        rows_.assign(s.cells.begin() + (s.cells.empty() ? 0 : 1), s.cells.end());
    }

    void Edit() override {
        requireCurrent();
        // Changes gather in a copy: field() shows the old values until Update, and a second Edit
        // drops what was set.
        buffer_ = rows_[static_cast<std::size_t>(pos_)];
        editing_ = true;
        editedAt_ = pos_;
    }

    void setField(std::string_view name, const Value& v) override {
        int c = findField(name);
        if (c < 0)
            raiseMissing(name);
        requireEditing();
        buffer_.set(static_cast<std::size_t>(c), v);
    }

    void Update() override {
        requireEditing();
        // Cleared before the write, so after a failed one Edit must be called again.
        editing_ = false;
        // The sheets in memory change only once the file holds the record.
        auto sheets = std::make_shared<std::vector<Sheet>>(*book_->sheets);
        Sheet& s = (*sheets)[index_];
        std::size_t row = static_cast<std::size_t>(pos_) + 1;
        // An earlier Update may have blanked the last record and trimmed its row away while rows_
        // still counts it, so the sheet can be shorter than this row.
        if (s.rowCount() <= row)
            s.cells.resize(row + 1);
        s.cells[row] = buffer_;
        s.trim();
        book_->save(book_->path, *sheets);
        book_->sheets = std::move(sheets);
        rows_[static_cast<std::size_t>(pos_)] = buffer_;
    }

private:
    void requireEditing() {
        // The buffer belongs to the record Edit was called on; after a move to another record it
        // must not be stored there.
        if (!editing_ || editedAt_ != pos_)
            throw Error(ErrNotEditing,
                        "Update without Edit: no record of " + where() + " is being edited", file_,
                        sheet_);
    }

    std::shared_ptr<Workbook::Impl> book_;
    std::size_t index_;
    Row buffer_;
    bool editing_ = false;
    long editedAt_ = -1;
};

} // namespace

void Workbook::Impl::save(const std::string& target, const std::vector<Sheet>& content) {
    try {
        writeXls(target, content);
    } catch (const Error&) {
        throw;
    } catch (const std::exception& e) {
        throw Error(ErrCannotWrite,
                    "The workbook " + q(target) + " cannot be written: " + basic::messageOf(e),
                    target);
    }
    // Reached only after a write that succeeded; the next open then reads the new file and not the
    // sheets kept from before.
    detail::forgetSheets(target);
}

Workbook Workbook::open(const std::string& path) {
    std::string resolved = basic::ResolvePath(detail::slashPath(path));
    auto impl = std::make_shared<Impl>();
    impl->path = resolved;
    impl->sheets = detail::loadSheets(resolved);
    return Workbook(std::move(impl));
}

void Workbook::ForgetRead() {
    detail::forgetAllSheets();
}

Workbook Workbook::create(std::vector<Sheet> sheets) {
    auto impl = std::make_shared<Impl>();
    for (auto& s : sheets)
        s.trim();
    impl->sheets = std::make_shared<const std::vector<Sheet>>(std::move(sheets));
    return Workbook(std::move(impl));
}

const std::string& Workbook::path() const {
    return live(impl_).path;
}

std::vector<std::string> Workbook::sheetNames() const {
    std::vector<std::string> names;
    for (const auto& s : *live(impl_).sheets)
        names.push_back(s.name);
    return names;
}

const Sheet& Workbook::sheet(std::string_view name) const {
    Impl& b = live(impl_);
    int i = detail::findSheet(*b.sheets, name);
    if (i < 0)
        throw Error(ErrNoSuchSheet, "The workbook " + q(b.path) + " has no sheet " + q(name),
                    b.path, std::string(name));
    // The reference points into the present sheets. An Update puts new ones in their place, so it
    // must not be kept across one.
    return (*b.sheets)[static_cast<std::size_t>(i)];
}

std::unique_ptr<Recordset> Workbook::openSheet(std::string_view name) {
    const Sheet& s = sheet(name);
    // sheet() returns an element of this same vector, so the difference of the addresses is its
    // index.
    return std::make_unique<SheetRecordset>(impl_,
                                            static_cast<std::size_t>(&s - impl_->sheets->data()));
}

void Workbook::saveAs(const std::string& path) {
    Impl& b = live(impl_);
    std::string target = detail::slashPath(path);
    b.save(target, *b.sheets);
    // Set only once the write has succeeded; from then on Update in recordsets already open writes
    // to the new file.
    b.path = target;
}

void Workbook::Close() {
    // Recordsets opened from this workbook share its Impl, so they can still be read and updated
    // after this.
    impl_.reset();
}

} // namespace wb
