// TolmiDocument: the document of every image window. Its view data's one
// slot shows one image file through a shared image set; the document adds
// what views, tools, frame and application ask of the image (kind, paths,
// protection, change time, undo and paste availability) and the recovery
// copies of the application's data recovery. Its title is the set's title,
// with "*" while modified. The four kinds (line, paint, cel, eyedropper)
// differ only in class identity, which picks template, menu and view.
#pragma once

#include "afx/doc/document.h"
#include "common/cut/cut_path.h"
#include "common/fos/wpath.h"
#include "common/product/messages.h"
#include "d2d/d2dresource/d2dviewdata.h"

#include <QString>

#include <cstdint>

class CCmdUI;

namespace Kestrova {

class TolmiDocument : public CDocument {
    DECLARE_DYNCREATE(TolmiDocument)
public:
    explicit TolmiDocument(bool compose = false);
    ~TolmiDocument() override;

    static const MessageMap* GetThisMessageMap();
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }

    // The title argument is not used: the set's title, "*" when modified.
    void SetTitle(const QString& title) override;
    void SetModifiedFlag(bool modified = true) override;
    bool OnNewDocument() override;
    bool OnOpenDocument(const QString& path) override;
    bool OnSaveDocument(const QString& path) override;
    void OnCloseDocument() override;
    bool SaveModified() override;
    bool DoFileSave() override;

    virtual const std::int32_t& GetImageState() const;
    virtual const bool& IsReadOnlyImage() const;
    virtual const bool& HasTransparency() const;
    virtual const std::int64_t& GetChangeTime() const;
    virtual const CutPath& GetCutPath() const;
    virtual const fos::wpath_class& GetFilePath() const;
    virtual const fos::wpath_class& GetLinePath() const;
    virtual const fos::wpath_class& GetPaintPath() const;
    virtual const fos::wpath_class& GetCellPath() const;
    virtual const fos::wpath_class& GetCutName() const;
    virtual const fos::wpath_class& GetFileName() const;
    virtual bool IsUndoEnabled() const;
    virtual bool HasUndoData() const;
    virtual bool CanUndo() const;
    virtual bool CanRedo() const;
    virtual bool CanCopy() const;
    virtual bool CanCut() const;
    virtual bool PasteFits() const;
    virtual bool CanPaste() const;
    virtual bool CanPasteRegion() const;
    virtual bool CanPasteTransfer() const;
    virtual bool SaveRecoveryCopy(const fos::wpath_class& path);
    virtual bool RestoreRecoveryCopy(const fos::wpath_class& path);

    void OnUpdateFileSave(CCmdUI* cmdUI);
    void OnFileSaveCopyAs();
    void OnUpdateFileSaveCopyAs(CCmdUI* cmdUI);

    D2DViewBitmap& currentSet() { return viewData.currentSet(); }
    const D2DViewBitmap& currentSet() const { return viewData.currentSet(); }

    D2DViewData viewData;
    QString errorText;
};

class LineDocument : public TolmiDocument {
    DECLARE_DYNCREATE(LineDocument)
};
class PaintDocument : public TolmiDocument {
    DECLARE_DYNCREATE(PaintDocument)
};
class CellDocument : public TolmiDocument {
    DECLARE_DYNCREATE(CellDocument)
};
class SpoitDocument : public TolmiDocument {
    DECLARE_DYNCREATE(SpoitDocument)
};

} // namespace Kestrova
