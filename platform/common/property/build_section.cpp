/*
 * Loads, edits and saves the build settings of a section: a set of target paths and an ordered
 * list of effects, which carry either colour conversions or the wider select record with a colour
 * list of its own. Loading goes through Reader, which supplies defaults and limits numbers, and
 * saving writes the same keys. Parameter setters end in editParam, which changes a copy, clamps it
 * and stores it only if it differs. Adding or removing a whole effect works on effects_ directly.
 * Both ways set changed_, which a plain save needs in order to write.
 */
#include "common/property/build_section.h"

#include "common/cut/cut_path.h"
#include "common/product/product.h"
#include "common/property/settings_store_ini.h"

#include <algorithm>
#include <type_traits>
#include <utility>

namespace Kestrova::Property {

using SIMD::Bgr24u;

namespace {

template <class T>
T clampTo(long long v, long long lo, long long hi)
{
    return T(std::clamp(v, lo, hi));
}

// The same ranges as in readNoise; change them together, or a value could be stored that loads
// back differently.
void clampNoise(NoiseParam& n)
{
    n.range = clampTo<std::int16_t>(n.range, 0, 1000);
    n.channel = clampTo<std::int16_t>(n.channel, 0, 4);
}

// Replaces one channel of a packed colour: shift 0 is red, 8 green and 16 blue. 0x102030 with
// shift 8 and value 0xFF becomes 0x10FF30.
Bgr24u withByte(Bgr24u c, int shift, std::uint8_t v)
{
    // A colour that was none becomes black with that one channel.
    const std::uint32_t word = c.isColor() ? c.value : 0u;
    return Bgr24u((word & ~(0xFFu << shift)) | std::uint32_t(v) << shift);
}

template <class List>
bool validIndex(const List& list, int row)
{
    // An empty list has no valid row. The sign is tested before the cast to an unsigned size.
    return row >= 0 && std::size_t(row) < list.size();
}

// Returns the lowest matching row when a colour occurs more than once, or -1. The member pointer
// picks the colour to compare, so one search serves both kinds of entry.
template <class List>
int findColor(const List& list, const Bgr24u& color, Bgr24u List::value_type::*member)
{
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].*member == color)
            return int(i);
    return -1;
}

// ------------------------------------------------------------------ keys

// "effect.<i>." and "effect.<i>.<list>.<j>.": built once per effect and
// entry, the names joined to them.
QString effectPrefix(std::size_t i) { return QStringLiteral("effect.") + QString::number(i) + u'.'; }
// Effect 2, list "select" and entry 0 give "effect.2.select.0.".
QString entryPrefix(const QString& effect, const char* list, std::size_t j)
{
    return effect + QLatin1String(list) + u'.' + QString::number(j) + u'.';
}
QString keyAt(const QString& prefix, const char* name) { return prefix + QLatin1String(name); }

// Bundles the reading interface with the store for the length of one load. It holds references
// only and must not outlive either of them.
struct Reader {
    const IO& io;
    const SettingsStoreINI& store;

    bool flag(const QString& key, bool def) const
    {
        bool v = def;
        io.read(store, key, v, def);
        return v;
    }
    // The limits apply to the default as well as to a stored number. Callers narrow the result
    // with a plain cast, so lo and hi must fit their target type: a stored opacity of 300 comes
    // back as 255, not as 44.
    long long number(const QString& key, long long def, long long lo, long long hi) const
    {
        long long v = def;
        io.read(store, key, v, def);
        return std::clamp(v, lo, hi);
    }
    // Colours are kept as their raw 32-bit word, so the value for no colour goes through a file
    // like any other.
    Bgr24u color(const QString& key, Bgr24u def) const
    {
        std::uint32_t v = def.value;
        io.read(store, key, v, def.value);
        return Bgr24u(v);
    }
    // A stored count cannot exceed the keys there are.
    std::size_t count(const QString& key) const
    {
        // Lists are resized to this result, so a damaged size entry cannot ask for a huge
        // allocation: 4000000000 in a store of 50 keys gives 50.
        std::uint32_t n = 0;
        io.read(store, key, n, 0);
        return std::min<std::size_t>(n, io.keyCount(store));
    }
};

// The record's present values serve as defaults, so it has to be freshly constructed, as it is
// when loadItems builds the effect.
void readNoise(const Reader& r, const QString& at, NoiseParam& n)
{
    n.has = r.flag(keyAt(at, "noise"), n.has);
    n.range = std::int16_t(r.number(keyAt(at, "noiseRange"), n.range, 0, 1000));
    n.channel = std::int16_t(r.number(keyAt(at, "noiseChannel"), n.channel, 0, 4));
}

// Key names must stay equal to those in readNoise. The 16-bit fields are widened to the 32-bit
// type that is written.
void writeNoise(const IO& io, SettingsStoreINI& store, const QString& at, const NoiseParam& n)
{
    io.write(store, keyAt(at, "noise"), n.has);
    io.write(store, keyAt(at, "noiseRange"), std::int32_t(n.range));
    io.write(store, keyAt(at, "noiseChannel"), std::int32_t(n.channel));
}

