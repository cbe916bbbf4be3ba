/*
 * Keeps each distinct board once and finds it again by its bytes. Insert hashes a board, probes
 * the slot table, and on a miss appends a length prefix and the bytes to the last block, then one
 * entry to each of the offset, parent and move lists. Those lists share one index; a slot leads to
 * the index, the index to an offset, and the offset to the bytes. Stored boards don't move, so
 * growth only rebuilds the table from them.
 */
#include "sim/state_store.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdlib>
#include <cstring>
#include <new>

namespace halfway::sim {
namespace {

constexpr std::uint64_t kK0 = 0xa0761d6478bd642full;
constexpr std::uint64_t kK1 = 0xe7037ed1a0b428dbull;
constexpr std::uint64_t kK2 = 0x8ebc6af09c88c6e3ull;

// Both halves of the 128-bit product, folded: every input bit reaches every
// output bit in one multiply.
std::uint64_t Mum(std::uint64_t a, std::uint64_t b) {
    const unsigned __int128 r = static_cast<unsigned __int128>(a) * b;
    return static_cast<std::uint64_t>(r) ^ static_cast<std::uint64_t>(r >> 64);
}

// Slot counts stay powers of two, because probing wraps with `& (slotCount_ - 1)`.
constexpr std::size_t kFirstSlots = std::size_t{1} << 10;
// Counted in boards, not slots: 8192 boards ask for 11703 slots, rounded up to 16384.
constexpr std::size_t kSmallSearch = std::size_t{1} << 13;
// Offsets are 32 bits wide.
constexpr std::size_t kMaxBlocks = static_cast<std::size_t>((std::uint64_t{1} << 32) / StateStore::kBlockBytes);

// The table stays at most 70% full.
std::size_t SlotsFor(std::size_t boards) { return std::max(kFirstSlots, std::bit_ceil(boards * 10 / 7 + 1)); }

// Bytes the length prefix takes at seven bits each: 127 needs one, 128 needs two. It has to agree
// with the loop in Insert that writes the prefix, or used_ drifts from the real end of the data.
std::size_t PrefixLength(std::size_t n) {
    std::size_t length = 1;
    while (n >= 0x80) {
        n >>= 7;
        ++length;
    }
    return length;
}

}  // namespace

std::uint64_t HashBytes(std::span<const std::uint8_t> bytes) {
    const std::uint8_t* p = bytes.data();
    std::size_t n = bytes.size();
    std::uint64_t h = kK0 ^ Mum(n, kK1);
    for (; n >= 8; n -= 8, p += 8) {
        std::uint64_t w = 0;
        std::memcpy(&w, p, 8);
        h = Mum(h ^ w ^ kK1, kK2);
    }
    // The last 0 to 7 bytes, padded with zeros. Padding alone would make a board look the same as
    // that board plus a zero byte; the length, mixed in at the start and the end, tells them
    // apart.
    std::uint64_t tail = 0;
    std::memcpy(&tail, p, n);
    return Mum(h ^ tail ^ kK2, kK1 ^ (bytes.size() << 3));
}

// The table comes from calloc, so it has to go back through free, not delete[].
void StateStore::Free::operator()(std::uint32_t* p) const { std::free(p); }

void StateStore::Reserve(std::size_t boards) {
    offsets_.reserve(boards);
    parents_.reserve(boards);
    moves_.reserve(boards);
    // Room for all 4096 block pointers, whatever the number of boards, so adding a block never
    // moves this list.
    blocks_.reserve(kMaxBlocks);
    reserved_ = std::max(reserved_, boards);
    // The table grows as before while it is small, then straight to its full size.
    if (slotCount_ == 0) Resize(kFirstSlots);
}

void StateStore::Resize(std::size_t slots) {
    // calloc: a large table is fresh pages the system zeroes on first touch.
    auto* fresh = static_cast<std::uint32_t*>(std::calloc(slots, sizeof(std::uint32_t)));
    // No member has changed yet, so the old table still stands if this throws.
    if (fresh == nullptr) throw std::bad_alloc();
    slots_.reset(fresh);
    slotCount_ = slots;
    // One bit per page of 1024 slots, so one word covers 65536 slots, rounded up.
    pages_.assign((slots + kSlotsPerPage * 64 - 1) / (kSlotsPerPage * 64), 0);
    // Slots keep no hash, so each board is hashed again; with Reserve, never.
    const std::size_t mask = slotCount_ - 1;
    for (std::uint32_t index = 0; index < Size(); ++index) {
        const std::uint64_t hash = HashBytes(Get(index));
        std::size_t at = static_cast<std::size_t>(hash) & mask;
        while (slots_[at] != 0) at = (at + 1) & mask;
        slots_[at] = SlotOf(index, TagOf(hash));
        Touch(at);
    }
}

// Reads the prefix low bits first; a set high bit means another byte follows. 0xAC 0x02 gives 44 +
// (2 << 7) = 300. The span points into the block itself, so it must not outlive the store.
std::span<const std::uint8_t> StateStore::Get(std::uint32_t index) const {
    const std::uint8_t* p = At(offsets_[index]);
    std::size_t n = 0;
    for (int shift = 0;; shift += 7) {
        const std::uint8_t b = *p++;
        n |= static_cast<std::size_t>(b & 0x7F) << shift;
        if ((b & 0x80) == 0) break;
    }
    return {p, n};
}

bool StateStore::Equal(std::uint32_t index, std::span<const std::uint8_t> bytes) const {
    const auto stored = Get(index);
    return stored.size() == bytes.size() && std::memcmp(stored.data(), bytes.data(), bytes.size()) == 0;
}

void StateStore::Grow() {
    // A small search keeps a small table; a large one grows it once, to its
    // full size, while it holds few boards.
    const std::size_t full = SlotsFor(reserved_);
    // With 1,000,000 boards reserved, the table doubles from 1024 to 16384 slots, then jumps to
    // 2097152. With nothing reserved, full is 1024 and it just keeps doubling.
    const bool small = slotCount_ < SlotsFor(kSmallSearch);
    Resize(slotCount_ == 0 ? kFirstSlots : small || slotCount_ >= full ? slotCount_ * 2 : full);
}

// Needs a table with at least one empty slot, or the loop would not end for an absent board; the
// load limit in Insert keeps one free.
std::size_t StateStore::Probe(std::uint64_t hash, std::span<const std::uint8_t> bytes) const {
    const std::size_t mask = slotCount_ - 1;
    const std::uint32_t tag = TagOf(hash);
    std::size_t at = static_cast<std::size_t>(hash) & mask;
    for (; slots_[at] != 0; at = (at + 1) & mask) {
        // Six tag bits can match by chance, so the bytes decide.
        if ((slots_[at] & ~kIndexMask) == tag && Equal(IndexOf(slots_[at]), bytes)) break;
    }
    return at;
}

std::uint32_t StateStore::Find(std::span<const std::uint8_t> bytes) const {
    if (slotCount_ == 0) return kNone;
    const std::uint32_t slot = slots_[Probe(HashBytes(bytes), bytes)];
    return slot == 0 ? kNone : IndexOf(slot);
}

// For a board already stored, the first parent and move are kept. An index of kNone means the
// board could not be stored.
StateStore::Added StateStore::Insert(std::span<const std::uint8_t> bytes, std::uint32_t parent, std::uint8_t move) {
    // Growth comes before Probe, since Resize moves the slots. A table of 1024 grows once 716
    // boards are in: 717 * 10 exceeds 7168.
    if ((Size() + 1) * 10 > slotCount_ * 7) Grow();
    const std::uint64_t hash = HashBytes(bytes);
    const std::size_t at = Probe(hash, bytes);
    if (slots_[at] != 0) return {IndexOf(slots_[at]), false};

    const std::size_t need = PrefixLength(bytes.size()) + bytes.size();
    if (need > kBlockBytes || Size() >= kMostBoards) return {kNone, false};
    // A board is never split across blocks, since Get returns one continuous span; the old block's
    // tail stays unused.
    if (used_ + need > kBlockBytes) {
        if (blocks_.size() >= kMaxBlocks) return {kNone, false};
        blocks_.push_back(std::unique_ptr<std::uint8_t[]>(new std::uint8_t[kBlockBytes]));
        used_ = 0;
    }
    std::uint8_t* p = blocks_.back().get() + used_;
    // Block 3 with 100 bytes used gives 3 * 1048576 + 100 = 3145828, which At takes apart again.
    const auto offset = static_cast<std::uint32_t>((blocks_.size() - 1) * kBlockBytes + used_);
    for (std::size_t n = bytes.size();; n >>= 7) {
        *p++ = static_cast<std::uint8_t>(n >= 0x80 ? (n & 0x7F) | 0x80 : n);
        if (n < 0x80) break;
    }
    std::memcpy(p, bytes.data(), bytes.size());
    used_ += need;
    boardBytes_ += need;

    // Read before the lists grow, because Size() counts parents_.
    const auto index = static_cast<std::uint32_t>(Size());
    offsets_.push_back(offset);
    parents_.push_back(parent);
    moves_.push_back(move);
    slots_[at] = SlotOf(index, TagOf(hash));
    Touch(at);
    return {index, true};
}

std::size_t StateStore::TouchedPages() const {
    std::size_t n = 0;
    for (std::uint64_t bits : pages_) n += static_cast<std::size_t>(std::popcount(bits));
    return n;
}

// Links cost nine bytes a board. Unused block tails and spare list capacity are not counted.
std::size_t StateStore::Bytes() const {
    return boardBytes_ + Size() * (sizeof(std::uint32_t) * 2 + sizeof(std::uint8_t)) +
           std::min(slotCount_ * sizeof(std::uint32_t), TouchedPages() * 4096);
}

}  // namespace halfway::sim
