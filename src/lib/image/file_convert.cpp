#include "lib/image/file_convert.h"

#include "common/error/ladder.h"

namespace Kestrova::Image {

namespace {

constexpr const char* sourceName = "fileconvert";

} // namespace

FileConvert::FileConvert() { loadOption.vendor = &GUID_VendorMicrosoft; }

FileConvert::~FileConvert() { ClearPages(); }

void FileConvert::start()
{
    path.clear();
    errorText.clear();
    phase = 1;
}

void FileConvert::succeed()
{
    path.clear();
    errorText.clear();
    phase = 0;
}

bool FileConvert::ConvertLayers(const fos::wpath_class& source, const fos::wpath_class& target)
{
    start();
    bool written = false;
    RunInErrorLadder(errorText, {sourceName, __LINE__, QString(), source.toQString()}, [&] {
        ClearPages();
        phase = 3;
        path = source;
        // Frame 0 is always read; it tells how many frames follow.
        for (std::uint32_t i = 0, n = 1; i < n; ++i) {
            ViewBitmap* page = pages.emplace_back(std::make_unique<ViewBitmap>()).get();
            WIC::Data data;
            WIC::GetFileInfo(data, source, i, loadOption.vendor, loadOption.factory);
            page->LoadBitmapSource(data.source.get(), &loadOption, nullptr);
            QString comment;
            page->SetPath(WIC::ReadComment(data, comment) ? comment : QStringLiteral("Layer %1").arg(i + 1));
            if (i == 0)
                n = data.frameCount;
        }
        written = SavePages(target);
    });
    if (written)
        succeed();
    return written;
}

bool FileConvert::SavePages(const fos::wpath_class& target)
{
    path.clear();
    errorText.clear();
    phase = 4;
    path = target;
    if (pages.empty())
        return false;
    const bool ok = RunInErrorLadder(errorText, {sourceName, __LINE__, QString(), target.toQString()}, [&] {
        std::vector<ImgBase32*> valid;
        for (const auto& page : pages)
            if (page->HasBitmap())
                valid.push_back(page.get());
        SaveBitmaps(target, valid, 0, &encodeOption, nullptr, nullptr);
    });
    if (!ok)
        return false;
    ClearPages();
    succeed();
    return true;
}

void FileConvert::ClearPages() { pages.clear(); }

} // namespace Kestrova::Image
