/*
 * Fills the two block stores past their block borders, cuts them back and fills them again,
 * comparing what they hold with copies or formulas kept outside. ByteLog finds byte records of any
 * size by the mark each append returned; BlockList holds typed values by index. Memory is checked
 * too: a cut or clear keeps the blocks for reuse, and a shrink gives back the unused ones.
 */
#include "undo/block_storage.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using halfway::BlockList;
using halfway::ByteLog;
using halfway::kBlockBytes;

// Byte i is (31 * i + seed) mod 256, so seed 3 gives 3, 34, 65 and so on. Since 31 is odd, the
// pattern repeats only after 256 bytes, which exposes a record read from a slightly wrong place.
std::vector<std::byte> Record(std::size_t n, int seed) {
    std::vector<std::byte> r(n);
    for (std::size_t i = 0; i < n; ++i) r[i] = static_cast<std::byte>((i * 31 + static_cast<std::size_t>(seed)) & 0xFF);
    return r;
}

// An empty record has no byte to look at, so its mark is never followed. Otherwise the bytes are
// read straight on from the mark.
bool Holds(const ByteLog& log, ByteLog::Mark at, const std::vector<std::byte>& r) {
    return r.empty() || std::equal(r.begin(), r.end(), log.At(at));
}

TEST(ByteLog, RecordsOfAnySizeReadBackAfterCutsAndReuse) {
    // Around a block's size, and a record bigger than any block.
    const std::size_t sizes[] = {0, 1, 100, kBlockBytes - 1, kBlockBytes, kBlockBytes + 1, 3 * kBlockBytes, 7};
    ByteLog log;
    std::vector<ByteLog::Mark> marks;
    std::vector<std::vector<std::byte>> records;
    for (std::size_t i = 0; i < std::size(sizes); ++i) {
        records.push_back(Record(sizes[i], static_cast<int>(i)));
        marks.push_back(log.Append(records.back().data(), records.back().size()));
    }
    // Read back after all the appends, so a later record that moved or overwrote an earlier one is
    // noticed.
    for (std::size_t i = 0; i < records.size(); ++i) EXPECT_TRUE(Holds(log, marks[i], records[i])) << "record " << i;

    // Cut back to the fourth record, then write others where the cut ones were.
    log.CutTo(marks[3]);
    // The cut drops the record at marks[3] as well, so just sizes 0, 1 and 100 remain; the later
    // marks are no longer valid.
    records.resize(3);
    marks.resize(3);
    for (std::size_t n : {std::size_t{50}, 2 * kBlockBytes, std::size_t{9}}) {
        records.push_back(Record(n, static_cast<int>(n)));
        marks.push_back(log.Append(records.back().data(), records.back().size()));
    }
    // Shrinking must leave the marks of the remaining records usable, as the next loop checks.
    log.ShrinkToFit();
    for (std::size_t i = 0; i < records.size(); ++i) EXPECT_TRUE(Holds(log, marks[i], records[i])) << "record " << i;

    // Cleared, a log keeps its blocks and fills them again from the start.
    ByteLog again;
    // Both fills use the same sizes, so the second needs no more room, but different seeds, so
    // bytes left from the first would not pass.
    const auto fill = [&again](std::vector<std::vector<std::byte>>& written, std::vector<ByteLog::Mark>& at, int seed) {
        written.clear();
        at.clear();
        for (int i = 0; i < 30; ++i) {  // about four blocks
            written.push_back(Record(kBlockBytes / 8 + static_cast<std::size_t>(i * 13), seed + i));
            at.push_back(again.Append(written.back().data(), written.back().size()));
        }
    };
    std::vector<std::vector<std::byte>> written;
    std::vector<ByteLog::Mark> at;
    fill(written, at, 0);
    const std::size_t held = again.Bytes();
    again.Clear();
    EXPECT_EQ(again.Bytes(), held) << "a clear only resets counts";
    fill(written, at, 100);
    EXPECT_EQ(again.Bytes(), held) << "the second fill took the kept blocks";
    for (std::size_t i = 0; i < written.size(); ++i) EXPECT_TRUE(Holds(again, at[i], written[i])) << "record " << i;
    EXPECT_EQ(at[0].block, 0u);
    EXPECT_EQ(at[0].offset, 0u) << "the first record after a clear starts the first block";
    // Shows that the fill really crossed several blocks.
    EXPECT_GE(at.back().block, 3u);

    log.Clear();
    log.ShrinkToFit();
    EXPECT_EQ(log.Bytes(), 0u) << "shrunk after a clear, a log gives every block back";
}

TEST(BlockList, GrowsAcrossBlocksAndCutsBack) {
    BlockList<std::uint64_t> list;
    // Three full blocks and five values in a fourth.
    const std::size_t n = 3 * kBlockBytes / sizeof(std::uint64_t) + 5;
    for (std::size_t i = 0; i < n; ++i) list.push_back(i * 7);
    ASSERT_EQ(list.size(), n);
    EXPECT_EQ(list.back(), (n - 1) * 7);
    std::size_t i = 0;
    for (std::uint64_t v : list) EXPECT_EQ(v, 7 * i++);
    EXPECT_EQ(i, n);

    // Ten values are left, then nine, so the last is index 8 with 8 * 7 = 56.
    list.resize(10);
    list.pop_back();
    EXPECT_EQ(list.size(), 9u);
    EXPECT_EQ(list.back(), 8u * 7);
    list.shrink_to_fit();
    EXPECT_EQ(list.capacity(), kBlockBytes / sizeof(std::uint64_t)) << "only the block in use is kept";
    list.push_back(1);
    EXPECT_EQ(list.at(9), 1u);
    // Index 10 lies within the block's capacity but past the size of 10, so at() must check
    // against the size.
    EXPECT_THROW(list.at(10), std::out_of_range);
}

}  // namespace
