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

    // Memory in use: the boards, their links and the table's pages that hold
    // a board (the rest of a table sized up front was never touched, so it
    // takes no memory).
    std::size_t Bytes() const;
    // Of which the boards' own bytes, length prefixes included.
    std::size_t BoardBytes() const { return boardBytes_; }

    // Room for this many boards up front: their links, and a table that,
    // past a few thousand boards, grows once, straight to the size for all of
    // them; so a large search hashes next to no board twice. The
    // table's memory comes zeroed from the system, page by page as boards
    // land in it.
    // While Insert stays within the reserve, Get of a board stored earlier is
    // safe from other threads during an Insert (the lists never move).
    void Reserve(std::size_t boards);
    std::size_t Reserved() const { return reserved_; }

    // The most boards a store holds (Insert refuses more).
    static constexpr std::size_t kMostBoards = (std::size_t{1} << 26) - 2;

    // Blocks are this large; a board longer than this is refused by the solver.
    static constexpr std::size_t kBlockBytes = std::size_t{1} << 20;

private:
    const std::uint8_t* At(std::uint32_t offset) const {
        return blocks_[offset / kBlockBytes].get() + offset % kBlockBytes;
    }
    bool Equal(std::uint32_t index, std::span<const std::uint8_t> bytes) const;
    // The slot holding these bytes, or the empty slot where they would go.
    std::size_t Probe(std::uint64_t hash, std::span<const std::uint8_t> bytes) const;
    // A slot holds index + 1 in its low bits (0 is empty) and six more bits
    // of the board's hash above, checked before the board is fetched: most
    // slots a probe passes are turned away without a miss in the boards.
    static constexpr int kIndexBits = 26;
    static constexpr std::uint32_t kIndexMask = (std::uint32_t{1} << kIndexBits) - 1;
    static std::uint32_t TagOf(std::uint64_t hash) { return static_cast<std::uint32_t>(hash >> 58) << kIndexBits; }
    static std::uint32_t SlotOf(std::uint32_t index, std::uint32_t tag) { return (index + 1) | tag; }
    static std::uint32_t IndexOf(std::uint32_t slot) { return (slot & kIndexMask) - 1; }
    void Grow();
    void Resize(std::size_t slots);
    std::size_t TouchedPages() const;
    void Touch(std::size_t slot) {
        pages_[slot / kSlotsPerPage / 64] |= std::uint64_t{1} << (slot / kSlotsPerPage % 64);
    }

    static constexpr std::size_t kSlotsPerPage = 4096 / sizeof(std::uint32_t);
    struct Free {
        void operator()(std::uint32_t* p) const;
    };

    std::vector<std::unique_ptr<std::uint8_t[]>> blocks_;
    std::size_t used_ = kBlockBytes;  // in the last block; full before the first
    std::size_t boardBytes_ = 0;
    std::vector<std::uint32_t> offsets_;
    std::vector<std::uint32_t> parents_;
    std::vector<std::uint8_t> moves_;
    // Four bytes a slot, not eight: at the table's load a slot costs more
    // than a board's links.
    std::unique_ptr<std::uint32_t[], Free> slots_;
    std::size_t slotCount_ = 0;
    std::size_t reserved_ = 0;
    std::vector<std::uint64_t> pages_;  // one bit per page of slots: written to
};

}  // namespace halfway::sim
