// Ready-made dialogs of common on UiDialog, from the templates 24832 and
// 24833 of resources/ui/dialogs.res:
// - LineAddDlg: the line colour and the erase colour of a line to add, each
//   on a swatch button that opens a colour chooser (through a hook in tests);
// - SelectResizeDlg: grow or shrink the selection by a pixel count 1..1000.
#pragma once

#include "common/ui/number_edit.h"
#include "common/ui/ui_dialog.h"
#include "os/types/bgr24u.h"

#include <functional>
#include <optional>

namespace Kestrova {

class LineAddDlg : public UiDialog {
public:
    enum : UINT { IDD = 24832, IDC_LINE_COLOR = 1101, IDC_ERASE_COLOR = 1102 };
    explicit LineAddDlg(CWnd* parent = nullptr) : UiDialog(IDD, parent) {}

    SIMD::Bgr24u lineColor = SIMD::Bgr24u::fromRgb(0, 0, 0);
    SIMD::Bgr24u eraseColor = SIMD::Bgr24u::fromRgb(255, 255, 255);

    // The colour chooser (Qt's QColorDialog unless a test answers).
    using ColorChooser = std::function<std::optional<SIMD::Bgr24u>(SIMD::Bgr24u current, const QString& title)>;
    static ColorChooser setColorChooser(ColorChooser chooser);

    bool OnInitDialog() override;
    const MessageMap* GetMessageMap() const override;

private:
    void OnLineColor() { choose(lineColor, IDC_LINE_COLOR); }
    void OnEraseColor() { choose(eraseColor, IDC_ERASE_COLOR); }
    void choose(SIMD::Bgr24u& colour, UINT id);
    void showSwatch(UINT id, SIMD::Bgr24u colour);
};

class SelectResizeDlg : public UiDialog {
public:
    enum : UINT { IDD = 24833, IDC_PIXEL = 1201, IDC_EXPAND = 1202, IDC_SHRINK = 1203 };
    explicit SelectResizeDlg(CWnd* parent = nullptr) : UiDialog(IDD, parent) {}

    int GetPixel() const { return pixel_; }
    bool IsExpand() const { return side_ == 0; }
    void setPixel(int pixel) { pixel_ = pixel; }
    void setExpand(bool expand) { side_ = expand ? 0 : 1; }

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

private:
    int pixel_ = 1;
    int side_ = 0;
    NumberEdit pixelField_;
};

} // namespace Kestrova
