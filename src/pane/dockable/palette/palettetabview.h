// PaletteTabView: the window of one palette tab, on CWnd. It holds the
// tab's access to a colour list and the colour list window that fills it,
// opens or creates the tab's palette file, and hands the tab window's
// questions, commands and wheel turns to the list window.
#pragma once

#include "pane/dockable/palette/colordatawnd.h"

#include "common/fos/wpath.h"

#include <QPoint>
#include <QString>

#include <cstdint>
#include <memory>

namespace Kestrova {

class ColorData;
class ColorDatas;
struct PaletteTabViewPrivate;

class PaletteTabView : public CWnd {
public:
    enum : UINT { idView = 3224, idListWnd = 3272 };

    // registry: where the tab's lists come from (the application's).
    explicit PaletteTabView(ColorDatas& registry);
    ~PaletteTabView() override;

    bool Create(CWnd* tabWnd);
    int OnCreate(CREATESTRUCT* cs) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnDestroy() override;
    bool OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) override;

    // An existing file is opened, a missing one created; a folder or a
    // file that cannot be read is refused with message 6135 and why (unless
    // tell is false: the caller reports it; failure, when given, gets why).
    // within: the cut folder of a cut's palette tabs, which the list's
    // writes stay within (ColorData::within); empty outside any cut.
    bool LoadFile(const fos::wpath_class& path, bool tell = true, QString* failure = nullptr,
                  const fos::wpath_class& within = {});
    void CloseList();
    // False while no file is open: such a tab is not stored.
    bool GetState(fos::wpath_class& path, PaletteTabState& state) const;
    void SetState(const PaletteTabState& state);
    fos::wpath_class GetListPath() const;
    const QString& GetColorName(std::uint32_t color, bool currentGroup) const;
    ColorDataWnd* FindDropTarget(QPoint screenPoint, std::int32_t groupIndex, const ColorData* list);
    int HelpHitTest(QPoint screenPoint) const;
    bool IsListBusy() const;
    void Refresh();
    // A wheel turn over the pane, given to the colour list itself. The
    // event is not handed on to parent windows, so it never comes back
    // to the pane.
    LRESULT ForwardDefault(UINT flags, short delta, QPoint screenPoint);

    bool isCreated() const;
    ColorDataWnd& listWnd() const;

private:
    std::unique_ptr<PaletteTabViewPrivate> d_;
};

} // namespace Kestrova
