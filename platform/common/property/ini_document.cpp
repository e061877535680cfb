#include "common/property/ini_document.h"

#include "os/text/cp932.h"

#include <QStringDecoder>

#include <algorithm>
#include <cctype>


namespace Kestrova::Property {

namespace {

bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

QString trimBlanks(QStringView s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    while (e > b && isBlank(s[e - 1]))
        --e;
    return s.mid(b, e - b).toString();
}

char16_t foldUnit(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c; }

bool equalsFolded(const QString& a, const QString& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (foldUnit(a[i].unicode()) != foldUnit(b[i].unicode()))
            return false;
    return true;
}

// FNV-1a over the section's position and the folded key, without building
// the folded text.
std::size_t entryHash(std::size_t sectionPos, const QString& key)
{
    std::uint64_t h = 0xcbf29ce484222325u ^ sectionPos;
    for (const QChar c : key) {
        h ^= foldUnit(c.unicode());
        h *= 0x100000001b3u;
    }
    return std::size_t(h);
}

bool isControl(char16_t c) { return c < 0x20 || c == 0x7F; }

// Code units that a plain write would lose: a high surrogate not followed
// by a low one, or a low one not preceded by a high one.
bool isLoneSurrogate(const QString& s, qsizetype i)
{
    const char16_t c = s[i].unicode();
    if (QChar::isHighSurrogate(c))
        return i + 1 >= s.size() || !QChar::isLowSurrogate(s[i + 1].unicode());
    if (QChar::isLowSurrogate(c))
        return i == 0 || !QChar::isHighSurrogate(s[i - 1].unicode());
    return false;
}

QString decodeUtf16(const QByteArray& bytes, bool bigEndian)
{
    // An odd last byte is half a code unit of a file cut short: dropped.
    const qsizetype body = (bytes.size() - 2) & ~qsizetype(1);
    QString text(body / 2, Qt::Uninitialized);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData()) + 2;
    for (qsizetype i = 0; i < text.size(); ++i, p += 2)
        text[i] = QChar(bigEndian ? char16_t(p[0] << 8 | p[1]) : char16_t(p[1] << 8 | p[0]));
    // An unpaired surrogate is no character: read as U+FFFD, as bad UTF-8
    // bytes are, so every name and value can be written back as UTF-8.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode()))
            ++i;
        else if (QChar::isSurrogate(c))
            text[i] = QChar(0xFFFD);
    }
    return text;
}

// The length of the well-formed UTF-8 sequence of two or more bytes at p,
// or 0 when there is none.
int utf8SequenceAt(const unsigned char* p, const unsigned char* end)
{
    const auto cont = [&](int i, unsigned lo = 0x80, unsigned hi = 0xBF) {
        return p + i < end && p[i] >= lo && p[i] <= hi;
    };
    const unsigned c = p[0];
    if (c >= 0xC2 && c <= 0xDF)
        return cont(1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        const bool second = c == 0xE0 ? cont(1, 0xA0) : c == 0xED ? cont(1, 0x80, 0x9F) : cont(1);
        return second && cont(2) ? 3 : 0;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        const bool second = c == 0xF0 ? cont(1, 0x90) : c == 0xF4 ? cont(1, 0x80, 0x8F) : cont(1);
        return second && cont(2) && cont(3) ? 4 : 0;
    }
    return 0;
}

// Whether bytes that are not valid UTF-8 are still UTF-8 text with a few
// bad bytes: they hold well-formed multi-byte characters, at least as many
// as the bytes that belong to none. CP932 text forms such characters only
// by chance, next to many more bytes that are no UTF-8 at all.
bool looksLikeDamagedUtf8(QByteArrayView bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    qsizetype good = 0, bad = 0;
    while (p < end) {
        if (*p < 0x80) {
            ++p;
            continue;
        }
        if (const int n = utf8SequenceAt(p, end)) {
            ++good;
            p += n;
        } else {
            ++bad;
            ++p;
        }
    }
    return good > 0 && good >= bad;
}

