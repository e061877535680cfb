// CColorPaletteDlg: the modal dialog in which one colour is chosen and,
// optionally, named (template 5648). Around one colour object it holds the
// colour-space bar, the numeric entry strip, the swatch, the picker with
// its bar and the grey-scale picker; OK refuses a missing name, the
// reserved colours (when asked) and, in grey only, white. The caller sets
// the colour and the options, runs DoModal and on IDOK reads GetColor and
// GetColorName.
#pragma once

#include "common/ui/ui_dialog.h"
#include "os/types/bgr24u.h"
#include "resource_ids.h"

#include <QPoint>
#include <QRect>
#include <QString>

#include <cstdint>
#include <memory>

namespace Kestrova {

inline constexpr UINT idColorPaletteDlg = IDD_COLOR_PALETTE;

// Where a dialog of size goes without a centring parent: centred in the
// work area for the point (-1, -1), else beside the point (its left for a
// right-handed user, its right otherwise), kept inside the work area.
QRect PlaceInWorkArea(QSize size, QPoint point, bool rightHand, const QRect& workArea);

class CColorPaletteDlgPrivate;
class D2DColorWnd;
class ColorEditWnd;
class ColorSpaceBar;
class D2DColorPickerWnd;
class D2DColorBarWnd;
class D2DGrayscalePickerWnd;

class CColorPaletteDlg : public UiDialog {
public:
    explicit CColorPaletteDlg(CWnd* parent);
    ~CColorPaletteDlg() override;

    void SetColor(const SIMD::Bgr24u& colour);
    void SetColorName(const QString& name);
    void SetTitle(const QString& title);
    void HideNameField();
    void SetGrayOnly();
    void SetRefuseReservedColors(bool refuse);
    void SetPlacement(QPoint point, int side);

    // Flag byte 0: the grey in all three channels in grey only or with the
    // grey-scale picker shown, else the colour's bytes.
    SIMD::Bgr24u GetColor() const;
    QString GetColorName() const;

    // Makes the colour windows; -1 (the dialog is not created) when one
    // cannot be made.
    int OnCreate(CREATESTRUCT* cs) override;
    bool OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* dx) override;
    bool OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) override;
    void OnContextMenu(CWnd* wnd, CPoint point) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam, const MessagePayload* payload) override;

    // For the tests: the grey value, the edit mode, the children, the
    // placement asked for, and the mode.
    std::uint8_t grayValue() const;
    bool editMode() const;
    std::uint32_t colorSpaceMode() const;
    D2DColorWnd& swatch() const;
    ColorEditWnd& editor() const;
    ColorSpaceBar& spaceBar() const;
    D2DColorPickerWnd& picker() const;
    D2DColorBarWnd& colorBar() const;
    D2DGrayscalePickerWnd& grayscalePicker() const;
    QPoint placementPoint() const;
    bool placementRightHanded() const;

private:
    std::unique_ptr<CColorPaletteDlgPrivate> d_;
};

} // namespace Kestrova
