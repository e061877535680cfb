// Archive reader: any bytes, read as a sequence of the stored files' fields
// chosen by the first byte, must end in a CArchiveException (end of file)
// or a clean finish, never a crash, a read past the data or an allocation
// beyond what the file holds.
#include "afx/file/archive.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The archive reads a file: write the bytes to a memory file.
    static const std::string path = [] {
        const int fd = ::memfd_create("archive", 0);
        return "/proc/self/fd/" + std::to_string(fd);
    }();
    const int fd = std::atoi(path.c_str() + 14);
    ::ftruncate(fd, 0);
    ::pwrite(fd, data + 1, size - 1, 0);
    const std::uint8_t plan = data[0];
    CFile file;
    if (!file.Open(QString::fromStdString(path), CFile::modeRead | CFile::shareDenyNone))
        return 0;
    try {
        CArchive ar(&file, CArchive::load, 16 + (plan & 0x3F));
        for (int field = 0; field < 64; ++field) {
            switch ((plan >> (field % 4)) & 3) {
            case 0: {
                QString text;
                ar >> text;
                break;
            }
            case 1: {
                std::int32_t count;
                ar >> count;
                ar.RequireBytes(std::uint32_t(count), 4);
                break;
            }
            case 2: {
                std::uint16_t version;
                ar >> version;
                break;
            }
            default: {
                std::int64_t time;
                ar >> time;
                break;
            }
            }
        }
    } catch (CException* e) {
        e->Delete();
    }
    return 0;
}
