// One attempt at building the cel image of one cel, on a worker of the
// build job: load the line and paint images, even out the line levels, make
// the effect layers that read the loaded paint (gaussian, motion blur,
// noise), convert the paint colours, run the cel build engine, assemble the
// layers that read the engine's results (paint noise, line, gradient,
// texture, and the cut of every layer to its area), compose them, show the
// composite in the job's preview, write the composite and every layer as
// the pages of the cel image file and tell the main frame.
//
// Steps return at once when the job's continue flag is 0, so a stopped
// attempt answers true and writes nothing. A failing step appends its
// source line and "-> " to the attempt's trail and throws on; runBuild
// reports once into the error text and appends "\r\n" and the trail.
//
// Shared with the job, each under its mutex: the status text and the
// preview image. Everything else belongs to the attempt; the settings are
// read only. One object per attempt; runBuild is called once.
#pragma once

#include "afx/cmd/message_types.h"
#include "afx/draw/rgn.h"
#include "common/cut/cell_data.h"
#include "common/fos/wpath.h"
#include "common/property/build_section.h"
#include "common/wic/wic.h"
#include "lib/image/img_base.h"
#include "lib/image/view_bitmap.h"
#include "lib/simd/image/class/build/build_settings.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <source_location>
#include <vector>

namespace Kestrova {

// One layer of the attempt: hidden layers are neither named, composed nor
// saved.
struct LayerEntry {
    bool visible = true;
    std::unique_ptr<ViewBitmap> bitmap;
};
// Effect index in the settings' effect list to its layer.
using LayerTable = std::map<int, LayerEntry>;

class BuildCore {
public:
    using EffectSelectParam = Property::EffectSelectParam;
    using EffectConvertParam = Property::EffectConvertParam;

    BuildCore(std::mutex& textMutex, QString& statusText, std::mutex& previewMutex, ViewBitmap& preview,
              std::uint8_t& firstCel, const CellData& cells, int index, const Property::BuildSection& settings,
              std::atomic<std::uint8_t>& continueFlag, QString& errorText, const HWND& mainFrame,
              IWICImagingFactory* factory);
    BuildCore(const BuildCore&) = delete;
    BuildCore& operator=(const BuildCore&) = delete;

    // True when the attempt ended without an error (a stopped attempt
    // included); false at once, reporting nothing, for an empty cel path.
    bool runBuild();
    // The cel image file or its folder could not be written (a full disk,
    // a refused folder): the attempt failed while saving.
    bool writeFailed() const { return writeFailed_; }
    // An image of the cel that was to be used and did not load, with why
    // in the user's words. An attempt that met one failed and wrote nothing.
    struct Unloaded {
        fos::wpath_class path;
        QString reason;
    };
    const std::vector<Unloaded>& unloaded() const { return unloaded_; }
    // The cel was not written because the cut's folder was moved or
    // replaced while the job ran.
    bool folderReplaced() const { return writeFailed_ && !cutBound_.nameLeadsHere(); }

    // ---- the job's shared state and the images (build_core.cpp)
    void setStatus(unsigned id);
    // Nothing when image holds no bitmap; swap moves it into the preview.
    void setPreview(ViewBitmap& image, bool swap);
    // Reports a failure through the error ladder and answers false.
    bool loadImage(ViewBitmap& image, const fos::wpath_class& path);
    void loadLineAndPaint(ViewBitmap& line, ViewBitmap& paint);
    void normalizeLineLevels(ViewBitmap& line);
    void runEngine(ViewBitmap& line, ViewBitmap& paint, ViewBitmap& output, ViewBitmap8& opacity);

    // ---- regions, masks and colour layers (build_core_layers.cpp)
    bool colourRegion(CRgn& region, const ViewBitmap& source, const SIMD::Bgr24u& colour, std::int32_t distance);
    bool effectRegion(CRgn& region, const ViewBitmap& source, const EffectSelectParam& param);
    bool selectRegion(CRgn& region, const ViewBitmap& source, const EffectSelectParam::Select& entry);
    static bool extendBounds(SIMD::Rect& rect, const CRgn& region);
    bool effectMask(ViewBitmap8& mask, const EffectSelectParam& param, const ViewBitmap& source);
    bool selectListMask(ViewBitmap8& mask, SIMD::Rect& bounds, const EffectSelectParam& param, std::uint8_t outside,
                        std::uint8_t inside, const ViewBitmap& source);
    void colourLayer(ViewBitmap& layer, ViewBitmap8& mask, const EffectSelectParam& param);
    bool addNoiseByChannel(ViewBitmap& layer, ViewBitmap8& mask, std::int32_t range, std::int32_t channel);
    void storeLayer(LayerTable& table, int index, ViewBitmap& layer);
    void maskLayer(LayerTable& table, int index, ViewBitmap8& mask, const EffectSelectParam& param);