// The bytes without a multi-byte character cut short at their end.
QByteArrayView withoutCutLastCharacter(QByteArrayView bytes)
{
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    qsizetype i = bytes.size();
    // Back over at most three continuation bytes to the lead byte.
    while (i > 0 && bytes.size() - i < 3 && (b[i - 1] & 0xC0) == 0x80)
        --i;
    if (i == 0)
        return bytes;
    const unsigned lead = b[i - 1];
    const qsizetype need = lead > 0xF4 ? 0 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    const qsizetype have = bytes.size() - (i - 1);
    return need > have ? bytes.first(i - 1) : bytes;
}

std::optional<QString> decodeUtf8Strict(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// UTF-8, tolerating what hand edits and cut copies leave: a character cut
// short at the end is dropped, and when the text is mostly well-formed
// multi-byte characters, other bad bytes become U+FFFD so that the rest of
// the file survives. Nothing when the bytes are not valid UTF-8 and do not
// look like it (then they are taken for another encoding).
std::optional<QString> decodeUtf8(QByteArrayView bytes)
{
    if (auto text = decodeUtf8Strict(bytes))
        return text;
    const QByteArrayView whole = withoutCutLastCharacter(bytes);
    if (auto text = decodeUtf8Strict(whole))
        return text;
    if (!looksLikeDamagedUtf8(whole))
        return std::nullopt;
    return QString::fromUtf8(whole);
}

QString decodeCp932(const QByteArray& bytes)
{
    std::optional<QString> text;
    try {
        text = os::text::decodeCp932(bytes, os::text::BadBytes::Refuse);
    } catch (const std::runtime_error&) {
        throw FormatError("text is neither UTF-8 nor UTF-16, and CP932 is not available");
    }
    if (!text)
        throw FormatError("the text is not valid UTF-8, UTF-16 or CP932");
    return *text;
}

} // namespace

QString decodeSettingsText(const QByteArray& bytes)
{
    if (std::size_t(bytes.size()) > maxSettingsFileBytes)
        throw FormatError("the file is larger than " + std::to_string(maxSettingsFileBytes / (1024 * 1024)) +
                          " MiB");
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        // With a mark the encoding is certain: bad bytes read as U+FFFD.
        const QByteArrayView body = QByteArrayView(bytes).sliced(3);
        if (auto text = decodeUtf8(body))
            return *text;
        return QString::fromUtf8(withoutCutLastCharacter(body));
    }
    if (bytes.startsWith("\xFF\xFE"))
        return decodeUtf16(bytes, false);
    if (bytes.startsWith("\xFE\xFF"))
        return decodeUtf16(bytes, true);
    if (auto text = decodeUtf8(bytes))
        return *text;
    return decodeCp932(bytes);
}

QString foldName(const QString& name)
{
    QString folded = name;
    for (QChar& c : folded)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    return folded;
}

bool IniDocument::isValidSectionName(const QString& name)
{
    if (name.isEmpty() || isBlank(name.front()) || isBlank(name.back()))
        return false;
    for (QChar c : name)
        if (isControl(c.unicode()) || c == u']' || c == u'[')
            return false;
    for (qsizetype i = 0; i < name.size(); ++i)
        if (isLoneSurrogate(name, i))
            return false;
    return true;
}

bool IniDocument::isValidKey(const QString& key)
{
    if (key.isEmpty() || isBlank(key.front()) || isBlank(key.back()))
        return false;
    const QChar first = key.front();
    // A byte-order mark first in a file would be read as the mark.
    if (first == u'[' || first == u';' || first == u'#' || first == QChar(0xFEFF))
        return false;
    for (QChar c : key)
        if (isControl(c.unicode()) || c == u'=')
            return false;
    for (qsizetype i = 0; i < key.size(); ++i)
        if (isLoneSurrogate(key, i))
            return false;
    return true;
}

