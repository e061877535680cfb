// What the import wizard's pages ask of the wizard's preview window
// (ImportPreviewDlg): shown or hidden, a drawing file, a composed picture,
// or nothing.
#pragma once

#include "common/fos/wpath.h"

#include <QString>

namespace Kestrova {

struct GUID;

class ViewBitmap;

class ImportPreview {
public:
    virtual ~ImportPreview() = default;
    virtual bool IsVisible() const = 0;
    virtual void SetVisible(bool visible) = 0;
    // vendor: the decoder vendor to prefer, or none.
    virtual void ShowFile(const fos::wpath_class& path, const GUID* vendor) = 0;
    virtual void ShowBitmap(const ViewBitmap& bitmap, const QString& title) = 0;
    virtual void Clear() = 0;
};

} // namespace Kestrova