    // ---- effects on the loaded paint and the paint conversion
    void gaussianPass(LayerTable& table, const ViewBitmap& paint);
    void motionBlurPass(LayerTable& table, const ViewBitmap& paint);
    void noisePass(LayerTable& table);
    void gaussianEffect(LayerTable& table, int index, const EffectSelectParam& param, const ViewBitmap& paint);
    void motionBlurEffect(LayerTable& table, int index, const EffectSelectParam& param, const ViewBitmap& paint);
    void noiseEffect(LayerTable& table, int index, const EffectSelectParam& param);
    void blurMask(ViewBitmap8& mask, std::int16_t level);
    void convertPaint(ViewBitmap& paint, ViewBitmap8& opacity);

    // ---- gradient, line and texture layers (build_core_effects.cpp)
    bool gradientMask(ViewBitmap8& mask, SIMD::Rect& bounds, const EffectSelectParam& param, const ViewBitmap& source);
    bool applyGradient(ViewBitmap8& mask, const EffectSelectParam& param);
    bool gradientLayer(ViewBitmap& layer, const EffectSelectParam& param, const ViewBitmap& source);
    bool lineLayer(ViewBitmap& layer, const EffectSelectParam& param, const ViewBitmap& line);
    bool textureLayer(ViewBitmap& layer, const EffectSelectParam& param, const ViewBitmap& source);
    static void fillRect8(ViewBitmap8& mask, const SIMD::Rect& rect, std::uint8_t value);
    static std::uint8_t pixelAt8(const ViewBitmap8& mask, const SIMD::Point& point);
    static SIMD::Rect nonZeroBounds(ViewBitmap8& mask);
    // A texture path resolved against the cut folder.
    fos::wpath_class texturePath(const fos::wpath_class& path) const;

    // ---- assembly, composite and output (build_core_assembly.cpp)
    void assembleLayers(LayerTable& table, ViewBitmap& paint, ViewBitmap& output, ViewBitmap& line);
    bool restrictToSelects(ViewBitmap8& mask, ViewBitmap& lineCopy, Property::EffectParamID kind,
                           const EffectSelectParam& param, const ViewBitmap& source);
    void composeAndSave(ViewBitmap& paint, LayerTable& table);

    // The page name of an effect kind; empty for a kind the build ignores.
    static QString layerName(Property::EffectParamID kind);
    // The build settings the engine reads, from the section.
    static SIMD::Raster::Build::BuildSettings engineSettings(const Property::BuildSection& section);

    // A usable effect (what its kind needs, and switched on) and a usable
    // colour-limit entry (a colour, and switched on).
    static bool isUsable(const Property::EffectParam& effect);
    static bool isUsable(const EffectSelectParam::Select& entry) { return entry.isValid() && entry.ok; }

    const QString& trail() const { return trail_; }
    std::int32_t width() const { return width_; }
    std::int32_t height() const { return height_; }

private:
    bool running() const { return continueFlag_.load(std::memory_order_relaxed) != 0; }
    // Runs one step; a throw appends note, the caller's line and "-> " to
    // the trail and goes on.
    template <class Body>
    auto step(Body&& body, const QString& note = {}, std::source_location where = std::source_location::current())
        -> decltype(body());
    void createMask(ViewBitmap8& mask, std::uint8_t value) const;
    void createLayer(ViewBitmap& layer, std::uint32_t value) const;
    // Over the effect list from the last element to the first; false when
    // the continue flag was found 0.
    template <class Body>
    bool lastToFirst(Body&& body) const;

    std::mutex& textMutex_;
    QString& statusText_;
    std::mutex& previewMutex_;
    ViewBitmap& preview_;
    std::uint8_t& firstCel_;
    const Property::BuildSection& settings_;
    std::atomic<std::uint8_t>& continueFlag_;
    QString& errorText_;
    QString celName_;
    fos::wpath_class linePath_, paintPath_, cellPath_;
    fos::wpath_class cutFolder_;
    // The cut's hold: every output is made and written from it alone.
    File::Bound cutBound_;
    QString celTitle_;
    fos::wpath_class currentFile_;
    const HWND& mainFrame_;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    ImgOption loadOptions_;
    WIC::EncodeBitmapOption saveOptions_;
    QString trail_;
    // The output folder could not be made: the error text says so.
    bool folderFailed_ = false;
    bool writeFailed_ = false;
    std::vector<Unloaded> unloaded_;
    // The file and reason of the last load that failed.
    Unloaded lastUnloaded_;
    const std::uint32_t white_ = 0xFFFFFFFFu;
    const std::uint32_t black_ = 0xFF000000u;
    const std::uint32_t grey_ = 0xFF888888u;
    const std::uint32_t zero_ = 0x00000000u;
    const SIMD::Point walkStep_{1, 0};
};

template <class Body>
auto BuildCore::step(Body&& body, const QString& note, std::source_location where) -> decltype(body())
{
    try {
        return body();
    } catch (...) {
        trail_ += note + QString::number(where.line()) + QStringLiteral("-> ");
        throw;
    }
}

} // namespace Kestrova
