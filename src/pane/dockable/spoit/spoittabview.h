// SpoitTabView: one tab of an eyedropper pane, on CWnd: a reference image
// in its own view data (no document of the application), the picked-colour
// swatch labelled with the file name, and the image window with the
// eyedropper. The swatch is a strip at the top, or a column at the left
// while the tab is lower than 200 scaled pixels. Every command goes to the
// image window.
#pragma once

#include "afx/wnd/wnd.h"

#include <QPoint>
#include <QString>

#include <memory>

namespace Kestrova {

class D2DSpoitColorWnd;
class D2DSpoitView;
class D2DSpoitWnd;
class NavigatorBar;
class ScaleSlider;
class SignalColor;
namespace fos {
class wpath_class;
}

// A panel size n scaled as the panes' fonts and the screen are:
// trunc(floor(point * n / 9) * scale + 0.5).
int ScaledPanelSize(int n, int panelPoint, float scale);

class SpoitTabView : public CWnd {
public:
    enum : UINT { idView = 3224, idSwatch = 3225, idImageWnd = 3226 };

    SpoitTabView(SignalColor* colorReceiver, ScaleSlider* slider, NavigatorBar* zoomBar);
    ~SpoitTabView() override;

    // The child "SpoitTabView" of the tab window; false (reported) on
    // failure.
    bool Create(CWnd* tabWnd);
    // False for a path that is no existing regular file, or when the image
    // cannot be read (the view data reports that).
    bool LoadImage(const fos::wpath_class& path);
    // The file name without extension, and the file.
    const QString& GetTitle() const;
    const fos::wpath_class& GetPath() const;
    D2DSpoitView* GetSpoitView() const;
    // 0x10000 | the id of the swatch or the image window under the screen
    // point; 0 elsewhere.
    std::uint32_t HitTestChild(const QPoint& screenPoint) const;

    bool OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) override;
    int OnCreate(CREATESTRUCT* cs) override;
    void OnSize(UINT type, int cx, int cy) override;

    // For the owner's tests.
    D2DSpoitColorWnd& swatch() const;
    D2DSpoitWnd& imageWnd() const;
    int layoutHeight() const;
    int narrowHeight() const;

private:
    struct Private;
    std::unique_ptr<Private> d_;
};

} // namespace Kestrova
