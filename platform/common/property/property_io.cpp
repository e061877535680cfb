/*
 * Converts between the texts stored in one settings section and typed values. open() or create()
 * chooses the section name kept in opened_, and the key access below works on that name, so one of
 * the two has to succeed first. A read fetches the text through text(), parses it where the type
 * needs it, and falls back to the caller's default when there is no usable text. A write makes the
 * text and passes it to put(). Paths pass through a pair of conversions that share folder_: one
 * strips the folder, the other joins it on again.
 */
#include "common/property/property_io.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace Kestrova::Property {

IO::IO(QString section, QStringList oldSections) : section_(std::move(section)), oldSections_(std::move(oldSections)) {}

bool IO::open(const SettingsStoreINI& store)
{
    // Cleared first, so that a failed open leaves the object closed instead of still pointing at
    // the section of an earlier call.
    opened_.clear();
    if (store.hasSection(section_)) {
        opened_ = section_;
        return true;
    }
    // The first match wins, so the order of the list decides when several older sections exist. An
    // empty name is skipped because an empty opened_ means closed.
    for (const QString& old : oldSections_)
        if (!old.isEmpty() && store.hasSection(old)) {
            opened_ = old;
            return true;
        }
    return false;
}

bool IO::create(SettingsStoreINI& store)
{
    opened_.clear();
    if (!store.createSection(section_))
        return false;
    opened_ = section_;
    return true;
}

std::optional<QString> IO::text(const SettingsStoreINI& store, const QString& key) const
{
    if (opened_.isEmpty())
        return std::nullopt;
    return store.value(opened_, key);
}

void IO::put(SettingsStoreINI& store, const QString& key, const QString& text) const
{
    // A write returns nothing, so a closed section is reported by throwing; otherwise the value
    // would be lost silently.
    if (opened_.isEmpty())
        throw std::logic_error("settings section \"" + section_.toStdString() + "\" is not open for writing");
    store.setValue(opened_, key, text);
}

bool IO::remove(SettingsStoreINI& store, const QString& key) const
{
    // DataVec::save removes leftover elements until this answers false, so a missing key must not
    // count as removed.
    return !opened_.isEmpty() && store.DeleteValue(opened_, key);
}

std::size_t IO::keyCount(const SettingsStoreINI& store) const
{
    return opened_.isEmpty() ? 0 : store.document().keyCount(opened_);
}

namespace {

// Decimal digits with an optional sign and nothing else around them.
std::optional<long long> parseInteger(const QString& t)
{
    // The longest long long has 20 characters with its sign, so 24 leaves room for a few leading
    // zeros and refuses longer texts before parsing.
    if (t.isEmpty() || t.size() > 24)
        return std::nullopt;
    bool ok = false;
    const long long v = t.toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    // toLongLong tolerates surrounding whitespace, which this loop refuses: " 12" converts to 12
    // but fails on the space.
    for (QChar c : t)
        if (!(c.isDigit() && c.unicode() < 128) && c != u'-' && c != u'+')
            return std::nullopt;
    return v;
}

} // namespace

bool IO::read(const SettingsStoreINI& store, const QString& key, std::uint32_t& value, std::uint32_t def) const
{
    const auto t = text(store, key);
    const auto v = t ? parseInteger(*t) : std::nullopt;
    // Range is checked in the wide type before narrowing, so 4294967296 gives the default instead
    // of wrapping to 0.
    if (!v || *v < 0 || *v > std::numeric_limits<std::uint32_t>::max()) {
        value = def;
        return false;
    }
    value = std::uint32_t(*v);
    return true;
}

bool IO::read(const SettingsStoreINI& store, const QString& key, std::int32_t& value, std::int32_t def) const
{
    const auto t = text(store, key);
    const auto v = t ? parseInteger(*t) : std::nullopt;
    if (!v || *v < std::numeric_limits<std::int32_t>::min() || *v > std::numeric_limits<std::int32_t>::max()) {
        value = def;
        return false;
    }
    value = std::int32_t(*v);
    return true;
}

namespace {

// A decimal floating-point text, exact and independent of the locale; an
// optional '+' before the digits. "nan" and "inf" pass and are left to the
// item's limits. A value too large for F is refused; one too small to be
// told from zero reads as zero.
template <class F>
std::optional<F> parseFloat(const std::optional<QString>& t)
{
    // Whitespace around a number is allowed here, unlike in parseInteger. A missing key and a
    // blank text both end up empty and are refused below.
    const QString trimmed = t ? t->trimmed() : QString();
    const QByteArray latin = trimmed.toLatin1();
    if (latin.isEmpty())
        return std::nullopt;
    const char* b = latin.constData();
    const char* e = b + latin.size();
    // from_chars takes no leading plus, so it is stepped over. A second sign must be refused here,
    // or "+-1" would read as -1.
    if (*b == '+') {
        ++b;
        if (b == e || *b == '-' || *b == '+')
            return std::nullopt;
    }
    F v = 0;
    const auto r = std::from_chars(b, e, v);
    // The whole text has to be used up: "1.5x" stops at the x. A text with no number at all leaves
    // ptr at the start and fails here too.
    if (r.ptr != e)
        return std::nullopt;
    if (r.ec == std::errc())
        return v;
    if (r.ec != std::errc::result_out_of_range)
        return std::nullopt;
    // Out of range: an underflow when the value is below one in size.
    long double wide = 0;
    // from_chars reports overflow and underflow with the same error, so the text is parsed again
    // in a wider type to tell them apart. For float, "1e-50" comes out below one and reads as
    // zero, while "1e50" is refused. When even long double cannot hold the value, as with
    // "1e-9999", a negative exponent decides.
    const auto w = std::from_chars(b, e, wide);
    const bool underflow = w.ec == std::errc() ? std::fabs(wide) < 1.0L : latin.contains("e-") || latin.contains("E-");
    if (!underflow)
        return std::nullopt;
    // The sign survives the underflow: "-1e-50" read as float gives negative zero.
    return *b == '-' ? -F(0) : F(0);
}

} // namespace

