// The build settings of one file: how the line and paint images of a cel
// become its cel image. The global line, completion and search items, the
// ordered effect list, and the cel folders (targets) the file applies to.
//
// Every setter answers true only when the stored value changed, and then
// marks the section changed; a refused or equal value answers false.
// Numbers are brought into their limits as they are set or loaded. Getters
// are const and cache nothing, so the workers of a build job read one
// section at once without locks while nothing changes it. The keys, the
// factory values and the limits are listed in
// docs/architecture/build-settings.md.
#pragma once

#include "common/fos/wpath.h"
#include "common/property/section.h"
#include "os/types/bgr24u.h"

#include <cstdint>
#include <set>
#include <variant>
#include <vector>

namespace Kestrova::Property {

// The kind of one effect of the list.
enum EffectParamID : std::int32_t {
    EffectConvert = 0, // the paint layer, with its colour conversions
    EffectLine = 1,
    EffectGaussian = 2,
    EffectMotionBlur = 3,
    EffectGradient = 4,
    EffectNoise = 5,
    EffectTexture = 6,
    EffectNone = 7, // no section: what the build pane shows then
};

// Noise added to a layer: the share of pixels (0..1000, per mille) and the
// channel (0 grey, 1 red, 2 green, 3 blue, 4 alpha).
struct NoiseParam {
    bool has = false;
    std::int16_t range = 100;
    std::int16_t channel = 0;
    friend bool operator==(const NoiseParam&, const NoiseParam&) = default;
};

struct TextureParam {
    // Tile alignment: three columns (left, centre, right) of three rows
    // (top, middle, bottom).
    enum PosID : std::int32_t {
        LeftTop = 0,
        LeftMiddle,
        LeftBottom,
        CenterTop,
        Center,
        CenterBottom,
        RightTop,
        RightMiddle,
        RightBottom,
    };
    fos::wpath_class path;
    bool alpha = false;      // the texture is only a stencil of the effect colour
    bool areaSelect = false; // tiles follow the selected area
    PosID pos = LeftTop;
    friend bool operator==(const TextureParam&, const TextureParam&) = default;
};

// The parameter of effects of kinds 1 to 6: the colour that picks the area
// (and colours the layer), its list of colour limits, and the settings of
// every kind; each kind reads its own.
struct EffectSelectParam {
    // One colour of the colour limit; an entry without a colour is empty.
    struct Select {
        SIMD::Bgr24u color = SIMD::Bgr24u::none();
        std::int32_t expand = 0; // -500..500 pixels
        bool ok = false;
        bool isValid() const { return color.isColor(); }
        friend bool operator==(const Select&, const Select&) = default;
    };

    bool ok = true; // the effect is switched on
    NoiseParam noise;
    bool background = false; // may reach transparent parts (isSelectEffectBG)
    bool hasSelect = false;  // the colour limit restricts the area
    SIMD::Bgr24u color = SIMD::Bgr24u::none();
    SIMD::Bgr24u dstColor = SIMD::Bgr24u::none();
    bool isDstColor = false; // the layer takes dstColor (blurs only)
    std::uint8_t opacity = 255;
    std::int32_t expand = 0; // -500..500 pixels
    std::vector<Select> selects;

    bool gradient = false;
    std::int32_t gradientAngle = 0; // -360..360 degrees
    bool gradientAreaStart = false;
    bool gradientAreaSeparate = false;
    std::int32_t gradientAreaMin = 0;    // pixels, 0 or more
    std::int32_t gradientAreaLast = 100; // 0..100 percent

    std::int16_t gaussianRadius = 2;  // 0..32767
    std::int16_t motionBlurDim = 10;  // 0..32767
    std::int32_t motionBlurAngle = 0; // -360..360 degrees
    bool motionBlurUnidirectional = false;

    TextureParam texture;

