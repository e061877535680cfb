/*
 * Lets libtiff read and write through the byte stream classes instead of a file of its own.
 * openTiffClient registers the callbacks with a TiffHandle as their client data, and each transfer
 * starts at the handle's offset and advances it. Failures leave their first message in the handle,
 * where the caller finds it after libtiff reports an error. The handle must stay in place until
 * the TIFF is closed.
 */
#include "os/image/tiff_io.h"
#include "os/image/codec_error.h"

#include "os/image/byte_stream.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace Kestrova::OS::Image {

namespace {

int tiffHandler(TIFF*, void* user, const char*, const char* fmt, va_list ap)
{
    auto* h = static_cast<TiffHandle*>(user);
    // Later errors are often consequences of the first, so only that one is kept, cut to 255
    // characters.
    if (h && h->error.empty()) {
        char text[256];
        std::vsnprintf(text, sizeof text, fmt, ap);
        h->error = text;
    }
    return 1; // handled: libtiff's global handler (stderr) is not called
}

int tiffWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

// A handle opened for writing can be read too, since libtiff may revisit what it wrote. A short
// count signals the end of the data.
tmsize_t readProc(thandle_t fd, void* buf, tmsize_t size)
{
    auto* h = static_cast<TiffHandle*>(fd);
    std::size_t n = 0;
    if (h->in)
        n = h->in->readAt(h->offset, buf, std::size_t(size));
    else if (h->out)
        n = h->out->readAt(h->offset, buf, std::size_t(size));
    h->offset += n;
    return tmsize_t(n);
}

tmsize_t writeProc(thandle_t fd, void* buf, tmsize_t size)
{
    auto* h = static_cast<TiffHandle*>(fd);
    if (!h->out)
        return -1;
    // Exceptions must not cross libtiff's C code, so they become -1 and the offset stays where it
    // was.
    try {
        h->out->writeAt(h->offset, buf, std::size_t(size));
    } catch (const CodecError& e) {
        // The caller's error names the file already.
        if (h->error.empty())
            h->error = e.reason();
        return -1;
    } catch (const std::exception& e) {
        if (h->error.empty())
            h->error = e.what();
        return -1;
    }
    h->offset += std::uint64_t(size);
    return size;
}

toff_t sizeOf(thandle_t fd)
{
    auto* h = static_cast<TiffHandle*>(fd);
    return h->in ? h->in->size() : h->out ? h->out->end() : 0;
}

toff_t seekProc(thandle_t fd, toff_t off, int whence)
{
    auto* h = static_cast<TiffHandle*>(fd);
    std::int64_t base = 0;
    if (whence == SEEK_CUR)
        base = std::int64_t(h->offset);
    else if (whence == SEEK_END)
        base = std::int64_t(sizeOf(fd));
    // toff_t is unsigned, so a backward seek arrives as a huge value and the cast restores its
    // sign: -8 from the end of 100 bytes gives 92.
    const std::int64_t pos = base + std::int64_t(off);
    if (pos < 0)
        return toff_t(-1);
    h->offset = std::uint64_t(pos);
    return h->offset;
}

// The streams belong to the caller, so closing the TIFF leaves them alone.
int closeProc(thandle_t) { return 0; }
// Zero means no mapping, which makes libtiff use readProc.
int mapProc(thandle_t, void**, toff_t*) { return 0; }
void unmapProc(thandle_t, void*, toff_t) {}

} // namespace

TIFF* openTiffClient(TiffHandle& handle, const char* mode, std::uint64_t maxSingleAlloc)
{
    // Errors that libtiff raises without a file go to the global handlers;
    // those would print, so they are switched off once.
    static std::once_flag quiet;
    std::call_once(quiet, [] {
        TIFFSetErrorHandler(nullptr);
        TIFFSetWarningHandler(nullptr);
    });
    TIFFOpenOptions* opts = TIFFOpenOptionsAlloc();
    if (!opts) {
        handle.error = "out of memory";
        return nullptr;
    }
    // Limits each single allocation, not their sum.
    TIFFOpenOptionsSetMaxSingleMemAlloc(opts, tmsize_t(maxSingleAlloc));
    TIFFOpenOptionsSetErrorHandlerExtR(opts, tiffHandler, &handle);
    TIFFOpenOptionsSetWarningHandlerExtR(opts, tiffWarning, &handle);
    // Without an input stream, the output stream must be set.
    const std::string& name = handle.in ? handle.in->name() : handle.out->name();
    TIFF* tif = TIFFClientOpenExt(name.c_str(), mode, &handle, readProc, writeProc, seekProc, closeProc, sizeOf,
                                  mapProc, unmapProc, opts);
    TIFFOpenOptionsFree(opts);
    return tif;
}

} // namespace Kestrova::OS::Image
