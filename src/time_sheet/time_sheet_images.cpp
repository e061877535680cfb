// The tie of a sheet to its cut's images: each layer's maps from cel labels
// to image files and its material numbers, the images of one frame, their
// load into the document's view data through its cache of opened images,
// and the sheet size (the largest image) from which the movie size follows.
#include "time_sheet/time_sheet_data.h"

#include "common/error/ladder.h"
#include "common/strings/text.h"
#include "common/wic/wic.h"

#include <algorithm>

namespace Kestrova {

namespace {

constexpr const char* sourceName = "src\\time_sheet\\TimeSheetData";
// Opened images kept for reuse after a load of frame images.
constexpr std::size_t kCachedImages = 49;

// ASCII digits only. The empty test is needed because all_of is true for an empty label.
bool isPlainNumber(const QString& label)
{
    return !label.isEmpty() && std::all_of(label.begin(), label.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

// Builds the key under which RefreshImages files an image: number 12 with letter 'a' gives "12a",
// and a letter outside 'a' to 'z' is dropped. Numbers of 0 or less give an empty label, which no
// map holds.
QString CelLabel(const TimeSheetCell& cell)
{
    if (cell.number <= 0)
        return {};
    QString label = QString::number(cell.number);
    if (cell.letter >= 'a' && cell.letter <= 'z')
        label += QLatin1Char(cell.letter);
    return label;
}

// One shared empty set serves the layers without images, so images_ can point at something
// readable instead of being null.
const std::shared_ptr<const TimeSheetLayer::Images>& TimeSheetLayer::emptyImages()
{
    static const std::shared_ptr<const Images> empty = std::make_shared<const Images>();
    return empty;
}

// Builds a new set aside and puts it in place at the end, so a set still shared elsewhere is not
// altered. Returns whether at least one image was found.
bool TimeSheetLayer::RefreshImages()
{
    // Emptied first, so that a layer without a valid cut or name does not keep the images of its
    // former binding.
    images_ = emptyImages();
    if (!cutPath_.isValid() || celName_.empty())
        return false;
    auto images = std::make_shared<Images>();
    // k is the image kind used throughout: 0 line, 1 paint, 2 cell.
    for (int k = 0; k < 3; ++k) {
        CutPath::PathSet files;
        if (k == 0)
            cutPath_.enumLinePath(files, celName_);
        else if (k == 1)
            cutPath_.enumPaintPath(files, celName_);
        else
            cutPath_.enumCellPath(files, celName_);
        for (const fos::wpath_class& file : files) {
            if (file.empty())
                continue;
            // Lower case matches CelLabel, whose letters are 'a' to 'z': a label "12A" is found
            // for cel 12a.
            const QString label = String::lower(CutPath::toNumber(file).str());
            if (label.isEmpty())
                continue;
            images->imageMaps[std::size_t(k)].emplace(label, file);
            images->imageFiles[std::size_t(k)].insert(file);
        }
    }
    // Labels of all three kinds are merged, so a cel keeps its material number whichever kind is
    // shown.
    std::set<std::int32_t> numbers;
    std::set<QString> texts;
    for (const auto& map : images->imageMaps) {
        for (const auto& [label, file] : map) {
            if (isPlainNumber(label)) {
                // Labels longer than three digits are above every cel.
                const std::int32_t n = label.size() <= 3 ? label.toInt() : 0;
                if (n >= 1 && n <= 999)
                    numbers.insert(n);
            } else {
                texts.insert(label);
            }
        }
    }
    // Plain numbers come first and gaps are filled, so that a cel's material number equals its own
    // number. Labels 2, 5, 3a and 5b: 1 to 5 are given out, m stands at 6, then 3a gets 6 and 5b
    // gets 7.
    std::int32_t m = 1;
    for (const std::int32_t n : numbers) {
        for (; m <= n; ++m)
            images->materialNumbers[QString::number(m)] = m;
    }
    for (const QString& text : texts)
        images->materialNumbers[text] = m++;
    // Must be worked out before the move below, which leaves images null.
    const bool any =
        std::any_of(images->imageMaps.begin(), images->imageMaps.end(), [](const auto& map) { return !map.empty(); });
    images_ = std::move(images);
    return any;
}

// A frame that only holds a cel gets the image of the cel found at or before it. The path is empty
// for a frame or kind out of range, for cel 0 and for a cel without a file.
fos::wpath_class TimeSheetLayer::GetCellImagePath(int kind, std::int32_t frame) const
{
    if (frame < 0 || frame >= length() || kind < 0 || kind > 2)
        return {};
    std::int32_t at = 0;
    const TimeSheetCell c = FindCelAtOrBefore(frame, at);
    if (c.number == 0)
        return {};
    const auto& map = imageMap(kind);
    const auto it = map.find(CelLabel(c));
    return it == map.end() ? fos::wpath_class() : it->second;
}

// 0 stands for no material; the numbers given out by RefreshImages start at 1.
std::int32_t TimeSheetLayer::GetMaterialNumber(const TimeSheetCell& cell) const
{
    if (cell.number == 0)
        return 0;
    const auto& numbers = materialNumbers();
    const auto it = numbers.find(CelLabel(cell));
    return it == numbers.end() ? 0 : it->second;
}

// Takes layers first up to but not including end; the caller keeps both within the sheet. The
// paths come in layer order, which matters because LoadFrameImages compares the lists element by
// element.
bool TimeSheetData::CollectFrameImagePaths(std::vector<fos::wpath_class>& paths, std::int32_t first, std::int32_t end,
                                           std::int32_t frame) const
{
    paths.clear();
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        for (std::int32_t i = first; i < end; ++i) {
            const TimeSheetLayer& layer = GetLayer(i);
            if (layer.isHidden_ || frame >= layer.length())
                continue;
            fos::wpath_class path = layer.GetCellImagePath(imageKind_, frame);
            if (!path.empty())
                paths.push_back(std::move(path));
        }
    });
    return !paths.empty();
}

// False means that the images are already shown or that the load broke off; loaded is set only
// after the last step.
bool TimeSheetData::LoadFrameImages(TimeSheetImageHost& host, const std::vector<fos::wpath_class>& paths)
{
    // Paths compare exactly: "A.png" and "a.png" are two files.
    if (host.ShownImagePaths() == paths)
        return false;
    bool loaded = false;
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        std::vector<fos::wpath_class> shown;
        for (const fos::wpath_class& path : paths) {
            if (path.empty())
                continue;
            bool cached = false;
            for (std::size_t i = 0; i < host.CachedCount(); ++i) {
                if (host.CachedPath(i) == path) {
                    // Moving to the back marks the image as recently used. The indices shift with
                    // it, so the search has to stop here.
                    host.MoveCachedToBack(i);
                    cached = true;
                    break;
                }
            }
            // An image that cannot be opened is left out and the others are still shown.
            if (cached || host.OpenCached(path))
                shown.push_back(path);
        }
        // Trimmed only after the whole frame is gathered, when the images reused for it have
        // already moved to the back.
        while (host.CachedCount() > kCachedImages)
            host.DropOldestCached();
        host.ShowImages(shown);
        if (sheetSize_.width() <= 0 || sheetSize_.height() <= 0)
            UpdateSheetSize();
        loaded = true;
    });
    return loaded;
}

