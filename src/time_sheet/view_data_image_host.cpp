/*
 * Lists, replaces and sizes the images shown through viewData_, and keeps cache_ in order of use,
 * with the entry due to be dropped first at the front. The host owns neither: both are references
 * that must outlive it.
 */
#include "time_sheet/view_data_image_host.h"

namespace Kestrova {

std::vector<fos::wpath_class> ViewDataImageHost::ShownImagePaths() const
{
    std::vector<fos::wpath_class> paths;
    // A null or empty context still gives an empty path, so entry i of the result belongs to
    // contexts[i].
    for (const auto& context : viewData_.contexts)
        paths.push_back(context && !context->isEmpty() ? context->current().path : fos::wpath_class());
    return paths;
}

void ViewDataImageHost::ShowImages(const std::vector<fos::wpath_class>& paths)
{
    viewData_.Reset();
    for (const fos::wpath_class& path : paths)
        viewData_.AddImage(path);
}

void ViewDataImageHost::SetSheetSize(const SIMD::Size& size) { viewData_.SetComposeSize(size); }

fos::wpath_class ViewDataImageHost::CachedPath(std::size_t index) const
{
    const D2DViewDataContext& context = *cache_[index];
    return context.isEmpty() ? fos::wpath_class() : context.current().path;
}

void ViewDataImageHost::MoveCachedToBack(std::size_t index)
{
    // Only the pointer moves, so the image stays open. With A, B, C cached, index 0 leaves B, C,
    // A.
    auto context = std::move(cache_[index]);
    cache_.erase(cache_.begin() + std::ptrdiff_t(index));
    cache_.push_back(std::move(context));
}

bool ViewDataImageHost::OpenCached(const fos::wpath_class& path)
{
    auto context = std::make_unique<D2DViewDataContext>();
    if (!context->OpenImage(path, false))
        return false;
    cache_.push_back(std::move(context));
    return true;
}

bool ViewDataImageHost::GetOpenImageSize(const fos::wpath_class& path, SIMD::Size& size) const
{
    return D2DViewDataContext::GetOpenImageSize(path, size);
}

} // namespace Kestrova