    bool isSelect() const { return hasSelect; }
    friend bool operator==(const EffectSelectParam&, const EffectSelectParam&) = default;
};

// The parameter of the paint layer: its noise and its colour conversions.
struct EffectConvertParam {
    struct Convert {
        SIMD::Bgr24u src = SIMD::Bgr24u::none();
        SIMD::Bgr24u dst = SIMD::Bgr24u::none();
        std::uint8_t opacity = 255;
        bool ok = false;
        bool isValid() const { return src.isColor(); }
        friend bool operator==(const Convert&, const Convert&) = default;
    };
    NoiseParam noise;
    std::vector<Convert> converts;
    friend bool operator==(const EffectConvertParam&, const EffectConvertParam&) = default;
};

// One effect: its kind and its parameter. A kind this program does not know
// (read from a newer file) has no parameter and is kept as it is.
class EffectParam {
public:
    EffectParam() = default;
    explicit EffectParam(EffectParamID id);

    EffectParamID id() const { return id_; }
    const EffectSelectParam* selectParam() const { return std::get_if<EffectSelectParam>(&param_); }
    EffectSelectParam* selectParam() { return std::get_if<EffectSelectParam>(&param_); }
    const EffectConvertParam* convertParam() const { return std::get_if<EffectConvertParam>(&param_); }
    EffectConvertParam* convertParam() { return std::get_if<EffectConvertParam>(&param_); }
    const NoiseParam* noiseParam() const;

    // The build uses the effect: a paint layer always; a texture with a
    // file (and a colour when it is a stencil); the others with a colour.
    bool isValid() const;
    // Same kind and the same settings.
    bool isSame(const EffectParam& other) const { return id_ == other.id_ && param_ == other.param_; }

private:
    friend class BuildSection;
    EffectParamID id_ = EffectConvert;
    std::variant<std::monostate, EffectSelectParam, EffectConvertParam> param_;
};

class BuildSection : public Section {
public:
    using TargetSet = std::set<fos::wpath_class, fos::upper_less>;
    using IntItem = DataMinMaxT<std::int32_t>;

    // useLine: the owner's flag that the cut has line images; it must
    // outlive the section. A new section holds the factory settings, with
    // factoryEffects as its effect list (the paint layer alone unless
    // given).
    BuildSection(const bool& useLine, QString name, QStringList oldNames, fos::wpath_class path,
                 std::vector<EffectParam> factoryEffects = {});
    BuildSection(const BuildSection&) = default;
    BuildSection& operator=(const BuildSection&) = delete;

    // ------------------------------------------------------------- file
    using Section::load;
    using Section::save;
    // Reads the bound file (its current section name, else the older names
    // in order). Throws FormatError for a file that is not settings text.
    // False, with the factory settings, when no section is there.
    bool load();
    // Writes the whole section into the bound file when force is true or it
    // is changed; throws File::WriteError (the old file stays whole).
    void save(bool force);
    bool isChanged() const { return changed_; }
    void setChanged(bool changed) { changed_ = changed; }
    // Takes every setting, the targets and the effects of other, not its
    // path or section name; leaves this section changed.
    void copy(const BuildSection& other);
    const fos::wpath_class& path() const { return path_; }
    // Binds to another file; leaves the section changed.
    void setPath(const fos::wpath_class& path);
    // The code version of the program that wrote the file; after
    // clearAppVersion the running program's.
    std::int32_t getAppVersion() const { return appVersion_; }
    void clearAppVersion();
    const bool& isUseLine() const { return *useLine_; }

    // ---------------------------------------------------------- targets
    const TargetSet& targets() const { return targets_; }
    bool setTargets(const TargetSet& targets);
    bool clearTargets() { return setTargets({}); }

