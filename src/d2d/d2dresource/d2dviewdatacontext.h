// D2DViewDataContext: one image slot of a view data. It shows an image set
// (D2DViewBitmap): its own empty set while no file is attached, else a set
// of the process-wide registry viewBitmapRegistry, through which every slot of
// every document that shows one file shares one set: one image, one
// selection, one undo history. The last slot that lets go deletes the set.
//
// Registry keys are the paths the sets were made for, compared exactly (a
// case-sensitive file system holds "A.png" and "a.png" as two files).
// A holding slot keeps the file of its writable set locked against other
// programs; a preview's slot (holdsFile false) only reads the picture, so
// a set that previews alone show keeps no descriptor of its file.
// User-interface thread only.
#pragma once

#include "common/fos/wpath.h"
#include "d2d/d2dresource/d2dviewbitmap.h"
#include "lib/simd/coordinate/coordinate_i32x4.h"

#include <map>
#include <set>

namespace Kestrova {

class D2DViewDataContext {
public:
    explicit D2DViewDataContext(bool holdsFile = true);
    virtual ~D2DViewDataContext();
    D2DViewDataContext(const D2DViewDataContext&) = delete;
    D2DViewDataContext& operator=(const D2DViewDataContext&) = delete;

    // Makes the set of the path current (sharing a registered one); 6883.
    bool AttachImageSet(const fos::wpath_class& filePath);
    void ReleaseImageSet();
    // Attaches and loads unless the set holds an image already and no
    // reload is asked; 6832 (6898 empty path, 6899 missing file).
    bool OpenImage(const fos::wpath_class& filePath, const bool& reload);
    // Attaches the path and fills its set with a copy of source's image
    // unless it holds one already; 6832 (6907 source without image).
    bool OpenImageFrom(const D2DViewBitmap& source, const fos::wpath_class& filePath);
    // A new set under a made-up key ("C:\" + digits + ".png") with a copy
    // of the image; the key never names a file that is read or written.
    bool LoadFromBitmap(const ImgBase32& bitmap);

    // True with the size when the path's registered set holds an image.
    static bool GetOpenImageSize(const fos::wpath_class& filePath, SIMD::Size& size);
    // Reads the registered sets of these paths again from disk.
    static void ReloadImages(const std::set<fos::wpath_class>& paths);
    static void ReloadImage(const fos::wpath_class& filePath);

    D2DViewBitmap& current() { return *currentSet; }
    const D2DViewBitmap& current() const { return *currentSet; }
    bool isEmpty() const { return currentSet == &emptySet; }

    D2DViewBitmap emptySet;
    D2DViewBitmap* currentSet;
    const bool holdsFile;
};

extern std::map<fos::wpath_class, D2DViewBitmap*> viewBitmapRegistry;

} // namespace Kestrova
