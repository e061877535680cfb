// The text of a settings file in memory: sections of "key=value" entries in
// file order, looked up without regard to ASCII case. Reading accepts UTF-8
// (with or without a byte-order mark), UTF-16 with a mark, and CP932;
// writing gives UTF-8 with CR LF line ends. A value that could not be read
// back as it is (leading or trailing blanks, a leading quote, control
// characters, lone surrogates) is written quoted, with backslash escapes.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <stdexcept>
#include <vector>

namespace Kestrova::Property {

// A settings file that cannot be read as text: too large, a line too long,
// or bytes that are no text in any encoding the reader accepts. what()
// names the cause; the store adds the file.
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Files and lines above these sizes are refused rather than read: settings
// files are small, and a larger one is damaged or not a settings file.
// A settings file that exists but cannot be read (no permission, not a
// regular file, an input error).
class ReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr std::size_t maxSettingsFileBytes = 64u * 1024 * 1024;
inline constexpr std::size_t maxSettingsLineChars = 1024 * 1024;

// The file's bytes as text (see the header comment); throws FormatError.
// Marked UTF-8 is always UTF-8, bad bytes reading as U+FFFD.
// Bytes without a mark are UTF-8 when they are valid UTF-8 or hold
// well-formed multi-byte UTF-8 characters, at least as many as the bytes
// that are no UTF-8 (those then read as U+FFFD), and CP932 otherwise. A character cut short at the end of UTF-8 text,
// or an odd last byte of UTF-16 text, is dropped.
QString decodeSettingsText(const QByteArray& bytes);

// ASCII-only lower case, the form in which names are compared.
QString foldName(const QString& name);

// Memory: the document keeps the decoded file text and refers to keys,
// values and names by position in it, so reading costs a small multiple of
// the file (a few bytes of records per line beside the text). Text the file
// does not hold as it is (unquoted values, names and values set later) goes
// to a second store, compacted when most of it is no longer used.
class IniDocument {
public:
    // Parses decoded text. A header may be followed by a comment
    // ("[name] ; note"). A header line that names no section ("[a]b", "[x")
    // is kept as a broken header: written back as it was, with the keys
    // under it, but it cannot be looked up; broken headers that follow one
    // another without keys are one section, their lines joined by CR LF, so
    // such lines cost no more than their text. Other lines that are neither
    // "[name]", "key=value", a comment (";" or "#") nor blank are skipped
    // and counted; so are repeated keys of a section (the first one holds).
    // Throws FormatError for a line longer than maxSettingsLineChars.
    static IniDocument parse(const QString& text);
    // decodeSettingsText, then parse; throws FormatError.
    static IniDocument fromBytes(const QByteArray& bytes);

    // The file's bytes. Throws FormatError when the reader would refuse
    // them: a line longer than maxSettingsLineChars or more than
    // maxSettingsFileBytes in all.
    QByteArray toBytes() const;

    // Sections and keys in file order. A broken header's name is its lines
    // joined by CR LF. A malformed value (written by hand or cut short: an
    // unclosed quote, a bad escape) is the raw text, which readers see as
    // absent and which is written back unchanged.
    std::size_t sectionCount() const { return sections_.size(); }
    QString sectionName(std::size_t section) const;
    bool isBrokenHeader(std::size_t section) const { return sections_[section].broken; }
    std::size_t entryCount(std::size_t section) const { return sections_[section].count - sections_[section].removed; }
    QString entryKey(std::size_t section, std::size_t entry) const;
    QString entryValue(std::size_t section, std::size_t entry) const;
    bool isMalformed(std::size_t section, std::size_t entry) const;

    bool hasSection(const QString& name) const { return findSection(name) >= 0; }
    // The number of keys of the section, 0 when it is missing.
    std::size_t keyCount(const QString& section) const;
    // Appends the section at the end when missing; throws
    // std::invalid_argument for a name that cannot be written.
    void ensureSection(const QString& name);
    bool removeSection(const QString& name);

