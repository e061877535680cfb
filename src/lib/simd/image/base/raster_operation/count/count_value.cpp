// countValue: the rectangle-list framework with the counting rule.
#include "lib/simd/image/base/raster_operation/count/count_value.h"

#include "lib/simd/image/base/raster_operation/rect_kernel.h"

namespace SIMD::Raster {

// Counts the 32-bit pixels equal to one value inside a list of rectangles. countValue builds the
// operation, whose constructor spreads the value over a block, and runs the CountRule kernel with
// the address of a local total. The rule gathers matches in its own found and adds them to that
// total only in finish.
CountValueOperation::CountValueOperation(ImageSource32& image, std::uint32_t countedValue)
    : self(*this), value(countedValue)
{
    operation.setTarget(*this, image);
    valueBlock = broadcastBlock<std::uint32_t>(value);
}

namespace {

using namespace SIMD::Block;

struct CountRule {
    using Operation = CountValueOperation;
    static constexpr bool readsMaskImage = false;
    static constexpr bool readsSourceImage = false;

    CountRule(const Operation& op, const SIMD::Rect&, std::uint64_t* total)
        : value(op.value), valueBlock(loadAligned(op.valueBlock.data())), count(total)
    {
    }

    template <class Rows>
    void pixel(const Rows& rows, std::int32_t x)
    {
        found += rows.target[x] == value;
    }

    template <class Rows>
    void block(const Rows& rows, std::int32_t x)
    {
        // A block adds between 0 and 8, one for each equal 32-bit lane, just as eight calls of
        // pixel would.
        found += std::uint64_t(countEqualLanes32(loadAligned(rows.target + x), valueBlock));
    }

    void finish()
    {
        if (count)
            *count += found;
    }

    std::uint32_t value;
    Block32 valueBlock;
    std::uint64_t* count;
    std::uint64_t found = 0;
};

constexpr auto countRect = &rectKernel<CountRule>;

} // namespace

std::uint64_t countValue(ImageSource32& image, const std::uint32_t& value, const RectList& list)
{
    CountValueOperation operation(image, value);
    std::uint64_t count = 0;
    operation.operation.run<countRect>(list, &count);
    return count;
}

} // namespace SIMD::Raster
