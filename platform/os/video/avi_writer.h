// An AVI file of one video stream on libavformat's "avi" muxer, written
// through a caller's seekable descriptor (the temporary file of an atomic
// replace), and the video encoders that muxer can hold. The C library stays
// behind these calls: nothing of FFmpeg is visible here.
//
// The writer and the encoder list live in the movie library
// (libcelvane_video.so, platform/video), the one shipped object that links
// FFmpeg; the program loads it on its first movie (common/video/avi_codecs.h)
// and reaches it through AviCodecs, so no start maps the codecs.
//
// Frames are handed as rows bottom-up (the AVI order), 32-bit straight BGRA
// or 24-bit BGR. Uncompressed streams store them as they come ("rawvideo",
// tag 0, a positive height); compressed ones go through swscale to the
// encoder's pixel format, top row first.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Kestrova::OS::Video {

// The one failure of the video layer; what() is "<name>: <reason>" with the
// library's own text of its error code as the reason where there is one.
class VideoError : public std::runtime_error {
public:
    VideoError(const std::string& name, const std::string& reason)
        : std::runtime_error(name.empty() ? reason : name + ": " + reason), reason_(reason)
    {
    }
    ~VideoError() override;
    const std::string& reason() const { return reason_; }

private:
    std::string reason_;
};

// A FourCC from four characters, the first in the lowest byte.
constexpr std::uint32_t fourCC(char a, char b, char c, char d)
{
    return std::uint32_t(std::uint8_t(a)) | std::uint32_t(std::uint8_t(b)) << 8 | std::uint32_t(std::uint8_t(c)) << 16 |
           std::uint32_t(std::uint8_t(d)) << 24;
}

struct AviStreamFormat {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t frameRate = 24;       // the time base is 1 / frameRate
    std::int32_t frameCount = 0;       // the stream's length
    std::uint32_t codec = 0;           // 0 or "DIB ": uncompressed
    std::int32_t bitCount = 32;        // of the rows handed: 32 (BGRA) or 24 (BGR)
    std::int32_t quality = -1;         // 0 to 10000; -1: the default quantiser
    std::int32_t keyFrameInterval = 0; // 0 or less: the encoder's default
    std::int32_t dataRate = 0;         // bytes per second; 0 or less: none
    std::string title;                 // the stream's name ("strn")
};

// The fixed quantiser (1 best to 31) of a quality of 0 to 10000; -1 asks
// for 8, which keeps a frame's detail at moderate size. A data rate with
// the default quality gives rate control instead (no fixed quantiser).
int quantiserOfQuality(std::int32_t quality);

// One movie being written; made by AviCodecs::makeWriter.
class AviWriter {
public:
    AviWriter() = default;
    virtual ~AviWriter();
    AviWriter(const AviWriter&) = delete;
    AviWriter& operator=(const AviWriter&) = delete;

    // Writes the header through descriptor (kept open by the caller, which
    // must outlive the writer's use of it). Throws VideoError: an encoder
    // that no code here takes ("no encoder for the code"), a failing open.
    virtual void open(int descriptor, const AviStreamFormat& format) = 0;
    virtual bool isOpen() const = 0;
    // One sample at position lasting count frames; rows bottom-up, stride
    // bytes apart (at least width x bitCount / 8). Throws VideoError.
    virtual void writeFrame(std::int64_t position, std::int64_t count, const std::uint8_t* rows,
                            std::size_t stride) = 0;
    // Drains the encoder, writes the index and the final header counts.
    // Throws VideoError.
    virtual void finish() = 0;
    // Frees everything; an unfinished file is left as written.
    virtual void close() = 0;
};

struct AviEncoderInfo {
    std::string name;        // the encoder's short name ("mpeg4")
    std::string longName;    // its description ("MPEG-4 part 2")
    std::uint32_t codec = 0; // the FourCC the AVI table gives its codec
    bool usesQuality = false;
    bool usesKeyFrames = false;
    bool usesDataRate = false;
};

// What the movie library offers, through its one entry.
class AviCodecs {
public:
    AviCodecs() = default;
    virtual ~AviCodecs();
    AviCodecs(const AviCodecs&) = delete;
    AviCodecs& operator=(const AviCodecs&) = delete;

    virtual std::unique_ptr<AviWriter> makeWriter() const = 0;
    // The default encoder of every video codec that the AVI muxer accepts
    // and has a FourCC for, by long name.
    virtual std::vector<AviEncoderInfo> encoders() const = 0;
    // The encoder a code selects (through the AVI tag table, any case), or
    // none.
    virtual std::optional<AviEncoderInfo> encoderForCode(std::uint32_t codec) const = 0;
};

// The movie library's file name and its entry, an extern "C" function of
// type AviCodecsEntry answering its AviCodecs.
constexpr const char* aviCodecsLibrary = "libcelvane_video.so";
constexpr const char* aviCodecsEntryName = "CelvaneAviCodecs";
using AviCodecsEntry = const AviCodecs* (*)();

} // namespace Kestrova::OS::Video
