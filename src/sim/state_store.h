#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace halfway::sim {

// 64 bits of a byte string, well mixed: equal boards must land together and
// near-equal ones apart.
std::uint64_t HashBytes(std::span<const std::uint8_t> bytes);

// Every board the solver has seen, each stored once, in the order found, with
// the board it was reached from and the move that reached it. Boards live
// back to back in large blocks; a hash table of indices finds them again.
class StateStore {
public:
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

    struct Added {
        std::uint32_t index;
        bool inserted;  // false: the board was already stored, under `index`
    };

    Added Insert(std::span<const std::uint8_t> bytes, std::uint32_t parent, std::uint8_t move);
    bool Contains(std::span<const std::uint8_t> bytes) const { return Find(bytes) != kNone; }
    // The index a board is stored under, or kNone.
    std::uint32_t Find(std::span<const std::uint8_t> bytes) const;

    std::size_t Size() const { return parents_.size(); }
    std::span<const std::uint8_t> Get(std::uint32_t index) const;
    std::uint32_t Parent(std::uint32_t index) const { return parents_[index]; }
    std::uint8_t Move(std::uint32_t index) const { return moves_[index]; }

    // Memory in use: the boards, their links and the table.
    std::size_t Bytes() const;
    // Of which the boards' own bytes, length prefixes included.
    std::size_t BoardBytes() const { return boardBytes_; }

    // Room for this many boards' links up front, so the lists do not regrow.
    void Reserve(std::size_t boards);

    // Blocks are this large; a board longer than this is refused by the solver.
    static constexpr std::size_t kBlockBytes = std::size_t{1} << 20;

private:
    const std::uint8_t* At(std::uint32_t offset) const {
        return blocks_[offset / kBlockBytes].get() + offset % kBlockBytes;
    }
    bool Equal(std::uint32_t index, std::span<const std::uint8_t> bytes) const;
    // The slot holding these bytes, or the empty slot where they would go.
    std::size_t Probe(std::uint64_t hash, std::span<const std::uint8_t> bytes) const;
    static std::uint8_t TagOf(std::uint64_t hash) { return static_cast<std::uint8_t>(hash >> 56); }
    void Grow();

    std::vector<std::unique_ptr<std::uint8_t[]>> blocks_;
    std::size_t used_ = kBlockBytes;  // in the last block; full before the first
    std::size_t boardBytes_ = 0;
    std::vector<std::uint32_t> offsets_;
    std::vector<std::uint32_t> parents_;
    std::vector<std::uint8_t> moves_;
    // Eight bits of each board's hash, checked before its bytes are compared.
    std::vector<std::uint8_t> tags_;
    // Each slot: index + 1; 0 is empty. Four bytes, not eight: at the table's
    // load a slot costs more than a board's links.
    std::vector<std::uint32_t> slots_;
};

}  // namespace halfway::sim