QString IniDocument::quoteValue(const QString& value)
{
    bool plain = value.isEmpty() || (!isBlank(value.front()) && !isBlank(value.back()) && value.front() != u'"');
    for (qsizetype i = 0; plain && i < value.size(); ++i)
        if (isControl(value[i].unicode()) || isLoneSurrogate(value, i))
            plain = false;
    if (plain)
        return value;
    QString out;
    out.reserve(value.size() + 8);
    out += u'"';
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char16_t c = value[i].unicode();
        switch (c) {
        case u'\\': out += u"\\\\"; break;
        case u'"': out += u"\\\""; break;
        case u'\r': out += u"\\r"; break;
        case u'\n': out += u"\\n"; break;
        case u'\t': out += u"\\t"; break;
        default:
            if (isControl(c) || isLoneSurrogate(value, i))
                out += QStringLiteral("\\u%1").arg(unsigned(c), 4, 16, QChar(u'0'));
            else
                out += QChar(c);
        }
    }
    out += u'"';
    return out;
}

std::optional<QString> IniDocument::unquoteValue(const QString& text)
{
    if (text.isEmpty() || text.front() != u'"')
        return text;
    QString out;
    qsizetype i = 1;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'"')
            break;
        if (c != u'\\') {
            out += c;
            continue;
        }
        // A backslash that starts none of our escapes is kept as text, so
        // that quoted Windows paths from files made elsewhere read as written.
        if (i + 1 >= text.size())
            return std::nullopt;
        const char16_t next = text[i + 1].unicode();
        switch (next) {
        case u'\\': out += u'\\'; ++i; continue;
        case u'"': out += u'"'; ++i; continue;
        case u'r': out += u'\r'; ++i; continue;
        case u'n': out += u'\n'; ++i; continue;
        case u't': out += u'\t'; ++i; continue;
        case u'u':
            if (i + 5 < text.size()) {
                const QStringView hex = QStringView(text).mid(i + 2, 4);
                bool ok = std::all_of(hex.begin(), hex.end(), [](QChar h) { return isxdigit(h.toLatin1()) != 0; });
                const unsigned code = ok ? hex.toUInt(&ok, 16) : 0;
                if (ok) {
                    out += QChar(char16_t(code));
                    i += 5;
                    continue;
                }
            }
            break;
        default: break;
        }
        out += c;
    }
    if (i >= text.size())
        return std::nullopt; // no closing quote: the value was cut short
    for (++i; i < text.size(); ++i)
        if (!isBlank(text[i]))
            return std::nullopt;
    return out;
}

IniDocument IniDocument::fromBytes(const QByteArray& bytes) { return parse(decodeSettingsText(bytes)); }

