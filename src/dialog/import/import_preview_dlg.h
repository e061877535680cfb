// ImportPreviewDlg: the import wizard's floating preview, a modeless dialog
// owned by the sheet whose one preview window (D2DBmpWnd) fills it. The
// digitalise page shows its whole-drawing preview here, and the
// rotate-and-trim dialog the rotated and trimmed drawing, whose rectangle
// selection it takes back. This holds what those two callers use; the
// navigator and the placement of the window belong to the preview
// components.
#pragma once

#include "common/ui/ui_dialog.h"
#include "d2d/d2dbmpwnd.h"

#include <optional>

namespace Kestrova {

class ImportPreviewDlg : public UiDialog, public D2DBmpWndMessage {
public:
    ImportPreviewDlg();
    ~ImportPreviewDlg() override;

    // Modeless and hidden, owned by parent.
    bool Create(CWnd* parent);
    bool OnInitDialog() override;

    void Clear();
    void ShowBitmap(const ImgBase32& image, const QString& title);
    // The whole-drawing preview of the trace lines; a bucket-fill test
    // belongs to the preview's tools.
    void ShowPaintTest(const ImgBase32& image, const QString& title);
    // Selects, replacing the selection, every pixel that is not colour.
    void SelectExceptColor(std::uint32_t colour);
    // A copy of image, rotated by angle / 100 degrees when rotate is set and
    // cut down to rect (within the image) when trim is set; the title
    // names the angle and the rectangle.
    void ShowRotateTrim(const ImgBase32& image, bool rotate, std::int32_t angle, bool trim, const SIMD::Rect& rect);
    bool HasSelection() const;
    // The selected rectangle (right and bottom inclusive); the selection
    // is dropped.
    SIMD::Rect TakeSelection();

    void OnSelectionChange(D2DBmpWnd* sender, SIMD::Rect* rect) override;

    D2DBmpWnd view;
    QString title;

private:
    std::optional<SIMD::Rect> selection_;
};

} // namespace Kestrova
