// The class library's region object, on the region layer of os (no Qt
// class): owns one region handle or none, and frees it when it goes.
// Move-only; distinct objects may be used on different threads at once.
#pragma once

#include "os/region/region.h"

class CRgn {
public:
    CRgn() = default;
    CRgn(const CRgn&) = delete;
    CRgn& operator=(const CRgn&) = delete;
    CRgn(CRgn&& other) noexcept : handle_(other.Detach()) {}
    CRgn& operator=(CRgn&& other) noexcept;
    ~CRgn() { DeleteObject(); }

    // Each create call makes a new region and, on success, frees the one
    // held before; on failure the object keeps what it held and errno
    // tells why.
    bool CreateRectRgn(int left, int top, int right, int bottom);
    bool CreateEllipticRgn(int left, int top, int right, int bottom);
    bool CreatePolygonRgn(const POINT* points, int count, int fillMode);
    // From region data of size bytes (ExtCreateRegion).
    bool CreateFromData(const XFORM* transform, int size, const RGNDATA* data);

    // This region = source1 op source2; this must hold a region (else
    // ERROR) and may be one of the sources.
    int CombineRgn(const CRgn* source1, const CRgn* source2, int mode);
    int CopyRgn(const CRgn* source);
    int GetRgnBox(RECT* rect) const;
    // The region data, as GetRegionData; 0 without a region.
    int GetRegionData(RGNDATA* data, int size) const;

    // Takes ownership of handle, freeing the region held before; false for
    // a null handle (nothing changes).
    bool Attach(HRGN handle);
    // Gives up the handle without freeing it.
    HRGN Detach();
    // Frees the region; false when there was none.
    bool DeleteObject();

    HRGN GetSafeHandle() const { return handle_; }
    operator HRGN() const { return handle_; }

private:
    bool take(HRGN handle);

    HRGN handle_ = nullptr;
};