    // ----------------------------------------------------- global items
    const _DataBool& isLineFromPaint() const { return isLineFromPaint_; }
    const _DataBool& isLineGrayscale() const { return isLineGrayscale_; }
    const _DataBool& isLineHist() const { return isLineHist_; }
    const IntItem& lineHistNode() const { return lineHistNode_; }
    const IntItem& lineBlack() const { return lineBlack_; }
    const _DataBool& isPaint() const { return isPaint_; }
    const _DataBool& isPaintMid() const { return isPaintMid_; }
    const _DataBool& isPaintSmooth() const { return isPaintSmooth_; }
    const IntItem& paint2LineLocation() const { return paint2LineLocation_; }
    const _DataBool& isPaintSlimLine() const { return isPaintSlimLine_; }
    const IntItem& paintSlimLineLocation() const { return paintSlimLineLocation_; }
    const IntItem& paintSlimLineWidth() const { return paintSlimLineWidth_; }
    const IntItem& paintSlimLineScale() const { return paintSlimLineScale_; }
    const IntItem& paintSlimLinePass() const { return paintSlimLinePass_; }
    const _DataBool& isPaintCorner() const { return isPaintCorner_; }
    const IntItem& paintCornerDegree() const { return paintCornerDegree_; }
    const IntItem& paintCornerFlag() const { return paintCornerFlag_; }
    const IntItem& holeMax() const { return holeMax_; }
    const IntItem& holeDegree() const { return holeDegree_; }
    const IntItem& traceMax() const { return traceMax_; }
    const IntItem& traceDegree() const { return traceDegree_; }
    const IntItem& traceLineMax() const { return traceLineMax_; }

    bool setIsLineFromPaint(const bool& v) { return assign(isLineFromPaint_, v); }
    bool setIsLineGrayscale(const bool& v) { return assign(isLineGrayscale_, v); }
    bool setIsLineHist(const bool& v) { return assign(isLineHist_, v); }
    bool setLineHistNode(const std::int32_t& v) { return assign(lineHistNode_, v); }
    bool setLineBlack(const std::int32_t& v) { return assign(lineBlack_, v); }
    bool setIsPaint(const bool& v) { return assign(isPaint_, v); }
    bool setIsPaintMid(const bool& v) { return assign(isPaintMid_, v); }
    bool setIsPaintSmooth(const bool& v) { return assign(isPaintSmooth_, v); }
    bool setPaint2LineLocation(const std::int32_t& v) { return assign(paint2LineLocation_, v); }
    bool setIsPaintSlimLine(const bool& v) { return assign(isPaintSlimLine_, v); }
    bool setPaintSlimLineLocation(const std::int32_t& v) { return assign(paintSlimLineLocation_, v); }
    bool setPaintSlimLineWidth(const std::int32_t& v) { return assign(paintSlimLineWidth_, v); }
    bool setPaintSlimLineScale(const std::int32_t& v) { return assign(paintSlimLineScale_, v); }
    bool setPaintSlimLinePass(const std::int32_t& v) { return assign(paintSlimLinePass_, v); }
    bool setIsPaintCorner(const bool& v) { return assign(isPaintCorner_, v); }
    bool setPaintCornerDegree(const std::int32_t& v) { return assign(paintCornerDegree_, v); }
    bool setPaintCornerFlag(const std::int32_t& v) { return assign(paintCornerFlag_, v); }
    bool setHoleMax(const std::int32_t& v) { return assign(holeMax_, v); }
    bool setHoleDegree(const std::int32_t& v) { return assign(holeDegree_, v); }
    bool setTraceMax(const std::int32_t& v) { return assign(traceMax_, v); }
    bool setTraceDegree(const std::int32_t& v) { return assign(traceDegree_, v); }
    bool setTraceLineMax(const std::int32_t& v) { return assign(traceLineMax_, v); }

    // ------------------------------------------------------ effect list
    const std::vector<EffectParam>& effect() const { return effects_; }
    // Takes the whole list (elements compared with EffectParam::isSame);
    // parameters outside their limits are brought into them.
    bool setEffect(const std::vector<EffectParam>& effects);
    int effectCount() const { return int(effects_.size()); }
    int paintEffectCount() const;
    // The kind of a row; EffectNone for a row outside the list.
    EffectParamID effectParamID(int row) const;