void readSelect(const Reader& r, const QString& at, EffectSelectParam& p)
{
    // A default record supplies the value for each missing key, so files that lack a newer key
    // still load.
    const EffectSelectParam d;
    p.ok = r.flag(keyAt(at, "ok"), d.ok);
    readNoise(r, at, p.noise);
    p.background = r.flag(keyAt(at, "background"), d.background);
    p.hasSelect = r.flag(keyAt(at, "hasSelect"), d.hasSelect);
    p.color = r.color(keyAt(at, "color"), d.color);
    p.dstColor = r.color(keyAt(at, "dstColor"), d.dstColor);
    p.isDstColor = r.flag(keyAt(at, "isDstColor"), d.isDstColor);
    // The limits from here on repeat those of clampEffect, which does the same for edits made in
    // the program.
    p.opacity = std::uint8_t(r.number(keyAt(at, "opacity"), d.opacity, 0, 255));
    p.expand = std::int32_t(r.number(keyAt(at, "expand"), d.expand, -500, 500));
    p.gradient = r.flag(keyAt(at, "gradient"), d.gradient);
    p.gradientAngle = std::int32_t(r.number(keyAt(at, "gradientAngle"), d.gradientAngle, -360, 360));
    p.gradientAreaStart = r.flag(keyAt(at, "gradientAreaStart"), d.gradientAreaStart);
    p.gradientAreaSeparate = r.flag(keyAt(at, "gradientAreaSeparate"), d.gradientAreaSeparate);
    p.gradientAreaMin = std::int32_t(r.number(keyAt(at, "gradientAreaMin"), d.gradientAreaMin, 0, INT32_MAX));
    p.gradientAreaLast = std::int32_t(r.number(keyAt(at, "gradientAreaLast"), d.gradientAreaLast, 0, 100));
    p.gaussianRadius = std::int16_t(r.number(keyAt(at, "gaussianRadius"), d.gaussianRadius, 0, 32767));
    p.motionBlurDim = std::int16_t(r.number(keyAt(at, "motionBlurDim"), d.motionBlurDim, 0, 32767));
    p.motionBlurAngle = std::int32_t(r.number(keyAt(at, "motionBlurAngle"), d.motionBlurAngle, -360, 360));
    p.motionBlurUnidirectional = r.flag(keyAt(at, "motionBlurUnidirectional"), d.motionBlurUnidirectional);
    // Read directly, because Reader has no helper for paths; the default is an empty path.
    r.io.read(r.store, keyAt(at, "texturePath"), p.texture.path, fos::wpath_class());
    p.texture.alpha = r.flag(keyAt(at, "textureAlpha"), d.texture.alpha);
    p.texture.areaSelect = r.flag(keyAt(at, "textureAreaSelect"), d.texture.areaSelect);
    // Limited to 0..8 before the cast, so the enumeration gets no number outside that range.
    p.texture.pos = TextureParam::PosID(r.number(keyAt(at, "texturePos"), d.texture.pos, 0, 8));
    // Resizing first gives default entries; the loop then overwrites them with what the store
    // holds for their index.
    const std::size_t n = r.count(keyAt(at, "select.size"));
    p.selects.resize(n);
    for (std::size_t j = 0; j < n; ++j) {
        const QString entry = entryPrefix(at, "select", j);
        EffectSelectParam::Select& s = p.selects[j];
        // The fresh entry's own colour is the default here.
        s.color = r.color(keyAt(entry, "color"), s.color);
        s.expand = std::int32_t(r.number(keyAt(entry, "expand"), 0, -500, 500));
        s.ok = r.flag(keyAt(entry, "ok"), false);
    }
}

// The counterpart of readSelect: a field added to one needs the same key in the other, or it is
// lost on the next save and load.
void writeSelect(const IO& io, SettingsStoreINI& store, const QString& at, const EffectSelectParam& p)
{
    io.write(store, keyAt(at, "ok"), p.ok);
    writeNoise(io, store, at, p.noise);
    io.write(store, keyAt(at, "background"), p.background);
    io.write(store, keyAt(at, "hasSelect"), p.hasSelect);
    io.write(store, keyAt(at, "color"), p.color.value);
    // The second colour is written even while isDstColor is off, so switching it off does not lose
    // the choice.
    io.write(store, keyAt(at, "dstColor"), p.dstColor.value);
    io.write(store, keyAt(at, "isDstColor"), p.isDstColor);
    io.write(store, keyAt(at, "opacity"), std::int32_t(p.opacity));
    io.write(store, keyAt(at, "expand"), p.expand);
    io.write(store, keyAt(at, "gradient"), p.gradient);
    io.write(store, keyAt(at, "gradientAngle"), p.gradientAngle);
    io.write(store, keyAt(at, "gradientAreaStart"), p.gradientAreaStart);
    io.write(store, keyAt(at, "gradientAreaSeparate"), p.gradientAreaSeparate);
    io.write(store, keyAt(at, "gradientAreaMin"), p.gradientAreaMin);
    io.write(store, keyAt(at, "gradientAreaLast"), p.gradientAreaLast);
    io.write(store, keyAt(at, "gaussianRadius"), std::int32_t(p.gaussianRadius));
    io.write(store, keyAt(at, "motionBlurDim"), std::int32_t(p.motionBlurDim));
    io.write(store, keyAt(at, "motionBlurAngle"), p.motionBlurAngle);
    io.write(store, keyAt(at, "motionBlurUnidirectional"), p.motionBlurUnidirectional);
    io.write(store, keyAt(at, "texturePath"), p.texture.path);
    io.write(store, keyAt(at, "textureAlpha"), p.texture.alpha);
    io.write(store, keyAt(at, "textureAreaSelect"), p.texture.areaSelect);
    io.write(store, keyAt(at, "texturePos"), std::int32_t(p.texture.pos));
    // The reader relies on this count to know how many numbered entries follow.
    io.write(store, keyAt(at, "select.size"), std::uint32_t(p.selects.size()));
    for (std::size_t j = 0; j < p.selects.size(); ++j) {
        const QString entry = entryPrefix(at, "select", j);
        io.write(store, keyAt(entry, "color"), p.selects[j].color.value);
        io.write(store, keyAt(entry, "expand"), p.selects[j].expand);
        io.write(store, keyAt(entry, "ok"), p.selects[j].ok);
    }
}

void readConvert(const Reader& r, const QString& at, EffectConvertParam& p)
{
    readNoise(r, at, p.noise);
    // Follows the pattern of the select list: a limited count, default entries, then their stored
    // fields.
    const std::size_t n = r.count(keyAt(at, "convert.size"));
    p.converts.resize(n);
    for (std::size_t j = 0; j < n; ++j) {
        const QString entry = entryPrefix(at, "convert", j);
        EffectConvertParam::Convert& c = p.converts[j];
        c.src = r.color(keyAt(entry, "src"), c.src);
        c.dst = r.color(keyAt(entry, "dst"), c.dst);
        // An entry without a stored opacity gets the full 255, and one without a stored ok stays
        // switched off.
        c.opacity = std::uint8_t(r.number(keyAt(entry, "opacity"), 255, 0, 255));
        c.ok = r.flag(keyAt(entry, "ok"), false);
    }
}

// Writes the noise and the conversions only; the many fields of the select record do not exist for
// this kind.
void writeConvert(const IO& io, SettingsStoreINI& store, const QString& at, const EffectConvertParam& p)
{
    writeNoise(io, store, at, p.noise);
    io.write(store, keyAt(at, "convert.size"), std::uint32_t(p.converts.size()));
    for (std::size_t j = 0; j < p.converts.size(); ++j) {
        const QString entry = entryPrefix(at, "convert", j);
        io.write(store, keyAt(entry, "src"), p.converts[j].src.value);
        io.write(store, keyAt(entry, "dst"), p.converts[j].dst.value);
        io.write(store, keyAt(entry, "opacity"), std::int32_t(p.converts[j].opacity));
        io.write(store, keyAt(entry, "ok"), p.converts[j].ok);
    }
}

