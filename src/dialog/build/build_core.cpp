// The attempt's frame: construction, the run in its order, the shared
// status and preview, the loads, the line levels and the engine call.
#include "dialog/build/build_core.h"

#include "common/cut/cut_path.h"
#include "common/error/error_ids.h"
#include "common/error/error_msg_dlg.h"
#include "common/error/ladder.h"
#include "common/strings/text.h"
#include "frame_window/mainframe.h"
#include "lib/image/image_error.h"
#include "lib/simd/image/class/build/build_cel_image.h"
#include "resource_ids.h"

#include <QFile>

#include <algorithm>
#include <new>
#include <stdexcept>

namespace Kestrova {

namespace {

// Goes to the error ladder together with the line and the cel's name, as the place a failure is
// reported from.
constexpr const char* sourceName = "src\\dialog\\build\\BuildCore";

// Called only once both images are known to hold a bitmap.
QString sizeText(const ViewBitmap& image)
{
    return QStringLiteral("%1 x %2").arg(image.image.source().width()).arg(image.image.source().height());
}

// Why an image did not load, in the user's words: by what stands at its
// path, since the loader's own texts are the programmer's.
QString unloadedReason(const fos::wpath_class& path, bool outOfMemory)
{
    // The tests run from the most certain cause to the least: a missing file is reported as not
    // found even when outOfMemory is set, and memory counts only for a regular file that is there.
    const fos::file_status status = fos::status(path);
    if (!fos::exists(status))
        return to_wstring(ErrorText::resultFileNotFound);
    if (!fos::is_regular(status))
        return to_wstring(IDS_NOT_A_REGULAR_FILE);
    if (outOfMemory)
        return to_wstring(ErrorText::resultOutOfMemory);
    QFile file(path.toQString());
    if (!file.open(QIODevice::ReadOnly))
        return to_wstring(IDS_IMAGE_FILE_UNREADABLE);
    // Reached when a regular file opens for reading and memory did not run out, so what is left is
    // content the loader refused.
    return to_wstring(IDS_IMAGE_NOT_AN_IMAGE_FILE);
}

} // namespace

// The mutexes, status text, preview, first-cel flag, settings, continue flag, error text and main
// frame handle are held by reference, so the job must keep them alive as long as this object.
// celTitle_ is made from cellPath_, which must therefore stay declared before it in the class.
BuildCore::BuildCore(std::mutex& textMutex, QString& statusText, std::mutex& previewMutex, ViewBitmap& preview,
                     std::uint8_t& firstCel, const CellData& cells, int index, const Property::BuildSection& settings,
                     std::atomic<std::uint8_t>& continueFlag, QString& errorText, const HWND& mainFrame,
                     IWICImagingFactory* factory)
    : textMutex_(textMutex), statusText_(statusText), previewMutex_(previewMutex), preview_(preview),
      firstCel_(firstCel), settings_(settings), continueFlag_(continueFlag), errorText_(errorText),
      celName_(cells.name(index)), linePath_(cells.linePath(index)), paintPath_(cells.paintPath(index)),
      cellPath_(cells.cellPath(index)), cutFolder_(cells.dir()), cutBound_(cells.cutPath().bound()),
      celTitle_(CutPath::toTitle(cellPath_)), mainFrame_(mainFrame)
{
    loadOptions_.viewMode = 3;
    loadOptions_.clearSelection = true;
    loadOptions_.frameIndex = 0;
    loadOptions_.vendor = &GUID_VendorMicrosoft;
    loadOptions_.factory = factory;
    saveOptions_.flag = false;
    saveOptions_.encodeType = 0;
    saveOptions_.compressionType = 4;
    saveOptions_.vendor = &GUID_VendorMicrosoft;
    saveOptions_.factory = factory;
}

// A stop does not throw: the remaining steps see the flag at 0 and return, so done stays true. The
// blur and noise passes must come before convertPaint, which changes the paint they are made from,
// and assembleLayers needs the engine's output.
bool BuildCore::runBuild()
{
    if (cellPath_.empty())
        return false;
    LayerTable table;
    bool done = true;
    try {
        setStatus(12864);
        ViewBitmap paint, line;
        loadLineAndPaint(line, paint);
        if (firstCel_ && running()) {
            // Copied, not swapped, because the later steps still read paint. The flag is cleared
            // only here, so an attempt stopped earlier leaves the first preview to another one.
            setPreview(paint, false);
            firstCel_ = 0;
        }
        normalizeLineLevels(line);
        gaussianPass(table, paint);
        motionBlurPass(table, paint);
        noisePass(table);
        ViewBitmap output;
        {
            // The opacity mask serves only the conversion and the engine; the inner scope frees it
            // before the layers are assembled.
            ViewBitmap8 opacity;
            convertPaint(paint, opacity);
            runEngine(line, paint, output, opacity);
        }
        assembleLayers(table, paint, output, line);
        // Composition reads only paint and the table, so these two images are given up before the
        // composite is allocated.
        output.Destroy(true);
        line.Destroy(true);
        composeAndSave(paint, table);
    } catch (...) {
        // The report names the file in work when the failure came.
        ErrorLadder::reportCurrent(errorText_, {sourceName, __LINE__, celName_, currentFile_.toQString()});
        done = false;
    }
    table.clear();
    // Nested steps add to the trail from the inside out, so the innermost failing step stands
    // first and the step that runBuild called stands last.
    if (!trail_.isEmpty())
        errorText_ += QStringLiteral("\r\n") + trail_;
    // A folder that could not be made ends composeAndSave with a plain return, not a throw, so
    // done alone would still say true.
    return done && !folderFailed_;
}

void BuildCore::setStatus(unsigned id)
{
    // Moved in, so that no text data is shared between workers: the old
    // status leaves with this worker's local and is freed outside the lock.
    QString text = celTitle_ + QLatin1Char(' ') + to_wstring(id);
    // text is declared before lock and so destroyed after it; swapping the two declarations would
    // free the old status while the mutex is held.
    const std::lock_guard lock(textMutex_);
    statusText_.swap(text);
}

void BuildCore::setPreview(ViewBitmap& image, bool swap)
{
    if (!image.HasBitmap())
        return;
    // After a swap the caller's image holds the former preview, so swap suits only an image the
    // caller no longer needs.
    const std::lock_guard lock(previewMutex_);
    if (swap)
        preview_.Swap(image);
    else
        preview_.CopyFrom(image, true);
}

bool BuildCore::loadImage(ViewBitmap& image, const fos::wpath_class& path)
{
    // Set only for the time of the load and cleared below on either outcome, so that a later
    // failure in another step is not reported against this image.
    currentFile_ = path;
    bool outOfMemory = false;
    const bool loaded = RunInErrorLadder(errorText_, {sourceName, __LINE__, celName_, path.toQString()}, [&] {
        try {
            image.Load(path, &loadOptions_, &GUID_WICPixelFormat32bppBGRA);
        } catch (const std::bad_alloc&) {
            // Only noted here and thrown on: the ladder still sees the original exception, while
            // unloadedReason can tell lack of memory from a bad file.
            outOfMemory = true;
            throw;
        }
    });
    currentFile_.clear();
    if (!loaded) {
        // Kept aside rather than added to unloaded_, because the caller decides whether this
        // failure matters; a missing paint image, for one, is accepted.
        lastUnloaded_ = {path, unloadedReason(path, outOfMemory)};
        // The loader lists a file that is not there, or no regular file, in
        // the error window itself; the other failures are listed so too.
        const fos::file_status status = fos::status(path);
        if (fos::exists(status) && fos::is_regular(status))
            theErrDlg.Append(ImageError::imageFailureId, path.toQString() + u'\n' + lastUnloaded_.reason);
    }
    return loaded;
}

void BuildCore::loadLineAndPaint(ViewBitmap& line, ViewBitmap& paint)
{
    // Both loads are tried before anything is thrown, so unloaded_ can name both images of a cel
    // and not just the first.
    step([&] {
        if (!running())
            return;
        // The line image of a cel folder that has its folder in the line
        // tree, and a paint image that is there, must load: a cel built
        // without one would replace the cel of the last build with one that
        // lacks its lines or its paint. A folder of painted cels only, and a
        // cel not painted yet (built on white), go on without.
        if (settings_.isUseLine() && !linePath_.empty() && !loadImage(line, linePath_) &&
            fos::is_directory(linePath_.parent_path()))
            unloaded_.push_back(lastUnloaded_);
        // The load comes first and the existence test only after it failed: a paint file that is
        // not there leaves paint empty and is made white below, while one that is there but fails
        // stops the cel.
        if (!paintPath_.empty() && !loadImage(paint, paintPath_) && fos::exists(paintPath_))
            unloaded_.push_back(lastUnloaded_);
        if (!line.HasBitmap() && !paint.HasBitmap())
            throw "Load error Line and Paint!";
        // At least one image is loaded at this point, so a line image that is there means the
        // failed one is the paint.
        if (!unloaded_.empty())
            throw line.HasBitmap() ? "Load error Paint!" : "Load error Line!";
        // Images of different sizes would reach the engine only to fail
        // there without naming the files.
        if (line.HasBitmap() && paint.HasBitmap() &&
            (line.image.source().width() != paint.image.source().width() ||
             line.image.source().height() != paint.image.source().height()))
            throw std::runtime_error(
                QStringLiteral("%1 (%2) and %3 (%4) differ in size")
                    .arg(linePath_.toQString(), sizeText(line), paintPath_.toQString(), sizeText(paint))
                    .toStdString());
        // Where both images are there their sizes are equal by now, so either would do. The size
        // must be set before the createLayer calls below, which read width_ and height_.
        const ViewBitmap& sized = paint.HasBitmap() ? paint : line;
        width_ = sized.image.source().width();
        height_ = sized.image.source().height();
        if (!paint.HasBitmap()) {
            createLayer(paint, white_);
        } else if (!line.HasBitmap()) {
            // A cel without a line image gets an all-white one, so that the engine and the later
            // steps find both images; with isLineFromPaint on, black is then set in it by
            // comparison with the paint.
            createLayer(line, white_);
            if (settings_.isLineFromPaint().get())
                line.ReplaceWhereOther(black_, black_, paint, SIMD::Point(0, 0));
        }
        if (!line.HasBitmap() && !paint.HasBitmap())
            throw "No Bitmap error Line and Paint!";
    });
}

// Shifts the line's grey levels so that their mean lands on lineHistNode. With 30 pixels at level
// 100 and 10 at 140 the mean is 4400 / 40 = 110; a node of 90 gives a shift of -20, so 140 becomes
// 120 and 10 is held at 0.
void BuildCore::normalizeLineLevels(ViewBitmap& line)
{
    step([&] {
        if (!running() || !line.HasBitmap())
            return;
        if (!settings_.isUseLine() || !settings_.isLineGrayscale().get() || !settings_.isLineHist().get())
            return;
        line.HistogramB(line.histogramCounts);
        double count = 0, sum = 0;
        // Level 255, the white ground, is left out: it would otherwise outweigh the line pixels
        // and pull the mean up.
        for (int level = 0; level < 255; ++level) {
            count += line.histogramCounts[level];
            sum += double(line.histogramCounts[level]) * level;
        }
        // An image with no pixel below 255 has no mean; going on would divide 0 by 0 and turn the
        // result into an int.
        if (count <= 0)
            return;
        const int shift = settings_.lineHistNode().get() - int(sum / count);
        // The upper bound is 254, not 255, so that no line pixel merges with the ground, which
        // keeps its own entry below.
        for (int i = 0; i < 255; ++i)
            line.lookUpTable[i] = std::uint8_t(std::clamp(i + shift, 0, 254));
        line.lookUpTable[255] = 255;
        line.RemapRGB(line.lookUpTable);
    });
}

// The engine gets a plain copy and never reads the property section. A setting added to the engine
// must be copied here too, or it keeps the default of BuildSettings.
SIMD::Raster::Build::BuildSettings BuildCore::engineSettings(const Property::BuildSection& s)
{
    SIMD::Raster::Build::BuildSettings out;
    out.isUseLine = s.isUseLine();
    out.isLineGrayscale = s.isLineGrayscale().get();
    out.lineBlack = s.lineBlack().get();
    out.isPaint = s.isPaint().get();
    out.isPaintMid = s.isPaintMid().get();
    out.isPaintSmooth = s.isPaintSmooth().get();
    out.paint2LineLocation = s.paint2LineLocation().get();
    out.isPaintSlimLine = s.isPaintSlimLine().get();
    out.paintSlimLinePass = s.paintSlimLinePass().get();
    out.paintSlimLineLocation = s.paintSlimLineLocation().get();
    out.paintSlimLineWidth = s.paintSlimLineWidth().get();
    out.paintSlimLineScale = s.paintSlimLineScale().get();
    out.isPaintCorner = s.isPaintCorner().get();
    out.paintCornerDegree = s.paintCornerDegree().get();
    out.paintCornerFlag = s.paintCornerFlag().get();
    out.holeMax = s.holeMax().get();
    out.holeDegree = s.holeDegree().get();
    out.traceMax = s.traceMax().get();
    out.traceDegree = s.traceDegree().get();
    out.traceLineMax = s.traceLineMax().get();
    return out;
}

// A stop before this step leaves output without a bitmap, which assembleLayers tests for before it
// reads the image.
void BuildCore::runEngine(ViewBitmap& line, ViewBitmap& paint, ViewBitmap& output, ViewBitmap8& opacity)
{
    step([&] {
        if (!running())
            return;
        SIMD::Raster::Build::buildCelImage(line.image, paint.image, output.image, opacity.image,
                                           engineSettings(settings_), continueFlag_);
    });
}

// composeAndSave sets these texts as the paths of the layers, which is how the pages get their
// names.
QString BuildCore::layerName(Property::EffectParamID kind)
{
    switch (kind) {
    case Property::EffectConvert: return QStringLiteral("Paint");
    case Property::EffectLine: return QStringLiteral("Line");
    case Property::EffectGaussian: return QStringLiteral("Gaussian");
    case Property::EffectMotionBlur: return QStringLiteral("MotionBlur");
    case Property::EffectGradient: return QStringLiteral("Gradient");
    case Property::EffectNoise: return QStringLiteral("Noise");
    case Property::EffectTexture: return QStringLiteral("Texture");
    default: return {};
    }
}

// The ok switch belongs to the select parameters; an effect without them, such as the paint
// conversion, is usable as soon as it is valid.
bool BuildCore::isUsable(const Property::EffectParam& effect)
{
    if (!effect.isValid())
        return false;
    const EffectSelectParam* s = effect.selectParam();
    return !s || s->ok;
}

void BuildCore::createMask(ViewBitmap8& mask, std::uint8_t value) const
{
    // The size is 0 by 0 until loadLineAndPaint has set it, so masks and layers can be made only
    // after that step. This holds for createLayer too.
    mask.Create(std::uint32_t(width_), std::uint32_t(height_), nullptr);
    mask.Fill(value);
}

void BuildCore::createLayer(ViewBitmap& layer, std::uint32_t value) const
{
    layer.Create(std::uint32_t(width_), std::uint32_t(height_), nullptr);
    FillImageMasked(layer, value);
}

} // namespace Kestrova
