/*
 * Carries movie settings between stored property items and the plain MovieSettings record, and
 * hands out the program's sections that hold such items. Each section is created on first request
 * and joined to theProp, so its items take part in the program's properties. Load repairs what it
 * reads, turning unusable codes, frame rates and backgrounds into defaults, and Save brings values
 * into the items' limits before storing them. A new record starts from the default section, so
 * constructing one already touches theProp.
 */
#include "time_sheet/movie_settings.h"

#include "common/property/main.h"
#include "time_sheet/time_sheet_rules.h"

#include <algorithm>

namespace Kestrova {

namespace Property {

namespace {

QString key(const QString& prefix, const char* name) { return prefix + QLatin1String(name); }

// Compares by address and adds the section only when it is missing, so repeated calls don't
// register it twice. The sections passed in are function statics, which keeps the addresses held
// by theProp valid after the call.
template <class S>
S& joined(S& section)
{
    const auto& sections = theProp.sections();
    if (std::find(sections.begin(), sections.end(), &section) == sections.end())
        theProp.addSection(section);
    return section;
}

} // namespace

// Quality 0 loads as the compressor's default (-1); width and height 0
// take the sheet's size.
MovieItems::MovieItems(Section* owner, const QString& prefix)
    : codec(owner, key(prefix, "movieCodec"), QStringLiteral("DIB ")),
      quality(owner, key(prefix, "movieQuality"), 0, 0, 10000),
      keyFrameInterval(owner, key(prefix, "movieKeyFrames"), 0, 0, 32689),
      dataRate(owner, key(prefix, "movieDataRate"), 0, 0, 0x7FFFFFFFu),
      frameRate(owner, key(prefix, "movieFrameRate"), 24, 1, 1000),
      width(owner, key(prefix, "movieWidth"), 0, 0, 32767), height(owner, key(prefix, "movieHeight"), 0, 0, 32767),
      background(owner, key(prefix, "movieBackground"), 0, 0, 255)
{
}

MovieSection::MovieSection(QString name) : Section(std::move(name)) {}

MovieSection& defaultMovieSection()
{
    static MovieSection section(QStringLiteral("Celvane/TimeSheetMovie"));
    return joined(section);
}

MovieSection& layerMaterialsMovieSection()
{
    static MovieSection section(QStringLiteral("Celvane/TimeSheetLayerMaterials"));
    return joined(section);
}

MovieSection& layerMoviesMovieSection()
{
    static MovieSection section(QStringLiteral("Celvane/TimeSheetLayerMovies"));
    return joined(section);
}

TimeSheetDefaultsSection::TimeSheetDefaultsSection() : Section(QStringLiteral("Celvane/TimeSheet")) {}

TimeSheetDefaultsSection& timeSheetDefaults()
{
    static TimeSheetDefaultsSection section;
    return joined(section);
}

} // namespace Property

namespace {

// Load and Save share this test, so a code written by Save is readable by Load. The blank is
// allowed because codes shorter than four characters are padded with it.
bool isCodeCharacter(unsigned c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ';
}

// Negative values (quality -1, "none requested") are stored as the item's
// minimum, which loads back as the same meaning, never as a wrapped
// unsigned value clamped to the maximum.
std::uint32_t clampedSigned(std::int32_t value, const Property::DataMinMaxT<std::uint32_t>& item)
{
    if (value < 0)
        return item.minimum();
    return item.clamped(std::uint32_t(value));
}

} // namespace

bool operator==(const MovieSettings& a, const MovieSettings& b)
{
    return a.codec == b.codec && a.quality == b.quality && a.keyFrameInterval == b.keyFrameInterval &&
           a.dataRate == b.dataRate && a.frameRate == b.frameRate && a.frameSize.width() == b.frameSize.width() &&
           a.frameSize.height() == b.frameSize.height() && a.background == b.background;
}

// Replaces the initial values given in the class with those of the default section.
MovieSettings::MovieSettings() { LoadDefaults(); }

void MovieSettings::Load(const Property::MovieItems& items)
{
    const QString& text = items.codec.get();
    // Starts as four blanks, so a short text is padded: "DIB" gives the same code as "DIB ".
    std::uint32_t code = 0x20202020u;
    int taken = 0;
    for (const QChar ch : text) {
        // A fifth character or one outside the allowed set spoils the whole text; the 0 becomes
        // uncompressed below.
        if (taken == 4 || !isCodeCharacter(ch.unicode())) {
            code = 0;
            break;
        }
        // Clears the blank at this position, then puts the character there. For "DIB " the bytes
        // 44, 49, 42 and 20 (hex) fill up from the lowest and give 0x20424944.
        code = (code & ~(0xFFu << (8 * taken))) | (std::uint32_t(ch.unicode() & 0xFF) << (8 * taken));
        ++taken;
    }
    // A code of blanks alone names no compressor: uncompressed, like 0.
    if (code == 0 || code == 0x20202020u)
        code = kMovieCodecDib;
    codec = code;
    // The casts can't turn negative, as the largest limit among these items is 0x7FFFFFFF.
    quality = std::int32_t(items.quality.get());
    keyFrameInterval = std::int32_t(items.keyFrameInterval.get());
    dataRate = std::int32_t(items.dataRate.get());
    frameRate = std::int32_t(items.frameRate.get());
    // The item's range of 1 to 1000 is only the outer limit; a rate inside it can still be refused
    // here and becomes 24.
    if (!IsValidFrameRate(frameRate))
        frameRate = 24;
    frameSize = SIMD::Size(std::int32_t(items.width.get()), std::int32_t(items.height.get()));
    background = std::int32_t(items.background.get());
    if (quality == 0)
        quality = -1;
    // The item admits values up to 255, but PaintMovieBackground knows 0 to 2, so a stored 3
    // becomes the checkerboard.
    if (background < 0 || background > 2)
        background = 0;
}

void MovieSettings::Save(Property::MovieItems& items) const
{
    QString text;
    // Unpacks from the lowest byte, the reverse of Load. One unusable byte replaces the whole
    // text, so codec 0 is stored as "DIB ".
    for (int i = 0; i < 4; ++i) {
        const unsigned c = (codec >> (8 * i)) & 0xFF;
        if (!isCodeCharacter(c)) {
            text = QStringLiteral("DIB ");
            break;
        }
        text.append(QChar(c));
    }
    items.codec.set(text);
    items.quality.set(clampedSigned(quality, items.quality));
    items.keyFrameInterval.set(clampedSigned(keyFrameInterval, items.keyFrameInterval));
    items.dataRate.set(clampedSigned(dataRate, items.dataRate));
    items.frameRate.set(clampedSigned(frameRate, items.frameRate));
    // A negative size is stored as 0, which stands for the sheet's size, and 40000 is cut to
    // 32767.
    items.width.set(clampedSigned(frameSize.width(), items.width));
    items.height.set(clampedSigned(frameSize.height(), items.height));
    items.background.set(clampedSigned(background, items.background));
}

void MovieSettings::LoadDefaults() { Load(Property::defaultMovieSection().movie); }

} // namespace Kestrova
