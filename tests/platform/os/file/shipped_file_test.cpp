/*
 * Loads shared libraries from open descriptors and checks which library each handle belongs to and
 * what becomes of the descriptor when a load fails. The tests open a file, pass its descriptor to
 * the loader and never close it themselves.
 */
#include "os/file/shipped_file.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

using namespace Kestrova;

int (*probeOf(void* handle))() { return reinterpret_cast<int (*)()>(::dlsym(handle, "shippedProbe")); }

// Each library loaded from a descriptor is the one open on it, also when a
// later library's descriptor gets the number an earlier one had.
TEST(ShippedFile, EachLibraryLoadedFromItsDescriptorIsItsOwn)
{
    void* handles[2] = {};
    const char* paths[2] = {CELVANE_SHIPPED_PROBE_A, CELVANE_SHIPPED_PROBE_B};
    for (int i = 0; i < 2; ++i) {
        const int fd = ::open(paths[i], O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0) << paths[i];
        std::string why;
        int error = 0;
        handles[i] = OS::loadLibraryFromDescriptor(fd, RTLD_NOW | RTLD_LOCAL, why, error);
        ASSERT_NE(handles[i], nullptr) << why;
    }
    ASSERT_NE(handles[0], handles[1]);
    ASSERT_NE(probeOf(handles[0]), nullptr);
    ASSERT_NE(probeOf(handles[1]), nullptr);
    // Both libraries export the same symbol, so only the returned number tells them apart: a
    // second load that gave back the first library would answer 1 here.
    EXPECT_EQ(probeOf(handles[0])(), 1);
    EXPECT_EQ(probeOf(handles[1])(), 2);
}

TEST(ShippedFile, AFailedLoadClosesItsDescriptor)
{
    const int fd = ::open(CELVANE_SOURCE_FILE_OF_TEST, O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    std::string why;
    int error = 0;
    EXPECT_EQ(OS::loadLibraryFromDescriptor(fd, RTLD_NOW | RTLD_LOCAL, why, error), nullptr);
    EXPECT_FALSE(why.empty());
    // F_GETFD fails on a closed number.
    EXPECT_EQ(::fcntl(fd, F_GETFD), -1);
}

} // namespace
