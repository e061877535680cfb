// CheckerTabView: one tab of the motion checker, on CWnd. It owns the tab's
// pictures (a D2DViewData with one slot per loaded drawing), the image set
// that stores them, and three child windows: the picked-colour swatch (at
// the left of a low window, else on top), the image window drawing the
// current picture, and the picture slider at the bottom, whose selection
// range shows the loop between the rewind and turn-back marks. Commands go
// to the image window.
#pragma once

#include "afx/wnd/wnd.h"
#include "lib/simd/coordinate/coordinate_f32x4.h"
#include "pane/dockable/checker/checker_playback.h"

#include <QPoint>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class CCmdUI;

namespace Kestrova {

class D2DSpoitWnd;
class CheckerTabWnd;
class D2DView;
class D2DViewData;
class NavigatorBar;
class ProgressDlg;
class ScaleSlider;
class SignalColor;
class SelSliderCtrl;
namespace fos {
class wpath_class;
}
namespace Property {
class FileDialogSection;
}

// The file dialogs of image sets (".tolmi_checker"), which also keep the
// application's recent list of sets.
Property::FileDialogSection& checkerSetDialogSection();

class CheckerTabView : public CWnd {
public:
    // None of the four is owned.
    CheckerTabView(CheckerTabWnd* owner, SignalColor* colorTarget, ScaleSlider* slider, NavigatorBar* zoomBar);
    ~CheckerTabView() override;

    // The window "CheckerTabView", a child of the tab window (id 3302).
    bool Create();
    int OnCreate(CREATESTRUCT* cs) override;
    void OnSize(UINT type, int cx, int cy) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam, const MessagePayload* payload) override;
    bool OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) override;

    // The pictures of a new tab: the files of images that exist and load,
    // starting at index (-1 the last, beyond the pictures the first). False
    // when none loaded. A progress dialog is stepped per file; its Cancel
    // asks whether to stop (Yes keeps the pictures loaded so far).
    bool Load(const fos::wpath_class& setPath, const std::vector<fos::wpath_class>& images, int index,
              ProgressDlg* progress);

    // Pictures and playback.
    void GoToPicture(int n);
    void NextPicture();
    void PreviousPicture();
    void ToggleRewindMark();
    void ToggleTurnBackMark();
    void GoToCursorPicture();
    void OnHScroll(int code, int thumb);
    void OnUpdateStep(CCmdUI* cmdUI) const;
    void OnUpdateRewindMark(CCmdUI* cmdUI) const;
    void OnUpdateTurnBackMark(CCmdUI* cmdUI) const;

    // The image set.
    // True when the set differs from the tab; newly is set when this call
    // found the change first.
    bool IsModified(bool& newly);
    bool Save();
    bool SaveAs();
    bool WriteSetFile();
    void SyncStoredState();
    void SetPath(const fos::wpath_class& path);

    // For F1: 0x10000 | the id of the child window under the screen point.
    unsigned HitTest(QPoint screenPoint) const;

    const fos::wpath_class& path() const;
    int current() const;
    const std::vector<fos::wpath_class>& imagePaths() const;
    const QStringList& titles() const;
    const QString& name() const;
    bool modified() const;
    D2DViewData& viewData();
    D2DSpoitWnd& imageWnd();
    D2DView* view() const;
    SIMD::PointF center() const;
    float scale() const;
    const CheckerLoop& loop() const;
    SelSliderCtrl& slider();
    // Whether the swatch stands on top (else at the left).
    bool swatchOnTop() const;
    int tallHeight() const;
    int stepWidth() const;

    // The counter that names unsaved sets ("新規" + n), shared by all tabs.
    static int& newSetCounter();

private:
    struct Private;
    std::unique_ptr<Private> d_;
};

} // namespace Kestrova
