// Loading a drawing's source files into one composited scan, and saving a
// finished paint or line image into the cut with the main window told
// before and after an existing file is replaced.
#include "dialog/import/data/import_data.h"

#include "common/cut/cut_path.h"
#include "common/error/ladder.h"
#include "common/file/file.h"
#include "common/fos/wpath.h"
#include "common/strings/text.h"
#include "common/wic/wic.h"
#include "dialog/import/data/import_progress.h"
#include "dialog/import/data/import_run.h"
#include "dialog/import/data/import_vendor.h"
#include "frame_window/mainframe.h"
#include "lib/image/view_bitmap.h"
#include "lib/simd/image/class/combine_min.h"

#include "afx/cmd/message_types.h"
#include "afx/wnd/wnd.h"
#include "resource_ids.h"

#include <QUuid>

#include <filesystem>
#include <memory>

namespace Kestrova {

namespace {

// LoadDrawingImage decodes the first source file of a drawing and merges the further ones into it;
// SaveDrawingImage clears the way for a target and encodes it. Both gather error text locally
// inside the error ladder and add it to the progress afterwards. Their result is a flag set as the
// last step, so an early return and a throw both give false. Loading also works without a
// progress, while saving needs the run parameters with their folder lock. In saving, the order of
// folder, read-only check, release message, trash and write matters.
constexpr const char* kBmpTag = "importdata_bmp";
constexpr const char* kBmpSource = "src\\dialog\\import\\data\\importdata_bmp";

// A null progress makes this do nothing, so the loader can log without testing each time.
void logTo(ImportProgress* progress, std::uint32_t number)
{
    if (progress)
        progress->log(kBmpTag, number);
}

using Vendor = ImportVendorGuid;

ImgOption loadOption(IWICImagingFactory* factory)
{
    ImgOption option;
    option.viewMode = 3;
    option.fillImage = true;
    option.factory = factory;
    return option;
}

// The regular files at path or differing from it only in letter case.
std::vector<fos::wpath_class> existingTargets(const fos::wpath_class& path)
{
    std::vector<fos::wpath_class> found;
    // Both names are compared in upper case, so looking for a.png also finds A.PNG.
    const QString wanted = path.leaf().str().toUpper();
    std::error_code ec;
    // The error_code forms do not throw on a file system error: a folder that cannot be listed
    // ends the loop, and what was found so far is returned.
    for (std::filesystem::directory_iterator it(path.parent_path().path(), ec), end; !ec && it != end;
         it.increment(ec)) {
        const fos::wpath_class entry(it->path());
        if (entry.leaf().str().toUpper() == wanted && fos::is_regular(entry))
            found.push_back(entry);
    }
    return found;
}

} // namespace

// cell and entry must not be null, as both are dereferenced. A false result can leave a partly
// merged image behind when the job was stopped, so the caller has to go by the result and not by
// the image.
bool ImportData::LoadDrawingImage(ViewBitmap& image, const std::int32_t* cell, const std::int32_t* entry,
                                  ImportProgress* progress, IWICImagingFactory* factory)
{
    QString title = progress ? progress->prefix() : QString();
    // Without a progress there is no prefix, so the title for error messages is made from the
    // paint path.
    if (!progress)
        RunInErrorLadder(title, {kBmpSource, 559, {}, {}},
                         [&] { title = CutPath::toTitle(data.GetPaintPath(*cell, *entry)).str(); });
    QString errorText;
    fos::wpath_class reading;
    bool done = false;
    const bool ran = RunInErrorLadder(errorText, {kBmpSource, 559, title, {}}, [&] {
        logTo(progress, 510);
        if (progress)
            progress->SetStatus(11584);
        // The old bitmap goes first, so a drawing without sources ends with an empty image and not
        // with the previous one.
        if (image.HasBitmap())
            image.Destroy(true);
        std::vector<ImportFileRef> files;
        data.CollectSourcePaths(files, *cell, *entry);
        // No source files gives false without an error text.
        if (files.empty())
            return;
        if (progress && !progress->goOn())
            return;
        logTo(progress, 525);
        ImgOption option = loadOption(factory);
        WIC::Data info;
        reading = files.front().path;
        const Vendor firstVendor(files.front().vendor);
        // This failure returns instead of throwing: errorText still reaches the progress below,
        // but checkpoint 562 is not written.
        if (!WIC::GetFileInfo(info, reading, errorText, firstVendor.get(), factory)) {
            logTo(progress, 530);
            return;
        }
        image.LoadBitmapSource(info.source.get(), &option, nullptr);
        logTo(progress, 540);
        // Starts at 1, as the first file is already in image. The stop check is repeated for each
        // further file.
        for (std::size_t i = 1; i < files.size(); ++i) {
            if (progress && !progress->goOn())
                return;
            reading = files[i].path;
            const Vendor vendor(files[i].vendor);
            WIC::Data more;
            if (!WIC::GetFileInfo(more, reading, errorText, vendor.get(), factory)) {
                // A merge lacking one of its files must not pass for the whole drawing, so the
                // image is dropped.
                image.Destroy(true);
                logTo(progress, 548);
                return;
            }
            // Each further file gets a bitmap of its own and is then merged: the colours 0x80C0FF
            // and 0xA04020 give 0x804020.
            ViewBitmap slip;
            ImgOption slipOption = loadOption(factory);
            slip.LoadBitmapSource(more.source.get(), &slipOption, nullptr);
            // Darker wins in each colour byte; the larger size is kept.
            SIMD::Raster::resizeCombineMin(image.image, slip.image, 0x00FFFFFFu);
            // The merge works on the inner image directly, so the change is marked by hand.
            image.image.changed() = true;
        }
        reading.clear();
        logTo(progress, 556);
        done = true;
    });
    if (!ran)
        logTo(progress, 562);
    // Appended, so messages already in the progress stay. Without a progress the text is dropped.
    if (!errorText.isEmpty() && progress)
        progress->errorText() += errorText;
    return done;
}

bool ImportData::SaveDrawingImage(ViewBitmap& image, const bool* line, ImportRunParams& params,
                                  IWICImagingFactory* factory)
{
    (void)factory;
    ImportProgress& progress = params.progress;
    const bool isLine = *line;
    QString errorText;
    bool done = false;
    fos::wpath_class path;
    const bool ran = RunInErrorLadder(errorText, {kBmpSource, 621, progress.prefix(), {}}, [&] {
        progress.log(kBmpTag, 575);
        progress.SetStatus(isLine ? 11632 : 11696);
        path =
            isLine ? data.GetLinePath(*params.cell, *params.number) : data.GetPaintPath(*params.cell, *params.number);
        if (path.empty())
            throw "!path";
        const fos::wpath_class folder = path.parent_path();
        bool folderExisted = fos::is_directory(folder);
        if (!folderExisted) {
            std::lock_guard<std::mutex> hold(*params.folderLock);
            // Asked again under the lock: of two threads that both found the folder missing, the
            // second now sees it made and does not create it again.
            folderExisted = fos::is_directory(folder);
            if (!folderExisted && !File::makeFolder(folder, data.bound())) {
                // This path returns without a throw, so it writes its message itself and the
                // general failure text below is not added.
                progress.errorText() += folder.toQString() + to_wstring(4289) + QStringLiteral("\n");
                return;
            }
        }
        // A folder just made here holds no older images, so the search for targets is skipped.
        if (folderExisted) {
            // There can be several targets that differ only in case. All are checked for read-only
            // before the first goes to the trash, so one protected file keeps the others in place
            // too.
            const std::vector<fos::wpath_class> targets = existingTargets(path);
            // A protected image is never replaced.
            for (const fos::wpath_class& target : targets)
                if (File::isReadOnly(target)) {
                    errorText += target.toQString() + QStringLiteral(" : ") + to_wstring(IDS_IMPORT_CEL_CHECKED) +
                                 QStringLiteral("\n");
                    throw "read-only target";
                }
            // Sent and not posted, so the window has handled the message before the files are
            // moved.
            if (!targets.empty() && params.window)
                params.window->SendMessage(WM_RELEASE_FILE, 0, 0,
                                           std::make_unique<PathsPayload>(path.toQString().toStdU16String()));
            // The user is told replaced images go to the trash: a target
            // the trash refuses fails the drawing, nothing is written.
            for (const fos::wpath_class& target : targets)
                if (!File::goTrash(target, data.bound())) {
                    errorText += target.toQString() + QStringLiteral("\n");
                    throw "!goTrash";
                }
        }
        WIC::EncodeBitmapOption encoder;
        encoder.encodeType = 8;
        encoder.compressionType = 4;
        // One filter for every row: the trial of all five per row cost more
        // than the deflate itself. Up suits the flat colour areas of paint
        // and none the grey lines on white; both gave files as small as or
        // smaller than the per-row choice on A4 scans.
        encoder.pngFilter = std::int32_t(isLine ? WIC::PngFilter::None : WIC::PngFilter::Up);
        // One channel is enough for a grey or black line: 0xFF404040 is stored as 0x40 in an 8-bit
        // image. Paint needs its colours and is saved with 24 bits.
        if (isLine) {
            ViewBitmap8 grey;
            grey.Create(image.image.source().size(), nullptr);
            SIMD::Raster::ImageARGB32::extractBlue(image.image, grey.image);
            SaveBitmap8(&grey, path, 8, &encoder, nullptr, nullptr, data.bound());
        } else {
            SaveBitmap(&image, path, 24, &encoder, nullptr, nullptr, data.bound());
        }
        // Announced only if the file is really there, and posted, so the save does not wait for
        // the window.
        if (params.window && fos::is_regular(path))
            params.window->PostMessage(WM_FILE_CHANGED, 0, 0,
                                       std::make_unique<PathsPayload>(path.toQString().toStdU16String()));
        progress.log(kBmpTag, 618);
        done = true;
    });
    // Reached after a throw: the general line for line or paint image comes first, then the
    // details gathered in errorText, set off from older messages by a line break.
    if (!ran) {
        QString& text = progress.errorText();
        if (!text.isEmpty())
            text += QStringLiteral("\n");
        text += to_wstring(isLine ? 11767 : 11768) + QStringLiteral("\n");
        if (!errorText.isEmpty())
            text += errorText + QStringLiteral("\n");
        progress.log(kBmpTag, 633);
    }
    return done;
}

} // namespace Kestrova
