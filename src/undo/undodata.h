// One undo step: the XOR of an edited image after and before one edit over
// the changed rectangle, kept in a memory section or an unnamed temporary
// file (SharedFile) and mapped only while it is written or applied.
// Applying it XORs the difference back, so one operation undoes and redoes
// the step; capturing and applying both leave old_ equal to cur_ inside the
// rectangle. Stored bytes: height rows of width × 4 bytes, top row first,
// then 4 bytes never written (zero).
#pragma once

#include "lib/image/view_bitmap.h"
#include "lib/simd/coordinate/coordinate_i32x4.h"
#include "undo/shared_file.h"

#include <QString>

#include <cstdint>
#include <ctime>

namespace Kestrova {

enum class UndoStorage : std::int32_t { None = 0, PageFile = 1, TempFile = 2 };

class UndoData {
public:
    // timeBefore_ = *changeTime; timeAfter_ = now, also stored there.
    UndoData(ViewBitmap* current, ViewBitmap* previous, std::int64_t* changeTime, const SIMD::Rect& rect);
    UndoData(const UndoData&) = delete;
    UndoData& operator=(const UndoData&) = delete;
    virtual ~UndoData();

    bool Capture();
    HRESULT SaveShared(const bool& usePageFile, ViewBitmap* source);
    HRESULT Save(SharedFile& shared, ViewBitmap* source);
    bool Apply();
    HRESULT LoadShared(ViewBitmap* target);
    bool ConvertStorage();
    void Close();
    bool IsValid();
    QString TakeLog();

    // The storage the settings choose: memory sections when undoInMemory
    // is on or undoFolder is empty.
    static bool UsePageFile();

    std::int64_t timeBefore_;
    std::int64_t timeAfter_;
    SIMD::Rect rect_;
    ViewBitmap* cur_;
    ViewBitmap* old_;
    UndoStorage storage_ = UndoStorage::None;
    std::uint64_t mem_size_ = 0;
    std::int64_t bytesPerLine_ = 0;
    std::int64_t bytesBitmap_ = 0;
    SharedFile shared_;
    QString log_;
    bool unchanged_ = false;

private:
    // Whether the passes share the rectangle out over the workers.
    bool parallelStep() const;
    void AddLog(int line, const QString& text);
    void AddLog(int line, HRESULT hr);
    HRESULT SaveView(SharedView& view, ViewBitmap* source);
    HRESULT WriteImage(SIMD::Raster::ImageARGB32& storage, ViewBitmap* source);
    HRESULT LoadView(SharedView& view, ViewBitmap* target);
    HRESULT ApplyImage(SIMD::Raster::ImageARGB32& difference, ViewBitmap* target);
};

} // namespace Kestrova
