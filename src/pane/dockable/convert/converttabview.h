// ConvertTabView: one tab of a convert pane. It owns the tab's tables
// (ConvertData) and their editor (ConvertDataWnd), lays the editor over its
// whole client area, and follows each table operation that succeeded with
// the editor's refresh. Commands go to the editor.
#pragma once

#include "afx/wnd/wnd.h"

#include <QString>

#include <memory>

namespace Kestrova {

class ConvertData;
class ConvertDataWnd;
class CutPath;
class IconDLL;
class RowLayout;
namespace fos {
class wpath_class;
}

class ConvertTabView : public CWnd {
public:
    // The cut and the kind are not owned.
    ConvertTabView(CutPath* cut, int* kind, const QString& name);
    ~ConvertTabView() override;

    bool Create(CWnd* parent);
    int OnCreate(CREATESTRUCT* cs) override;
    void OnSize(UINT type, int cx, int cy) override;
    bool OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) override;

    bool NewTable();
    bool Open(const fos::wpath_class& path);
    bool Save();
    bool SaveAs(const fos::wpath_class& path);
    bool InsertTables(const fos::wpath_class& path);
    void ClearPath();
    bool IsModified() const;
    bool HasPath() const;
    fos::wpath_class GetPath() const;
    QString GetName() const;
    bool GetViewState(fos::wpath_class& path, int& scroll) const;
    void RestoreView(const int& scroll);

    void RecalcLayout();
    void UpdateControls();
    void UpdatePreview();
    void OnCutChanged();
    void ClearToolBarImages();
    int GetPopupMenuId(QPoint screenPoint) const;
    unsigned HitTestChild(QPoint screenPoint) const;
    bool LoadToolBar(const IconDLL& icons);
    bool OnPanelMouseWheel(UINT flags, short delta, CPoint point);

    ConvertData& data();
    ConvertDataWnd& editor();
    bool created() const;
    int layoutRows() const;

private:
    struct Private;
    std::unique_ptr<Private> d_;
};

} // namespace Kestrova
