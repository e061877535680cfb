// The line image view's command map.
#include "document_view/lineview.h"

#include "afx/cmd/cmd_ui.h"
#include "afx/cmd/message_map.h"
#include "document_view/tolmiviewprivate.h"
#include "document_view/tool/toolobject.h"

namespace Kestrova {

IMPLEMENT_DYNCREATE(LineView, TolmiView)

LineView::LineView() = default;

void LineView::OnUpdatePencilOption(CCmdUI* cmdUI)
{
    const ToolObject* tool = GetPrivate()->tool();
    cmdUI->Enable(tool != nullptr && tool->GetToolKind() == ToolKinds::PaintPencil);
}

const MessageMap* LineView::GetThisMessageMap()
{
    static constexpr MessageMapEntry entries[] = {
        onCommand<&TolmiView::OnRectSelectTool>(32848),
        onUpdate<&TolmiView::OnUpdateSelectTool>(32848),
        onCommand<&TolmiView::OnEllipseSelectTool>(32849),
        onUpdate<&TolmiView::OnUpdateSelectTool>(32849),
        onCommand<&TolmiView::OnLassoSelectTool>(32850),
        onUpdate<&TolmiView::OnUpdateSelectTool>(32850),
        onCommand<&TolmiView::OnPencilTool>(32853),
        onUpdate<&TolmiView::OnUpdatePencilTool>(32853),
        onCommand<&TolmiView::OnSolidBrushTool>(32855),
        onUpdate<&TolmiView::OnUpdatePencilTool>(32855),
        onCommand<&TolmiView::OnRectFillTool>(32858),
        onUpdate<&TolmiView::OnUpdateFillTool>(32858),
        onCommand<&TolmiView::OnEllipseFillTool>(32859),
        onUpdate<&TolmiView::OnUpdateFillTool>(32859),
        onCommand<&TolmiView::OnLassoFillTool>(32860),
        onUpdate<&TolmiView::OnUpdateFillTool>(32860),
        onCommand<&TolmiView::OnPolylineTool>(32861),
        onUpdate<&TolmiView::OnUpdateLineTool>(32861),
        onCommand<&TolmiView::OnPolygonTool>(32862),
        onUpdate<&TolmiView::OnUpdateLineTool>(32862),
        onCommand<&TolmiView::OnPolyFillTool>(32863),
        onUpdate<&TolmiView::OnUpdateFillTool>(32863),
        onCommand<&TolmiView::OnDustTool>(32864),
        onUpdate<&TolmiView::OnUpdateDustTool>(32864),
        // Edit and selection commands, handed to the current tool.
        onCommandRange<&TolmiView::OnEditCommand>(57643, 57644),
        onUpdateRange<&TolmiView::OnUpdateEditCommand>(57643, 57644),
        onCommandEx<&TolmiView::OnEditNoUndo>(32818),
        onCommandRange<&TolmiView::OnEditCommand>(57634, 57635),
        onUpdateRange<&TolmiView::OnUpdateEditCommand>(57634, 57635),
        onCommand<&TolmiView::OnEditPaste>(57637),
        onUpdate<&TolmiView::OnUpdateEditCommand>(57637),
        onCommand<&TolmiView::OnPasteTransfer>(32823),
        onUpdate<&TolmiView::OnUpdatePasteTransfer>(32823),
        onCommandRange<&TolmiView::OnEditCommand>(32821, 32821),
        onUpdateRange<&TolmiView::OnUpdateEditCommand>(32821, 32821),
        onCommandRange<&TolmiView::OnEditCommand>(32824, 32827),
        onUpdateRange<&TolmiView::OnUpdateEditCommand>(32824, 32827),
        onCommandRange<&TolmiView::OnEditCommand>(32928, 32941),
        onUpdateRange<&TolmiView::OnUpdateEditCommand>(32928, 32941),
        // Tool option controls (the pencil's own here).
        onUpdate<&TolmiView::OnUpdateEditCommand>(36641),
        onUpdateRange<&LineView::OnUpdatePencilOption>(36643, 36644),
        onUpdate<&TolmiView::OnUpdateEditCommand>(36645),
        onUpdateRange<&TolmiView::OnUpdateEditCommand>(36648, 36650),
        onCommandRange<&TolmiView::OnOptionControl>(36641, 36641),
        onCommandRange<&TolmiView::OnOptionControl>(36643, 36645),
        onCommand<&TolmiView::OnPasteContent>(36648),
        onCommand<&TolmiView::OnPasteTransparency>(36649),
        onCommand<&TolmiView::OnEndPasteMode>(36650),
    };
    static constexpr MessageMap map{&TolmiView::GetThisMessageMap, entries};
    return &map;
}

} // namespace Kestrova
