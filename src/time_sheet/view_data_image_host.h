// ViewDataImageHost: TimeSheetImageHost on a composing D2DViewData and a
// cache of opened image contexts (front oldest), for the document's frame
// picture and for the movie renderer's own view data.
#pragma once

#include "d2d/d2dresource/d2dviewdata.h"
#include "time_sheet/time_sheet_data.h"

#include <deque>
#include <memory>

namespace Kestrova {

class ViewDataImageHost : public TimeSheetImageHost {
public:
    using Cache = std::deque<std::unique_ptr<D2DViewDataContext>>;
    ViewDataImageHost(D2DViewData& viewData, Cache& cache) : viewData_(viewData), cache_(cache) {}

    std::vector<fos::wpath_class> ShownImagePaths() const override;
    void ShowImages(const std::vector<fos::wpath_class>& paths) override;
    void SetSheetSize(const SIMD::Size& size) override;
    std::size_t CachedCount() const override { return cache_.size(); }
    fos::wpath_class CachedPath(std::size_t index) const override;
    void MoveCachedToBack(std::size_t index) override;
    bool OpenCached(const fos::wpath_class& path) override;
    void DropOldestCached() override { cache_.pop_front(); }
    bool GetOpenImageSize(const fos::wpath_class& path, SIMD::Size& size) const override;

private:
    D2DViewData& viewData_;
    Cache& cache_;
};

} // namespace Kestrova
