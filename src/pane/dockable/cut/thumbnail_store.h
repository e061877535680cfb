// The thumbnail cache file of a cut: a compound file in the cut's thumbnail
// folder, one per screen scale ("96dpi.dat" at 100 %), whose root holds per
// image file one time stream (its last write time, 8 bytes little-endian)
// and five PNG streams, one per thumbnail size. An entry is current when its
// time stream reads in full and equals the file's present time; the time
// stream is written last, after all five images.
//
// Stream names are the kind prefix ("Li", "Pa", "Ce", "Na"), the leaf of the
// image's folder and its file name (plus the size's width and height digits
// for an image stream), shortened by ShortStreamName to the 31 units the
// format allows.
//
// Every operation that can fail appends its messages to a text and answers
// false; the writer lock is the compound file's.
#pragma once

#include "common/file/file.h"
#include "common/fos/wpath.h"
#include "lib/simd/coordinate/coordinate_i32x4.h"
#include "os/storage/compound_file.h"

#include <QString>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

class CImage;

namespace Kestrova {

using ThumbnailStore = std::unique_ptr<OS::CompoundFile>;
using ThumbnailSizes = std::array<SIMD::Size, 5>;
using FolderFiles = std::map<fos::wpath_class, std::set<fos::wpath_class>>;
using FolderKinds = std::map<fos::wpath_class, int>;
// A thumbnail as stored: the PNG CImage::Save makes of it.
using ThumbnailPng = std::vector<std::uint8_t>;

// Time-outs of the writer lock: one stored image file, and pruning (which
// is skipped when the lock is busy).
inline constexpr int storeLockTimeoutMs = 3000;
inline constexpr int pruneLockTimeoutMs = 100;

// The digits of trunc(96 x smallest icon size / 16 + 0.5), then "dpi.dat".
QString ThumbnailCacheFileName(int smallestIconSize);
// Names of up to 31 units stay exactly. Longer ones, and ones holding
// "/", "\", ":" or "!", become their first 10 units (those four as "_"),
// "_" and the FNV-1a 64 hash of all their UTF-16LE bytes in 20 digits.
QString ShortStreamName(const QString& name);
std::uint64_t StreamNameHash(const QString& name);
QString TimeStreamName(const fos::wpath_class& folder, int kind, const fos::wpath_class& name);
QString ImageStreamName(const fos::wpath_class& folder, int kind, const fos::wpath_class& name, const SIMD::Size& size);
// 0 under "_Line", 1 under "_Paint", 2 under "_Cell", else 3 (other).
int KindOfFolder(const fos::wpath_class& folder);

// Opens for reading, or for writing (created when missing). path is the
// cache file of the cut folder cut, "<cut>/_Thumbnail/<name>": it is written
// only within cut, never through a link or into a file with another name.
bool OpenThumbnailStore(ThumbnailStore& store, const fos::wpath_class& path, const File::Bound& cut, bool write,
                        QString& text);
// Commits and closes.
void CloseThumbnailStore(ThumbnailStore& store);
bool LockStoreForWrite(ThumbnailStore& store, int timeoutMs, QString& text);
void UnlockStore(ThumbnailStore& store);

// A thumbnail of exactly size; one of another size reads as missing.
bool ReadThumbnailImage(ThumbnailStore& store, const QString& stream, const SIMD::Size& size, CImage& bitmap,
                        QString& text);
// A missing stream answers false without a message; a short one
// "ca != cb".
bool ReadThumbnailTime(ThumbnailStore& store, const QString& stream, std::int64_t& time, QString& text);
// Encoded before the store is locked, so that threads encode in parallel.
bool EncodeThumbnail(const CImage& bitmap, ThumbnailPng& png, QString& text);
bool WriteThumbnailImage(ThumbnailStore& store, const QString& stream, const ThumbnailPng& png, QString& text);
bool WriteThumbnailTime(ThumbnailStore& store, const QString& stream, std::int64_t time, QString& text);
// Under the writer lock: the image, then (when asked) the file's time. The
// file's time is read in the cut folder held (within), as the image was.
bool StoreThumbnail(ThumbnailStore& store, const ThumbnailPng& png, const fos::wpath_class& file,
                    const QString& imageStream, const QString& timeStream, bool writeTime, QString& text,
                    const File::Bound& within);
// Destroys every stream that is none of the six of a listed file at sizes;
// nothing when the lock stays busy, and then false.
bool PruneThumbnailStore(ThumbnailStore& store, const FolderFiles& files, const FolderKinds& kinds,
                         const ThumbnailSizes& sizes, QString& text);
// The file's time stream is missing, short or differs from its time (read
// as StoreThumbnail reads it).
bool NeedsThumbnail(ThumbnailStore& store, const fos::wpath_class& file, const QString& timeStream, QString& text,
                    const File::Bound& within);

} // namespace Kestrova