const QString s_codeVersion = QStringLiteral("codeVersion");
const QString s_targetSize = QStringLiteral("target.size");
const QString s_effectSize = QStringLiteral("effect.size");

} // namespace

// ------------------------------------------------------------ EffectParam

EffectParam::EffectParam(EffectParamID id) : id_(id)
{
    // The choice relies on the order of the enumeration: EffectConvert first, then the kinds with
    // a select record, then EffectNone. A new kind has to go between the two. EffectNone and
    // numbers outside this range get neither record.
    if (id == EffectConvert)
        param_ = EffectConvertParam();
    else if (id > EffectConvert && id < EffectNone)
        param_ = EffectSelectParam();
}

// Both records hold noise settings, so callers need not know the kind. The pointer leads into this
// effect and is null when it has no record.
const NoiseParam* EffectParam::noiseParam() const
{
    if (const EffectSelectParam* s = selectParam())
        return &s->noise;
    if (const EffectConvertParam* c = convertParam())
        return &c->noise;
    return nullptr;
}

bool EffectParam::isValid() const
{
    // A conversion effect counts as valid whatever its entries are; those are judged one by one.
    if (convertParam())
        return true;
    const EffectSelectParam* s = selectParam();
    if (!s)
        return false;
    // A texture needs a path, and a colour only when its alpha switch is on. The other select
    // kinds depend on the colour alone.
    if (id_ == EffectTexture)
        return !s->texture.path.empty() && (!s->texture.alpha || s->color.isColor());
    return s->color.isColor();
}

// ----------------------------------------------------------- BuildSection

BuildSection::BuildSection(const bool& useLine, QString name, QStringList oldNames, fos::wpath_class path,
                           std::vector<EffectParam> factoryEffects)
    : Section(std::move(name), std::move(oldNames)), useLine_(&useLine), path_(std::move(path)),
      appVersion_(key_Celvane_CodeVersionInt),
      factoryEffects_(factoryEffects.empty() ? std::vector<EffectParam>{EffectParam(EffectConvert)}
                                             : std::move(factoryEffects)),
      effects_(factoryEffects_)
{
}

// Clears changed_ whether or not the section was found, so that a plain save straight after
// loading writes nothing. The result tells the caller which of the two it was.
bool BuildSection::load()
{
    const SettingsStoreINI store(path_, SettingsStoreINI::Read, QString());
    const bool found = Section::load(store);
    changed_ = false;
    return found;
}

void BuildSection::save(bool force)
{
    // Force writes even when nothing changed, for instance to create a file from the present
    // settings.
    if (!force && !changed_)
        return;
    {
        // A cut's build file is written in the cut folder alone.
        SettingsStoreINI store(path_, SettingsStoreINI::Write, QString(), CutPath::boundOf(path_.parent_path()));
        // The whole section is written again, so that entries of longer
        // lists written before do not outlive them.
        store.DeleteKey(key_section());
        // Has to come after the deletion above, which would otherwise remove what was just
        // written.
        Section::save(store);
        store.flush();
    }
    // Cleared last, so an exception on the way out of the block leaves the section marked as
    // changed.
    changed_ = false;
}

// Takes over the listed settings, the targets and the effects. The path, the factory effects and
// the pointer to the line setting stay this section's own.
void BuildSection::copy(const BuildSection& other)
{
    if (&other != this) {
        // Item by item: the base keeps its own section names, and the code
        // version stays this section's (it is no setting).
        for (auto item : boolItems)
            this->*item = other.*item;
        for (auto item : intItems)
            this->*item = other.*item;
        targets_ = other.targets_;
        effects_ = other.effects_;
    }
    // Set even for a copy onto itself, so the next plain save writes the section.
    changed_ = true;
}

void BuildSection::reset()
{
    Section::reset();
    targets_.clear();
    // This list is not empty even if the caller gave none: the constructor then puts in a single
    // EffectConvert effect.
    effects_ = factoryEffects_;
    appVersion_ = key_Celvane_CodeVersionInt;
}

// The settings have not been written to the new place yet, so they count as changed even if the
// path is the same as before.
void BuildSection::setPath(const fos::wpath_class& path)
{
    path_ = path;
    changed_ = true;
}

// Makes the section look as if the running version had written it; changed_ is left as it is.
void BuildSection::clearAppVersion() { appVersion_ = key_Celvane_CodeVersionInt; }

// Setting an equal set reports false and does not cause a save.
bool BuildSection::setTargets(const TargetSet& targets)
{
    if (std::ranges::equal(targets, targets_, [](const auto& a, const auto& b) { return a == b; }))
        return false;
    targets_ = targets;
    changed_ = true;
    return true;
}

// Replaces both lists rather than adding to them, after the base class has read the plain
// settings.
void BuildSection::loadItems(const IO& io, const SettingsStoreINI& store)
{
    Section::loadItems(io, store);
    const Reader r{io, store};
    // A file without a version was written before versions were kept.
    appVersion_ = std::int32_t(r.number(s_codeVersion, 0, INT32_MIN, INT32_MAX));

    targets_.clear();
    const std::size_t targets = r.count(s_targetSize);
    for (std::size_t i = 0; i < targets; ++i) {
        // Missing and empty names are skipped and the set drops duplicates, so fewer targets than
        // the stored count may result: three entries with an empty middle one give two.
        QString name;
        if (io.read(store, QStringLiteral("target.%1").arg(i), name, QString()) && !name.isEmpty())
            targets_.insert(fos::wpath_class(name));
    }

    effects_.clear();
    // Without a stored size the list ends up empty; the factory effects are not put back here.
    const std::size_t effects = r.count(s_effectSize);
    effects_.reserve(effects);
    for (std::size_t i = 0; i < effects; ++i) {
        const QString at = effectPrefix(i);
        // An unknown kind still takes up a row, so the effects after it keep their numbers. It
        // gets no record, and saving it again writes its kind alone.
        std::int32_t kind = EffectNone;
        io.read(store, keyAt(at, "kind"), kind, EffectNone);
        EffectParam e(EffectParamID{kind});
        if (EffectSelectParam* s = e.selectParam())
            readSelect(r, at, *s);
        else if (EffectConvertParam* c = e.convertParam())
            readConvert(r, at, *c);
        effects_.push_back(std::move(e));
    }
}

