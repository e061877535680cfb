#include "common/property/ini_document.h"

#include "os/text/cp932.h"
#include "os/text/file_name.h"

#include <QStringDecoder>

#include <algorithm>
#include <cctype>

namespace Kestrova::Property {

namespace {

bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

char16_t foldUnit(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c; }

bool equalsFolded(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (foldUnit(a[i].unicode()) != foldUnit(b[i].unicode()))
            return false;
    return true;
}

// FNV-1a over a seed and the folded text, without building the folded text.
std::size_t foldedHash(std::uint64_t seed, QStringView text)
{
    std::uint64_t h = 0xcbf29ce484222325u ^ seed;
    for (const QChar c : text) {
        h ^= foldUnit(c.unicode());
        h *= 0x100000001b3u;
    }
    return std::size_t(h ^ (h >> 29));
}

// The bounds of s without its leading and trailing blanks.
QStringView trimmedView(QStringView s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    while (e > b && isBlank(s[e - 1]))
        --e;
    return s.mid(b, e - b);
}

bool isControl(char16_t c) { return c < 0x20 || c == 0x7F; }

// Code units that a plain write would lose: a high surrogate not followed
// by a low one, or a low one not preceded by a high one.
bool isLoneSurrogate(QStringView s, qsizetype i)
{
    const char16_t c = s[i].unicode();
    if (QChar::isHighSurrogate(c))
        return i + 1 >= s.size() || !QChar::isLowSurrogate(s[i + 1].unicode());
    if (QChar::isLowSurrogate(c))
        return i == 0 || !QChar::isHighSurrogate(s[i - 1].unicode());
    return false;
}

bool hasLoneSurrogate(QStringView s)
{
    for (qsizetype i = 0; i < s.size(); ++i)
        if (isLoneSurrogate(s, i))
            return true;
    return false;
}

// Text written back as it was read: UTF-8 cannot hold a lone surrogate
// (possible in UTF-16 input, or a bad byte's escape), which becomes U+FFFD.
QString writableRaw(QStringView raw)
{
    QString out = raw.toString();
    for (qsizetype i = 0; i < out.size(); ++i)
        if (isLoneSurrogate(raw, i))
            out[i] = QChar(QChar::ReplacementCharacter);
    return out;
}

void appendRaw(QString& out, QStringView raw)
{
    for (qsizetype i = 0; i < raw.size(); ++i)
        out += isLoneSurrogate(raw, i) ? QChar(QChar::ReplacementCharacter) : raw[i];
}

constexpr std::size_t noPosition = std::size_t(-1);

// Open addressing with linear probing over positions + 1.
template <class Matches>
std::ptrdiff_t probe(const std::vector<std::uint32_t>& table, std::size_t hash, Matches matches)
{
    if (table.empty())
        return -1;
    const std::size_t mask = table.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const std::uint32_t slot = table[i];
        if (slot == 0)
            return -1;
        if (matches(slot - 1))
            return std::ptrdiff_t(slot - 1);
    }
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
        if (const int n = OS::Text::utf8CharacterLength(p, end)) {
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
// multi-byte characters, other bad bytes become the file names' escapes
// (os/text/file_name.h) so that the rest of the file survives and a file
// name keeps its bytes. Nothing when the bytes are not valid UTF-8 and do
// not look like it (then they are taken for another encoding).
std::optional<QString> decodeUtf8(QByteArrayView bytes)
{
    if (auto text = decodeUtf8Strict(bytes))
        return text;
    const QByteArrayView whole = withoutCutLastCharacter(bytes);
    if (auto text = decodeUtf8Strict(whole))
        return text;
    if (!looksLikeDamagedUtf8(whole))
        return std::nullopt;
    return OS::Text::decodeFileName(whole);
}

// CP932, the encoding of unmarked text that is no UTF-8. A few bytes that
// are no CP932 either (at most one in eight) are each kept as its file-name
// escape, as bad bytes of UTF-8 text are, so the rest of the file survives;
// more than that is no text, and the file is refused.
QString decodeCp932(const QByteArray& bytes)
{
    std::optional<QString> text;
    qsizetype replaced = 0;
    try {
        text = OS::Text::decodeCp932(bytes, OS::Text::BadBytes::Keep, &replaced);
    } catch (const std::runtime_error&) {
        throw FormatError("text is neither UTF-8 nor UTF-16, and CP932 is not available");
    }
    if (!text || replaced * 8 > bytes.size())
        throw FormatError("the text is not valid UTF-8, UTF-16 or CP932");
    return *text;
}

} // namespace

QString decodeSettingsText(const QByteArray& bytes)
{
    if (std::size_t(bytes.size()) > maxSettingsFileBytes)
        throw FormatError("the file is larger than " + std::to_string(maxSettingsFileBytes / (1024 * 1024)) + " MiB");
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        // With a mark the encoding is certain: bad bytes read as their
        // escapes.
        const QByteArrayView body = QByteArrayView(bytes).sliced(3);
        if (auto text = decodeUtf8(body))
            return *text;
        return OS::Text::decodeFileName(withoutCutLastCharacter(body));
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
        case u'\\':
            out += u'\\';
            ++i;
            continue;
        case u'"':
            out += u'"';
            ++i;
            continue;
        case u'r':
            out += u'\r';
            ++i;
            continue;
        case u'n':
            out += u'\n';
            ++i;
            continue;
        case u't':
            out += u'\t';
            ++i;
            continue;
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

QStringView IniDocument::text(Span span) const
{
    const std::size_t base = std::size_t(text_.size());
    if (span.at < base)
        return QStringView(text_).mid(span.at, span.length);
    return QStringView(store_).mid(qsizetype(span.at - base), span.length);
}

IniDocument::Span IniDocument::store(QStringView text)
{
    const std::uint64_t at = std::uint64_t(text_.size()) + std::uint64_t(store_.size());
    if (at + std::uint64_t(text.size()) > 0xFFFFFFFFu)
        throw std::length_error("settings text larger than 4 G characters");
    store_ += text;
    return Span{std::uint32_t(at), std::uint32_t(text.size())};
}

void IniDocument::release(Span span)
{
    if (span.at >= std::size_t(text_.size()))
        storeGarbage_ += span.length;
}

// Copies the texts still in use into a new store once more than half of it
// (and more than 64 Ki characters) is no longer used.
void IniDocument::compactStore()
{
    if (storeGarbage_ <= 65536 || storeGarbage_ * 2 <= std::size_t(store_.size()))
        return;
    const QString old = std::exchange(store_, QString());
    store_.reserve(old.size() - qsizetype(storeGarbage_));
    const std::size_t base = std::size_t(text_.size());
    const auto move = [&](std::uint32_t& at, std::uint32_t length) {
        if (at < base)
            return;
        const std::uint32_t moved = std::uint32_t(base + std::size_t(store_.size()));
        store_ += QStringView(old).mid(qsizetype(at - base), length);
        at = moved;
    };
    for (Section& section : sections_)
        if (!section.broken)
            move(section.name.at, section.name.length);
    for (Entry& entry : entries_) {
        move(entry.key.at, entry.key.length);
        move(entry.valueAt, entry.valueLength);
    }
    storeGarbage_ = 0;
}

std::size_t IniDocument::sectionHash(QStringView name) const { return foldedHash(0, name); }

std::size_t IniDocument::entryHash(std::size_t section, QStringView key) const
{
    return foldedHash(std::uint64_t(section) + 1, key);
}

std::ptrdiff_t IniDocument::findSection(QStringView name) const
{
    return probe(sectionIndex_.table, sectionHash(name),
                 [&](std::uint32_t s) { return equalsFolded(text(sections_[s].name), name); });
}

std::ptrdiff_t IniDocument::findEntry(std::size_t section, QStringView key) const
{
    const Section& s = sections_[section];
    return probe(entryIndex_.table, entryHash(section, key), [&](std::uint32_t e) {
        return e >= s.first && e < s.first + s.count && equalsFolded(text(entries_[e].key), key);
    });
}

thread_local std::size_t testHooks::indexSlotWrites = 0;

namespace {

// Puts position + 1 in the table, doubling it first when it would be more
// than three quarters full.
template <class HashOf>
void insertSlot(std::vector<std::uint32_t>& table, std::size_t& used, std::uint32_t position, std::size_t hash,
                HashOf hashOf)
{
    if ((used + 1) * 4 > table.size() * 3) {
        std::vector<std::uint32_t> grown(std::max<std::size_t>(16, table.size() * 2));
        const std::size_t mask = grown.size() - 1;
        for (const std::uint32_t slot : table) {
            if (slot == 0)
                continue;
            std::size_t i = hashOf(slot - 1) & mask;
            while (grown[i] != 0)
                i = (i + 1) & mask;
            grown[i] = slot;
            ++testHooks::indexSlotWrites;
        }
        table = std::move(grown);
    }
    const std::size_t mask = table.size() - 1;
    std::size_t i = hash & mask;
    while (table[i] != 0)
        i = (i + 1) & mask;
    table[i] = position + 1;
    ++used;
    ++testHooks::indexSlotWrites;
}

// Takes position + 1 out of the table, moving later slots of its run back
// so that every probe still finds them.
template <class HashOf>
void eraseSlot(std::vector<std::uint32_t>& table, std::size_t& used, std::uint32_t position, std::size_t hash,
               HashOf hashOf)
{
    const std::size_t mask = table.size() - 1;
    std::size_t i = hash & mask;
    while (table[i] != position + 1)
        i = (i + 1) & mask;
    table[i] = 0;
    --used;
    ++testHooks::indexSlotWrites;
    for (std::size_t j = (i + 1) & mask; table[j] != 0; j = (j + 1) & mask) {
        const std::size_t home = hashOf(table[j] - 1) & mask;
        // The slot stays when its home lies cyclically in (i, j].
        const bool stays = i <= j ? (home > i && home <= j) : (home > i || home <= j);
        if (stays)
            continue;
        table[i] = table[j];
        table[j] = 0;
        i = j;
        ++testHooks::indexSlotWrites;
    }
}

} // namespace

void IniDocument::indexSection(std::size_t section)
{
    if (sections_[section].broken)
        return;
    insertSlot(sectionIndex_.table, sectionIndex_.used, std::uint32_t(section),
               sectionHash(text(sections_[section].name)),
               [&](std::uint32_t s) { return sectionHash(text(sections_[s].name)); });
}

// Found by the entries' order, which follows the sections'.
std::size_t IniDocument::sectionOf(std::size_t entry) const
{
    const auto it = std::upper_bound(sections_.begin(), sections_.end(), entry,
                                     [](std::size_t x, const Section& s) { return x < s.first + s.count; });
    return std::size_t(it - sections_.begin());
}

void IniDocument::indexEntry(std::size_t section, std::size_t entry) const
{
    insertSlot(entryIndex_.table, entryIndex_.used, std::uint32_t(entry), entryHash(section, text(entries_[entry].key)),
               [&](std::uint32_t e) { return entryHash(sectionOf(e), text(entries_[e].key)); });
}

void IniDocument::rebuildIndexes()
{
    sectionIndex_ = {};
    for (std::size_t s = 0; s < sections_.size(); ++s)
        indexSection(s);
    rebuildEntryIndex();
}

void IniDocument::rebuildEntryIndex() const
{
    entryIndex_ = {};
    // Sized once for all keys: no rehash on the way.
    std::size_t size = 16;
    while ((entries_.size() - removedEntries_) * 4 > size * 3)
        size *= 2;
    entryIndex_.table.assign(size, 0);
    for (std::size_t s = 0; s < sections_.size(); ++s)
        for (std::size_t e = sections_[s].first; e < sections_[s].first + sections_[s].count; ++e)
            if (entries_[e].key.length > 0)
                indexEntry(s, e);
}

void IniDocument::closeGaps() const
{
    if (removedEntries_ == 0)
        return;
    std::size_t to = 0;
    for (Section& section : sections_) {
        const std::size_t from = section.first;
        section.first = std::uint32_t(to);
        for (std::size_t e = from; e < from + section.count; ++e)
            if (entries_[e].key.length > 0)
                entries_[to++] = entries_[e];
        section.count -= section.removed;
        section.removed = 0;
    }
    entries_.resize(to);
    removedEntries_ = 0;
    rebuildEntryIndex();
}

const IniDocument::Entry& IniDocument::entryAt(std::size_t section, std::size_t entry) const
{
    if (sections_[section].removed > 0)
        closeGaps();
    return entries_[sections_[section].first + entry];
}

std::size_t IniDocument::appendSection(Section section)
{
    section.first = std::uint32_t(entries_.size());
    section.count = 0;
    sections_.push_back(section);
    indexSection(sections_.size() - 1);
    return sections_.size() - 1;
}

void IniDocument::appendEntry(std::size_t section, Span key, Span value, bool malformed)
{
    Section& s = sections_[section];
    const std::size_t at = s.first + s.count;
    Entry entry{key, value.at, value.length & 0x7FFFFFFFu, malformed ? 1u : 0u};
    const bool last = at == entries_.size();
    entries_.insert(entries_.begin() + std::ptrdiff_t(at), entry);
    ++s.count;
    if (!last) {
        // The keys of later sections moved by one.
        for (std::size_t later = section + 1; later < sections_.size(); ++later)
            ++sections_[later].first;
        rebuildIndexes();
        return;
    }
    indexEntry(section, at);
}

namespace {

// Lines that may hold a key: the bound of a file's entries.
std::size_t possibleKeyLines(QStringView all)
{
    std::size_t count = 0;
    bool lineStart = true, candidate = false, sawEqual = false;
    for (const QChar c : all) {
        if (c == u'\n') {
            count += candidate && sawEqual;
            lineStart = true;
            candidate = sawEqual = false;
            continue;
        }
        if (lineStart && !isBlank(c)) {
            lineStart = false;
            candidate = c != u'[' && c != u';' && c != u'#';
        }
        sawEqual = sawEqual || c == u'=';
    }
    return count + (candidate && sawEqual);
}

} // namespace

IniDocument IniDocument::parse(const QString& text)
{
    IniDocument doc;
    doc.text_ = text;
    const QStringView all(doc.text_);
    // Entries are kept in file order while reading, each with its section;
    // a section opened again gets its keys moved together at the end, so a
    // file of reopened sections costs no more than one of sorted ones.
    const std::size_t bound = possibleKeyLines(all);
    doc.entries_.reserve(bound);
    std::vector<std::uint32_t> owner;
    owner.reserve(bound);
    const auto hashOf = [&](std::uint32_t e) { return doc.entryHash(owner[e], doc.text(doc.entries_[e].key)); };
    const auto findKey = [&](std::size_t section, QStringView key) {
        return probe(doc.entryIndex_.table, doc.entryHash(section, key), [&](std::uint32_t e) {
            return owner[e] == section && equalsFolded(doc.text(doc.entries_[e].key), key);
        });
    };
    bool grouped = true;
    std::ptrdiff_t current = -1;
    qsizetype pos = 0;
    const qsizetype n = all.size();
    const auto spanOf = [&](QStringView part) {
        return Span{std::uint32_t(part.data() - all.data()), std::uint32_t(part.size())};
    };
    while (pos < n) {
        qsizetype end = all.indexOf(u'\n', pos);
        if (end < 0)
            end = n;
        qsizetype lineEnd = end;
        if (lineEnd > pos && all[lineEnd - 1] == u'\r')
            --lineEnd;
        if (std::size_t(lineEnd - pos) > maxSettingsLineChars)
            throw FormatError("a line is longer than " + std::to_string(maxSettingsLineChars) + " characters");
        const QStringView trimmed = trimmedView(all.mid(pos, lineEnd - pos));
        pos = end + 1;

        if (trimmed.isEmpty() || trimmed.front() == u';' || trimmed.front() == u'#')
            continue;
        if (trimmed.front() == u'[') {
            // Names hold no ']': the first one closes the header, and only
            // a comment may follow it.
            const qsizetype close = trimmed.indexOf(u']');
            const QStringView rawName = close > 0 ? trimmedView(trimmed.mid(1, close - 1)) : QStringView();
            // A bad byte's escape cannot be written in a name: U+FFFD.
            const QString fixedName = hasLoneSurrogate(rawName) ? writableRaw(rawName) : QString();
            const QStringView name = fixedName.isNull() ? rawName : QStringView(fixedName);
            const QStringView rest = close > 0 ? trimmedView(trimmed.mid(close + 1)) : QStringView();
            const bool restIsComment = rest.isEmpty() || rest.front() == u';' || rest.front() == u'#';
            if (close < 0 || !restIsComment || !isValidSectionName(name.toString())) {
                // Kept as it is, with its keys, for a person to mend; the
                // keys belong to no section a reader can open. Joined to a
                // broken header without keys that is written just before
                // this one (the last section), so that the written file
                // reads back the same.
                doc.brokenLines_.push_back(spanOf(trimmed));
                if (!doc.sections_.empty() && doc.sections_.back().broken && doc.sections_.back().count == 0) {
                    ++doc.sections_.back().name.length;
                    current = std::ptrdiff_t(doc.sections_.size() - 1);
                    continue;
                }
                current =
                    std::ptrdiff_t(doc.appendSection(Section{Span{std::uint32_t(doc.brokenLines_.size() - 1), 1}, 1}));
                continue;
            }
            current = doc.findSection(name);
            if (current < 0)
                current = std::ptrdiff_t(
                    doc.appendSection(Section{fixedName.isNull() ? spanOf(name) : doc.store(fixedName), 0}));
            continue;
        }
        const qsizetype eq = trimmed.indexOf(u'=');
        const QStringView rawKey = eq > 0 ? trimmedView(trimmed.left(eq)) : QStringView();
        const QString fixedKey = hasLoneSurrogate(rawKey) ? writableRaw(rawKey) : QString();
        const QStringView key = fixedKey.isNull() ? rawKey : QStringView(fixedKey);
        if (!isValidKey(key.toString())) {
            ++doc.skippedLines_;
            continue;
        }
        if (current < 0) {
            // Keys before the first header: kept in the unnamed section,
            // which is written first (no section exists yet).
            current = std::ptrdiff_t(doc.appendSection(Section{}));
        }
        const std::size_t section = std::size_t(current);
        if (findKey(section, key) >= 0) {
            ++doc.skippedLines_;
            continue;
        }
        const QStringView raw = trimmedView(trimmed.mid(eq + 1));
        Span value = spanOf(raw);
        bool malformed = false;
        if (!raw.isEmpty() && raw.front() == u'"') {
            const std::optional<QString> unquoted = unquoteValue(raw.toString());
            malformed = !unquoted;
            if (unquoted)
                value = doc.store(*unquoted);
        }
        grouped = grouped && (owner.empty() || owner.back() <= section);
        const std::uint32_t e = std::uint32_t(doc.entries_.size());
        const Span keySpan = fixedKey.isNull() ? spanOf(key) : doc.store(fixedKey);
        doc.entries_.push_back(Entry{keySpan, value.at, value.length, malformed ? 1u : 0u});
        owner.push_back(std::uint32_t(section));
        ++doc.sections_[section].count;
        insertSlot(doc.entryIndex_.table, doc.entryIndex_.used, e, doc.entryHash(section, key), hashOf);
    }
    // Each section's keys together, in file order within the section.
    std::uint32_t first = 0;
    for (Section& section : doc.sections_) {
        section.first = first;
        first += section.count;
    }
    if (!grouped) {
        std::vector<Entry> sorted(doc.entries_.size());
        std::vector<std::uint32_t> next(doc.sections_.size());
        for (std::size_t s = 0; s < next.size(); ++s)
            next[s] = doc.sections_[s].first;
        for (std::size_t e = 0; e < owner.size(); ++e)
            sorted[next[owner[e]]++] = doc.entries_[e];
        doc.entries_ = std::move(sorted);
        owner = {};
        doc.rebuildIndexes();
    }
    return doc;
}

QString IniDocument::sectionName(std::size_t section) const
{
    const Section& s = sections_[section];
    if (!s.broken)
        return text(s.name).toString();
    QString name;
    for (std::uint32_t i = 0; i < s.name.length; ++i) {
        if (i > 0)
            name += QStringLiteral("\r\n");
        appendRaw(name, text(brokenLines_[s.name.at + i]));
    }
    return name;
}

QString IniDocument::entryKey(std::size_t section, std::size_t entry) const
{
    return text(entryAt(section, entry).key).toString();
}

QString IniDocument::entryValue(std::size_t section, std::size_t entry) const
{
    const Entry& e = entryAt(section, entry);
    const QStringView value = text(Span{e.valueAt, e.valueLength});
    return e.malformed ? writableRaw(value) : value.toString();
}

bool IniDocument::isMalformed(std::size_t section, std::size_t entry) const
{
    return entryAt(section, entry).malformed != 0;
}

QByteArray IniDocument::toBytes() const
{
    QString out;
    for (std::size_t s = 0; s < sections_.size(); ++s) {
        const Section& section = sections_[s];
        if (s > 0)
            out += u"\r\n";
        if (section.broken)
            out += sectionName(s) + QStringLiteral("\r\n");
        else if (section.name.length > 0) {
            out += u'[';
            out += text(section.name);
            out += QStringLiteral("]\r\n");
        }
        for (std::uint32_t i = 0; i < section.count; ++i) {
            const Entry& e = entries_[section.first + i];
            if (e.key.length == 0)
                continue;
            const qsizetype start = out.size();
            const QStringView value = text(Span{e.valueAt, e.valueLength});
            out += text(e.key);
            out += u'=';
            if (e.malformed)
                appendRaw(out, value);
            else
                out += quoteValue(value.toString());
            // The reader refuses such a line, and with it the whole file.
            if (std::size_t(out.size() - start) > maxSettingsLineChars)
                throw FormatError("the line of key \"" + text(e.key).left(100).toString().toStdString() +
                                  "\" would be longer than " + std::to_string(maxSettingsLineChars) + " characters");
            out += u"\r\n";
        }
    }
    QByteArray bytes = out.toUtf8();
    if (std::size_t(bytes.size()) > maxSettingsFileBytes)
        throw FormatError("the file would be larger than " + std::to_string(maxSettingsFileBytes / (1024 * 1024)) +
                          " MiB");
    return bytes;
}

std::size_t IniDocument::keyCount(const QString& section) const
{
    const std::ptrdiff_t s = findSection(section);
    return s < 0 ? 0 : sections_[std::size_t(s)].count - sections_[std::size_t(s)].removed;
}

void IniDocument::ensureSection(const QString& name)
{
    if (findSection(name) >= 0)
        return;
    if (!isValidSectionName(name))
        throw std::invalid_argument("settings section name cannot be written: \"" + name.toStdString() + "\"");
    appendSection(Section{store(name), 0});
}

bool IniDocument::removeSection(const QString& name)
{
    const std::ptrdiff_t found = findSection(name);
    if (found < 0)
        return false;
    const Section s = sections_[std::size_t(found)];
    release(s.name);
    for (std::uint32_t i = 0; i < s.count; ++i) {
        release(entries_[s.first + i].key);
        release(Span{entries_[s.first + i].valueAt, entries_[s.first + i].valueLength});
    }
    entries_.erase(entries_.begin() + s.first, entries_.begin() + s.first + s.count);
    removedEntries_ -= s.removed;
    sections_.erase(sections_.begin() + found);
    for (std::size_t later = std::size_t(found); later < sections_.size(); ++later)
        sections_[later].first -= s.count;
    rebuildIndexes();
    compactStore();
    return true;
}

std::optional<QString> IniDocument::value(const QString& section, const QString& key) const
{
    const std::ptrdiff_t s = findSection(section);
    if (s < 0)
        return std::nullopt;
    const std::ptrdiff_t e = findEntry(std::size_t(s), key);
    if (e < 0 || entries_[std::size_t(e)].malformed)
        return std::nullopt;
    return text(Span{entries_[std::size_t(e)].valueAt, entries_[std::size_t(e)].valueLength}).toString();
}

void IniDocument::setValue(const QString& section, const QString& key, const QString& value)
{
    if (!isValidKey(key))
        throw std::invalid_argument("settings key cannot be written: \"" + key.toStdString() + "\"");
    if (std::size_t(value.size()) > 0x7FFFFFFFu)
        throw std::length_error("settings value too long");
    ensureSection(section);
    const std::size_t s = std::size_t(findSection(section));
    const std::ptrdiff_t e = findEntry(s, key);
    if (e >= 0) {
        Entry& entry = entries_[std::size_t(e)];
        if (!entry.malformed && text(Span{entry.valueAt, entry.valueLength}) == value)
            return;
        release(Span{entry.valueAt, entry.valueLength});
        const Span stored = store(value);
        entry.valueAt = stored.at;
        entry.valueLength = stored.length;
        entry.malformed = 0;
        compactStore();
        return;
    }
    const Span storedKey = store(key);
    appendEntry(s, storedKey, store(value), false);
}

bool IniDocument::removeValue(const QString& section, const QString& key)
{
    const std::ptrdiff_t s = findSection(section);
    if (s < 0)
        return false;
    const std::ptrdiff_t e = findEntry(std::size_t(s), key);
    if (e < 0)
        return false;
    Entry& entry = entries_[std::size_t(e)];
    eraseSlot(entryIndex_.table, entryIndex_.used, std::uint32_t(e), entryHash(std::size_t(s), text(entry.key)),
              [&](std::uint32_t other) { return entryHash(sectionOf(other), text(entries_[other].key)); });
    release(entry.key);
    release(Span{entry.valueAt, entry.valueLength});
    // A gap, closed with all others at the next read by position.
    entry = Entry{};
    ++sections_[std::size_t(s)].removed;
    ++removedEntries_;
    compactStore();
    return true;
}

void IniDocument::clear() { *this = IniDocument(); }

} // namespace Kestrova::Property
