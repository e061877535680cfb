/*
 * Smooths or sharpens 32-bit pixels by comparing each colour channel with the sum of its
 * neighbourhood. sharpenWeights turns a signed change into a pass and two blend weights, taken
 * from one of two step tables. sharpenRows then stripes the image and calls sharpenRow, which
 * reads samples from the clone and writes to the image, so the clone has to hold the old pixels
 * before the pass starts. Within a row, column sums are made first; the end pixels go through the
 * scalar passValue, the middle in blocks of eight through passValues.
 */
#include "lib/simd/image/base/raster_operation/tone/sharpen.h"

#include "lib/simd/block/block32_float.h"
#include "lib/simd/block/block32_int32.h"
#include "lib/simd/coordinate/stripe_plan.h"

#include <algorithm>
#include <vector>

namespace SIMD::Raster {

namespace {

// Steps for negative changes, keys falling from 1000 to 0, with the weight of the filtered value
// and the weight of the old value. The walk in sharpenWeights depends on the falling order and on
// the closing key 0. A key is the largest magnitude its row serves: the row of 507 covers
// magnitudes 494 to 507. The two weights of a row add up to about 1, which keeps flat areas close
// to their old value.
constexpr SharpenStep negativeSteps[73] = {{1000, 1.0f, 0.0f},
                                           {985, 0.9001f, 0.1f},
                                           {971, 0.8186f, 0.1817f},
                                           {957, 0.75f, 0.25f},
                                           {943, 0.6926f, 0.3076f},
                                           {929, 0.6432f, 0.357f},
                                           {915, 0.6f, 0.4f},
                                           {901, 0.5625f, 0.4375f},
                                           {887, 0.5296f, 0.4706f},
                                           {873, 0.5f, 0.5f},
                                           {859, 0.4739f, 0.5263f},
                                           {845, 0.4501f, 0.55f},
                                           {831, 0.4287f, 0.5714f},
                                           {817, 0.4092f, 0.5909f},
                                           {803, 0.3914f, 0.6087f},
                                           {788, 0.375f, 0.625f},
                                           {774, 0.36f, 0.64f},
                                           {760, 0.3463f, 0.6538f},
                                           {746, 0.3335f, 0.6666f},
                                           {732, 0.3216f, 0.6785f},
                                           {718, 0.3105f, 0.6896f},
                                           {704, 0.3f, 0.7f},
                                           {690, 0.2905f, 0.7096f},
                                           {676, 0.2813f, 0.7188f},
                                           {662, 0.2729f, 0.7272f},
                                           {648, 0.2648f, 0.7353f},
                                           {634, 0.2573f, 0.7428f},
                                           {620, 0.25f, 0.75f},
                                           {606, 0.2433f, 0.7568f},
                                           {591, 0.237f, 0.7631f},
                                           {577, 0.2309f, 0.7692f},
                                           {563, 0.2251f, 0.775f},
                                           {549, 0.2196f, 0.7805f},
                                           {535, 0.21444f, 0.78563f},
                                           {521, 0.2094f, 0.7907f},
                                           {507, 0.2046f, 0.7955f},
                                           {493, 0.2f, 0.8f},
                                           {479, 0.1957f, 0.8044f},
                                           {465, 0.1916f, 0.8084f},
                                           {451, 0.1876f, 0.8125f},
                                           {437, 0.1838f, 0.81626f},
                                           {423, 0.18f, 0.82f},
                                           {409, 0.17656f, 0.82352f},
                                           {394, 0.1731f, 0.827f},
                                           {380, 0.16996f, 0.83009f},
                                           {366, 0.16678f, 0.83328f},
                                           {352, 0.1638f, 0.8364f},
                                           {338, 0.16083f, 0.83922f},
                                           {324, 0.158f, 0.8421f},
                                           {310, 0.15529f, 0.84476f},
                                           {296, 0.15265f, 0.84741f},
                                           {282, 0.15f, 0.85f},
                                           {268, 0.14767f, 0.85236f},
                                           {254, 0.1452f, 0.8549f},
                                           {240, 0.14295f, 0.8571f},
                                           {226, 0.14073f, 0.85937f},
                                           {212, 0.13862f, 0.86148f},
                                           {197, 0.13648f, 0.86357f},
                                           {183, 0.1343f, 0.8657f},
                                           {169, 0.13242f, 0.86764f},
                                           {155, 0.13053f, 0.86951f},
                                           {141, 0.1287f, 0.8714f},
                                           {127, 0.1269f, 0.87317f},
                                           {113, 0.125f, 0.875f},
                                           {99, 0.12337f, 0.87665f},
                                           {85, 0.12174f, 0.87834f},
                                           {71, 0.1201f, 0.88f},
                                           {57, 0.1186f, 0.8814f},
                                           {43, 0.11699f, 0.88306f},
                                           {29, 0.1154f, 0.8847f},
                                           {15, 0.1141f, 0.886f},
                                           {1, 0.11251f, 0.8875f},
                                           {0, 0.0f, 1.0f}};

// Steps for positive changes, keys rising, which is the opposite order to the table above. Here a
// key is the smallest change its row serves: the row of 494 covers 494 to 507. Changes of 986 and
// more return before the walk, so the last two rows do not supply weights there; the one with key
// 986 stops it.
constexpr SharpenStep positiveSteps[73] = {{1, 0.01385f, 0.98632f},
                                           {2, 0.01407f, 0.98603f},
                                           {16, 0.01425f, 0.98589f},
                                           {30, 0.01448f, 0.98561f},
                                           {44, 0.0147f, 0.9854f},
                                           {58, 0.01492f, 0.98515f},
                                           {72, 0.015133f, 0.984949f},
                                           {86, 0.015336f, 0.98483f},
                                           {100, 0.015616f, 0.984459f},
                                           {114, 0.015858f, 0.984213f},
                                           {128, 0.016097f, 0.983963f},
                                           {142, 0.016349f, 0.983733f},
                                           {156, 0.01662f, 0.98366f},
                                           {170, 0.01694f, 0.983115f},
                                           {184, 0.017228f, 0.982821f},
                                           {198, 0.01753f, 0.98253f},
                                           {213, 0.017812f, 0.982341f},
                                           {227, 0.018155f, 0.982001f},
                                           {241, 0.018495f, 0.98156f},
                                           {255, 0.018851f, 0.981203f},
                                           {269, 0.019209f, 0.980903f},
                                           {283, 0.019578f, 0.980505f},
                                           {297, 0.02f, 0.9801f},
                                           {311, 0.020375f, 0.979674f},
                                           {325, 0.020793f, 0.979453f},
                                           {339, 0.021251f, 0.978756f},
                                           {353, 0.021725f, 0.978368f},
                                           {367, 0.022165f, 0.978108f},
                                           {381, 0.022706f, 0.977412f},
                                           {395, 0.023236f, 0.976842f},
                                           {410, 0.023784f, 0.976331f},
                                           {424, 0.024363f, 0.975736f},
                                           {438, 0.025f, 0.975f},
                                           {452, 0.025619f, 0.974493f},
                                           {466, 0.026297f, 0.973801f},
                                           {480, 0.026997f, 0.973126f},
                                           {494, 0.027746f, 0.972398f},
                                           {508, 0.028554f, 0.97153f},
                                           {522, 0.029368f, 0.970821f},
                                           {536, 0.030264f, 0.969877f},
                                           {550, 0.031232f, 0.968918f},
                                           {564, 0.032226f, 0.967842f},
                                           {578, 0.033273f, 0.967091f},
                                           {592, 0.034458f, 0.965614f},
                                           {607, 0.035665f, 0.964512f},
                                           {621, 0.037004f, 0.963159f},
                                           {635, 0.038417f, 0.961805f},
                                           {649, 0.04f, 0.9601f},
                                           {663, 0.041585f, 0.958907f},
                                           {677, 0.043449f, 0.956729f},
                                           {691, 0.045418f, 0.954792f},
                                           {705, 0.0476f, 0.9526f},
                                           {719, 0.05f, 0.95f},
                                           {733, 0.0526f, 0.9476f},
                                           {747, 0.055511f, 0.944699f},
                                           {761, 0.058776f, 0.941431f},
                                           {775, 0.0625f, 0.9375f},
                                           {789, 0.066577f, 0.933969f},
                                           {804, 0.071343f, 0.929007f},
                                           {818, 0.076856f, 0.923478f},
                                           {832, 0.083262f, 0.917167f},
                                           {846, 0.090835f, 0.909581f},
                                           {860, 0.1f, 0.9f},
                                           {874, 0.111017f, 0.889364f},
                                           {888, 0.125f, 0.875f},
                                           {902, 0.1428f, 0.8576f},
                                           {916, 0.166546f, 0.834181f},
                                           {930, 0.2f, 0.8f},
                                           {944, 0.25f, 0.75f},
                                           {958, 0.3331f, 0.6683f},
                                           {972, 0.51094f, 0.48905998f},
                                           {986, 1.0f, 0.0f},
                                           {1000, 1.0f, 0.0f}};

} // namespace

// Both accessors return the first row of a static table of 73 rows; the pointer carries no length,
// so a reader has to stop by itself.
const SharpenStep* sharpenNegativeSteps() { return negativeSteps; }
const SharpenStep* sharpenPositiveSteps() { return positiveSteps; }

SharpenWeights sharpenWeights(std::int32_t change)
{
    // The full passes are settled before the walks. 985 is the largest change that still blends,
    // and the walk for positive changes has no end of its own for 1000 and above, so this test has
    // to stay in front of it.
    if (change >= 986)
        return {SharpenPass::SharpenFull, 1.0f, 0.0f};
    // Just -1000 takes the full smoothing. Changes from -999 to -986 take row 0 of the table,
    // whose weights 1 and 0 lead to the plain mean through the blend.
    if (change == -1000)
        return {SharpenPass::SmoothFull, 1.0f, 0.0f};
    if (change < 0) {
        // Row 72 (key 0) ends the walk for every magnitude.
        const std::int32_t magnitude = -change;
        // Stops at the last row whose key is not below the magnitude. A change of -500 has
        // magnitude 500: key 507 still holds, 493 does not, so the weights are 0.2046 for the mean
        // and 0.7955 for the old value.
        std::int32_t row = 0;
        while (negativeSteps[row + 1].key >= magnitude)
            ++row;
        return {SharpenPass::SmoothBlend, negativeSteps[row].effectWeight, negativeSteps[row].keepWeight};
    }
    // Row 71 (key 986) ends the walk for every change up to 985.
    std::int32_t row = 0;
    // Stops at the last row whose key is not above the change. For 500 that is key 494 with
    // weights 0.027746 and 0.972398, since the next key is 508. Changes 0 and 1 both stay on row
    // 0, so 0 is a light blend too and not a pass that leaves pixels alone by rule.
    while (positiveSteps[row + 1].key <= change)
        ++row;
    return {SharpenPass::SharpenBlend, positiveSteps[row].effectWeight, positiveSteps[row].keepWeight};
}

namespace {

using SIMD::Block::madd;

// The value of one channel before rounding: c its old value, sum the sum
// over the n samples.
float passValue(const SharpenWeights& w, std::int32_t c, std::int32_t sum, std::int32_t n)
{
    // The worked numbers in the cases below take c = 100 among eight neighbours of 90, so sum =
    // 820 and n = 9. The sum includes the pixel itself, and n has to count samples exactly as the
    // sum did, repeated rows included, or flat areas would change brightness.
    switch (w.pass) {
    // 820 / 9 = 91.11, which rounds to 91.
    case SharpenPass::SmoothFull: return float(sum) / float(n);
    case SharpenPass::SmoothBlend: {
        const float q = float(sum) / float(n);
        // With the weights of change -500: 0.7955 x 100 + 0.2046 x 91.11 = 98.19, so the pixel
        // becomes 98.
        return madd(w.keepWeight, float(c), q * w.effectWeight);
    }
    // The old value plus n times its distance from the mean: 10 x 100 - 820 = 180. A flat area
    // gives (n + 1) x c - n x c = c. The result can leave 0 .. 255 on either side, so it stays a
    // float until channelByte holds it.
    case SharpenPass::SharpenFull: return float((n + 1) * c - sum);
    default: {
        // The blended sharpening: with the weights of change 500, t = 180 gives 0.972398 x 100 +
        // 0.027746 x 180 = 102.23, stored as 102.
        const float t = float((n + 1) * c - sum);
        return madd(w.keepWeight, float(c), t * w.effectWeight);
    }
    }
}

// Rounding comes before the clamp, so the sharpening overshoot, such as -40 or 300, ends at 0 or
// 255 and cannot spill into a neighbouring channel when shifted.
std::uint32_t channelByte(float v) { return std::uint32_t(std::clamp(SIMD::Block::roundToInt32(v), 0, 255)); }

// The rows a row samples, each once per time it counts: itself and the rows
// beside it inside the image; an end row its neighbour and itself, a single
// row itself twice. An image one pixel wide counts its own row twice and
// the rows above and below once (an end row its neighbour twice).
std::int32_t sampledRows(std::int32_t y, std::int32_t width, std::int32_t height, std::int32_t rows[4])
{
    const bool first = y == 0, last = y == height - 1;
    // Tested first, since this is the case that fills four entries. In a column of five pixels,
    // row 0 samples rows 0, 0, 1, 1, row 2 samples 2, 2, 1, 3 and row 4 samples 4, 4, 3, 3.
    if (width == 1) {
        rows[0] = rows[1] = y;
        rows[2] = first ? (last ? y : y + 1) : y - 1;
        rows[3] = last ? (first ? y : y - 1) : y + 1;
        return 4;
    }
    // Has to come before the end-row case, which would reach for a neighbour that a single row
    // does not have.
    if (first && last) {
        rows[0] = rows[1] = y;
        return 2;
    }
    // With five rows, row 0 samples rows 1 and 0, and row 4 samples rows 3 and 4.
    if (first || last) {
        rows[0] = first ? 1 : y - 1;
        rows[1] = y;
        return 2;
    }
    rows[0] = y - 1, rows[1] = y, rows[2] = y + 1;
    return 3;
}

using namespace SIMD::Block;

// passValue for eight pixels of one channel with the same sample count n.
BlockF32 passValues(const SharpenWeights& w, const Block32& c, const Block32& sum, std::int32_t n)
{
    // The steps and their order follow passValue, so that a pixel gets its value by the same rule
    // wherever it lies in the row; a change to one belongs in the other too.
    const BlockF32 oldValue = lanes32ToF32(c);
    BlockF32 filtered;
    if (w.pass == SharpenPass::SmoothFull || w.pass == SharpenPass::SmoothBlend)
        filtered = divF32(lanes32ToF32(sum), broadcastF32(float(n)));
    else // (n + 1) x c - S: factors and product below 2^16
        filtered =
            lanes32ToF32(subLanes32(multiplySmallLanes32(c, broadcast<std::uint32_t>(std::uint32_t(n + 1))), sum));
    // The full passes use no weights and end here; the blends go on to mix in the old value.
    if (w.pass == SharpenPass::SmoothFull || w.pass == SharpenPass::SharpenFull)
        return filtered;
    return maddF32(broadcastF32(w.keepWeight), oldValue, mulF32(filtered, broadcastF32(w.effectWeight)));
}

// sums holds three planes of width + 8 column sums (B, then G, then R): per
// column, the channel summed over the sampled rows; each pixel then adds the
// sums of its columns. Columns 1 .. width - 2 go eight at a time.
void sharpenRow(std::uint32_t* to, const ImageSource32& clone, std::int32_t y, std::int32_t width, std::int32_t height,
                const SharpenWeights& weights, std::int32_t* sums)
{
    std::int32_t rows[4];
    const std::int32_t rowCount = sampledRows(y, width, height, rows);
    const std::uint32_t* from[4];
    for (std::int32_t i = 0; i < rowCount; ++i)
        from[i] = clone.row(rows[i]);
    // The distance between the B, G and R planes. It has to agree with the scratch size
    // sharpenRows allocates, three times width + 8.
    const std::size_t plane = std::size_t(width) + 8;
    // Summing the columns once lets neighbouring pixels share them: a middle pixel adds three sums
    // per channel instead of visiting up to nine pixels.
    for (std::int32_t x = 0; x < width; ++x) {
        std::int32_t b = 0, g = 0, r = 0;
        for (std::int32_t i = 0; i < rowCount; ++i) {
            const std::uint32_t p = from[i][x];
            b += std::int32_t(p & 0xFF);
            g += std::int32_t(p >> 8 & 0xFF);
            r += std::int32_t(p >> 16 & 0xFF);
        }
        sums[x] = b, sums[plane + x] = g, sums[2 * plane + x] = r;
    }
    // Old colours come from the clone, while the alpha byte is taken from the row being written,
    // so the clone's alpha does not matter.
    const std::uint32_t* const own = clone.row(y);
    const auto onePixel = [&](std::int32_t x) {
        // Columns outside the image are dropped, not repeated, and n shrinks with them: at x = 0
        // of a wide image an inner row has 3 x 2 = 6 samples, and a corner 2 x 2 = 4. An image one
        // pixel wide has left = right = 0 and n = 4 x 1.
        const std::int32_t left = std::max(0, x - 1), right = std::min(width - 1, x + 1);
        const std::int32_t n = rowCount * (right - left + 1);
        const std::uint32_t old = own[x];
        std::uint32_t pixel = to[x] & 0xFF000000u;
        for (int c = 0; c < 3; ++c) {
            std::int32_t sum = 0;
            for (std::int32_t column = left; column <= right; ++column)
                sum += sums[std::size_t(c) * plane + std::size_t(column)];
            pixel |= channelByte(passValue(weights, std::int32_t(old >> 8 * c & 0xFF), sum, n)) << 8 * c;
        }
        to[x] = pixel;
    };
    // Pixel 0 has no column to its left, so it cannot join a block. This call needs a width of at
    // least 1.
    onePixel(0);
    std::int32_t x = 1;
    // Holds for the block loop because its pixels have both side columns; the end pixels work out
    // their own n.
    const std::int32_t n = rowCount * 3;
    const Block32 byte = broadcast<std::uint32_t>(0xFFu);
    // The bound keeps the last pixel out, as its right column is missing. Width 10 runs one block
    // for pixels 1 to 8 and leaves pixel 9 to the scalar loop; width 9 has no block at all.
    for (; width - 1 - x >= 8; x += 8) {
        const Block32 old = loadUnaligned(own + x);
        Block32 out = bitAnd(loadUnaligned(to + x), broadcast<std::uint32_t>(0xFF000000u));
        for (int c = 0; c < 3; ++c) {
            const std::int32_t* const column = sums + std::size_t(c) * plane + std::size_t(x);
            // Three loads, one column apart, put columns x + k - 1, x + k and x + k + 1 into lane
            // k. The furthest one read is x + 8, which the loop bound keeps at or below width - 1.
            const Block32 sum =
                addLanes32(addLanes32(loadUnaligned(column - 1), loadUnaligned(column)), loadUnaligned(column + 1));
            const Block32 channel = bitAnd(c == 0   ? old
                                           : c == 1 ? shiftRightLanes32<8>(old)
                                                    : shiftRightLanes32<16>(old),
                                           byte);
            const Block32 value = roundToByteLanes32(passValues(weights, channel, sum, n));
            // The channels are joined by OR, so value has to lie within 0 .. 255 and the colour
            // bits of out have to start at zero, as the alpha mask above leaves them.
            out = bitOr(out, c == 0 ? value : c == 1 ? shiftLeftLanes32<8>(value) : shiftLeftLanes32<16>(value));
        }
        storeUnaligned(to + x, out);
    }
    // Takes what the blocks left: the last pixel and up to seven before it, or the whole rest of a
    // narrow row. With width 1 it does not run.
    for (; x < width; ++x)
        onePixel(x);
}

} // namespace

void sharpenRows(ImageSource32& image, const ImageSource32& clone, const SharpenWeights& weights)
{
    // The clone is read with the image's width and height, so it has to be at least that large. It
    // must also have pixels of its own: reading from the image itself would mix in rows already
    // written.
    const std::int32_t width = image.width(), height = image.height();
    const StripePlan plan(image.parallelFlag(), 0, height);
    plan.run([&](const SIMD::ScanY& stripe, std::int32_t) {
        // Scratch for one stripe, so stripes running together do not overwrite each other's sums.
        // It is kept from row to row, because sharpenRow writes the first width sums of each plane
        // before it reads them.
        std::vector<std::int32_t> columns(3 * (std::size_t(width) + 8));
        for (std::int32_t y = stripe.top(); y <= stripe.bottom(); ++y)
            sharpenRow(image.row(y), clone, y, width, height, weights, columns.data());
    });
}

} // namespace SIMD::Raster