    // Append an effect, answering its row (-1 when refused).
    int addEffect(EffectParamID kind);
    int addLineEffect(bool ok, const SIMD::Bgr24u& color) { return addColorEffect(EffectLine, ok, color); }
    int addGaussianEffect(bool ok, const SIMD::Bgr24u& color) { return addColorEffect(EffectGaussian, ok, color); }
    int addMotionBlurEffect(bool ok, const SIMD::Bgr24u& color) { return addColorEffect(EffectMotionBlur, ok, color); }
    int addGradientEffect(bool ok, const SIMD::Bgr24u& color) { return addColorEffect(EffectGradient, ok, color); }
    int addNoiseEffect(bool ok, const SIMD::Bgr24u& color) { return addColorEffect(EffectNoise, ok, color); }
    int addTextureEffect(bool ok);
    // Append n empty rows (no colour, switched off), answering the first.
    int addLineEffectNull(int n) { return addNullEffects(EffectLine, n); }
    int addGaussianEffectNull(int n) { return addNullEffects(EffectGaussian, n); }
    int addMotionBlurEffectNull(int n) { return addNullEffects(EffectMotionBlur, n); }
    int addGradientEffectNull(int n) { return addNullEffects(EffectGradient, n); }
    int addNoiseEffectNull(int n) { return addNullEffects(EffectNoise, n); }
    int addTextureEffectNull(int n) { return addNullEffects(EffectTexture, n); }
    // Insert one empty row before row (row == count appends).
    bool insertLineEffectNull(int row) { return insertNullEffect(EffectLine, row); }
    bool insertGaussianEffectNull(int row) { return insertNullEffect(EffectGaussian, row); }
    bool insertMotionBlurEffectNull(int row) { return insertNullEffect(EffectMotionBlur, row); }
    bool insertGradientEffectNull(int row) { return insertNullEffect(EffectGradient, row); }
    bool insertNoiseEffectNull(int row) { return insertNullEffect(EffectNoise, row); }
    bool insertTextureEffectNull(int row) { return insertNullEffect(EffectTexture, row); }
    bool removeEffectAt(int row);
    bool canSwapEffect(int a, int b) const { return validRow(a) && validRow(b) && a != b; }
    bool swapEffect(int a, int b);

    // Kind tests of a row (false outside the list).
    bool isConvertEffect(int row) const { return effectParamID(row) == EffectConvert; }
    bool isLineEffect(int row) const { return effectParamID(row) == EffectLine; }
    bool isGaussianEffect(int row) const { return effectParamID(row) == EffectGaussian; }
    bool isMotionBlurEffect(int row) const { return effectParamID(row) == EffectMotionBlur; }
    bool isTextureEffect(int row) const { return effectParamID(row) == EffectTexture; }
    // The effect takes gradient, noise or colour-limit settings.
    bool isGradientEffect(int row) const;
    bool isNoiseEffect(int row) const { return noise(row) != nullptr; }
    bool isSelectEffect(int row) const { return sel(row) != nullptr; }
    // The blurs take their colours from the paint image and may replace
    // them by a destination colour; the layers of one colour (all but the
    // line) have the output range switches.
    bool isSelectEffectUseDstColor(int row) const;
    bool isSelectEffectUseHasSelect(int row) const;

    // ------------------------------------- parameters of effects 1 to 6
    // The row has a check box (a usable effect), and its on/off flag.
    bool canSelectEffectOK(int row) const;
    bool isSelectEffectOK(int row) const;
    bool setSelectEffectOK(int row, const bool& ok);
    bool isEffectValid(int row) const { return validRow(row) && effects_[std::size_t(row)].isValid(); }

    SIMD::Bgr24u selectEffectColor(int row) const;
    bool setSelectEffectColor(int row, const SIMD::Bgr24u& color);
    bool setSelectEffectColorR(int row, const std::uint8_t& v);
    bool setSelectEffectColorG(int row, const std::uint8_t& v);
    bool setSelectEffectColorB(int row, const std::uint8_t& v);
    bool canSelectEffectDstColor(int row) const;
    bool enableSelectEffectDstColor(int row, const bool& on);
    SIMD::Bgr24u selectEffectDstColor(int row) const;
    bool setSelectEffectDstColor(int row, const SIMD::Bgr24u& color);
    bool setSelectEffectDstColorR(int row, const std::uint8_t& v);
    bool setSelectEffectDstColorG(int row, const std::uint8_t& v);
    bool setSelectEffectDstColorB(int row, const std::uint8_t& v);
    std::uint8_t selectEffectOpacity(int row) const;
    bool setSelectEffectOpacity(int row, const std::uint8_t& v);
    std::int32_t selectEffectExpand(int row) const;
    bool setSelectEffectExpand(int row, const std::int32_t& v);
    bool hasSelectEffect(int row) const;
    bool setHasSelectEffect(int row, const bool& v);
    bool isSelectEffectBG(int row) const;
    bool setSelectEffectBG(int row, const bool& v);

