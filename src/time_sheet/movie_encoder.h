// MovieEncoder: one AVI movie of one video stream, written into a temporary
// file beside the target and put in the target's place only by Commit, so
// a failed or cancelled run leaves the old movie as it was. The frames come
// as MovieFrame rows, already bottom-up in the stream's layout.
//
// Also the compressor operations of a movie record: the frame format
// (FillBitmapInfoHeader), the compressor's display name
// (GetCompressorName); MovieSettings::ChooseCompressor is in
// compressor_chooser.h.
//
// Every operation answers an error text, empty on success.
#pragma once

#include "common/file/file.h"
#include "common/fos/wpath.h"
#include "time_sheet/movie_settings.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Kestrova {

namespace OS {
class AtomicReplace;
namespace Video {
class AviWriter;
}
} // namespace OS

// The frame format a movie announces: 40 bytes, one plane, the bit count
// of its rows, uncompressed RGB, rows bottom-up (positive height).
struct BITMAPINFOHEADER {
    std::uint32_t biSize = 40;
    std::int32_t biWidth = 0;
    std::int32_t biHeight = 0;
    std::uint16_t biPlanes = 0;
    std::uint16_t biBitCount = 0;
    std::uint32_t biCompression = 0;
    std::uint32_t biSizeImage = 0;
};

// One picture for the stream: rows bottom-up, stride bytes apart, 32-bit
// straight BGRA or 24-bit BGR.
struct MovieFrame {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t bitCount = 32;
    std::size_t stride = 0;
    std::vector<std::uint8_t> rows;
};

// A text of the sheet (a cel name) that can stand in a movie's file name
// without naming another folder: no "/" or "\\", not "." or "..".
bool MovieNamePartOk(const QString& text);

// 32 bits for a transparent background or an uncompressed code, else 24.
std::int32_t MovieBitCount(const MovieSettings& settings);
bool IsUncompressedCode(std::uint32_t codec);

// The encoder's long name of the code; 18433 for uncompressed codes and
// for codes no encoder here takes.
QString GetCompressorName(std::uint32_t codec);

class MovieEncoder {
public:
    MovieEncoder();
    virtual ~MovieEncoder();
    MovieEncoder(const MovieEncoder&) = delete;
    MovieEncoder& operator=(const MovieEncoder&) = delete;

    // Starts the movie at path: a temporary file in its folder and the
    // stream's header (18497 file, 18498 stream, 18499 compressor).
    // Opening again drops the movie begun before. The movie is the
    // program's own file: a link in its place is replaced, never written
    // through, and with within (the folder the caller writes into: the
    // sheet's, or the one the user chose) its folder is reached from within
    // without following a link, so nothing lands outside it (18497).
    QString Open(const fos::wpath_class& path, const File::Bound& within, std::int32_t frameCount,
                 const MovieSettings& settings);
    // One sample at position lasting count frames (18496, 6608).
    QString WriteBitmap(std::int32_t position, std::int32_t count, const MovieFrame* frame);
    // Finishes the stream and puts the file in the target's place (18496,
    // 18497); the encoder is closed afterwards either way.
    QString Commit();
    // Drops what was written; the target stays. Safe at any time.
    void Close();
    bool IsOpen() const;

private:
    std::unique_ptr<OS::AtomicReplace> file_;
    std::unique_ptr<OS::Video::AviWriter> writer_;
};

} // namespace Kestrova
