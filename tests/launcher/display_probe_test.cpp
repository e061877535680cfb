// The launcher's display probe against a fake local X server: a server that
// drops the first connections (as one resetting itself does) is tried again
// and its connection held until released; one that keeps dropping them is
// given up after the bounded wait; a display without a server, or on another
// host, is tried once. The waits are counted, not slept.
#include "launcher.h"
#include "support/scoped_variable.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <poll.h>
#include <stddef.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace Kestrova::Launcher;
using std::chrono::milliseconds;

namespace {

std::string socketName(int number) { return "/tmp/.X11-unix/X" + std::to_string(number); }

// A listening abstract socket on the first free display number from 4000.
int listenOnFreeDisplay(int& number)
{
    for (number = 4000 + int(::getpid() % 1000);; ++number) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string name = socketName(number);
        std::memcpy(address.sun_path + 1, name.data(), name.size());
        const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + name.size());
        if (::access(name.c_str(), F_OK) != 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
            ::listen(fd, 16) == 0)
            return fd;
        ::close(fd);
    }
}

bool readAll(int fd, void* data, std::size_t size)
{
    auto* bytes = static_cast<unsigned char*>(data);
    while (size > 0) {
        const ssize_t n = ::read(fd, bytes, size);
        if (n <= 0)
            return false;
        bytes += n;
        size -= std::size_t(n);
    }
    return true;
}

// A local X server that reads each client's connection setup, closes the
// first `drops` connections without an answer (all of them when negative)
// and answers the next with the smallest successful setup.
class FakeDisplay {
public:
    explicit FakeDisplay(int drops) : drops_(drops)
    {
        listener_ = listenOnFreeDisplay(number_);
        if (::pipe(stop_) != 0)
            std::abort();
        thread_ = std::thread([this] { serve(); });
    }
    ~FakeDisplay()
    {
        (void)::write(stop_[1], "x", 1);
        thread_.join();
        for (int fd : {listener_, stop_[0], stop_[1], answered_.load()})
            if (fd >= 0)
                ::close(fd);
    }
    FakeDisplay(const FakeDisplay&) = delete;
    FakeDisplay& operator=(const FakeDisplay&) = delete;

    std::string name() const { return ":" + std::to_string(number_); }
    // The connections that sent a connection setup.
    int clients() const { return clients_; }
    // Whether the answered client's connection is still open: a Unix
    // socket shows its peer's close at once.
    bool answeredClientConnected() const
    {
        char byte;
        const int fd = answered_;
        return fd >= 0 && ::recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) < 0 && errno == EAGAIN;
    }

private:
    void serve()
    {
        for (;;) {
            pollfd fds[] = {{listener_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0 || (fds[1].revents & POLLIN))
                return;
            const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                continue;
            // Byte order, pad, major, minor, name and data lengths, pad; then
            // the name and the data, each padded to four bytes.
            unsigned char request[12];
            // A bare connection (the probe asking whether a server listens)
            // sends nothing and is no client.
            if (!readAll(client, request, sizeof request)) {
                ::close(client);
                continue;
            }
            ++clients_;
            const auto little = [&](int at) { return std::size_t(request[at] | (request[at + 1] << 8)); };
            const auto pad4 = [](std::size_t n) { return (n + 3) & ~std::size_t(3); };
            std::vector<unsigned char> authorisation(pad4(little(6)) + pad4(little(8)));
            if (request[0] != 'l' || !readAll(client, authorisation.data(), authorisation.size()) || drops_ < 0 ||
                clients_ <= drops_) {
                ::close(client);
                continue;
            }
            // Status 1, protocol 11.0, then 8 words: release, resource id
            // base and mask, motion buffer, no vendor, request length, no
            // screens and no formats, byte orders and units, key codes.
            unsigned char reply[40] = {1, 0, 11, 0, 0, 0, 8, 0};
            reply[16] = 0xFF, reply[17] = 0xFF, reply[18] = 0x1F; // resource id mask 0x1FFFFF
            reply[26] = 0xFF, reply[27] = 0xFF;                   // maximum request length
            reply[34] = 32, reply[35] = 32, reply[36] = 8, reply[37] = 255;
            answered_ = client;
            (void)::write(client, reply, sizeof reply);
        }
    }

    int drops_;
    int number_ = 0;
    int listener_ = -1;
    int stop_[2] = {-1, -1};
    std::atomic<int> clients_{0};
    std::atomic<int> answered_{-1};
    std::thread thread_;
};

