// ImportPreviewDlg: the modeless, resizable window in which the import wizard
// shows one image at a time (a page's drawing, a converted result, a rotated
// and trimmed drawing), on UiDialog with template IDD_IMPORT_PREVIEW. It holds
// one preview window with its zoom slider and navigator bar along the bottom
// edge (one row when the dialog is wide enough, else two), keeps its place in
// the "previewWindowPos" setting and holds the last rectangle a user selected
// in it.
//
// It starts hidden; its users show and hide it. A file is loaded only
// while the dialog is visible, and only a file that was shown counts as
// the shown one, so showing the dialog and the same file again loads it.
#pragma once

#include "common/fos/wpath.h"
#include "common/ui/ui_dialog.h"
#include "dialog/import/import_preview_hook.h"
#include "lib/image/img_base.h"
#include "lib/simd/coordinate/coordinate_f32x4.h"
#include "lib/simd/coordinate/coordinate_i32x4.h"
#include "resource_ids.h"

#include <QRect>
#include <QSize>
#include <QString>

#include <cstdint>

namespace Kestrova {

struct GUID;

class D2DBmpWnd;
class ImportPreviewDlgPrivate;
class ViewBitmap;

// Where the preview window (frame rectangle window) stands so that it
// covers neither its owner's frame nor leaves the available screen area:
// unchanged when it already does neither; else beside the owner, on the
// first side (right, left, below, above) that holds it, or on the side with
// the most room with its width (height) cut to that room, down to least;
// then kept inside available.
QRect PlaceBesideOwner(const QRect& window, const QRect& owner, const QRect& available, QSize least);

class ImportPreviewDlg : public UiDialog, public ImportPreview {
public:
    static constexpr UINT templateId = IDD_IMPORT_PREVIEW;
    static constexpr UINT navigatorBarId = 3312;
    static constexpr UINT scaleSliderId = 3313;

    ImportPreviewDlg();
    ~ImportPreviewDlg() override;

    // The hidden window, a child of parent.
    bool Create(CWnd* parent);

    // The file at its previous drawing's zoom and centre (fitted when that
    // one was fitted); vendor: the decoder vendor to prefer, or none.
    void ShowFile(const fos::wpath_class& path, const GUID* vendor) override;
    // An image in memory (copied) with the hand tool, or with the test
    // bucket; the title goes into the caption.
    void ShowBitmap(const ViewBitmap& bitmap, const QString& title) override;
    void ShowPaintTest(const ImgBase32& image, const QString& title);
    // Selects the pixels of the shown image that differ from colour
    // (0x00BBGGRR; a colour with a high byte, or the transparent colour,
    // stands for 0).
    void SelectExceptColor(const std::uint32_t& colour);
    // The source rotated by angle (hundredths of a degree) and cropped to
    // rect, fitted, with the rectangle selection; the caption tells both.
    void ShowRotateTrim(const ImgBase32& source, const bool& rotate, const std::int32_t& angle, const bool& trim,
                        const SIMD::Rect& rect);
    void Clear() override;
    // Shown or hidden; nothing before the window is made.
    bool IsVisible() const override;
    void SetVisible(bool visible) override;
    // A held selection is at least two pixels wide and high.
    bool HasSelection() const;
    // The held selection, which is reset.
    SIMD::Rect TakeSelection();

    D2DBmpWnd* preview() const;
    ImportPreviewDlgPrivate* privatePart() const { return d_; }

    bool OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) override;
    int OnCreate(CREATESTRUCT* cs) override;
    void OnDestroy() override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnMove();
    // At each show: beside the wizard, inside the screen (PlaceBesideOwner).
    void KeepBesideOwner();

private:
    void Layout();
    void SaveLocation();
    void ShowCurrent();
    // The centre and scale of the next image: the current ones when the
    // user zoomed, else the fit.
    void NextPlacement(SIMD::PointF& centre, float& scale) const;
    void ShowInMemory(const ImgBase32& image, const QString& title, bool test);
    void SetCaption(const QString& text);

    ImportPreviewDlgPrivate* d_;
};

} // namespace Kestrova
