/*
 * Each region is created by the region layer and passed through take and Attach, so handle_ is
 * replaced in one place and the old region is freed only when a new handle exists. The object
 * holds one handle or null, and whichever object holds it frees it.
 */
#include "afx/draw/rgn.h"

#include <cerrno>

CRgn& CRgn::operator=(CRgn&& other) noexcept
{
    if (this != &other) {
        HRGN handle = other.Detach();
        // Attach refuses null, so a move from an empty object has to free this one's region
        // explicitly.
        if (!Attach(handle))
            DeleteObject();
    }
    return *this;
}

bool CRgn::take(HRGN handle)
{
    if (!handle)
        return false;
    // A null handle has already returned, so a failed create leaves the held region alone.
    Attach(handle);
    return true;
}

bool CRgn::CreateRectRgn(int left, int top, int right, int bottom)
{
    return take(::CreateRectRgn(left, top, right, bottom));
}

bool CRgn::CreateEllipticRgn(int left, int top, int right, int bottom)
{
    return take(::CreateEllipticRgn(left, top, right, bottom));
}

bool CRgn::CreatePolygonRgn(const POINT* points, int count, int fillMode)
{
    return take(::CreatePolygonRgn(points, count, fillMode));
}

bool CRgn::CreateFromData(const XFORM* transform, int size, const RGNDATA* data)
{
    if (size < 0) {
        errno = EINVAL;
        return false;
    }
    return take(::ExtCreateRegion(transform, std::uint32_t(size), data));
}

int CRgn::CombineRgn(const CRgn* source1, const CRgn* source2, int mode)
{
    return ::CombineRgn(handle_, source1 ? source1->handle_ : nullptr, source2 ? source2->handle_ : nullptr, mode);
}

int CRgn::CopyRgn(const CRgn* source) { return CombineRgn(source, nullptr, RGN_COPY); }

int CRgn::GetRgnBox(RECT* rect) const { return ::GetRgnBox(handle_, rect); }

int CRgn::GetRegionData(RGNDATA* data, int size) const
{
    if (size < 0) {
        errno = EINVAL;
        return 0;
    }
    return int(::GetRegionData(handle_, std::uint32_t(size), data));
}

bool CRgn::Attach(HRGN handle)
{
    if (!handle)
        return false;
    // Attaching the handle already held must not free it.
    if (handle != handle_) {
        ::DeleteObject(handle_);
        handle_ = handle;
    }
    return true;
}

HRGN CRgn::Detach()
{
    HRGN handle = handle_;
    handle_ = nullptr;
    return handle;
}

// Detaching first leaves handle_ null, so a second call cannot free the same region.
bool CRgn::DeleteObject() { return ::DeleteObject(Detach()); }