IniDocument IniDocument::parse(const QString& text)
{
    IniDocument doc;
    Section* current = nullptr;
    qsizetype pos = 0;
    const qsizetype n = text.size();
    while (pos < n) {
        qsizetype end = text.indexOf(u'\n', pos);
        if (end < 0)
            end = n;
        qsizetype lineEnd = end;
        if (lineEnd > pos && text[lineEnd - 1] == u'\r')
            --lineEnd;
        if (std::size_t(lineEnd - pos) > maxSettingsLineChars)
            throw FormatError("a line is longer than " + std::to_string(maxSettingsLineChars) + " characters");
        const QStringView line = QStringView(text).mid(pos, lineEnd - pos);
        pos = end + 1;

        const QString trimmed = trimBlanks(line);
        if (trimmed.isEmpty() || trimmed.front() == u';' || trimmed.front() == u'#')
            continue;
        if (trimmed.front() == u'[') {
            // Names hold no ']': the first one closes the header, and only
            // a comment may follow it.
            const qsizetype close = trimmed.indexOf(u']');
            const QString name = close > 0 ? trimBlanks(QStringView(trimmed).mid(1, close - 1)) : QString();
            const QString rest = close > 0 ? trimBlanks(QStringView(trimmed).mid(close + 1)) : QString();
            const bool restIsComment = rest.isEmpty() || rest.front() == u';' || rest.front() == u'#';
            if (close < 0 || !restIsComment || !isValidSectionName(name)) {
                // Kept as it is, with its keys, for a person to mend; the
                // keys belong to no section a reader can open.
                QString raw = trimmed;
                for (qsizetype i = 0; i < raw.size(); ++i)
                    if (isLoneSurrogate(raw, i))
                        raw[i] = QChar(QChar::ReplacementCharacter);
                // Joined to a broken header without keys that is written
                // just before this one (the last section), so that the
                // written file reads back the same.
                if (!doc.sections_.empty() && doc.sections_.back().brokenHeader && doc.sections_.back().entries.empty()) {
                    doc.sections_.back().name += QStringLiteral("\r\n") + raw;
                    current = &doc.sections_.back();
                    continue;
                }
                doc.sections_.push_back(Section{raw, {}, true});
                current = &doc.sections_.back();
                continue;
            }
            current = doc.findSection(name);
            if (!current)
                current = &doc.ensureSection(name);
            continue;
        }
        const qsizetype eq = trimmed.indexOf(u'=');
        const QString key = eq > 0 ? trimBlanks(QStringView(trimmed).left(eq)) : QString();
        if (!isValidKey(key)) {
            ++doc.skippedLines_;
            continue;
        }
        if (!current) {
            // Keys before the first header: kept in the unnamed section,
            // which is written first.
            if (doc.sections_.empty() || !doc.sections_.front().name.isEmpty()) {
                doc.sections_.insert(doc.sections_.begin(), Section{});
                doc.reindexSections();
                doc.reindexEntries();
            }
            current = &doc.sections_.front();
        }
        const std::size_t sectionPos = std::size_t(current - doc.sections_.data());
        if (doc.findEntry(sectionPos, key) >= 0) {
            ++doc.skippedLines_;
            continue;
        }
        QString raw = trimBlanks(QStringView(trimmed).mid(eq + 1));
        const std::optional<QString> value = unquoteValue(raw);
        if (!value) {
            // The raw text is written back as it is, and UTF-8 cannot hold
            // a lone surrogate (possible in UTF-16 input).
            for (qsizetype i = 0; i < raw.size(); ++i)
                if (isLoneSurrogate(raw, i))
                    raw[i] = QChar(QChar::ReplacementCharacter);
        }
        current->entries.push_back(Entry{key, value ? *value : raw, !value.has_value()});
        doc.addToIndex(sectionPos, current->entries.size() - 1);
    }
    return doc;
}

QByteArray IniDocument::toBytes() const
{
    QString out;
    bool first = true;
    for (const Section& s : sections_) {
        if (!first)
            out += u"\r\n";
        first = false;
        if (s.brokenHeader)
            out += s.name + QStringLiteral("\r\n");
        else if (!s.name.isEmpty())
            out += u'[' + s.name + QStringLiteral("]\r\n");
        for (const Entry& e : s.entries) {
            const qsizetype start = out.size();
            out += e.key;
            out += u'=';
            out += e.malformed ? e.value : quoteValue(e.value);
            // The reader refuses such a line, and with it the whole file.
            if (std::size_t(out.size() - start) > maxSettingsLineChars)
                throw FormatError("the line of key \"" + e.key.left(100).toStdString() + "\" would be longer than " +
                                  std::to_string(maxSettingsLineChars) + " characters");
            out += u"\r\n";
        }
    }
    QByteArray bytes = out.toUtf8();
    if (std::size_t(bytes.size()) > maxSettingsFileBytes)
        throw FormatError("the file would be larger than " + std::to_string(maxSettingsFileBytes / (1024 * 1024)) +
                          " MiB");
    return bytes;
}

const IniDocument::Section* IniDocument::findSection(const QString& name) const
{
    const auto it = sectionIndex_.constFind(foldName(name));
    return it == sectionIndex_.constEnd() ? nullptr : &sections_[*it];
}

