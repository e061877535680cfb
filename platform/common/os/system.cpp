/*
 * Decides whether the kernel and glibc are new enough, writes a text report on the machine, and
 * supplies the screen scale, the warning beep and the memory figures. System figures are read anew
 * at a call; only the scale and the beep hook are kept between calls. The scale stays 1.0 until
 * initDpiSettings finds a primary screen, so that has to run once the GUI application exists,
 * unless setDpiMul sets the scale by hand.
 */
#include "common/os/system.h"

#include "common/product/product.h"
#include "os/cpu/cpu_features.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QSysInfo>
#include <QTextStream>

#include <gnu/libc-version.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <thread>

namespace Kestrova::OS {

namespace {
// Linux 4.19 and glibc 2.28 (Debian 10) are the oldest we build and test
// for: statx, memfd_create and the C++20 run time are there.
constexpr int minKernelMajor = 4, minKernelMinor = 19;
constexpr int minGlibcMajor = 2, minGlibcMinor = 28;

// Takes the first two numbers and ignores what follows: "5.15.0-91-generic" gives 5 and 15. False
// unless both are found.
bool parseVersion(const char* text, int& major, int& minor) { return std::sscanf(text, "%d.%d", &major, &minor) == 2; }

QString processorName()
{
    QFile file(QStringLiteral("/proc/cpuinfo"));
    if (file.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> lines = file.readAll().split('\n');
        for (const QByteArray& line : lines)
            if (line.startsWith("model name")) {
                // The first such line is taken, so a machine with several processors is named
                // after the first one listed.
                const int colon = line.indexOf(':');
                if (colon > 0)
                    return QString::fromUtf8(line.mid(colon + 1)).trimmed();
            }
    }
    return QStringLiteral("unknown");
}
} // namespace

bool IsSupportedVersion(int kernelMajor, int kernelMinor, int glibcMajor, int glibcMinor)
{
    // The minor number counts only when the majors are equal: kernel 5.4 passes although 4 is less
    // than 19, while 4.18 fails.
    const bool kernelOk =
        kernelMajor > minKernelMajor || (kernelMajor == minKernelMajor && kernelMinor >= minKernelMinor);
    const bool glibcOk = glibcMajor > minGlibcMajor || (glibcMajor == minGlibcMajor && glibcMinor >= minGlibcMinor);
    return kernelOk && glibcOk;
}

bool IsValidOS(QString& messageText, unsigned& messageId)
{
    // Zeroed, so that the message below shows an empty release if uname fails.
    utsname name{};
    int kMajor = 0, kMinor = 0, gMajor = 0, gMinor = 0;
    // A version that cannot be read is refused like one that is too old.
    const bool known = ::uname(&name) == 0 && parseVersion(name.release, kMajor, kMinor) &&
                       parseVersion(gnu_get_libc_version(), gMajor, gMinor);
    if (known && IsSupportedVersion(kMajor, kMinor, gMajor, gMinor))
        return true;
    messageId = 0;
    // The two system texts go into one arg call, which fills both places at once; a percent sign
    // in the release text is then not taken for a place marker.
    messageText = QStringLiteral("このシステムでは起動できません。Linux %1.%2 以降と glibc %3.%4 "
                                 "以降が必要です（このシステム: Linux %5、glibc %6）。")
                      .arg(minKernelMajor)
                      .arg(minKernelMinor)
                      .arg(minGlibcMajor)
                      .arg(minGlibcMinor)
                      .arg(QString::fromLocal8Bit(name.release), QString::fromLocal8Bit(gnu_get_libc_version()));
    return false;
}

void GetMySysInfo(QString& text, bool withScreens)
{
    QTextStream out(&text);
    out << "Program: " << QString::fromStdU16String(key_Celvane_Title) << ' '
        << QString::fromStdU16String(key_Celvane_Version) << " (build "
        << (simdLevelName()[0] ? QString::fromStdU16String(simdLevelName()) : QStringLiteral("none")) << ")\n";
    out << "Processor: " << processorName() << ", " << std::thread::hardware_concurrency() << " threads, level "
        << cpuLevelName(currentCpuLevel()) << '\n';
    // Counts are in units of mem_unit bytes and are widened before the multiplication; the shift
    // by 20 turns bytes into MiB. freeram leaves out the page cache, so it is usually lower than
    // the free figure of chkFreeMemory.
    struct sysinfo info {};
    if (::sysinfo(&info) == 0)
        out << "Memory: " << (quint64(info.totalram) * info.mem_unit >> 20) << " MiB total, "
            << (quint64(info.freeram) * info.mem_unit >> 20) << " MiB free\n";
    out << "System: " << QSysInfo::prettyProductName() << ", kernel " << QSysInfo::kernelVersion() << ", glibc "
        << gnu_get_libc_version() << ", " << QSysInfo::currentCpuArchitecture() << '\n';
    out << "Qt: " << qVersion() << '\n';
    // The cast gives null for a console application or none at all, and the screen calls are then
    // skipped.
    if (withScreens && qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        out << "Display: " << QGuiApplication::platformName() << '\n';
        const auto screens = QGuiApplication::screens();
        for (int i = 0; i < screens.size(); ++i) {
            const QScreen* s = screens[i];
            out << "Screen " << i + 1 << ": " << s->size().width() << 'x' << s->size().height() << " @ "
                << s->devicePixelRatio() << "x, " << s->logicalDotsPerInch() << " dpi\n";
        }
    }
}

} // namespace Kestrova::OS

