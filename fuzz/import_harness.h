// What the import readers' fuzz targets share: the bytes as a file (a
// memory file named by its /proc path), boxes answered at once, and the
// class library's exceptions caught and released.
#pragma once

#include "afx/app/winapp.h"
#include "afx/obj/exception.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace Fuzzing {

// The path of one memory file holding the bytes.
inline QString bytesAsFile(const std::uint8_t* data, std::size_t size)
{
    static const int fd = ::memfd_create("import", 0);
    static const std::string path = "/proc/self/fd/" + std::to_string(fd);
    if (::ftruncate(fd, 0) != 0 || (size && ::pwrite(fd, data, size, 0) != ssize_t(size)))
        return QString();
    return QString::fromStdString(path);
}

// Runs body; the exceptions a damaged file may raise end the run quietly.
template <class Body>
void runReader(Body&& body)
{
    static const bool quiet = [] {
        AfxSetMessageBoxHook([](const QString&, const QString&, unsigned) { return IDOK; });
        return true;
    }();
    (void)quiet;
    try {
        body();
    } catch (CException* e) {
        e->Delete();
    } catch (const std::exception&) {
    }
}

} // namespace Fuzzing
