#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace halfway {

// Storage for the undo list in blocks of kBlockBytes, well under the size at
// which the allocator maps memory of its own: a long list grows without
// copying itself. Emptying it (a restart) only resets counts and keeps the
// blocks for the next attempt: freeing a million steps' blocks one by one
// took the allocator milliseconds.
inline constexpr std::size_t kBlockBytes = 32 * 1024;

// A list of plain values in blocks. Cutting it is O(1); emptied blocks are
// kept for reuse until ShrinkToFit.
template <class T>
class BlockList {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
    static constexpr std::size_t kPerBlock = kBlockBytes / sizeof(T);

public:
    class const_iterator {
    public:
        const_iterator(const BlockList* list, std::size_t i) : list_(list), i_(i) {}
        const T& operator*() const { return (*list_)[i_]; }
        const_iterator& operator++() {
            ++i_;
            return *this;
        }
        bool operator==(const const_iterator&) const = default;

    private:
        const BlockList* list_;
        std::size_t i_;
    };

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T& operator[](std::size_t i) { return blocks_[i / kPerBlock][i % kPerBlock]; }
    const T& operator[](std::size_t i) const { return blocks_[i / kPerBlock][i % kPerBlock]; }
    const T& at(std::size_t i) const {
        if (i >= size_) throw std::out_of_range("BlockList::at");
        return (*this)[i];
    }
    T& back() { return (*this)[size_ - 1]; }
    const T& back() const { return (*this)[size_ - 1]; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size_}; }

    void push_back(const T& value) {
        if (size_ == blocks_.size() * kPerBlock) blocks_.push_back(std::make_unique<T[]>(kPerBlock));
        (*this)[size_++] = value;
    }
    void pop_back() { --size_; }
    // Only ever shortens the list.
    void resize(std::size_t n) {
        if (n < size_) size_ = n;
    }
    void clear() { size_ = 0; }
    void shrink_to_fit() {
        blocks_.resize((size_ + kPerBlock - 1) / kPerBlock);
        blocks_.shrink_to_fit();
    }
    std::size_t capacity() const { return blocks_.size() * kPerBlock; }
    std::size_t Bytes() const {
        return blocks_.size() * kPerBlock * sizeof(T) + blocks_.capacity() * sizeof(std::unique_ptr<T[]>);
    }

private:
    std::vector<std::unique_ptr<T[]>> blocks_;
    std::size_t size_ = 0;
};

// Records of bytes appended one after another, each whole within one block
// (a record larger than a block gets a block of its own). Cut back to any
// record's start in O(1).
class ByteLog {
public:
    struct Mark {
        std::uint32_t block = 0;
        std::uint32_t offset = 0;
    };

    Mark Append(const std::byte* data, std::size_t n) {
        if (active_ == 0 || blocks_[active_ - 1].used + n > blocks_[active_ - 1].capacity) NextBlock(n);
        Block& b = blocks_[active_ - 1];
        const Mark at{static_cast<std::uint32_t>(active_ - 1), static_cast<std::uint32_t>(b.used)};
        if (n > 0) std::memcpy(b.data.get() + b.used, data, n);
        b.used += n;
        return at;
    }
    const std::byte* At(Mark m) const { return blocks_[m.block].data.get() + m.offset; }

    // Drops the record at `m` and everything after it. The blocks past it
    // are kept, and emptied as they are taken again, so a cut costs the same
    // however long the log was.
    void CutTo(Mark m) {
        if (m.block >= active_) return;
        blocks_[m.block].used = m.offset;
        active_ = m.block + 1;
    }
    void Clear() { active_ = 0; }
    void ShrinkToFit() {
        blocks_.resize(active_);
        blocks_.shrink_to_fit();
    }
    std::size_t Bytes() const {
        std::size_t bytes = blocks_.capacity() * sizeof(Block);
        for (const Block& b : blocks_) bytes += b.capacity;
        return bytes;
    }

private:
    struct Block {
        std::unique_ptr<std::byte[]> data;
        std::size_t capacity = 0;
        std::size_t used = 0;
    };

    void NextBlock(std::size_t n) {
        const std::size_t capacity = n > kBlockBytes ? n : kBlockBytes;
        if (active_ < blocks_.size() && blocks_[active_].capacity >= n) {
            // A kept block; an outsized one only serves outsized records.
            if (blocks_[active_].capacity == kBlockBytes || capacity > kBlockBytes) {
                blocks_[active_++].used = 0;
                return;
            }
        }
        if (active_ < blocks_.size()) {
            blocks_.resize(active_);  // spares past here are the wrong size; drop them
        }
        blocks_.push_back({std::unique_ptr<std::byte[]>(new std::byte[capacity]), capacity, 0});
        active_ = blocks_.size();
    }

    std::vector<Block> blocks_;
    std::size_t active_ = 0;
};

}  // namespace halfway