void BuildSection::saveItems(const IO& io, SettingsStoreINI& store) const
{
    Section::saveItems(io, store);
    // Writes the running version, not the loaded appVersion_, so the file names the version that
    // saved it last.
    io.write(store, s_codeVersion, key_Celvane_CodeVersionInt);
    io.write(store, s_targetSize, std::uint32_t(targets_.size()));
    // Numbers the targets from 0 in the order of the set, without gaps, as loadItems expects.
    std::size_t t = 0;
    for (const fos::wpath_class& name : targets_)
        io.write(store, QStringLiteral("target.%1").arg(t++), name.toQString());
    io.write(store, s_effectSize, std::uint32_t(effects_.size()));
    for (std::size_t i = 0; i < effects_.size(); ++i) {
        const EffectParam& e = effects_[i];
        const QString at = effectPrefix(i);
        // loadItems picks the record to fill by this number, so it has to be written for effects
        // without a record too.
        io.write(store, keyAt(at, "kind"), std::int32_t(e.id()));
        if (const EffectSelectParam* s = e.selectParam())
            writeSelect(io, store, at, *s);
        else if (const EffectConvertParam* c = e.convertParam())
            writeConvert(io, store, at, *c);
    }
}

// ------------------------------------------------------------ effect list

void BuildSection::clampEffect(EffectParam& effect)
{
    // Brings the fields of an edited effect back into the ranges that loading allows. Opacity is
    // missing here because its 8-bit type already holds just 0 to 255. An effect without a record
    // passes through unchanged.
    if (EffectConvertParam* c = effect.convertParam()) {
        clampNoise(c->noise);
        return;
    }
    EffectSelectParam* s = effect.selectParam();
    if (!s)
        return;
    clampNoise(s->noise);
    s->expand = clampTo<std::int32_t>(s->expand, -500, 500);
    // The colour entries have the same limits for expand as the effect itself.
    for (EffectSelectParam::Select& e : s->selects)
        e.expand = clampTo<std::int32_t>(e.expand, -500, 500);
    s->gradientAngle = clampTo<std::int32_t>(s->gradientAngle, -360, 360);
    s->gradientAreaMin = std::max(s->gradientAreaMin, 0);
    s->gradientAreaLast = clampTo<std::int32_t>(s->gradientAreaLast, 0, 100);
    // Only the lower bound needs a test for these two, as 32767 is already the largest value of
    // the type.
    s->gaussianRadius = std::max<std::int16_t>(s->gaussianRadius, 0);
    s->motionBlurDim = std::max<std::int16_t>(s->motionBlurDim, 0);
    s->motionBlurAngle = clampTo<std::int32_t>(s->motionBlurAngle, -360, 360);
    s->texture.pos = TextureParam::PosID(clampTo<std::int32_t>(s->texture.pos, 0, 8));
}

namespace {
// Picks the accessor from the record type at compile time, so the templates below can be written
// once for both records. The result is null if the effect holds the other kind.
template <class P>
P* paramOf(EffectParam& e)
{
    if constexpr (std::is_same_v<P, EffectSelectParam>)
        return e.selectParam();
    else
        return e.convertParam();
}
template <class P>
const P* paramOf(const EffectParam& e)
{
    // The cast only reuses the overload above; nothing is modified, and the result is const again.
    return paramOf<P>(const_cast<EffectParam&>(e));
}
} // namespace

// The check behind the getters and the parameter edits: null for a row out of range as well as for
// a row of the other kind. The pointer leads into effects_ and must not be kept across a change of
// the list.
template <class P>
const P* BuildSection::param(int row) const
{
    return validRow(row) ? paramOf<P>(effects_[std::size_t(row)]) : nullptr;
}

const EffectSelectParam* BuildSection::sel(int row) const { return param<EffectSelectParam>(row); }
const EffectConvertParam* BuildSection::conv(int row) const { return param<EffectConvertParam>(row); }

// Unlike param, this works for both records, since noiseParam looks for either.
const NoiseParam* BuildSection::noise(int row) const
{
    return validRow(row) ? effects_[std::size_t(row)].noiseParam() : nullptr;
}

template <class Edit>
bool BuildSection::editEffects(Edit&& edit)
{
    // The edit runs on a copy of the whole list, so one that returns false halfway through leaves
    // effects_ as it was.
    std::vector<EffectParam> next = effects_;
    if (!edit(next))
        return false;
    // Clamping comes before the comparison, so a value that is merely limited back to the stored
    // one does not count as a change.
    for (EffectParam& e : next)
        clampEffect(e);
    // Swapping two rows with the same content therefore returns false and causes no save.
    if (std::ranges::equal(next, effects_, [](const auto& a, const auto& b) { return a.isSame(b); }))
        return false;
    effects_ = std::move(next);
    changed_ = true;
    return true;
}

// Does for one effect what editEffects does for the list, copying only that row. Setting a
// gradient angle of 400 stores 360; if 360 was there already, the result is false and changed_ is
// not touched.
template <class P, class Edit>
bool BuildSection::editParam(int row, Edit&& edit)
{
    if (!param<P>(row))
        return false;
    EffectParam next = effects_[std::size_t(row)];
    // The test of the record above makes this pointer valid, as the copy has the same kind.
    if (!edit(*paramOf<P>(next)))
        return false;
    clampEffect(next);
    if (next.isSame(effects_[std::size_t(row)]))
        return false;
    effects_[std::size_t(row)] = std::move(next);
    changed_ = true;
    return true;
}

// The common path of the simple setters. The value is converted to the field's type here and
// limited afterwards by clampEffect.
template <class P, class T, class V>
bool BuildSection::setField(int row, T P::*member, const V& v)
{
    return editParam<P>(row, [&](P& p) {
        p.*member = T(v);
        return true;
    });
}

// The common path of the simple getters; "none" is what a row without this record yields. The
// value is returned as a copy.
template <class P, class T>
T BuildSection::field(int row, T P::*member, T none) const
{
    const P* p = param<P>(row);
    return p ? p->*member : none;
}

template <class Edit>
bool BuildSection::editNoise(int row, Edit&& edit)
{
    // The conversion record is tried first. For a row that has neither record, or is out of range,
    // editParam in the last line returns false.
    if (conv(row))
        return editParam<EffectConvertParam>(row, [&](EffectConvertParam& c) { return edit(c.noise); });
    return editParam<EffectSelectParam>(row, [&](EffectSelectParam& s) { return edit(s.noise); });
}

// The given list may hold values out of range; editEffects limits them before they are stored.
bool BuildSection::setEffect(const std::vector<EffectParam>& effects)
{
    return editEffects([&](std::vector<EffectParam>& list) {
        list = effects;
        return true;
    });
}

