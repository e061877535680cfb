// The text of a settings file in memory: sections of "key=value" entries in
// file order, looked up without regard to ASCII case. Reading accepts UTF-8
// (with or without a byte-order mark), UTF-16 with a mark, and CP932;
// writing gives UTF-8 with CR LF line ends. A value that could not be read
// back as it is (leading or trailing blanks, a leading quote, control
// characters, lone surrogates) is written quoted, with backslash escapes.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <unordered_map>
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
// that are no UTF-8 (those then read as U+FFFD), and CP932 otherwise. A character cut short at the end of UTF-8 text, or
// an odd last byte of UTF-16 text, is dropped.
QString decodeSettingsText(const QByteArray& bytes);

// ASCII-only lower case, the form in which names are compared.
QString foldName(const QString& name);

class IniDocument {
public:
    struct Entry {
        QString key;
        QString value;
        // A value written by hand or cut short that cannot be decoded (an
        // unclosed quote, a bad escape): readers see it as absent, and the
        // raw text is written back unchanged.
        bool malformed = false;
    };
    struct Section {
        QString name;
        std::vector<Entry> entries;
        // A header line that names no section ("[a]b", "[x"): name holds
        // the line, which is written back as it was with the keys under it.
        // Such a section cannot be looked up. Broken headers that follow
        // one another without keys are one section, their lines joined by
        // CR LF, so such lines cost no more than their text.
        bool brokenHeader = false;
    };

    // Parses decoded text. A header may be followed by a comment
    // ("[name] ; note"); a broken header is kept (see Section). Other lines
    // that are neither "[name]", "key=value", a comment (";" or "#") nor
    // blank are skipped and counted; so are repeated keys of a section (the
    // first one holds). Throws FormatError for a line longer than
    // maxSettingsLineChars.
    static IniDocument parse(const QString& text);
    // decodeSettingsText, then parse; throws FormatError.
    static IniDocument fromBytes(const QByteArray& bytes);

    // The file's bytes. Throws FormatError when the reader would refuse
    // them: a line longer than maxSettingsLineChars or more than
    // maxSettingsFileBytes in all.
    QByteArray toBytes() const;

    bool hasSection(const QString& name) const { return findSection(name) != nullptr; }
    const Section* findSection(const QString& name) const;
    // The section, appended at the end when missing; throws
    // std::invalid_argument for a name that cannot be written.
    Section& ensureSection(const QString& name);
    bool removeSection(const QString& name);

    // The value, or nothing when the key or the section is missing or the
    // value is malformed.
    std::optional<QString> value(const QString& section, const QString& key) const;
    // Sets a key, appending it at the end of its section (and the section at
    // the end of the file) when new; throws std::invalid_argument for a key
    // or section name that cannot be written.
    void setValue(const QString& section, const QString& key, const QString& value);
    bool removeValue(const QString& section, const QString& key);

    const std::vector<Section>& sections() const { return sections_; }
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
    Section* findSection(const QString& name);
    // The position of key in the section at sectionPos, or -1.
    std::ptrdiff_t findEntry(std::size_t sectionPos, const QString& key) const;
    void addToIndex(std::size_t sectionPos, std::size_t entryPos);
    void reindexSections();
    void reindexEntries();

    std::vector<Section> sections_;
    QHash<QString, std::size_t> sectionIndex_;
    // One index of every entry of the document, keyed by the hash of the
    // section's position and the folded key (several may share one hash),
    // holding section position << 32 | entry position. One index for all,
    // rather than one per section, keeps a file of many small sections
    // near the size of its text.
    std::unordered_multimap<std::size_t, std::uint64_t> entryIndex_;
    std::size_t skippedLines_ = 0;
};

} // namespace Kestrova::Property