struct CountedWait {
    std::vector<milliseconds> pauses;
    DisplayWait wait(milliseconds limit)
    {
        return {limit, [this](milliseconds pause) { pauses.push_back(pause); }};
    }
    milliseconds total() const
    {
        milliseconds sum{0};
        for (milliseconds pause : pauses)
            sum += pause;
        return sum;
    }
};

} // namespace

TEST(DisplayProbe, ADisplayThatDropsTheFirstConnectionsIsTriedAgainAndHeldUntilReleased)
{
    for (const char* platform : {"xcb", ""}) {
        SCOPED_TRACE(*platform ? platform : "no platform named");
        FakeDisplay display(2);
        const ScopedVariable qpa("QT_QPA_PLATFORM", platform), x11("DISPLAY", display.name()),
            wayland("WAYLAND_DISPLAY", "");
        CountedWait counted;
        DisplayProbe probe(counted.wait(milliseconds{5000}));
        QString reason;
        ASSERT_TRUE(probe.CanReachDisplay(reason)) << reason.toStdString();
        EXPECT_EQ(display.clients(), 3);
        EXPECT_EQ(counted.pauses, (std::vector<milliseconds>{milliseconds{10}, milliseconds{20}}));
        // Held: the display has a client until Qt has connected, so it
        // cannot reset in between.
        EXPECT_TRUE(probe.holdsConnection());
        EXPECT_TRUE(display.answeredClientConnected());
        probe.Release();
        EXPECT_FALSE(probe.holdsConnection());
        EXPECT_FALSE(display.answeredClientConnected());
    }
}

TEST(DisplayProbe, ADisplayThatKeepsDroppingIsGivenUpAfterTheBoundedWait)
{
    FakeDisplay display(-1);
    const ScopedVariable qpa("QT_QPA_PLATFORM", "xcb"), x11("DISPLAY", display.name());
    CountedWait counted;
    DisplayProbe probe(counted.wait(milliseconds{1000}));
    QString reason;
    EXPECT_FALSE(probe.CanReachDisplay(reason));
    EXPECT_EQ(reason, QString::fromStdString("DISPLAY=" + display.name()));
    EXPECT_FALSE(probe.holdsConnection());
    // 10, 20, 40, 80, 160, 250, 250, then the 190 ms left.
    EXPECT_EQ(counted.total(), milliseconds{1000});
    EXPECT_EQ(counted.pauses.size(), 8u);
    EXPECT_EQ(display.clients(), 9);
}

TEST(DisplayProbe, ADisplayWithoutAServerOrOnAnotherHostIsTriedOnce)
{
    int number = 0;
    ::close(listenOnFreeDisplay(number)); // a free number, nothing listens
    for (const std::string& display : {":" + std::to_string(number), "127.0.0.1:" + std::to_string(number)}) {
        SCOPED_TRACE(display);
        const ScopedVariable qpa("QT_QPA_PLATFORM", "xcb"), x11("DISPLAY", display);
        CountedWait counted;
        DisplayProbe probe(counted.wait(milliseconds{5000}));
        QString reason;
        EXPECT_FALSE(probe.CanReachDisplay(reason));
        EXPECT_EQ(reason, QString::fromStdString("DISPLAY=" + display));
        EXPECT_TRUE(counted.pauses.empty());
    }
}
