// Paths of common: fos::wpath_class wraps std::filesystem::path, whose
// native form is the bytes the file system stores. Two paths name the same
// file only when they are equal (Linux file systems tell case apart); sets
// and maps of paths order them ignoring case first, then exactly, so names
// that differ only in case sit side by side and both stay.
//
// Texts are converted as UTF-8 and never throw. A byte that is no part of a
// UTF-8 character is kept in a QString as an escape of its own and written
// back as that byte (OS::Text::decodeFileName), so every name survives the
// text form (enumerations still skip such names, see File).
#pragma once

#include <sys/stat.h>

#include <QString>

#include <compare>
#include <cstdint>
#include <filesystem>
#include <string>

namespace Kestrova::fos {

// The text of a path or a part of one (a name, an extension).
class wpath_string {
public:
    wpath_string() = default;
    wpath_string(QString text) : text_(std::move(text)) {}
    wpath_string(const char16_t* text) : text_(QString::fromUtf16(text)) {}

    const QString& str() const { return text_; }
    operator const QString&() const { return text_; }
    bool empty() const { return text_.isEmpty(); }

    // Exact comparison, by UTF-16 units: < 0, 0, > 0.
    int compare(const wpath_string& other) const;
    // Comparison of the upper-cased texts (String::upper): < 0, 0, > 0.
    int upper_compare(const wpath_string& other) const;
    wpath_string upper_string() const;

    friend bool operator==(const wpath_string&, const wpath_string&) = default;
    friend std::strong_ordering operator<=>(const wpath_string& a, const wpath_string& b) { return a.compare(b) <=> 0; }

private:
    QString text_;
};

class wpath_class {
public:
    wpath_class() = default;
    wpath_class(std::filesystem::path p) : path_(std::move(p)) {}
    wpath_class(const QString& text) : path_(fromText(text)) {}
    wpath_class(const wpath_string& text) : path_(fromText(text.str())) {}
    wpath_class(const char16_t* text) : path_(fromText(QString::fromUtf16(text))) {}
    wpath_class(const char* utf8) : path_(std::string(utf8)) {}

    const std::filesystem::path& path() const { return path_; }
    QString toQString() const;
    wpath_string string() const { return toQString(); }
    const std::string& native() const { return path_.native(); }
    const char* c_str() const { return path_.c_str(); }

    bool empty() const { return path_.empty(); }
    void clear() { path_.clear(); }
    wpath_class parent_path() const { return path_.parent_path(); }
    wpath_class filename() const { return path_.filename(); }
    // The last component as text ("" for "/" and "").
    wpath_string leaf() const { return wpath_class(path_.filename()).toQString(); }
    // The last component without its extension; ".hidden" keeps its dot.
    wpath_class stem() const { return path_.stem(); }
    // ".c" of "a.b.c"; "" of ".hidden" and "a"; "." of "a.".
    wpath_string extension() const;
    bool has_extension() const { return !extension().empty(); }
    // Replaces (or with an empty text removes) the extension; a text
    // without a leading dot gets one.
    wpath_class& replace_extension(const wpath_string& ext = {});
    // The root of the path ("/" for an absolute path, "" otherwise): what a
    // drive is to other systems.
    wpath_class drv_path() const { return path_.root_path(); }

    // < 0, 0, > 0 comparing the upper-cased texts.
    int upper_compare(const wpath_class& other) const;
    wpath_string upper_string() const;

    wpath_class operator/(const wpath_class& rhs) const { return path_ / rhs.path_; }
    wpath_class& operator/=(const wpath_class& rhs)
    {
        path_ /= rhs.path_;
        return *this;
    }

    friend bool operator==(const wpath_class& a, const wpath_class& b) { return a.path_.native() == b.path_.native(); }
    // Ignoring case, then exactly.
    friend std::strong_ordering operator<=>(const wpath_class& a, const wpath_class& b);

private:
    static std::filesystem::path fromText(const QString& text);
    std::filesystem::path path_;
};

// Orders paths by their upper-cased texts alone, so that names differing
// only in case are one key (the build settings' folders and files).
struct upper_less {
    bool operator()(const wpath_class& a, const wpath_class& b) const { return a.upper_compare(b) < 0; }
};

// The kinds of file_status the callers test.
enum class file_type { not_found, regular, directory, other };

struct file_status {
    file_type type = file_type::not_found;
};

// File status, following links; none of these throw: an unreadable path
// answers not_found.
file_status status(const wpath_class& p);
bool exists(const file_status& s);
bool is_regular(const file_status& s);
bool is_directory(const file_status& s);
bool exists(const wpath_class& p);
bool is_regular(const wpath_class& p);
bool is_directory(const wpath_class& p);

// The last write time as 100 ns steps since 1601-01-01 UTC (0 when the
// path cannot be read); it changes whenever the file is written.
std::int64_t last_write_time(const wpath_class& p);
// The same time of a status already taken.
std::int64_t file_time(const struct stat& status);

// The working folder when the program started.
const wpath_class& initial_path();

} // namespace Kestrova::fos
