// CutTabView: the page of the cut pane's three image tabs (line, paint and
// cel images), one plain window shared by the three, holding the cut list
// window over its whole client area. It paints nothing itself, routes
// commands to the list window after its own map, and runs the commands on
// all cel images of the cut (create, update, delete).
#pragma once

#include "afx/wnd/wnd.h"

#include <QPoint>

#include <memory>

class CCmdUI;

namespace Kestrova {

class CutData;
class CutDataWnd;
class IconDLL;
class RowLayout;
namespace fos {
class wpath_class;
}

class CutTabView : public CWnd {
public:
    enum : UINT { idWindow = 3124 };

    // cut: the tab window's model, not owned.
    explicit CutTabView(CutData* cut);
    ~CutTabView() override;

    static const MessageMap* GetThisMessageMap();
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }

    bool Create(CWnd* parent);
    int OnCreate(CREATESTRUCT* cs) override;
    void OnSize(UINT type, int cx, int cy) override;
    bool OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) override;

    // ID_BUILD_ALL and ID_BUILD_UPDATE_ALL: every cel of the current cut built or updated.
    void OnBuildAllCels();
    void OnUpdateAllCels();
    // ID_BUILD_DELETE_CELS: every cel image of the cut deleted, through the list window.
    void OnDeleteAllCels();
    void OnUpdateBuildAllCels(CCmdUI* ui);
    void OnUpdateDeleteAllCels(CCmdUI* ui);

    void ResetLayout();
    void Redraw(bool erase);
    void ClearToolbarImages();
    bool ReloadToolbars(const IconDLL& icons);
    int HelpHitTest(QPoint screenPoint) const;
    void RefreshList();
    void ShowListed();
    bool Reload();
    void RefreshRowStates();
    void SetImageKind(int kind);
    void SelectFile(const fos::wpath_class& fileName);
    void SaveScrollPos();
    void RestoreScrollPos();
    // The wheel to the list window's list.
    bool PassWheelToList(UINT flags, short delta, QPoint screenPoint);

    CutDataWnd& listWindow() const;
    const RowLayout& layout() const;

private:
    struct Private;
    std::unique_ptr<Private> d_;
};

} // namespace Kestrova