    // Noise: every kind, the paint layer too.
    bool hasNoiseEffect(int row) const;
    bool setHasNoiseEffect(int row, const bool& v);
    std::int16_t noiseEffectRange(int row) const;
    bool setNoiseEffectRange(int row, const std::int16_t& v);
    std::int16_t noiseEffectChannel(int row) const;
    bool setNoiseEffectChannel(int row, const std::int32_t& v);

    bool hasGradientEffect(int row) const;
    bool setHasGradientEffect(int row, const bool& v);
    std::int32_t gradientEffectAngle(int row) const;
    bool setGradientEffectAngle(int row, const std::int32_t& v);
    bool isGradientEffectAreaStart(int row) const;
    bool setGradientEffectAreaStart(int row, const bool& v);
    bool isGradientEffectAreaSeparate(int row) const;
    bool setGradientEffectAreaSeparate(int row, const bool& v);
    std::int32_t gradientEffectAreaMin(int row) const;
    bool setGradientEffectAreaMin(int row, const std::int32_t& v);
    std::int32_t gradientEffectAreaLast(int row) const;
    bool setGradientEffectAreaLast(int row, const std::int32_t& v);

    std::int16_t gaussianEffectRadius(int row) const;
    bool setGaussianEffectRadius(int row, const std::int16_t& v);
    std::int16_t motionBlurEffectDim(int row) const;
    bool setMotionBlurEffectDim(int row, const std::int16_t& v);
    std::int32_t motionBlurEffectAngle(int row) const;
    bool setMotionBlurEffectAngle(int row, const std::int32_t& v);
    bool isMotionBlurEffectUnidirectional(int row) const;
    bool setMotionBlurEffectUnidirectional(int row, const bool& v);

    fos::wpath_class textureEffectPath(int row) const;
    bool setTextureEffectPath(int row, const fos::wpath_class& path);
    bool isTextureEffectAlpha(int row) const;
    bool setTextureEffectAlpha(int row, const bool& v);
    bool isTextureEffectAreaSelect(int row) const;
    bool setTextureEffectAreaSelect(int row, const bool& v);
    TextureParam::PosID textureEffectPos(int row) const;
    bool setTextureEffectPos(int row, const TextureParam::PosID& v);

    // ------------------------------ colour limit of one effect (1 to 6)
    int selectEffectCount(int effect) const;
    bool isSelectEffectValid(int effect, int row) const;
    bool canSelectEffectOK(int effect, int row) const { return isSelectEffectValid(effect, row); }
    bool isSelectEffectOK(int effect, int row) const;
    bool setSelectEffectOK(int effect, int row, const bool& ok);
    SIMD::Bgr24u selectEffectColor(int effect, int row) const;
    bool setSelectEffectColor(int effect, int row, const SIMD::Bgr24u& color);
    bool setSelectEffectColorR(int effect, int row, const std::uint8_t& v);
    bool setSelectEffectColorG(int effect, int row, const std::uint8_t& v);
    bool setSelectEffectColorB(int effect, int row, const std::uint8_t& v);
    std::int32_t selectEffectExpand(int effect, int row) const;
    bool setSelectEffectExpand(int effect, int row, const std::int32_t& v);
    int findSelectEffectColor(int effect, const SIMD::Bgr24u& color) const;
    int addSelectEffect(int effect, bool ok, const SIMD::Bgr24u& color, std::int32_t expand);
    int addSelectEffectNull(int effect, int n);
    bool insertSelectEffect(int effect, int row, bool ok, const SIMD::Bgr24u& color, std::int32_t expand);
    bool removeSelectEffect(int effect, int row);
    bool canSwapSelectEffect(int effect, int a, int b) const;
    bool swapSelectEffect(int effect, int a, int b);

