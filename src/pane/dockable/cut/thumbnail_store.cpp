/*
 * Turns cut images into named streams of a compound file and back. The name functions come first:
 * kind, folder leaf and file name make a stream name, and readers, writers and pruning must all
 * build it the same way or entries are lost. Storing runs from EncodeThumbnail, outside the lock,
 * to StoreThumbnail, which locks, writes the image, perhaps writes the time, and unlocks.
 * NeedsThumbnail compares that stored time with the file's present one. Failures are mostly
 * reported as lines appended to the caller's text.
 */
#include "pane/dockable/cut/thumbnail_store.h"

#include "afx/draw/image.h"
#include "common/cut/cut_path.h"
#include "common/error/ladder.h"
#include "common/error/result.h"

#include <cmath>
#include <string>

namespace Kestrova {

namespace {

constexpr const char* source = "src\\pane\\dockable\\cut\\thumbnail";
// 10 units of the name, one "_" and 20 hash digits make exactly 31.
constexpr int shortPrefix = 10;

std::u16string toUnits(const QString& text) { return text.toStdU16String(); }

// The line is whatever number the caller passes, fixed literals here, so editing this file does
// not change the messages. The message goes in last, so a "%1" inside it is not taken for a place
// marker.
void addMessage(QString& text, int line, const QString& message)
{
    text += QStringLiteral("%1(%2) : %3\n").arg(QString::fromLatin1(source)).arg(line).arg(message);
}

// A kind outside 0 to 2, negative ones included, falls to the last entry, "Na". The array is
// static, so the returned reference stays valid.
const QString& kindPrefix(int kind)
{
    static const QString prefixes[] = {QStringLiteral("Li"), QStringLiteral("Pa"), QStringLiteral("Ce"),
                                       QStringLiteral("Na")};
    return prefixes[kind >= 0 && kind <= 2 ? kind : 3];
}

QString baseName(const fos::wpath_class& folder, int kind, const fos::wpath_class& name)
{
    return kindPrefix(kind) + folder.leaf().str() + name.string().str();
}

} // namespace

QString ThumbnailCacheFileName(int smallestIconSize)
{
    // An icon size of 20 gives 96 * 20 / 16 + 0.5 = 120.5, cut to 120, hence "120dpi.dat".
    const float dpi = 96.0f * float(smallestIconSize) / 16.0f + 0.5f;
    return QString::number(std::int32_t(dpi)) + QStringLiteral("dpi.dat");
}

std::uint64_t StreamNameHash(const QString& name)
{
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (const QChar c : name) {
        // The low byte goes first whatever the machine's byte order, so "A" feeds 0x41 and then
        // 0x00. The multiplication is meant to wrap at 64 bits.
        for (const unsigned byte : {unsigned(c.unicode() & 0xFF), unsigned(c.unicode() >> 8)}) {
            h ^= byte;
            h *= 0x100000001b3ull;
        }
    }
    return h;
}

QString ShortStreamName(const QString& name)
{
    if (OS::CompoundFile::isValidName(toUnits(name)))
        return name;
    // Only the readable head has its four forbidden characters replaced; the hash below is taken
    // from the untouched name, so long names with the same first ten units still differ.
    QString head = name.left(shortPrefix);
    for (QChar& c : head)
        if (c == u'/' || c == u'\\' || c == u':' || c == u'!')
            c = u'_';
    // The largest 64-bit value has 20 decimal digits, so padding with zeros gives every hash the
    // same length.
    return head + u'_' + QStringLiteral("%1").arg(StreamNameHash(name), 20, 10, QChar(u'0'));
}

QString TimeStreamName(const fos::wpath_class& folder, int kind, const fos::wpath_class& name)
{
    return ShortStreamName(baseName(folder, kind, name));
}

// Width and height follow the name with nothing between: a 160 by 90 image adds "16090".
QString ImageStreamName(const fos::wpath_class& folder, int kind, const fos::wpath_class& name, const SIMD::Size& size)
{
    return ShortStreamName(baseName(folder, kind, name) + QString::number(size.width()) +
                           QString::number(size.height()));
}

int KindOfFolder(const fos::wpath_class& folder)
{
    // The kind comes from the directory above the folder: for "x/_Paint/A" the parent's last part
    // is "_Paint", which gives 1.
    const fos::wpath_class tree = folder.parent_path().filename();
    if (tree == CutPath::lineDirName())
        return 0;
    if (tree == CutPath::paintDirName())
        return 1;
    if (tree == CutPath::cellDirName())
        return 2;
    return 3;
}

bool OpenThumbnailStore(ThumbnailStore& store, const fos::wpath_class& path, const File::Bound& cut, bool write,
                        QString& text)
{
    std::string error;
    // The cache is the cut's own file: written in the cut folder alone.
    store = write ? OS::CompoundFile::openWrite(path.native(), true, storeLockTimeoutMs, &error, OS::Bound(cut))
                  : OS::CompoundFile::openRead(path.native(), &error);
    if (!store) {
        addMessage(text, 163, QString::fromStdString(error));
        return false;
    }
    return true;
}

// The commit must come before the reset, since nothing can reach the store afterwards. An empty
// store is left as it is.
void CloseThumbnailStore(ThumbnailStore& store)
{
    if (store)
        store->commit();
    store.reset();
}

bool LockStoreForWrite(ThumbnailStore& store, int timeoutMs, QString& text)
{
    if (!store || !store->lockForWrite(timeoutMs)) {
        addMessage(text, 133, store ? QString::fromStdString(store->lastError()) : QStringLiteral("no store"));
        return false;
    }
    return true;
}

void UnlockStore(ThumbnailStore& store)
{
    if (store)
        store->unlock();
}

// The answer is true only for a stream that exists, decodes and has exactly the asked size; each
// other outcome adds a message.
bool ReadThumbnailImage(ThumbnailStore& store, const QString& stream, const SIMD::Size& size, CImage& bitmap,
                        QString& text)
{
    const auto bytes = store ? store->readStream(toUnits(stream)) : std::nullopt;
    if (!bytes) {
        addMessage(text, 187, QStringLiteral("no stream %1").arg(stream));
        return false;
    }
    if (!IsSucceededFuncAddMsg(bitmap.Load(bytes->data(), bytes->size()), text, source, 191))
        return false;
    if (bitmap.GetWidth() != size.width() || bitmap.GetHeight() != size.height()) {
        // Dropped so that a false answer does not leave the caller holding a picture of the wrong
        // size.
        bitmap.Destroy();
        addMessage(text, 191, QStringLiteral("%1: not %2 x %3").arg(stream).arg(size.width()).arg(size.height()));
        return false;
    }
    return true;
}

bool ReadThumbnailTime(ThumbnailStore& store, const QString& stream, std::int64_t& time, QString& text)
{
    time = 0;
    const auto bytes = store ? store->readStream(toUnits(stream)) : std::nullopt;
    if (!bytes)
        return false;
    // Any length other than eight is refused, a longer stream as well as a short one, and time
    // stays 0.
    if (bytes->size() != 8) {
        text += QStringLiteral("ca != cb\n");
        return false;
    }
    // Gathered in an unsigned value so that the top byte can be shifted into the sign bit: bytes
    // 01 02 and six zeros give 0x0201, which is 513.
    std::uint64_t value = 0;
    for (int i = 0; i < 8; ++i)
        value |= std::uint64_t((*bytes)[std::size_t(i)]) << (8 * i);
    time = std::int64_t(value);
    return true;
}

bool EncodeThumbnail(const CImage& bitmap, ThumbnailPng& png, QString& text)
{
    png.clear();
    return IsSucceededFuncAddMsg(bitmap.Save(png), text, source, 212);
}

bool WriteThumbnailImage(ThumbnailStore& store, const QString& stream, const ThumbnailPng& png, QString& text)
{
    if (!store || !store->writeStream(toUnits(stream), png)) {
        addMessage(text, 208, store ? QString::fromStdString(store->lastError()) : QStringLiteral("no store"));
        return false;
    }
    return true;
}

bool WriteThumbnailTime(ThumbnailStore& store, const QString& stream, std::int64_t time, QString& text)
{
    // The mirror of ReadThumbnailTime. The cast to unsigned before the shift lets a negative time
    // come back unchanged.
    std::vector<std::uint8_t> bytes(8);
    for (int i = 0; i < 8; ++i)
        bytes[std::size_t(i)] = std::uint8_t(std::uint64_t(time) >> (8 * i));
    if (!store || !store->writeStream(toUnits(stream), bytes)) {
        addMessage(text, 264, store ? QString::fromStdString(store->lastError()) : QStringLiteral("no store"));
        return false;
    }
    return true;
}

bool StoreThumbnail(ThumbnailStore& store, const ThumbnailPng& png, const fos::wpath_class& file,
                    const QString& imageStream, const QString& timeStream, bool writeTime, QString& text,
                    const File::Bound& within)
{
    // Success is judged by the text not having grown, so a step inside the ladder that fails must
    // leave a message, or the failure is not seen here.
    const int before = int(text.size());
    RunInErrorLadder(text, {source, 386, {}, file.toQString()}, [&] {
        if (!LockStoreForWrite(store, storeLockTimeoutMs, text))
            return;
        // The time is written only after the image went in. If the image fails, the old time
        // stream stays, and NeedsThumbnail goes on comparing against that.
        if (WriteThumbnailImage(store, imageStream, png, text) && writeTime)
            WriteThumbnailTime(store, timeStream, File::lastWriteTime(file, within), text);
        UnlockStore(store);
    });
    return int(text.size()) == before;
}

// False means that there was no store or the lock was not gained, and no message is added for it.
// A stream that cannot be destroyed ends the pass with a message, yet the answer is still true.
bool PruneThumbnailStore(ThumbnailStore& store, const FolderFiles& files, const FolderKinds& kinds,
                         const ThumbnailSizes& sizes, QString& text)
{
    if (!store || !store->lockForWrite(pruneLockTimeoutMs))
        return false;
    // Both sides are compared by nameKey, never by the raw name, so that a listed file's stream is
    // found under the format's own rule for equal names.
    std::set<std::u16string> keep; // name keys
    for (const auto& [folder, names] : files) {
        const auto kind = kinds.find(folder);
        // A folder without a kind adds nothing to keep, so its streams count as strays and are
        // destroyed.
        if (kind == kinds.end())
            continue;
        for (const auto& name : names) {
            keep.insert(OS::CompoundFile::nameKey(toUnits(TimeStreamName(folder, kind->second, name))));
            for (const SIMD::Size& size : sizes)
                keep.insert(OS::CompoundFile::nameKey(toUnits(ImageStreamName(folder, kind->second, name, size))));
        }
    }
    for (const std::u16string& name : store->streamNames()) {
        if (keep.count(OS::CompoundFile::nameKey(name)) == 0 && !store->destroyStream(name)) {
            addMessage(text, 330, QString::fromStdString(store->lastError()));
            break;
        }
    }
    UnlockStore(store);
    return true;
}

bool NeedsThumbnail(ThumbnailStore& store, const fos::wpath_class& file, const QString& timeStream, QString& text,
                    const File::Bound& within)
{
    std::int64_t time = 0;
    // The file's time is asked for only when the stored one was read; an empty store or an
    // unreadable stream means a thumbnail is needed.
    return !(ReadThumbnailTime(store, timeStream, time, text) && time == File::lastWriteTime(file, within));
}

} // namespace Kestrova