// Measures each different cel of a layer once, hidden layers included, and keeps one size per
// layer in layer order. Width and height grow separately: 1000x500 and 800x700 give 1000x700.
void TimeSheetData::UpdateSheetSize()
{
    sheetSize_ = SIMD::Size(0, 0);
    layerSizes_.clear();
    for (const TimeSheetLayer& layer : layers_) {
        std::int32_t w = 0, h = 0;
        // Cels met in this layer: number 1 to 999 by letter (none, a to z).
        std::vector<bool> seen(1000 * 27);
        for (std::int32_t i = 0; i < layer.length(); ++i) {
            const TimeSheetCell& cell = layer.cells()[std::size_t(i)];
            if (cell.number < 1 || cell.number > 999)
                continue;
            const int letter = cell.letter >= 'a' && cell.letter <= 'z' ? cell.letter - 'a' + 1 : 0;
            // Each number has 27 slots: 12b is 12 * 27 + 2 = 326, and the highest key, 999z, is
            // 26999, the last element of seen.
            const std::size_t key = std::size_t(cell.number) * 27 + std::size_t(letter);
            if (seen[key])
                continue;
            seen[key] = true;
            const fos::wpath_class path = layer.GetCellImagePath(imageKind_, i);
            if (path.empty())
                continue;
            SIMD::Size s(0, 0);
            // The cheapest source comes first: a size already noted, then an image the host has
            // open, then the file itself.
            if (const auto it = imageSizes_.find(path); it != imageSizes_.end()) {
                s = it->second;
            } else if (!host_ || !host_->GetOpenImageSize(path, s)) {
                std::uint32_t fw = 0, fh = 0;
                try {
                    WIC::GetImageSize(path, fw, fh);
                } catch (const std::exception&) {
                    // Nothing is noted for an unreadable file, so the next update tries it again.
                    continue;
                }
                // Larger values would turn negative in the cast to a signed size.
                s = SIMD::Size(std::int32_t(std::min<std::uint32_t>(fw, 0x7FFFFFFF)),
                               std::int32_t(std::min<std::uint32_t>(fh, 0x7FFFFFFF)));
            }
            imageSizes_.emplace(path, s);
            w = std::max(w, s.width());
            h = std::max(h, s.height());
        }
        layerSizes_.emplace_back(w, h);
        sheetSize_ = SIMD::Size(std::max(sheetSize_.width(), w), std::max(sheetSize_.height(), h));
    }
    if (host_)
        host_->SetSheetSize(sheetSize_);
    const std::int32_t mw = movie_.frameSize.width();
    const std::int32_t mh = movie_.frameSize.height();
    // The movie keeps its width and takes the sheet's proportions: width 1280 with a sheet of
    // 2000x1500 gives 1280 * 1500 / 2000 = 960. The product is formed in 64 bits because it can
    // exceed 32. A sheet below 100 in either direction hands over its own size.
    if (mw > 0 && mh > 0 && sheetSize_.width() > 99 && sheetSize_.height() > 99)
        movie_.frameSize = SIMD::Size(mw, std::int32_t(std::int64_t(mw) * sheetSize_.height() / sheetSize_.width()));
    else
        movie_.frameSize = sheetSize_;
}

// All maps are renewed before measuring, since the sizes are looked up through them.
void TimeSheetData::RefreshImages()
{
    for (TimeSheetLayer& layer : layers_)
        layer.RefreshImages();
    UpdateSheetSize();
}

// False for an unchanged or unknown kind, with nothing reread.
bool TimeSheetData::SetImageKind(std::int32_t kind)
{
    if (kind == imageKind_ || kind < 0 || kind > 2)
        return false;
    imageKind_ = kind;
    RefreshImages();
    return true;
}

} // namespace Kestrova

namespace Kestrova {

// Looks at cels placed in the sheet, not merely at files present, and counts hidden layers too.
bool TimeSheetData::HasShownCelImage() const
{
    for (const TimeSheetLayer& layer : layers_) {
        const auto& images = layer.imageMap(imageKind_);
        for (const TimeSheetCell& cell : layer.cells())
            if (cell.number > 0 && images.count(CelLabel(cell)) != 0)
                return true;
    }
    return false;
}

} // namespace Kestrova