int BuildSection::paintEffectCount() const
{
    return int(std::ranges::count_if(effects_, [](const EffectParam& e) { return e.id() == EffectConvert; }));
}

// EffectNone for a row out of range lets the tests of kind below do without a range check of their
// own.
EffectParamID BuildSection::effectParamID(int row) const
{
    return validRow(row) ? effects_[std::size_t(row)].id() : EffectNone;
}

int BuildSection::addEffect(EffectParamID kind)
{
    // Refuses the ids for which the constructor of EffectParam would create no record.
    if (kind < EffectConvert || kind >= EffectNone)
        return -1;
    effects_.emplace_back(kind);
    changed_ = true;
    // The new row's index, which is the old count.
    return effectCount() - 1;
}

// Kind must be one with a select record, because the record is used without a test; EffectConvert
// and EffectNone do not belong here.
int BuildSection::addColorEffect(EffectParamID kind, bool ok, const Bgr24u& color)
{
    EffectParam e(kind);
    e.selectParam()->ok = ok;
    e.selectParam()->color = color;
    effects_.push_back(std::move(e));
    changed_ = true;
    return effectCount() - 1;
}

// Starts without a colour; isValid asks a texture for a path first of all.
int BuildSection::addTextureEffect(bool ok) { return addColorEffect(EffectTexture, ok, Bgr24u::none()); }

// Appends n switched-off effects and returns the first new row: with three effects and n = 2 the
// result is 3, and rows 3 and 4 are new. Kind needs a select record, as in addColorEffect.
int BuildSection::addNullEffects(EffectParamID kind, int n)
{
    if (n < 1)
        return -1;
    const int first = effectCount();
    EffectParam e(kind);
    e.selectParam()->ok = false;
    effects_.insert(effects_.end(), std::size_t(n), e);
    changed_ = true;
    return first;
}

bool BuildSection::insertNullEffect(EffectParamID kind, int row)
{
    // A row equal to the count is allowed and appends.
    if (row < 0 || row > effectCount())
        return false;
    EffectParam e(kind);
    e.selectParam()->ok = false;
    effects_.insert(effects_.begin() + row, std::move(e));
    changed_ = true;
    return true;
}

bool BuildSection::removeEffectAt(int row)
{
    if (!validRow(row))
        return false;
    // The rows behind it move up by one, so row numbers held by a caller have to be adjusted.
    effects_.erase(effects_.begin() + row);
    changed_ = true;
    return true;
}

// Going through editEffects means that two equal effects give false and leave the section
// unchanged.
bool BuildSection::swapEffect(int a, int b)
{
    if (!canSwapEffect(a, b))
        return false;
    return editEffects([&](std::vector<EffectParam>& list) {
        std::swap(list[std::size_t(a)], list[std::size_t(b)]);
        return true;
    });
}

// False for a row out of range, whose kind is EffectNone.
bool BuildSection::isGradientEffect(int row) const
{
    const EffectParamID k = effectParamID(row);
    return k == EffectGaussian || k == EffectMotionBlur || k == EffectGradient || k == EffectTexture;
}

// Only these two kinds use dstColor; its switch can be set for no others.
bool BuildSection::isSelectEffectUseDstColor(int row) const
{
    const EffectParamID k = effectParamID(row);
    return k == EffectGaussian || k == EffectMotionBlur;
}

// The colour list is offered for the select effects other than line effects.
bool BuildSection::isSelectEffectUseHasSelect(int row) const { return isSelectEffect(row) && !isLineEffect(row); }

// ---------------------------------------------------- effect parameters

using SP = EffectSelectParam;

// Tells whether the switch should be offered. setSelectEffectOK does not ask this, so a caller
// that cares has to.
bool BuildSection::canSelectEffectOK(int row) const { return sel(row) && isEffectValid(row); }
bool BuildSection::isSelectEffectOK(int row) const { return field(row, &SP::ok, false); }
bool BuildSection::setSelectEffectOK(int row, const bool& ok) { return setField(row, &SP::ok, ok); }

Bgr24u BuildSection::selectEffectColor(int row) const { return field(row, &SP::color, Bgr24u::none()); }
bool BuildSection::setSelectEffectColor(int row, const Bgr24u& color) { return setField(row, &SP::color, color); }
// Reads the colour, replaces one byte and sets the whole again. On a row without a select record
// the read gives no colour and setField then refuses, so nothing is stored.
bool BuildSection::setSelectEffectColorR(int row, const std::uint8_t& v)
{
    return setField(row, &SP::color, withByte(selectEffectColor(row), 0, v));
}
bool BuildSection::setSelectEffectColorG(int row, const std::uint8_t& v)
{
    return setField(row, &SP::color, withByte(selectEffectColor(row), 8, v));
}
bool BuildSection::setSelectEffectColorB(int row, const std::uint8_t& v)
{
    return setField(row, &SP::color, withByte(selectEffectColor(row), 16, v));
}

// Needs both the right kind and the row's own switch.
bool BuildSection::canSelectEffectDstColor(int row) const
{
    return isSelectEffectUseDstColor(row) && field(row, &SP::isDstColor, false);
}
bool BuildSection::enableSelectEffectDstColor(int row, const bool& on)
{
    // The kind is tested first, so the switch stays untouched for effects that have no use for it.
    return isSelectEffectUseDstColor(row) && setField(row, &SP::isDstColor, on);
}
Bgr24u BuildSection::selectEffectDstColor(int row) const { return field(row, &SP::dstColor, Bgr24u::none()); }
bool BuildSection::setSelectEffectDstColor(int row, const Bgr24u& color) { return setField(row, &SP::dstColor, color); }
bool BuildSection::setSelectEffectDstColorR(int row, const std::uint8_t& v)
{
    // Shares the byte order of the first colour: red at 0, green at 8, blue at 16. The isDstColor
    // switch is not consulted, so the colour can be prepared while it is off.
    return setField(row, &SP::dstColor, withByte(selectEffectDstColor(row), 0, v));
}
bool BuildSection::setSelectEffectDstColorG(int row, const std::uint8_t& v)
{
    return setField(row, &SP::dstColor, withByte(selectEffectDstColor(row), 8, v));
}
bool BuildSection::setSelectEffectDstColorB(int row, const std::uint8_t& v)
{
    return setField(row, &SP::dstColor, withByte(selectEffectDstColor(row), 16, v));
}

