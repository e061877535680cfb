#include "common/fos/wpath.h"

#include "os/text/file_name.h"

#include "common/strings/text.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <type_traits>

namespace Kestrova::fos {

namespace {

// Seconds between 1601-01-01 and 1970-01-01.
constexpr std::int64_t kEpochDifference = 11644473600LL;

int sign(int v) { return (v > 0) - (v < 0); }

char16_t asciiUpper(char16_t c) { return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c; }

// Compares the upper-cased texts. Equal units are skipped at once; at a
// difference of two ASCII units their upper cases decide (or the walk goes
// on); at any other difference the rest of both texts, from the start of
// that character, is upper-cased and compared by UTF-16 units, which gives
// the same order as upper-casing the whole texts.
// The first position at or after i below n where a and b differ (n when
// none), eight bytes at a time.
template <typename Unit>
std::size_t firstMismatch(const Unit* a, const Unit* b, std::size_t i, std::size_t n)
{
    constexpr std::size_t perWord = sizeof(std::uint64_t) / sizeof(Unit);
    for (; i + perWord <= n; i += perWord) {
        std::uint64_t x, y;
        std::memcpy(&x, a + i, sizeof x);
        std::memcpy(&y, b + i, sizeof y);
        if (x != y)
            return i + std::size_t(__builtin_ctzll(x ^ y)) / (8 * sizeof(Unit));
    }
    for (; i < n && a[i] == b[i]; ++i) {}
    return i;
}

template <typename Unit, typename Rest>
int upperCompareUnits(const Unit* a, std::size_t na, const Unit* b, std::size_t nb, Rest rest)
{
    std::size_t i = 0;
    for (;;) {
        const std::size_t n = std::min(na, nb);
        i = firstMismatch(a, b, i, n);
        if (i == n)
            return sign(int(na > n) - int(nb > n));
        const auto x = static_cast<std::make_unsigned_t<Unit>>(a[i]);
        const auto y = static_cast<std::make_unsigned_t<Unit>>(b[i]);
        if (x >= 0x80 || y >= 0x80)
            return rest(i);
        const char16_t ux = asciiUpper(char16_t(x)), uy = asciiUpper(char16_t(y));
        if (ux != uy)
            return ux < uy ? -1 : 1;
        ++i;
    }
}

} // namespace

int wpath_string::compare(const wpath_string& other) const
{
    return sign(QString::compare(text_, other.text_, Qt::CaseSensitive));
}

int wpath_string::upper_compare(const wpath_string& other) const
{
    const QString& a = text_;
    const QString& b = other.text_;
    return upperCompareUnits(a.utf16(), std::size_t(a.size()), b.utf16(), std::size_t(b.size()), [&](std::size_t i) {
        if (i > 0 && (a[qsizetype(i)].isLowSurrogate() || b[qsizetype(i)].isLowSurrogate()))
            --i; // the pair's first half is shared
        return sign(QString::compare(String::upper(a.mid(qsizetype(i))), String::upper(b.mid(qsizetype(i))),
                                     Qt::CaseSensitive));
    });
}

wpath_string wpath_string::upper_string() const { return String::upper(text_); }

std::filesystem::path wpath_class::fromText(const QString& text)
{
    const QByteArray bytes = OS::Text::encodeFileName(text);
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

QString wpath_class::toQString() const { return OS::Text::decodeFileName(path_.native()); }

wpath_string wpath_class::extension() const { return wpath_class(path_.extension()).toQString(); }

wpath_class& wpath_class::replace_extension(const wpath_string& ext)
{
    if (ext.empty()) {
        path_.replace_extension();
        return *this;
    }
    QString text = ext.str();
    if (!text.startsWith(u'.'))
        text.prepend(u'.');
    path_.replace_extension(fromText(text));
    return *this;
}

int wpath_class::upper_compare(const wpath_class& other) const
{
    const std::string& a = path_.native();
    const std::string& b = other.path_.native();
    return upperCompareUnits(a.data(), a.size(), b.data(), b.size(), [&](std::size_t i) {
        // Back to the start of the character the difference lies in.
        const auto continuation = [](char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; };
        while (i > 0 && (continuation(a[i]) || continuation(b[i])))
            --i;
        const QString x = QString::fromUtf8(a.data() + i, qsizetype(a.size() - i));
        const QString y = QString::fromUtf8(b.data() + i, qsizetype(b.size() - i));
        return sign(QString::compare(String::upper(x), String::upper(y), Qt::CaseSensitive));
    });
}

wpath_string wpath_class::upper_string() const { return string().upper_string(); }

std::strong_ordering operator<=>(const wpath_class& a, const wpath_class& b)
{
    if (const int c = a.upper_compare(b))
        return c <=> 0;
    return a.path_.native().compare(b.path_.native()) <=> 0;
}

file_status status(const wpath_class& p)
{
    struct stat st {};
    if (p.empty() || ::stat(p.c_str(), &st) != 0)
        return {};
    if (S_ISREG(st.st_mode))
        return {file_type::regular};
    if (S_ISDIR(st.st_mode))
        return {file_type::directory};
    return {file_type::other};
}

bool exists(const file_status& s) { return s.type != file_type::not_found; }
bool is_regular(const file_status& s) { return s.type == file_type::regular; }
bool is_directory(const file_status& s) { return s.type == file_type::directory; }
bool exists(const wpath_class& p) { return exists(status(p)); }
bool is_regular(const wpath_class& p) { return is_regular(status(p)); }
bool is_directory(const wpath_class& p) { return is_directory(status(p)); }

std::int64_t file_time(const struct stat& status)
{
    return (std::int64_t(status.st_mtim.tv_sec) + kEpochDifference) * 10'000'000 + status.st_mtim.tv_nsec / 100;
}

std::int64_t last_write_time(const wpath_class& p)
{
    struct stat st {};
    if (p.empty() || ::stat(p.c_str(), &st) != 0)
        return 0;
    return file_time(st);
}

const wpath_class& initial_path()
{
    static const wpath_class initial = [] {
        std::error_code ec;
        return wpath_class(std::filesystem::current_path(ec));
    }();
    return initial;
}

} // namespace Kestrova::fos

namespace {
// Taken while the program starts, before anything changes the folder.
[[maybe_unused]] const Kestrova::fos::wpath_class& startFolder = Kestrova::fos::initial_path();
} // namespace
