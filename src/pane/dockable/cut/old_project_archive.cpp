/*
 * Reads cut projects of archive versions 1 to 3 and carries over the numbers of the marked cels,
 * some panel settings (version 3) and the palette. ReadOldArchive takes the version word and hands
 * the stream to ReadOldProjectV12 or ReadOldProjectV3. The format has no index, so unwanted image
 * lists, strings and times must still be read in their exact order and size to reach what follows
 * them. Each reader runs its body in an error ladder box and sets its result to true as the last
 * step. Results go straight into the caller's map, section and palette, so a read that fails
 * midway leaves what was stored before it.
 */
#include "pane/dockable/cut/old_project_archive.h"

#include "pane/dockable/palette/colordata.h"

#include "afx/file/archive.h"
#include "afx/file/file.h"
#include "common/error/ladder.h"
#include "common/strings/string_table.h"

#include <QDateTime>

#include <ctime>

namespace Kestrova {

namespace {

constexpr const char* source = "src\\pane\\dockable\\cut\\cutdata_read123";
constexpr int letterCount = 26;
// Longest part of a line of a version 1 or 2 entry text that is looked at.
constexpr int lineLimit = 199;
constexpr unsigned cutCaptionId = 3120;

template <class T>
T read(CArchive& archive)
{
    T value{};
    archive >> value;
    return value;
}

void skip(CArchive& archive, std::uint64_t count)
{
    // Checked for the whole count up front, before anything is consumed; the loop then discards in
    // blocks, e.g. 10000 bytes as 4096, 4096 and 1808.
    archive.RequireBytes(count);
    std::uint8_t buffer[4096];
    while (count > 0) {
        const unsigned n = unsigned(std::min<std::uint64_t>(count, sizeof buffer));
        archive.Read(buffer, n);
        count -= n;
    }
}

// A bitmap as the common controls stream it: a file header ("BM", the
// size of the whole bitmap) and the rest.
void skipBitmap(CArchive& archive)
{
    archive.RequireBytes(14);
    const auto magic = read<std::uint16_t>(archive);
    const auto size = read<std::uint32_t>(archive);
    // A size below 14 would make the subtraction below wrap round to a huge count.
    if (magic != 0x4D42 || size < 14)
        AfxThrowArchiveException(CArchiveException::badSchema);
    // Six bytes of the file header are already read, so 8 remain of it, then the rest of the
    // bitmap. For size 100 that is 8 + 86 = 94, and 6 + 94 = 100.
    skip(archive, 8 + std::uint64_t(size) - 14);
}

// An image list: a 28-byte "IL" header, its bitmap, and its mask bitmap
// when the header's flags ask for a mask.
void skipImageList(CArchive& archive)
{
    archive.RequireBytes(28);
    const auto magic = read<std::uint16_t>(archive);
    if (magic != 0x4C49)
        AfxThrowArchiveException(CArchiveException::badSchema);
    skip(archive, 16); // version, counts, grow, cx, cy, background colour
    const auto flags = read<std::uint16_t>(archive);
    skip(archive, 8); // overlays
    skipBitmap(archive);
    if (flags & 0x0001)
        skipBitmap(archive);
}

// Leading blanks and a sign, then digits up to the first other character.
std::int32_t leadingNumber(const QString& text)
{
    int i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    // Held in 64 bits and capped at each digit, so a long run of digits stops at 0x7FFFFFFF
    // instead of overflowing. " -12a" gives -12; text without leading digits gives 0.
    std::int64_t value = 0;
    for (; i < text.size() && text[i].isDigit() && text[i].unicode() < 0x80; ++i)
        value = std::min<std::int64_t>(value * 10 + (text[i].unicode() - u'0'), 0x7FFFFFFF);
    return std::int32_t(negative ? -value : value);
}

bool isRegularFile(const QString& path) { return !path.isEmpty() && fos::is_regular(fos::wpath_class(path)); }

} // namespace

OldProjectReader::OldProjectReader(Property::CutPanelSection& section, OldProjectPalette* palette)
    : section_(section), palette_(palette)
{
}

void OldProjectReader::ThrowUnknownProjectVersion()
{
    // Raised as badIndex, unlike the badSchema of damaged data, with the text of a string resource
    // in the argument that MFC uses for the archive's name.
    AfxThrowArchiveException(CArchiveException::badIndex, LoadStringToWstr(cutCaptionId));
}

void OldProjectReader::ReadOldTimeStamp(CArchive& archive, std::int64_t& time)
{
    // Year, month, day, hour, minute, second: 12 bytes, which the minimum record sizes of the
    // callers count on.
    std::uint16_t f[6];
    for (auto& field : f)
        archive >> field;
    // A zero year stands for no time: the current time is used and the other five fields are
    // ignored.
    if (f[0] == 0) {
        time = std::int64_t(std::time(nullptr));
        return;
    }
    if (f[0] < 1970 || f[1] < 1 || f[1] > 12 || f[2] < 1 || f[2] > 31 || f[3] > 23 || f[4] > 59 || f[5] > 59)
        AfxThrowArchiveException(CArchiveException::badSchema);
    const QDateTime local(QDate(f[0], f[1], f[2]), QTime(f[3], f[4], f[5]), Qt::LocalTime);
    // The range test above lets through days such as 30 February; the date check catches them.
    if (!local.isValid())
        AfxThrowArchiveException(CArchiveException::badSchema);
    time = local.toSecsSinceEpoch();
}

bool OldProjectReader::ReadCelMarkRecord(std::vector<std::int32_t>& numbers, CArchive& archive)
{
    bool ok = false;
    RunInErrorLadderBox({source, 78, {}, {}}, [&] {
        const auto version = read<std::int32_t>(archive);
        // Returning here leaves only the lambda, with ok still false, so the caller stops as well.
        if (version != 1 && version != 2)
            return;
        const auto number = read<std::int32_t>(archive);
        // The strings are dropped, but must be read to reach the time; version 1 has one more of
        // them than version 2.
        read<QString>(archive);
        if (version == 1)
            read<QString>(archive);
        std::int64_t time = 0;
        ReadOldTimeStamp(archive, time);
        // The last byte is the mark: number 12 is appended when it is non-zero and dropped when it
        // is 0.
        if (read<std::uint8_t>(archive) != 0)
            numbers.push_back(number);
        ok = true;
    });
    return ok;
}

bool OldProjectReader::ReadCelMarkList(std::vector<std::int32_t>& numbers, CArchive& archive)
{
    bool ok = false;
    RunInErrorLadderBox({source, 100, {}, {}}, [&] {
        if (read<std::int32_t>(archive) != 1)
            return;
        skipImageList(archive);
        const auto count = read<std::int32_t>(archive);
        // A record is at least 4 + 4 + 1 + 12 + 1 bytes.
        if (count < 0)
            return;
        // Tests the count against the smallest possible records before looping, so a damaged count
        // is caught early.
        archive.RequireBytes(std::uint64_t(count), 22);
        for (std::int32_t i = 0; i < count; ++i)
            if (!ReadCelMarkRecord(numbers, archive))
                return;
        ok = true;
    });
    return ok;
}

bool OldProjectReader::ReadOldProjectV3(CheckedCels& checked, CArchive& archive)
{
    bool ok = false;
    RunInErrorLadderBox({source, 230, {}, {}}, [&] {
        const auto first = read<std::int32_t>(archive);
        if (first < 0 || first > 2)
            return;
        const auto end = read<std::int32_t>(archive);
        // The kinds form a half-open range within 0 to 3: first 0 and end 3 reads kinds 0, 1 and
        // 2.
        if (end <= first || end > 3)
            return;
        if (read<std::int32_t>(archive) < 0)
            return;
        for (int kind = first; kind < end; ++kind) {
            const auto letters = read<std::int32_t>(archive);
            if (letters < 0 || letters > letterCount)
                return;
            for (int letter = 0; letter < letters; ++letter) {
                std::vector<std::int32_t> numbers;
                if (!ReadCelMarkList(numbers, archive))
                    return;
                // Lists of the other kinds are parsed just to move past them. A letter without
                // marks gets no entry in the map.
                if (kind == 2 && !numbers.empty())
                    checked[letter] = std::move(numbers);
            }
        }
        section_.sortOrder.set(read<std::int32_t>(archive));
        section_.listLayout.set(read<std::int32_t>(archive));
        read<std::int32_t>(archive);
        section_.imageTabShown.set(read<std::uint8_t>(archive) != 0);
        section_.imageKind.set(read<std::int32_t>(archive));
        const auto letter = read<std::int32_t>(archive);
        // Letter 2 selects sub-folder "C"; a number outside 0 to 25 leaves the setting as it was.
        if (letter >= 0 && letter < letterCount)
            section_.currentSubFolder.set(fos::wpath_class(QString(QChar(u'A' + letter))));
        // An archive may end where the palette would start: no palette.
        const QString palettePath = archive.bytesLeft() > 0 ? read<QString>(archive) : QString();
        if (palette_ != nullptr) {
            // The embedded palette is taken when no path was stored and the current list has no
            // file. A stored path that can't be opened does not fall back to it, unlike in
            // versions 1 and 2.
            if (palettePath.isEmpty() && palette_->current().path.empty()) {
                if (archive.bytesLeft() > 0) {
                    std::int64_t time = 0;
                    // The time precedes the palette data here and is read just to get past it.
                    ReadOldTimeStamp(archive, time);
                    readEmbeddedPalette(archive);
                }
            } else if (isRegularFile(palettePath) && palette_->open(fos::wpath_class(palettePath))) {
                palette_->adopt();
            }
        }
        ok = true;
    });
    return ok;
}

bool OldProjectReader::ReadOldProjectV12(CheckedCels& checked, CArchive& archive, int version)
{
    bool ok = false;
    RunInErrorLadderBox({source, 327, {}, {}}, [&] {
        const QString palettePath = read<QString>(archive);
        std::int64_t projectTime = 0;
        if (version == 1)
            archive >> projectTime;
        else
            ReadOldTimeStamp(archive, projectTime);
        // Smallest entry: one byte of string length plus the time, 8 bytes in version 1 and 12 in
        // version 2.
        const std::uint64_t entryBytes = version == 1 ? 1 + 8 : 1 + 12;
        for (int kind = 0; kind < 3; ++kind) {
            for (int letter = 0; letter < letterCount; ++letter) {
                const auto count = read<std::int32_t>(archive);
                // An empty letter has no image list after its count, so nothing may be skipped for
                // it.
                if (count <= 0)
                    continue;
                skipImageList(archive);
                archive.RequireBytes(std::uint64_t(count), entryBytes);
                std::vector<std::int32_t> numbers;
                for (std::int32_t i = 0; i < count; ++i) {
                    const QString text = read<QString>(archive);
                    std::int64_t time = 0;
                    if (version == 1)
                        archive >> time;
                    else
                        ReadOldTimeStamp(archive, time);
                    const QStringList lines = text.split(u'\n');
                    // The first line holds the cel number and the second its mark: "12\nx" adds
                    // 12, while "12" and "12\n" add nothing.
                    const QString mark = lines.size() > 1 ? lines[1].left(lineLimit) : QString();
                    if (!mark.isEmpty())
                        numbers.push_back(leadingNumber(lines[0].left(lineLimit)));
                }
                if (kind == 2 && !numbers.empty())
                    checked[letter] = std::move(numbers);
            }
        }
        if (palette_ != nullptr) {
            if (isRegularFile(palettePath)) {
                if (palette_->open(fos::wpath_class(palettePath)))
                    palette_->adopt();
            } else if (palette_->current().path.empty() && archive.bytesLeft() > 0) {
                readEmbeddedPalette(archive);
            }
        }
        ok = true;
    });
    return ok;
}

// The list keeps no time but its file's, and an embedded palette has no
// file yet: it is read as modified, to be saved where the cut adopts it.
void OldProjectReader::readEmbeddedPalette(CArchive& archive)
{
    // Loads into the current list in place, so both callers first make sure that it has no path.
    ColorData& list = palette_->current();
    list.Serialize(archive);
    list.modified = true;
    palette_->adopt();
}

bool OldProjectReader::ReadOldArchive(CheckedCels& checked, CFile& file)
{
    bool ok = false;
    RunInErrorLadderBox({source, 358, {}, file.GetFilePath()}, [&] {
        CArchive archive(&file, CArchive::load, 4096);
        try {
            const auto version = read<std::uint16_t>(archive);
            if (version == 1 || version == 2)
                ok = ReadOldProjectV12(checked, archive, version);
            else if (version == 3)
                ok = ReadOldProjectV3(checked, archive);
            else
                ThrowUnknownProjectVersion();
        } catch (...) {
            // Abort on both ways out lets go of the file, which stays the caller's; the exception
            // goes on to the ladder box.
            archive.Abort();
            throw;
        }
        archive.Abort();
    });
    return ok;
}

} // namespace Kestrova