// A row without a select record reads as 0, which a caller cannot tell from a stored 0.
std::uint8_t BuildSection::selectEffectOpacity(int row) const { return field(row, &SP::opacity, std::uint8_t(0)); }
bool BuildSection::setSelectEffectOpacity(int row, const std::uint8_t& v) { return setField(row, &SP::opacity, v); }
std::int32_t BuildSection::selectEffectExpand(int row) const { return field(row, &SP::expand, 0); }
// Values beyond -500..500 are limited, not refused: 600 is stored as 500.
bool BuildSection::setSelectEffectExpand(int row, const std::int32_t& v) { return setField(row, &SP::expand, v); }
bool BuildSection::hasSelectEffect(int row) const { return field(row, &SP::hasSelect, false); }
bool BuildSection::setHasSelectEffect(int row, const bool& v) { return setField(row, &SP::hasSelect, v); }
bool BuildSection::isSelectEffectBG(int row) const { return field(row, &SP::background, false); }
bool BuildSection::setSelectEffectBG(int row, const bool& v) { return setField(row, &SP::background, v); }

// Works for conversion and select effects alike; a row without noise settings reads as false.
bool BuildSection::hasNoiseEffect(int row) const { return noise(row) && noise(row)->has; }
bool BuildSection::setHasNoiseEffect(int row, const bool& v)
{
    // The comma expression assigns and then yields true, which tells editParam to go on with the
    // copy.
    return editNoise(row, [&](NoiseParam& n) { return n.has = v, true; });
}
std::int16_t BuildSection::noiseEffectRange(int row) const { return noise(row) ? noise(row)->range : 0; }
bool BuildSection::setNoiseEffectRange(int row, const std::int16_t& v)
{
    // Limited to 0..1000 by clampEffect after the assignment.
    return editNoise(row, [&](NoiseParam& n) { return n.range = v, true; });
}
std::int16_t BuildSection::noiseEffectChannel(int row) const { return noise(row) ? noise(row)->channel : 0; }
bool BuildSection::setNoiseEffectChannel(int row, const std::int32_t& v)
{
    // Limited before it is narrowed to 16 bits: 65537 becomes 4, where a plain conversion would
    // make it 1. clampEffect would come too late for that.
    return editNoise(row, [&](NoiseParam& n) { return n.channel = clampTo<std::int16_t>(v, 0, 4), true; });
}

bool BuildSection::hasGradientEffect(int row) const { return field(row, &SP::gradient, false); }
bool BuildSection::setHasGradientEffect(int row, const bool& v) { return setField(row, &SP::gradient, v); }
std::int32_t BuildSection::gradientEffectAngle(int row) const { return field(row, &SP::gradientAngle, 0); }
bool BuildSection::setGradientEffectAngle(int row, const std::int32_t& v)
{
    // Held to -360..360 without wrapping round, so -400 is stored as -360 and not as -40.
    return setField(row, &SP::gradientAngle, v);
}
bool BuildSection::isGradientEffectAreaStart(int row) const { return field(row, &SP::gradientAreaStart, false); }
bool BuildSection::setGradientEffectAreaStart(int row, const bool& v)
{
    return setField(row, &SP::gradientAreaStart, v);
}
bool BuildSection::isGradientEffectAreaSeparate(int row) const { return field(row, &SP::gradientAreaSeparate, false); }
bool BuildSection::setGradientEffectAreaSeparate(int row, const bool& v)
{
    return setField(row, &SP::gradientAreaSeparate, v);
}
std::int32_t BuildSection::gradientEffectAreaMin(int row) const { return field(row, &SP::gradientAreaMin, 0); }
bool BuildSection::setGradientEffectAreaMin(int row, const std::int32_t& v)
{
    // Negative values become 0; there is no upper limit but that of the type.
    return setField(row, &SP::gradientAreaMin, v);
}
std::int32_t BuildSection::gradientEffectAreaLast(int row) const { return field(row, &SP::gradientAreaLast, 0); }
bool BuildSection::setGradientEffectAreaLast(int row, const std::int32_t& v)
{
    // Held to 0..100, so 150 is stored as 100.
    return setField(row, &SP::gradientAreaLast, v);
}

std::int16_t BuildSection::gaussianEffectRadius(int row) const
{
    return field(row, &SP::gaussianRadius, std::int16_t(0));
}
bool BuildSection::setGaussianEffectRadius(int row, const std::int16_t& v)
{
    // A negative radius is stored as 0, and so is a negative motion blur size.
    return setField(row, &SP::gaussianRadius, v);
}
std::int16_t BuildSection::motionBlurEffectDim(int row) const
{
    return field(row, &SP::motionBlurDim, std::int16_t(0));
}
bool BuildSection::setMotionBlurEffectDim(int row, const std::int16_t& v)
{
    return setField(row, &SP::motionBlurDim, v);
}
std::int32_t BuildSection::motionBlurEffectAngle(int row) const { return field(row, &SP::motionBlurAngle, 0); }
bool BuildSection::setMotionBlurEffectAngle(int row, const std::int32_t& v)
{
    return setField(row, &SP::motionBlurAngle, v);
}
bool BuildSection::isMotionBlurEffectUnidirectional(int row) const
{
    return field(row, &SP::motionBlurUnidirectional, false);
}
bool BuildSection::setMotionBlurEffectUnidirectional(int row, const bool& v)
{
    return setField(row, &SP::motionBlurUnidirectional, v);
}

// The texture's settings sit in a record of their own.
fos::wpath_class BuildSection::textureEffectPath(int row) const
{
    // Copies the whole texture record to return its path; a row without one gives the path of a
    // default record.
    return field(row, &SP::texture, TextureParam()).path;
}
bool BuildSection::setTextureEffectPath(int row, const fos::wpath_class& path)
{
    // Edits through editParam, as a single member pointer cannot reach a field of the nested
    // record.
    return editParam<SP>(row, [&](SP& p) { return p.texture.path = path, true; });
}
bool BuildSection::isTextureEffectAlpha(int row) const { return sel(row) && sel(row)->texture.alpha; }
bool BuildSection::setTextureEffectAlpha(int row, const bool& v)
{
    return editParam<SP>(row, [&](SP& p) { return p.texture.alpha = v, true; });
}
bool BuildSection::isTextureEffectAreaSelect(int row) const { return sel(row) && sel(row)->texture.areaSelect; }
bool BuildSection::setTextureEffectAreaSelect(int row, const bool& v)
{
    return editParam<SP>(row, [&](SP& p) { return p.texture.areaSelect = v, true; });
}
TextureParam::PosID BuildSection::textureEffectPos(int row) const
{
    // LeftTop stands in for a row without a select record.
    return sel(row) ? sel(row)->texture.pos : TextureParam::LeftTop;
}
bool BuildSection::setTextureEffectPos(int row, const TextureParam::PosID& v)
{
    // clampEffect limits the position to 0..8 before it is stored.
    return editParam<SP>(row, [&](SP& p) { return p.texture.pos = v, true; });
}