    // The value, or nothing when the key or the section is missing or the
    // value is malformed.
    std::optional<QString> value(const QString& section, const QString& key) const;
    // Sets a key, appending it at the end of its section (and the section at
    // the end of the file) when new; throws std::invalid_argument for a key
    // or section name that cannot be written.
    void setValue(const QString& section, const QString& key, const QString& value);
    // A removed key leaves a gap that the next read by position (entryKey,
    // entryValue, isMalformed) or the next key added inside the file closes
    // for all gaps in one pass, so removing many keys costs time in
    // proportion to their number. Such a read therefore changes the
    // document's inner order: a document with removed keys is not for
    // readers on several threads at once.
    bool removeValue(const QString& section, const QString& key);

    std::size_t skippedLineCount() const { return skippedLines_; }
    bool empty() const { return sections_.empty(); }
    void clear();

    static bool isValidSectionName(const QString& name);
    static bool isValidKey(const QString& key);
    // The value's text in the file, and back; unquote answers nothing for
    // malformed text.
    static QString quoteValue(const QString& value);
    static std::optional<QString> unquoteValue(const QString& text);

private:
    // A run of characters: below the file text's size in the file text,
    // above it in the second store.
    struct Span {
        std::uint32_t at = 0;
        std::uint32_t length = 0;
    };
    // A removed entry (a gap) has an empty key; no key read has one.
    struct Entry {
        Span key;
        std::uint32_t valueAt = 0;
        std::uint32_t valueLength : 31 = 0;
        std::uint32_t malformed : 1 = 0;
    };
    struct Section {
        // A broken header: lines of brokenLines_ from name.at, name.length
        // of them.
        Span name;
        std::uint32_t broken = 0;
        // The section's keys in entries_, removed ones among them.
        std::uint32_t first = 0;
        std::uint32_t count = 0;
        std::uint32_t removed = 0;
    };
    // An open-addressing table of positions + 1 (0: free).
    struct Index {
        std::vector<std::uint32_t> table;
        std::size_t used = 0;
    };

    QStringView text(Span span) const;
    Span store(QStringView text);
    void release(Span span);
    void compactStore();
    std::size_t sectionHash(QStringView name) const;
    std::size_t entryHash(std::size_t section, QStringView key) const;
    // The section position, or -1.
    std::ptrdiff_t findSection(QStringView name) const;
    // The position in entries_ of key in the section, or -1.
    std::ptrdiff_t findEntry(std::size_t section, QStringView key) const;
    std::size_t appendSection(Section section);
    void appendEntry(std::size_t section, Span key, Span value, bool malformed);
    void indexSection(std::size_t section);
    void indexEntry(std::size_t section, std::size_t entry) const;
    // The section of the entry at that position, by the sections' order.
    std::size_t sectionOf(std::size_t entry) const;
    void rebuildIndexes();
    void rebuildEntryIndex() const;
    // Closes the gaps of removed entries, in one pass.
    void closeGaps() const;
    const Entry& entryAt(std::size_t section, std::size_t entry) const;

    QString text_;
    QString store_;
    std::size_t storeGarbage_ = 0;
    // Mutable: reads by position close the gaps first (closeGaps).
    mutable std::deque<Section> sections_;
    mutable std::vector<Entry> entries_;
    std::deque<Span> brokenLines_;
    Index sectionIndex_;
    mutable Index entryIndex_;
    mutable std::size_t removedEntries_ = 0;
    std::size_t skippedLines_ = 0;
};

namespace testHooks {
// The slots the key indexes of this thread's documents wrote: a key put in,
// or one moved when a table grows or when a removal closes up its run.
// Tests bound the cost of edits with it, without timing them.
extern thread_local std::size_t indexSlotWrites;
} // namespace testHooks

} // namespace Kestrova::Property
