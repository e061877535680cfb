// Paths of common: fos::wpath_class wraps std::filesystem::path. Two paths
// name the same file only when they are equal; Linux file systems tell case
// apart, so comparisons are exact.
#pragma once

#include <QString>

#include <filesystem>
#include <string>

namespace Kestrova::fos {

class wpath_class {
public:
    wpath_class() = default;
    wpath_class(std::filesystem::path p) : path_(std::move(p)) {}
    wpath_class(const QString& text) : path_(text.toStdU16String()) {}
    wpath_class(const char16_t* text) : path_(std::u16string(text)) {}

    const std::filesystem::path& path() const { return path_; }
    QString toQString() const { return QString::fromStdU16String(path_.u16string()); }
    std::string native() const { return path_.native(); }

    bool empty() const { return path_.empty(); }
    wpath_class parent_path() const { return path_.parent_path(); }
    wpath_class filename() const { return path_.filename(); }
    QString extension() const { return QString::fromStdU16String(path_.extension().u16string()); }

    wpath_class operator/(const wpath_class& rhs) const { return path_ / rhs.path_; }
    wpath_class& operator/=(const wpath_class& rhs)
    {
        path_ /= rhs.path_;
        return *this;
    }

    friend bool operator==(const wpath_class&, const wpath_class&) = default;
    friend auto operator<=>(const wpath_class& a, const wpath_class& b) { return a.path_ <=> b.path_; }

private:
    std::filesystem::path path_;
};

using wpath_string = QString;

// File status; none of these throw: an unreadable path answers false.
bool exists(const wpath_class& p);
bool is_regular(const wpath_class& p);
bool is_directory(const wpath_class& p);

} // namespace Kestrova::fos
