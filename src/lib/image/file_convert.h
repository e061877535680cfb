// Image::FileConvert: converts image files into other image files through
// the wrappers. The single-file conversions read frame 0 of a file into a
// 32-bit wrapper and write it, its alpha channel as an 8-bit mask, or the
// image laid over a background colour, in the bits, encode and compression
// type of an Image::SaveStyle. The page operations gather images, one a
// call, that SavePages writes as one file (a TIFF keeps them as pages, a
// PSD as layers); ConvertLayers reads every frame of a file as one page,
// named by the frame's comment (else "Layer " and its number).
//
// A conversion answers true on success, leaving path and errorText empty
// and phase 0; on failure it answers false and keeps the file it was
// reading or writing (path), the message (errorText) and the step it was in
// (phase: 1 started, 3 reading, 4 writing, 6 laying over a background,
// 7 inverting). One thread at a time.
#pragma once

#include "common/file/file.h"
#include "common/fos/wpath.h"
#include "common/property/save_format.h"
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

    // The image, its alpha inverted when invertAlpha is set.
    bool Convert(const fos::wpath_class& source, const fos::wpath_class& target, bool invertAlpha,
                 const SaveStyle& style);
    // The 8-bit mask made from the alpha channel, inverted when asked.
    bool ConvertAlpha(const fos::wpath_class& source, const fos::wpath_class& target, bool invert,
                      const SaveStyle& style);
    // The mask to maskTarget first, then the image to target; a failure
    // after the mask was written leaves the mask file.
    bool ConvertWithMask(const fos::wpath_class& source, const fos::wpath_class& target,
                         const fos::wpath_class& maskTarget, bool invert, const SaveStyle& style,
                         const SaveStyle& maskStyle);
    // The image over opaque white, or over colour (packed B, G, R, A; 0
    // leaves the image as it is).
    bool ConvertOnWhite(const fos::wpath_class& source, const fos::wpath_class& target, const SaveStyle& style);
    bool ConvertOnColor(const fos::wpath_class& source, const fos::wpath_class& target, const std::uint32_t& colour,
                        const SaveStyle& style);
    // Every frame of source as one named page of target.
    bool ConvertLayers(const fos::wpath_class& source, const fos::wpath_class& target);

    // Appends the image of source as a page (over white, over colour). A
    // page whose load failed stays without an image, and SavePages leaves
    // it out.
    bool AddPage(const fos::wpath_class& source);
    bool AddPageOnWhite(const fos::wpath_class& source);
    bool AddPageOnColor(const fos::wpath_class& source, const std::uint32_t& colour);
    bool AddPageFromDIB(HGLOBAL hDIB);
    // Writes the pages that hold an image as one file with encodeOption as
    // it stands, then drops every page; without pages false (nothing
    // written, errorText empty). Pages of another size than the first are
    // not written: their sources are in leftOutPages afterwards.
    bool SavePages(const fos::wpath_class& target);
    void ClearPages();

    fos::wpath_class path;
    QString errorText;
    std::int32_t phase = 0;
    ImgOption loadOption;
    WIC::EncodeBitmapOption encodeOption;
    // The folder every written file is kept in (WIC::EncodeBitmapToFile):
    // a write below it never goes through a link; File::Bound::usersOwnFile()
    // for a file of the user's own, in no cut. Unset, every write is refused.
    File::Bound within = File::Bound::none();
    std::vector<std::unique_ptr<ViewBitmap>> pages;
    std::vector<fos::wpath_class> leftOutPages;

private:
    void start();
    void succeed();
    // One conversion or page operation: start, body in the ladder, and
    // the end state of a success.
    template <class Body>
    bool run(const fos::wpath_class& source, int line, Body&& body);
    bool LoadSource(ViewBitmap& bitmap, const fos::wpath_class& source);
    bool FillBackground(ViewBitmap& bitmap, const std::uint32_t& colour);
    bool InvertAlpha(ViewBitmap& bitmap);
    bool InvertMask(ViewBitmap8& mask);
    bool MakeMask(ViewBitmap& bitmap, ViewBitmap8& mask, bool invert);
    template <class Wrapper>
    void Write(Wrapper& bitmap, const fos::wpath_class& target, const SaveStyle& style);
    bool AddPageFrom(const fos::wpath_class& source, const std::uint32_t* colour);

    // The file each page came from, beside pages.
    std::vector<fos::wpath_class> pageSources_;
};

} // namespace Kestrova::Image