    // --------------------------- colour conversions of the paint layer
    int convertEffectCount(int effect) const;
    bool isConvertEffectValid(int effect, int row) const;
    bool canConvertEffectOK(int effect, int row) const { return isConvertEffectValid(effect, row); }
    bool isConvertEffectOK(int effect, int row) const;
    bool setConvertEffectOK(int effect, int row, const bool& ok);
    SIMD::Bgr24u convertEffectSrcColor(int effect, int row) const;
    SIMD::Bgr24u convertEffectDstColor(int effect, int row) const;
    std::uint8_t convertEffectDstOpacity(int effect, int row) const;
    bool setConvertEffectSrcColor(int effect, int row, const SIMD::Bgr24u& color);
    bool setConvertEffectDstColor(int effect, int row, const SIMD::Bgr24u& color);
    bool setConvertEffectSrcColorR(int effect, int row, const std::uint8_t& v);
    bool setConvertEffectSrcColorG(int effect, int row, const std::uint8_t& v);
    bool setConvertEffectSrcColorB(int effect, int row, const std::uint8_t& v);
    bool setConvertEffectDstColorR(int effect, int row, const std::uint8_t& v);
    bool setConvertEffectDstColorG(int effect, int row, const std::uint8_t& v);
    bool setConvertEffectDstColorB(int effect, int row, const std::uint8_t& v);
    bool setConvertEffectDstOpacity(int effect, int row, const std::uint8_t& v);
    int findConvertEffectSrcColor(int effect, const SIMD::Bgr24u& color) const;
    int addConvertEffect(int effect, bool ok, const SIMD::Bgr24u& src, const SIMD::Bgr24u& dst, std::uint8_t opacity);
    int addConvertEffectNull(int effect, int n);
    bool insertConvertEffect(int effect, int row, bool ok, const SIMD::Bgr24u& src, const SIMD::Bgr24u& dst,
                             std::uint8_t opacity);
    bool removeConvertEffect(int effect, int row);
    bool canSwapConvertEffect(int effect, int a, int b) const;
    bool swapConvertEffect(int effect, int a, int b);

    // Brings every parameter of an effect into its limits.
    static void clampEffect(EffectParam& effect);

    // The factory settings and effects, no targets.
    void reset() override;

protected:
    void loadItems(const IO& io, const SettingsStoreINI& store) override;
    void saveItems(const IO& io, SettingsStoreINI& store) const override;

private:
    template <class Item, class V>
    bool assign(Item& item, const V& v)
    {
        const auto old = item.get();
        item.set(v);
        if (item.get() == old)
            return false;
        changed_ = true;
        return true;
    }
    bool validRow(int row) const { return row >= 0 && std::size_t(row) < effects_.size(); }
    // The parameter of a row when it is of kind P (EffectSelectParam or
    // EffectConvertParam); null otherwise.
    template <class P>
    const P* param(int row) const;
    const EffectSelectParam* sel(int row) const;
    const EffectConvertParam* conv(int row) const;
    const NoiseParam* noise(int row) const;
    // Apply edit to a copy of the row's parameter (brought into its limits
    // afterwards); store and mark changed only when it differs.
    template <class P, class Edit>
    bool editParam(int row, Edit&& edit);
    template <class P, class T, class V>
    bool setField(int row, T P::*field, const V& v);
    template <class P, class T>
    T field(int row, T P::*member, T none) const;
    template <class Edit>
    bool editNoise(int row, Edit&& edit);
    template <class Edit>
    bool editEffects(Edit&& edit);
    // The entry lists of a row's parameter (colour limit, conversions).
    template <class P, class E>
    const E* entryOf(int effect, std::vector<E> P::*list, int row) const;
    template <class P, class E, class Edit>
    bool editEntries(int effect, std::vector<E> P::*list, Edit&& edit);
    template <class P, class E, class T>
    bool setEntryField(int effect, std::vector<E> P::*list, int row, T E::*member, const T& v);
    template <class P, class E>
    bool setEntryByte(int effect, std::vector<E> P::*list, int row, SIMD::Bgr24u E::*color, int shift, std::uint8_t v);
    template <class P, class E>
    int appendEntries(int effect, std::vector<E> P::*list, const E& entry, int n);
    template <class P, class E>
    bool insertEntry(int effect, std::vector<E> P::*list, int row, const E& entry);
    template <class P, class E>
    bool removeEntry(int effect, std::vector<E> P::*list, int row);
    template <class P, class E>
    bool canSwapEntries(int effect, std::vector<E> P::*list, int a, int b) const;
    template <class P, class E>
    bool swapEntries(int effect, std::vector<E> P::*list, int a, int b);
    int addColorEffect(EffectParamID kind, bool ok, const SIMD::Bgr24u& color);
    int addNullEffects(EffectParamID kind, int n);
    bool insertNullEffect(EffectParamID kind, int row);

