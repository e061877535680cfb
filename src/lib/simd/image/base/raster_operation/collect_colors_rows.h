// The row kernels of the distinct colour collection. A group is the 8
// pixels of one 32-byte block; a group whose pixels all equal the run cache
// `last` is skipped without touching the set. `last` only ever holds a
// collected value or the ignored one, so skipping never loses a colour.
//
// Holds intrinsics (through block32.h): include it only from .cpp files of
// src/lib/simd.
#pragma once

#include "lib/simd/block/row_walk.h"
#include "lib/simd/image/base/raster_operation/collect_colors.h"

#include <cstdint>

namespace SIMD::Raster::CollectColorsRows {
inline namespace CELVANE_BLOCK_LEVEL {

using Block::Block32;

inline void insert(ColorCollection& record, std::uint32_t value)
{
    if (value != record.ignored)
        record.enter(value);
}

// True when every lane of selected is all ones where equal is all ones.
inline bool coveredBy(const Block32& selected, const Block32& equal)
{
    return Block::isAllZero(Block::bitAndNot(selected, equal));
}

// Columns left .. right of one row, every pixel selected. ones holds all
// ones in every lane.
inline void collectRow(const std::uint32_t* row, std::int32_t left, std::int32_t right, ColorCollection& record,
                       const Block32& ones)
{
    Block::walkRow(
        row, left, right, [&](std::int32_t x) { insert(record, row[x]); },
        [&](std::int32_t x) {
            const Block32 group = Block::loadAligned(row + x);
            if (coveredBy(ones, Block::equalLanes<std::uint32_t>(group, Block::broadcast(record.last))))
                return;
            insert(record, row[x]);
            record.last = row[x];
            if (coveredBy(ones, Block::equalLanes<std::uint32_t>(group, Block::broadcast(record.last))))
                return;
            for (std::int32_t i = 1; i < 8; ++i)
                insert(record, row[x + i]);
            record.last = record.ignored;
        });
}

// The same where pixel x is selected only when mask[x] equals select, in
// single pixels and groups alike.
inline void collectRowInMask(const std::uint32_t* row, const std::uint32_t* mask, std::int32_t left,
                             std::int32_t right, ColorCollection& record, std::uint32_t select,
                             const Block32& selectBlock)
{
    Block::walkRow(
        row, left, right,
        [&](std::int32_t x) {
            if (mask[x] == select)
                insert(record, row[x]);
        },
        [&](std::int32_t x) {
            const Block32 selected =
                Block::equalLanes<std::uint32_t>(Block::loadUnaligned(mask + x), selectBlock);
            if (Block::isAllZero(selected))
                return;
            const Block32 group = Block::loadAligned(row + x);
            if (coveredBy(selected, Block::equalLanes<std::uint32_t>(group, Block::broadcast(record.last))))
                return;
            if (mask[x] == select) {
                insert(record, row[x]);
                record.last = row[x];
                if (coveredBy(selected, Block::equalLanes<std::uint32_t>(group, Block::broadcast(record.last))))
                    return;
            }
            for (std::int32_t i = 1; i < 8; ++i)
                if (mask[x + i] == select)
                    insert(record, row[x + i]);
            record.last = record.ignored;
        });
}

} // namespace CELVANE_BLOCK_LEVEL
} // namespace SIMD::Raster::CollectColorsRows