IniDocument::Section* IniDocument::findSection(const QString& name)
{
    return const_cast<Section*>(static_cast<const IniDocument*>(this)->findSection(name));
}

IniDocument::Section& IniDocument::ensureSection(const QString& name)
{
    if (Section* s = findSection(name))
        return *s;
    if (!isValidSectionName(name))
        throw std::invalid_argument("settings section name cannot be written: \"" + name.toStdString() + "\"");
    sectionIndex_.insert(foldName(name), sections_.size());
    sections_.push_back(Section{name, {}});
    return sections_.back();
}

bool IniDocument::removeSection(const QString& name)
{
    const auto it = sectionIndex_.constFind(foldName(name));
    if (it == sectionIndex_.constEnd())
        return false;
    sections_.erase(sections_.begin() + qsizetype(*it));
    reindexSections();
    reindexEntries();
    return true;
}

void IniDocument::reindexSections()
{
    sectionIndex_.clear();
    for (std::size_t i = 0; i < sections_.size(); ++i)
        if (!sections_[i].brokenHeader)
            sectionIndex_.insert(foldName(sections_[i].name), i);
}

std::ptrdiff_t IniDocument::findEntry(std::size_t sectionPos, const QString& key) const
{
    const auto [first, last] = entryIndex_.equal_range(entryHash(sectionPos, key));
    for (auto it = first; it != last; ++it) {
        if ((it->second >> 32) != sectionPos)
            continue;
        const std::size_t entryPos = std::size_t(it->second & 0xFFFFFFFFu);
        if (equalsFolded(sections_[sectionPos].entries[entryPos].key, key))
            return std::ptrdiff_t(entryPos);
    }
    return -1;
}

void IniDocument::addToIndex(std::size_t sectionPos, std::size_t entryPos)
{
    entryIndex_.emplace(entryHash(sectionPos, sections_[sectionPos].entries[entryPos].key),
                        std::uint64_t(sectionPos) << 32 | entryPos);
}

void IniDocument::reindexEntries()
{
    entryIndex_.clear();
    for (std::size_t s = 0; s < sections_.size(); ++s)
        for (std::size_t e = 0; e < sections_[s].entries.size(); ++e)
            addToIndex(s, e);
}

std::optional<QString> IniDocument::value(const QString& section, const QString& key) const
{
    const Section* s = findSection(section);
    if (!s)
        return std::nullopt;
    const std::ptrdiff_t e = findEntry(std::size_t(s - sections_.data()), key);
    if (e < 0 || s->entries[std::size_t(e)].malformed)
        return std::nullopt;
    return s->entries[std::size_t(e)].value;
}

void IniDocument::setValue(const QString& section, const QString& key, const QString& value)
{
    if (!isValidKey(key))
        throw std::invalid_argument("settings key cannot be written: \"" + key.toStdString() + "\"");
    Section& s = ensureSection(section);
    const std::size_t sectionPos = std::size_t(&s - sections_.data());
    const std::ptrdiff_t e = findEntry(sectionPos, key);
    if (e >= 0) {
        s.entries[std::size_t(e)].value = value;
        s.entries[std::size_t(e)].malformed = false;
        return;
    }
    s.entries.push_back(Entry{key, value, false});
    addToIndex(sectionPos, s.entries.size() - 1);
}

bool IniDocument::removeValue(const QString& section, const QString& key)
{
    Section* s = findSection(section);
    if (!s)
        return false;
    const std::ptrdiff_t e = findEntry(std::size_t(s - sections_.data()), key);
    if (e < 0)
        return false;
    s->entries.erase(s->entries.begin() + e);
    reindexEntries();
    return true;
}

void IniDocument::clear()
{
    sections_.clear();
    sectionIndex_.clear();
    entryIndex_.clear();
    skippedLines_ = 0;
}

} // namespace Kestrova::Property
