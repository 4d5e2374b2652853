// Arrays of the original platform: any lower and upper bound per dimension, rank 1 to 5,
// every access checked (error 9), dimensioned afresh or re-dimensioned keeping contents.
#pragma once
#include "basic_error.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <initializer_list>
#include <limits>
#include <new>
#include <type_traits>
#include <stdexcept>
#include <vector>

namespace basic {

// One dimension's bounds, lo To hi. A single number n means 0 To n, as `ReDim a(n)` did.
struct Bnd {
    int lo = 0;
    int hi = -1;
    Bnd() = default;
    Bnd(int upper) : lo(0), hi(upper) {}
    Bnd(int lower, int upper) : lo(lower), hi(upper) {}
};

// The elements of an array along its last dimension at fixed leading indices, for an inner
// loop: the leading indices are checked (error 9) when the line is taken, the loop's range is
// checked once with `Within`, and the elements are then reached without a check of their own
// (asserted in debug builds). Valid while the array is not re-dimensioned.
template <class T> class Line {
public:
    Line(T* first, int lo, int hi) : first_(first), lo_(lo), hi_(hi) {}
    T& operator[](int i) const {
        assert(i >= lo_ && i <= hi_);
        return first_[i - lo_];
    }
    int LBound() const { return lo_; }
    int UBound() const { return hi_; }
    // A line of an array that is written elsewhere, read here.
    template <class U = T, class = std::enable_if_t<!std::is_const_v<U>>>
    operator Line<const U>() const {
        return {first_, lo_, hi_};
    }
    // Error 9 unless every index from..to lies within the line.
    const Line& Within(int from, int to) const {
        if (from < lo_ || to > hi_)
            raise(ErrSubscript);
        return *this;
    }

private:
    T* first_;
    int lo_, hi_;
};

template <class T> class Array {
public:
    static constexpr int MaxRank = 5;

    Array() = default;
    explicit Array(Bnd a) { ReDim(a); }
    Array(Bnd a, Bnd b) { ReDim(a, b); }
    Array(Bnd a, Bnd b, Bnd c) { ReDim(a, b, c); }

    // Dimension afresh: every element zero / empty; earlier contents are lost.
    void ReDim(Bnd a) { dimension({a}, 1, false); }
    void ReDim(Bnd a, Bnd b) { dimension({a, b}, 2, false); }
    void ReDim(Bnd a, Bnd b, Bnd c) { dimension({a, b, c}, 3, false); }
    void ReDim(Bnd a, Bnd b, Bnd c, Bnd d) { dimension({a, b, c, d}, 4, false); }
    void ReDim(Bnd a, Bnd b, Bnd c, Bnd d, Bnd e) { dimension({a, b, c, d, e}, 5, false); }

    // Re-dimension keeping contents: only the last dimension's upper bound may change (as the
    // original allowed); anything else raises error 9. An undimensioned array is dimensioned.
    void ReDimPreserve(Bnd a) { dimension({a}, 1, true); }
    void ReDimPreserve(Bnd a, Bnd b) { dimension({a, b}, 2, true); }
    void ReDimPreserve(Bnd a, Bnd b, Bnd c) { dimension({a, b, c}, 3, true); }
    void ReDimPreserve(Bnd a, Bnd b, Bnd c, Bnd d) { dimension({a, b, c, d}, 4, true); }
    void ReDimPreserve(Bnd a, Bnd b, Bnd c, Bnd d, Bnd e) { dimension({a, b, c, d, e}, 5, true); }

    // Undimension (Erase of a dynamic array).
    void Erase() {
        rank_ = 0;
        data_.clear();
    }

    bool IsDimensioned() const { return rank_ > 0; }
    int Rank() const { return rank_; }
    // Bounds of dimension d (1-based, as the original numbered them); error 9 otherwise.
    int LBound(int d = 1) const { return bound(d).lo; }
    int UBound(int d = 1) const { return bound(d).hi; }
    std::size_t size() const { return data_.size(); }

    T& operator()(int i) { return data_[offset1(i)]; }
    const T& operator()(int i) const { return data_[offset1(i)]; }
    T& operator()(int i, int j) { return data_[offset2(i, j)]; }
    const T& operator()(int i, int j) const { return data_[offset2(i, j)]; }
    T& operator()(int i, int j, int k) { return data_[offset3(i, j, k)]; }
    const T& operator()(int i, int j, int k) const { return data_[offset3(i, j, k)]; }
    T& operator()(int i, int j, int k, int l) { return data_[offsetN({i, j, k, l}, 4)]; }
    const T& operator()(int i, int j, int k, int l) const {
        return data_[offsetN({i, j, k, l}, 4)];
    }
    T& operator()(int i, int j, int k, int l, int m) { return data_[offsetN({i, j, k, l, m}, 5)]; }
    const T& operator()(int i, int j, int k, int l, int m) const {
        return data_[offsetN({i, j, k, l, m}, 5)];
    }

    // The line along the last dimension at the leading indices (one fewer than the rank; none
    // for the whole of a one-dimensional array).
    template <class... I> Line<T> line(I... lead) {
        return {data_.data() + lineOffset<sizeof...(I)>({static_cast<int>(lead)...}),
                b_[sizeof...(I)].lo, b_[sizeof...(I)].hi};
    }
    template <class... I> Line<const T> line(I... lead) const {
        return {data_.data() + lineOffset<sizeof...(I)>({static_cast<int>(lead)...}),
                b_[sizeof...(I)].lo, b_[sizeof...(I)].hi};
    }

    // True when the indices lie inside the bounds (no error).
    bool InRange(std::initializer_list<int> idx) const {
        if (static_cast<int>(idx.size()) != rank_)
            return false;
        int d = 0;
        for (int i : idx) {
            if (i < b_[d].lo || i > b_[d].hi)
                return false;
            ++d;
        }
        return true;
    }

    void Fill(const T& v) { std::fill(data_.begin(), data_.end(), v); }
    // Contiguous storage, last index fastest, for bulk reading and writing.
    T* data() { return data_.data(); }
    const T* data() const { return data_.data(); }

private:
    static std::size_t extent(const Bnd& b) {
        return static_cast<std::size_t>(static_cast<long long>(b.hi) - b.lo + 1);
    }

    const Bnd& bound(int d) const {
        if (d < 1 || d > rank_)
            raise(ErrSubscript);
        return b_[d - 1];
    }

    // One array holds at most 2 GiB, as on the original platform's 32-bit address space.
    static constexpr std::size_t MaxBytes = std::size_t{1} << 31;

    // Elements of the given bounds; error 7 "Out of memory" past what an array can hold, so a
    // count read from a damaged file neither wraps round to a small allocation nor makes the
    // machine hand out (and zero) tens of gigabytes.
    static std::size_t elements(const std::array<Bnd, MaxRank>& nb, int rank) {
        constexpr std::size_t limit = MaxBytes / sizeof(T);
        std::size_t n = 1;
        for (int d = 0; d < rank; ++d) {
            const std::size_t e = extent(nb[d]);
            if (e > static_cast<std::size_t>(std::numeric_limits<int>::max()) || n > limit / e)
                raise(ErrOutOfMemory);
            n *= e;
        }
        return n;
    }

    // The new storage is made before anything changes: when it cannot be had (error 7), the
    // array keeps its old bounds and contents, so it never claims storage it does not have.
    static std::vector<T> storage(std::size_t n) {
        try {
            return std::vector<T>(n, T{});
        } catch (const std::bad_alloc&) {
            raise(ErrOutOfMemory);
        } catch (const std::length_error&) {
            raise(ErrOutOfMemory);
        }
    }

    void dimension(std::array<Bnd, MaxRank> nb, int rank, bool preserve) {
        for (int d = 0; d < rank; ++d)
            if (nb[d].hi < nb[d].lo)
                raise(ErrSubscript);
        if (preserve && rank_ > 0) {
            if (rank != rank_)
                raise(ErrSubscript);
            for (int d = 0; d < rank - 1; ++d)
                if (nb[d].lo != b_[d].lo || nb[d].hi != b_[d].hi)
                    raise(ErrSubscript);
            if (nb[rank - 1].lo != b_[rank - 1].lo)
                raise(ErrSubscript);
            std::size_t outer = 1;
            for (int d = 0; d < rank - 1; ++d)
                outer *= extent(b_[d]);
            const std::size_t oldLast = extent(b_[rank - 1]);
            const std::size_t newLast = extent(nb[rank - 1]);
            std::vector<T> nd = storage(elements(nb, rank));
            const std::size_t keep = std::min(oldLast, newLast);
            for (std::size_t o = 0; o < outer; ++o)
                for (std::size_t k = 0; k < keep; ++k)
                    nd[o * newLast + k] = std::move(data_[o * oldLast + k]);
            data_.swap(nd);
            setBounds(nb, rank);
            return;
        }
        std::vector<T> nd = storage(elements(nb, rank));
        data_.swap(nd);
        setBounds(nb, rank);
        rank_ = rank;
    }

    void setBounds(const std::array<Bnd, MaxRank>& nb, int rank) {
        b_ = nb;
        ext_ = {};
        for (int d = 0; d < rank; ++d)
            ext_[d] = extent(nb[d]);
    }

    // Every access checks every index: one unsigned comparison each, as an index below the
    // lower bound wraps round far above the extent.
    std::size_t at(int d, int i) const {
        const auto off = static_cast<std::size_t>(static_cast<long long>(i) - b_[d].lo);
        if (off >= ext_[d])
            raise(ErrSubscript);
        return off;
    }
    std::size_t offset1(int i) const {
        if (rank_ != 1)
            raise(ErrSubscript);
        return at(0, i);
    }
    std::size_t offset2(int i, int j) const {
        if (rank_ != 2)
            raise(ErrSubscript);
        return at(0, i) * ext_[1] + at(1, j);
    }
    std::size_t offset3(int i, int j, int k) const {
        if (rank_ != 3)
            raise(ErrSubscript);
        return (at(0, i) * ext_[1] + at(1, j)) * ext_[2] + at(2, k);
    }
    std::size_t offsetN(std::array<int, MaxRank> idx, int n) const {
        if (rank_ != n)
            raise(ErrSubscript);
        std::size_t off = 0;
        for (int d = 0; d < n; ++d)
            off = off * ext_[d] + at(d, idx[d]);
        return off;
    }

    template <int Lead> std::size_t lineOffset(std::array<int, Lead> lead) const {
        static_assert(Lead >= 0 && Lead < MaxRank, "a line takes up to four leading indices");
        if (rank_ != Lead + 1)
            raise(ErrSubscript);
        std::size_t off = 0;
        for (int d = 0; d < Lead; ++d)
            off = off * ext_[d] + at(d, lead[d]);
        return off * ext_[Lead];
    }

    int rank_ = 0;
    std::array<Bnd, MaxRank> b_{};
    std::array<std::size_t, MaxRank> ext_{}; // elements along each dimension
    std::vector<T> data_;
};

} // namespace basic