// ------------------------------------------------------- entry lists

template <class P, class E>
const E* BuildSection::entryOf(int effect, std::vector<E> P::*list, int row) const
{
    // Here "effect" is the row in the effect list and "row" the entry inside that effect. Null if
    // either does not exist or the effect is of the other kind. As with param, the pointer does
    // not survive a change.
    const P* p = param<P>(effect);
    return p && validIndex(p->*list, row) ? &(p->*list)[std::size_t(row)] : nullptr;
}

// Hands the list of a copied effect to the edit, so the entry functions below inherit the
// clamping, the comparison and the setting of changed_.
template <class P, class E, class Edit>
bool BuildSection::editEntries(int effect, std::vector<E> P::*list, Edit&& edit)
{
    return editParam<P>(effect, [&](P& p) { return edit(p.*list); });
}

template <class P, class E, class T>
bool BuildSection::setEntryField(int effect, std::vector<E> P::*list, int row, T E::*member, const T& v)
{
    return editEntries(effect, list, [&](std::vector<E>& entries) {
        // The index is checked inside the edit, against the very list that is changed; false drops
        // the copy.
        if (!validIndex(entries, row))
            return false;
        entries[std::size_t(row)].*member = v;
        return true;
    });
}

template <class P, class E>
bool BuildSection::setEntryByte(int effect, std::vector<E> P::*list, int row, Bgr24u E::*color, int shift,
                                std::uint8_t v)
{
    // The entry is looked up first because the new colour is made from the present one; without an
    // entry nothing is set.
    const E* e = entryOf(effect, list, row);
    return e && setEntryField(effect, list, row, color, withByte(e->*color, shift, v));
}

template <class P, class E>
int BuildSection::appendEntries(int effect, std::vector<E> P::*list, const E& entry, int n)
{
    const P* p = param<P>(effect);
    if (!p || n < 1)
        return -1;
    // Taken before the edit, while it is still the index of the first new entry: four entries and
    // n = 3 give 4 and a list of seven.
    const int first = int((p->*list).size());
    const bool done = editEntries(effect, list, [&](std::vector<E>& entries) {
        entries.insert(entries.end(), std::size_t(n), entry);
        return true;
    });
    return done ? first : -1;
}

template <class P, class E>
bool BuildSection::insertEntry(int effect, std::vector<E> P::*list, int row, const E& entry)
{
    return editEntries(effect, list, [&](std::vector<E>& entries) {
        // A row equal to the size is allowed and appends; otherwise the entry goes in front of
        // that row.
        if (row < 0 || std::size_t(row) > entries.size())
            return false;
        entries.insert(entries.begin() + row, entry);
        return true;
    });
}

template <class P, class E>
bool BuildSection::removeEntry(int effect, std::vector<E> P::*list, int row)
{
    return editEntries(effect, list, [&](std::vector<E>& entries) {
        if (!validIndex(entries, row))
            return false;
        // Later entries move up by one, so a caller that removes several should start from the
        // highest row.
        entries.erase(entries.begin() + row);
        return true;
    });
}

// Two different rows are needed, and both have to exist.
template <class P, class E>
bool BuildSection::canSwapEntries(int effect, std::vector<E> P::*list, int a, int b) const
{
    return a != b && entryOf(effect, list, a) && entryOf(effect, list, b);
}

template <class P, class E>
bool BuildSection::swapEntries(int effect, std::vector<E> P::*list, int a, int b)
{
    // This test vouches for the unchecked indexing in the edit, which works on a copy of the same
    // list.
    if (!canSwapEntries(effect, list, a, b))
        return false;
    return editEntries(effect, list, [&](std::vector<E>& entries) {
        std::swap(entries[std::size_t(a)], entries[std::size_t(b)]);
        return true;
    });
}

// ------------------------------------------------------- colour limit

using Select = EffectSelectParam::Select;
// Naming the list by a member pointer lets the templates deduce the record and the entry type, so
// the calls below need no template arguments.
constexpr auto s_selects = &EffectSelectParam::selects;

// Zero for a row out of range and for a conversion effect, so a loop over the entries simply does
// not run.
int BuildSection::selectEffectCount(int effect) const { return sel(effect) ? int(sel(effect)->selects.size()) : 0; }
bool BuildSection::isSelectEffectValid(int effect, int row) const
{
    const Select* e = entryOf(effect, s_selects, row);
    return e && e->isValid();
}
// With two indices this asks for the switch of an entry; the form with one index asks for that of
// the effect itself. The other pairs of the same name differ in the same way.
bool BuildSection::isSelectEffectOK(int effect, int row) const
{
    const Select* e = entryOf(effect, s_selects, row);
    return e && e->ok;
}
bool BuildSection::setSelectEffectOK(int effect, int row, const bool& ok)
{
    return setEntryField(effect, s_selects, row, &Select::ok, ok);
}
Bgr24u BuildSection::selectEffectColor(int effect, int row) const
{
    const Select* e = entryOf(effect, s_selects, row);
    // No colour is also what an existing entry without a colour gives, so use the count to tell
    // whether a row exists.
    return e ? e->color : Bgr24u::none();
}
bool BuildSection::setSelectEffectColor(int effect, int row, const Bgr24u& color)
{
    return setEntryField(effect, s_selects, row, &Select::color, color);
}
bool BuildSection::setSelectEffectColorR(int effect, int row, const std::uint8_t& v)
{
    // An entry without a colour turns into black with this channel set, as withByte starts from
    // zero.
    return setEntryByte(effect, s_selects, row, &Select::color, 0, v);
}
bool BuildSection::setSelectEffectColorG(int effect, int row, const std::uint8_t& v)
{
    return setEntryByte(effect, s_selects, row, &Select::color, 8, v);
}
bool BuildSection::setSelectEffectColorB(int effect, int row, const std::uint8_t& v)
{
    return setEntryByte(effect, s_selects, row, &Select::color, 16, v);
}
std::int32_t BuildSection::selectEffectExpand(int effect, int row) const
{
    const Select* e = entryOf(effect, s_selects, row);
    return e ? e->expand : 0;
}
// editParam clamps the entries of the copied effect too, so this is held to -500..500.
bool BuildSection::setSelectEffectExpand(int effect, int row, const std::int32_t& v)
{
    return setEntryField(effect, s_selects, row, &Select::expand, v);
}
int BuildSection::findSelectEffectColor(int effect, const Bgr24u& color) const
{
    // -1 means either that the colour is not in the list or that the effect has no such list.
    return sel(effect) ? findColor(sel(effect)->selects, color, &Select::color) : -1;
}
int BuildSection::addSelectEffect(int effect, bool ok, const Bgr24u& color, std::int32_t expand)
{
    // Duplicates are not refused here; ask findSelectEffectColor first if a colour should occur
    // once. Returns the new entry's row, or -1 for an effect of another kind.
    return appendEntries(effect, s_selects, Select{color, expand, ok}, 1);
}
// Appends n default entries at once and returns the row of the first, or -1 when n is below 1.
int BuildSection::addSelectEffectNull(int effect, int n) { return appendEntries(effect, s_selects, Select(), n); }
bool BuildSection::insertSelectEffect(int effect, int row, bool ok, const Bgr24u& color, std::int32_t expand)
{
    return insertEntry(effect, s_selects, row, Select{color, expand, ok});
}
bool BuildSection::removeSelectEffect(int effect, int row) { return removeEntry(effect, s_selects, row); }
bool BuildSection::canSwapSelectEffect(int effect, int a, int b) const
{
    return canSwapEntries(effect, s_selects, a, b);
}
bool BuildSection::swapSelectEffect(int effect, int a, int b) { return swapEntries(effect, s_selects, a, b); }

