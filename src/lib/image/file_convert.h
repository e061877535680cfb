// Image::FileConvert: converts image files into other image files through
// the wrappers. ConvertLayers reads every frame of a file as one page,
// named by the frame's comment (else "Layer " and its number), and writes
// the pages as one file (a TIFF keeps them as pages, a PSD as layers).
//
// A conversion answers true on success, leaving path and errorText empty
// and phase 0; on failure it answers false and keeps the file it was
// reading or writing (path), the message (errorText) and the step it was in
// (phase: 1 started, 3 reading, 4 writing). One thread at a time.
#pragma once

#include "common/fos/wpath.h"
#include "common/wic/wic.h"
#include "lib/image/view_bitmap.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace Kestrova::Image {

class FileConvert {
public:
    FileConvert();
    virtual ~FileConvert();
    FileConvert(const FileConvert&) = delete;
    FileConvert& operator=(const FileConvert&) = delete;

    // Every frame of source as one named page of target.
    bool ConvertLayers(const fos::wpath_class& source, const fos::wpath_class& target);
    // Writes the pages that hold an image as one file, then drops every
    // page; without pages false (nothing written, errorText empty).
    bool SavePages(const fos::wpath_class& target);
    void ClearPages();

    fos::wpath_class path;
    QString errorText;
    std::int32_t phase = 0;
    ImgOption loadOption;
    WIC::EncodeBitmapOption encodeOption;
    std::vector<std::unique_ptr<ViewBitmap>> pages;

private:
    void start();
    void succeed();
};

} // namespace Kestrova::Image