namespace Kestrova::OS {

namespace {
float dpiX = 1.0f;
float dpiY = 1.0f;
// While set, initDpiSettings leaves the two factors alone.
bool fixedDpi = false;
} // namespace

void initDpiSettings()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (fixedDpi || !screen)
        return;
    // A device pixel ratio of 1.5 at 120 logical DPI gives 1.5 * 120 / 96 = 1.875.
    const double ratio = screen->devicePixelRatio();
    dpiX = float(ratio * screen->logicalDotsPerInchX() / 96.0);
    dpiY = float(ratio * screen->logicalDotsPerInchY() / 96.0);
}

float dpiMulX() { return dpiX; }
float dpiMulY() { return dpiY; }

void setDpiMul(float x, float y)
{
    // Both factors must be positive to be fixed; otherwise both go back to 1.0.
    fixedDpi = x > 0 && y > 0;
    dpiX = fixedDpi ? x : 1.0f;
    dpiY = fixedDpi ? y : 1.0f;
}

void (*beepHook)() = nullptr;

void playBeep()
{
    if (beepHook)
        beepHook();
    else if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::beep();
}

} // namespace Kestrova::OS

namespace Kestrova::OS {

bool chkFreeMemory(std::uint64_t& total, std::uint64_t& free)
{
    QFile f(QStringLiteral("/proc/meminfo"));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // A few hundred bytes; the bound only keeps a strange file from costing.
    const QList<QByteArray> lines = f.read(1 << 16).split('\n');
    // Finds the line that starts with the key, colon included, and turns its kB figure into bytes:
    // "MemTotal: 16316412 kB" gives 16316412 * 1024 = 16708005888.
    auto figure = [&](const char* key, std::uint64_t& out) {
        const QByteArray name(key);
        for (const QByteArray& line : lines) {
            if (!line.startsWith(name))
                continue;
            bool ok = false;
            const std::uint64_t kib = line.mid(name.size()).trimmed().split(' ').value(0).toULongLong(&ok);
            if (ok)
                out = kib * 1024;
            return ok;
        }
        return false;
    };
    // Both figures are gathered here first, so that a missing second one leaves the caller's
    // values untouched.
    std::uint64_t t = 0, a = 0;
    if (!figure("MemTotal:", t) || !figure("MemAvailable:", a))
        return false;
    total = t;
    free = a;
    return true;
}

QString toDisplayString(std::uint64_t bytes)
{
    static const char* const units[] = {"KB", "MB", "GB", "TB"};
    if (bytes < 1024)
        return QString::number(bytes) + QStringLiteral(" B");
    double value = double(bytes) / 1024.0;
    int unit = 0;
    // Stops at TB, so larger counts stay in that unit: 2048 TiB shows as "2048.00 TB".
    while (value >= 1024.0 && unit < 3) {
        value /= 1024.0;
        ++unit;
    }
    return QString::number(value, 'f', unit >= 2 ? 2 : 1) + QLatin1Char(' ') + QLatin1String(units[unit]);
}

} // namespace Kestrova::OS