// -------------------------------------------------- colour conversions

using Convert = EffectConvertParam::Convert;
// The functions below mirror those of the colour limit, with a source and a destination colour for
// each entry.
constexpr auto s_converts = &EffectConvertParam::converts;

int BuildSection::convertEffectCount(int effect) const { return conv(effect) ? int(conv(effect)->converts.size()) : 0; }
bool BuildSection::isConvertEffectValid(int effect, int row) const
{
    const Convert* e = entryOf(effect, s_converts, row);
    return e && e->isValid();
}
bool BuildSection::isConvertEffectOK(int effect, int row) const
{
    const Convert* e = entryOf(effect, s_converts, row);
    return e && e->ok;
}
bool BuildSection::setConvertEffectOK(int effect, int row, const bool& ok)
{
    return setEntryField(effect, s_converts, row, &Convert::ok, ok);
}
Bgr24u BuildSection::convertEffectSrcColor(int effect, int row) const
{
    const Convert* e = entryOf(effect, s_converts, row);
    return e ? e->src : Bgr24u::none();
}
Bgr24u BuildSection::convertEffectDstColor(int effect, int row) const
{
    const Convert* e = entryOf(effect, s_converts, row);
    return e ? e->dst : Bgr24u::none();
}
std::uint8_t BuildSection::convertEffectDstOpacity(int effect, int row) const
{
    const Convert* e = entryOf(effect, s_converts, row);
    // A missing entry reads as 0, whereas an entry loaded without a stored opacity has 255.
    return e ? e->opacity : 0;
}
bool BuildSection::setConvertEffectSrcColor(int effect, int row, const Bgr24u& color)
{
    return setEntryField(effect, s_converts, row, &Convert::src, color);
}
bool BuildSection::setConvertEffectDstColor(int effect, int row, const Bgr24u& color)
{
    return setEntryField(effect, s_converts, row, &Convert::dst, color);
}
bool BuildSection::setConvertEffectSrcColorR(int effect, int row, const std::uint8_t& v)
{
    // The three source setters and the three destination setters differ only in the member pointer
    // and the shift.
    return setEntryByte(effect, s_converts, row, &Convert::src, 0, v);
}
bool BuildSection::setConvertEffectSrcColorG(int effect, int row, const std::uint8_t& v)
{
    return setEntryByte(effect, s_converts, row, &Convert::src, 8, v);
}
bool BuildSection::setConvertEffectSrcColorB(int effect, int row, const std::uint8_t& v)
{
    return setEntryByte(effect, s_converts, row, &Convert::src, 16, v);
}
bool BuildSection::setConvertEffectDstColorR(int effect, int row, const std::uint8_t& v)
{
    return setEntryByte(effect, s_converts, row, &Convert::dst, 0, v);
}
bool BuildSection::setConvertEffectDstColorG(int effect, int row, const std::uint8_t& v)
{
    return setEntryByte(effect, s_converts, row, &Convert::dst, 8, v);
}
bool BuildSection::setConvertEffectDstColorB(int effect, int row, const std::uint8_t& v)
{
    return setEntryByte(effect, s_converts, row, &Convert::dst, 16, v);
}
bool BuildSection::setConvertEffectDstOpacity(int effect, int row, const std::uint8_t& v)
{
    // Needs no limit, as the type covers exactly 0 to 255.
    return setEntryField(effect, s_converts, row, &Convert::opacity, v);
}
// Compares source colours only. If a source occurs twice, the lower row is found.
int BuildSection::findConvertEffectSrcColor(int effect, const Bgr24u& color) const
{
    return conv(effect) ? findColor(conv(effect)->converts, color, &Convert::src) : -1;
}
int BuildSection::addConvertEffect(int effect, bool ok, const Bgr24u& src, const Bgr24u& dst, std::uint8_t opacity)
{
    // The braces follow the member order of Convert, with opacity before ok; it differs from the
    // order of the arguments.
    return appendEntries(effect, s_converts, Convert{src, dst, opacity, ok}, 1);
}
int BuildSection::addConvertEffectNull(int effect, int n) { return appendEntries(effect, s_converts, Convert(), n); }
bool BuildSection::insertConvertEffect(int effect, int row, bool ok, const Bgr24u& src, const Bgr24u& dst,
                                       std::uint8_t opacity)
{
    // Row may equal the count, which appends; the entries from that row on move down by one.
    return insertEntry(effect, s_converts, row, Convert{src, dst, opacity, ok});
}
bool BuildSection::removeConvertEffect(int effect, int row) { return removeEntry(effect, s_converts, row); }
bool BuildSection::canSwapConvertEffect(int effect, int a, int b) const
{
    return canSwapEntries(effect, s_converts, a, b);
}
// False as well when both entries are equal, since nothing would change.
bool BuildSection::swapConvertEffect(int effect, int a, int b) { return swapEntries(effect, s_converts, a, b); }

} // namespace Kestrova::Property