    const bool* useLine_;
    fos::wpath_class path_;
    bool changed_ = false;
    std::int32_t appVersion_;
    TargetSet targets_;
    std::vector<EffectParam> factoryEffects_;
    std::vector<EffectParam> effects_;

    _DataBool isLineFromPaint_{this, QStringLiteral("isLineFromPaint"), false};
    _DataBool isLineGrayscale_{this, QStringLiteral("isLineGrayscale"), true};
    _DataBool isLineHist_{this, QStringLiteral("isLineHist"), false};
    IntItem lineHistNode_{this, QStringLiteral("lineHistNode"), 128, 0, 255};
    IntItem lineBlack_{this, QStringLiteral("lineBlack"), 160, 0, 255};
    _DataBool isPaint_{this, QStringLiteral("isPaint"), true};
    _DataBool isPaintMid_{this, QStringLiteral("isPaintMid"), false};
    _DataBool isPaintSmooth_{this, QStringLiteral("isPaintSmooth"), false};
    IntItem paint2LineLocation_{this, QStringLiteral("paint2LineLocation"), 50, 0, 100};
    _DataBool isPaintSlimLine_{this, QStringLiteral("isPaintSlimLine"), false};
    IntItem paintSlimLineLocation_{this, QStringLiteral("paintSlimLineLocation"), 1, 0, 2};
    IntItem paintSlimLineWidth_{this, QStringLiteral("paintSlimLineWidth"), 3, 0, 100};
    IntItem paintSlimLineScale_{this, QStringLiteral("paintSlimLineScale"), 1, 0, 1};
    IntItem paintSlimLinePass_{this, QStringLiteral("paintSlimLinePass"), 0, 0, 1};
    _DataBool isPaintCorner_{this, QStringLiteral("isPaintCorner"), false};
    IntItem paintCornerDegree_{this, QStringLiteral("paintCornerDegree"), 90, 0, 180};
    IntItem paintCornerFlag_{this, QStringLiteral("paintCornerFlag"), 2, 0, 100};
    IntItem holeMax_{this, QStringLiteral("holeMax"), 8, 0, 100};
    IntItem holeDegree_{this, QStringLiteral("holeDegree"), 10, 1, 180};
    IntItem traceMax_{this, QStringLiteral("traceMax"), 16, 0, 100};
    IntItem traceDegree_{this, QStringLiteral("traceDegree"), 10, 1, 180};
    IntItem traceLineMax_{this, QStringLiteral("traceLineMax"), 4, 0, 100};

    static constexpr _DataBool BuildSection::*boolItems[] = {
        &BuildSection::isLineFromPaint_, &BuildSection::isLineGrayscale_, &BuildSection::isLineHist_,
        &BuildSection::isPaint_,         &BuildSection::isPaintMid_,      &BuildSection::isPaintSmooth_,
        &BuildSection::isPaintSlimLine_, &BuildSection::isPaintCorner_,
    };
    static constexpr IntItem BuildSection::*intItems[] = {
        &BuildSection::lineHistNode_,       &BuildSection::lineBlack_,
        &BuildSection::paint2LineLocation_, &BuildSection::paintSlimLineLocation_,
        &BuildSection::paintSlimLineWidth_, &BuildSection::paintSlimLineScale_,
        &BuildSection::paintSlimLinePass_,  &BuildSection::paintCornerDegree_,
        &BuildSection::paintCornerFlag_,    &BuildSection::holeMax_,
        &BuildSection::holeDegree_,         &BuildSection::traceMax_,
        &BuildSection::traceDegree_,        &BuildSection::traceLineMax_,
    };
};

} // namespace Kestrova::Property
