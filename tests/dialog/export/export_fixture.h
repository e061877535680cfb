// A cut for the export tests: cel images in the cel tree as three-page
// TIFFs (pages named "line", "paint", "cel"; the left half opaque, the
// right half transparent), the cut's "Export.ini" settings, a worker run to
// its end, and readers of the outputs.
#pragma once

#include "common/file/file.h"
#include "common/property/export_settings.h"
#include "common/strings/text.h"
#include "common/wic/wic.h"
#include "dialog/export/export_thread.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <thread>

namespace ExportTest {

using namespace Kestrova;
using Kestrova::to_wstring;

class ExportCut {
public:
    ExportCut() { File::makeFolder(cut(), File::Bound::usersOwnFile()); }

    fos::wpath_class cut() const { return fos::wpath_class(dir_.path()) / "cut"; }
    fos::wpath_class output() const { return cut() / "_Export"; }
    fos::wpath_class celFile(const char* folder, const char* name) const { return cut() / "_Cell" / folder / name; }

    void cel(const char* folder, const char* name, std::uint32_t width = 8, std::uint32_t height = 6) const
    {
        const fos::wpath_class path = celFile(folder, name);
        File::makeFolder(path.parent_path(), File::Bound::usersOwnFile());
        std::vector<std::uint32_t> words(std::size_t(width) * height);
        for (std::uint32_t y = 0; y < height; ++y)
            for (std::uint32_t x = 0; x < width; ++x)
                words[y * width + x] = x < width / 2 ? 0xFFCC3311u : 0u;
        std::vector<WIC::BitmapData> pages;
        for (const char* page : {"line", "paint", "cel"})
            pages.push_back({width * 4, std::uint32_t(words.size() * 4),
                             reinterpret_cast<const std::uint8_t*>(words.data()), QString::fromLatin1(page)});
        WIC::EncodeBitmapToFile(path, width, height, pages, GUID_WICPixelFormat32bppBGRA, GUID_WICPixelFormatDontCare,
                                nullptr, false, File::Bound::usersOwnFile());
    }
    // A cel file that is no image.
    void brokenCel(const char* folder, const char* name) const
    {
        const fos::wpath_class path = celFile(folder, name);
        File::makeFolder(path.parent_path(), File::Bound::usersOwnFile());
        QFile f(path.toQString());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not an image");
    }

    Export::Settings settings(Export::Settings::Mode mode, std::int32_t format = 0) const
    {
        Export::Settings s(cut() / "Export.ini");
        s.setIndex(format);
        s.setMode(mode);
        return s;
    }

private:
    QTemporaryDir dir_;
};

// What one run of a worker gave.
struct RunResult {
    std::uint64_t queued = 0;
    std::deque<QString> log;
    std::deque<fos::wpath_class> written;
    std::deque<QString> errors;
    std::uint64_t remaining = 0;
};

inline bool waitIdle(const Export::Thread& worker)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!worker.IsIdle())
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

inline RunResult runExport(const Export::Settings& settings)
{
    RunResult r;
    Export::Thread worker(3);
    EXPECT_TRUE(worker.Start());
    r.queued = worker.AddJobs(settings);
    EXPECT_TRUE(waitIdle(worker));
    r.remaining = worker.GetRemaining();
    worker.Stop();
    worker.TakeLog(r.log, r.written);
    worker.TakeErrors(r.errors);
    return r;
}

// The number of layers of a PSD file: after the header, the colour mode
// data and the image resources, the layer section's count.
inline int psdLayerCount(const fos::wpath_class& path)
{
    QFile f(path.toQString());
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray b = f.readAll();
    if (!b.startsWith("8BPS"))
        return -1;
    const auto be32 = [&](qsizetype at) {
        return at + 4 <= b.size()
                   ? std::uint32_t(std::uint8_t(b[at])) << 24 | std::uint32_t(std::uint8_t(b[at + 1])) << 16 |
                         std::uint32_t(std::uint8_t(b[at + 2])) << 8 | std::uint8_t(b[at + 3])
                   : 0u;
    };
    qsizetype at = 26;
    at += 4 + be32(at); // colour mode data
    at += 4 + be32(at); // image resources
    at += 4;            // layer and mask information length
    at += 4;            // layer information length
    if (at + 2 > b.size())
        return -1;
    return std::abs(std::int16_t(std::uint16_t(std::uint8_t(b[at])) << 8 | std::uint8_t(b[at + 1])));
}

inline std::uint32_t frameCount(const fos::wpath_class& path)
{
    WIC::Data data;
    WIC::GetFileInfo(data, path, 0);
    return data.frameCount;
}

} // namespace ExportTest