bool IO::read(const SettingsStoreINI& store, const QString& key, float& value, float def) const
{
    const auto v = parseFloat<float>(text(store, key));
    value = v ? *v : def;
    return v.has_value();
}

bool IO::read(const SettingsStoreINI& store, const QString& key, double& value, double def) const
{
    const auto v = parseFloat<double>(text(store, key));
    value = v ? *v : def;
    return v.has_value();
}

bool IO::read(const SettingsStoreINI& store, const QString& key, long long& value, long long def) const
{
    const auto t = text(store, key);
    const auto v = t ? parseInteger(*t) : std::nullopt;
    // No range check is needed, as parseInteger already refuses what a long long cannot hold.
    value = v ? *v : def;
    return v.has_value();
}

bool IO::read(const SettingsStoreINI& store, const QString& key, bool& value, bool def) const
{
    const auto t = text(store, key);
    if (t) {
        // A text whose folded form is none of the four below falls through to the default, just as
        // a missing key does.
        const QString f = foldName(*t);
        if (f == u"1" || f == u"true") {
            value = true;
            return true;
        }
        if (f == u"0" || f == u"false") {
            value = false;
            return true;
        }
    }
    value = def;
    return false;
}

bool IO::read(const SettingsStoreINI& store, const QString& key, QString& value, const QString& def) const
{
    const auto t = text(store, key);
    value = t ? *t : def;
    return t.has_value();
}

bool IO::read(const SettingsStoreINI& store, const QString& key, fos::wpath_class& value,
              const fos::wpath_class& def) const
{
    const auto t = text(store, key);
    if (t) {
        try {
            value = pathFromText(*t);
            return true;
        } catch (const std::exception&) {
            // A text that is no file name (an escaped lone surrogate).
        }
    }
    value = def;
    return false;
}

bool IO::read(const SettingsStoreINI& store, const QString& key, QUuid& value, const QUuid& def) const
{
    const auto t = text(store, key);
    // fromString answers a malformed text with the null GUID, so the result alone cannot tell a
    // bad text from a stored null.
    const QUuid v = t ? QUuid::fromString(*t) : QUuid();
    // The null GUID is written as such; any other text that gives it is no
    // GUID at all.
    if (!t || (v.isNull() && *t != toText(QUuid()))) {
        value = def;
        return false;
    }
    value = v;
    return true;
}

void IO::write(SettingsStoreINI& store, const QString& key, std::uint32_t value) const
{
    put(store, key, QString::number(value));
}

void IO::write(SettingsStoreINI& store, const QString& key, std::int32_t value) const
{
    put(store, key, QString::number(value));
}

void IO::write(SettingsStoreINI& store, const QString& key, float value) const { put(store, key, toText(value)); }

void IO::write(SettingsStoreINI& store, const QString& key, bool value) const
{
    put(store, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IO::write(SettingsStoreINI& store, const QString& key, const QString& value) const { put(store, key, value); }

void IO::write(SettingsStoreINI& store, const QString& key, const fos::wpath_class& value) const
{
    put(store, key, pathToText(value));
}

void IO::write(SettingsStoreINI& store, const QString& key, const QUuid& value) const
{
    put(store, key, toText(value));
}

QString IO::toText(float value)
{
    // The shortest text that reads back as the same float.
    char buffer[32];
    // to_chars ignores the locale and writes no terminator, so the length comes from r.ptr. The
    // float 0.1f gives "0.1", not "0.100000001".
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, r.ptr - buffer);
}

// read() compares a null GUID's text with this exact form, so the two have to change together.
QString IO::toText(const QUuid& value) { return value.toString(QUuid::WithBraces); }

QString IO::pathToText(const fos::wpath_class& path) const
{
    const std::filesystem::path& p = path.path();
    if (!folder_.empty() && p.is_absolute()) {
        // Both sides are normalised because lexically_relative compares element by element and
        // never looks at the disk. With folder "/data", the path "/data/set/../img/a.png" is
        // stored as "img/a.png".
        const std::filesystem::path base = folder_.path().lexically_normal();
        const std::filesystem::path rel = p.lexically_normal().lexically_relative(base);
        // A path outside the folder starts with ".." and is stored in full instead. The whole
        // first element is compared, so a file named "..notes" still counts as inside.
        if (!rel.empty() && *rel.begin() != ".." && !rel.is_absolute())
            return QString::fromStdU16String(rel.generic_u16string());
    }
    return QString::fromStdU16String(p.generic_u16string());
}

fos::wpath_class IO::pathFromText(const QString& text) const
{
    QString t = text;
    // Files made on Windows separate with backslashes; a path that has no
    // slash at all is taken to be one of those.
    if (!t.contains(u'/') && t.contains(u'\\'))
        t.replace(u'\\', u'/');
    std::filesystem::path p(t.toStdU16String());
    // An empty text stays an empty path; joined to the folder it would turn into the folder
    // itself.
    if (!p.empty() && p.is_relative() && !folder_.empty()) {
        // With folder "/data/set", "../x.png" becomes "/data/x.png".
        p = (folder_.path() / p).lexically_normal();
        // "." names the folder itself; normalising leaves a trailing slash.
        if (!p.has_filename() && p != p.root_path())
            p = p.parent_path();
    }
    return fos::wpath_class(p);
}

} // namespace Kestrova::Property
