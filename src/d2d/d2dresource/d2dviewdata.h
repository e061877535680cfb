// D2DViewData: the ordered, never empty list of image slots behind one
// window (D2DViewDataContext each). A document uses one slot; the preview
// windows and panes hold several; composing data (the time sheet) draws
// every slot as a layer, slot 0 at the bottom. The data owns its slots,
// never an image set: the slots share the sets by path. A preview's data
// (holdsFiles false) makes slots that keep no lock on their files.
#pragma once

#include "common/fos/wpath.h"
#include "d2d/d2dresource/d2dviewdatacontext.h"
#include "lib/simd/coordinate/coordinate_i32x4.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

namespace Kestrova {

class D2DViewData {
public:
    explicit D2DViewData(const bool& compose, bool holdsFiles = true);
    virtual ~D2DViewData();
    D2DViewData(const D2DViewData&) = delete;
    D2DViewData& operator=(const D2DViewData&) = delete;

    // One empty slot again, current index 0.
    void Reset();
    // Adds the file as a slot (the only slot while it is empty); 6882.
    bool AddImage(const fos::wpath_class& filePath);
    // Refused (6900) while the current set holds an image.
    bool LoadImage(const fos::wpath_class& filePath);
    // The current slot reads the file again, loaded or not.
    bool ReopenImage(const fos::wpath_class& filePath);
    bool LoadImageFromBitmap(const ImgBase32& bitmap);
    // Shows the picture of filePath as a separate set keyed by copyPath
    // (empty: the stem + "$$$" + the extension beside the file).
    bool LoadImageCopy(const fos::wpath_class& filePath, const fos::wpath_class& copyPath, const bool& addSlot);
    bool RestoreImage(const fos::wpath_class& filePath);
    bool SaveImage();
    bool SaveImageAs(const fos::wpath_class& filePath);
    // Writes a line or paint image's pixels to the path; the set is not
    // touched (its path, times and undo stay).
    bool ExportCurrentImage(const fos::wpath_class& filePath);
    void GetImagePaths(std::vector<fos::wpath_class>& paths) const;
    void GetImageTitles(QStringList& titles) const;
    void SetComposeSize(const SIMD::Size& size);

    // The slot in use; throws std::out_of_range when currentIndex is
    // beyond the slots.
    D2DViewDataContext& currentContext();
    const D2DViewDataContext& currentContext() const;
    D2DViewBitmap& currentSet() { return currentContext().current(); }
    const D2DViewBitmap& currentSet() const { return currentContext().current(); }

    const bool isCompose_;
    const bool holdsFiles_;
    std::int32_t composeKind = 3;
    SIMD::Size composeSize;
    std::uint32_t currentIndex = 0;
    std::vector<std::unique_ptr<D2DViewDataContext>> contexts;

private:
    // Drops the slot added for a failed call and restores the index.
    void dropAddedSlot(std::uint32_t previousIndex);
};

} // namespace Kestrova
