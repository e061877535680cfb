// What the import wizard's pages ask of the wizard's preview window: shown
// or hidden, a drawing file, a composed picture, or nothing. The wizard
// owns one; ImportPreviewHook is the stand-in the wizard holds until its
// preview dialog is built, which keeps only the visibility the pages set.
#pragma once

#include "common/fos/wpath.h"

#include <QString>

struct GUID;

namespace Kestrova {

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

class ImportPreviewHook final : public ImportPreview {
public:
    bool IsVisible() const override { return visible; }
    void SetVisible(bool show) override { visible = show; }
    void ShowFile(const fos::wpath_class& path, const GUID*) override { shown = path.toQString(); }
    void ShowBitmap(const ViewBitmap&, const QString& title) override { shown = title; }
    void Clear() override { shown.clear(); }

    bool visible = false;
    // What was shown last (a file path or a title); empty after Clear.
    QString shown;
};

} // namespace Kestrova
