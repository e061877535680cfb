// The line image view's command map.
#include "document_view/lineview.h"

#include "afx/cmd/cmd_ui.h"
#include "afx/cmd/message_map.h"
#include "document_view/tolmiviewprivate.h"
#include "document_view/tool/toolobject.h"
#include "resource_ids.h"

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
        onCommand<&TolmiView::OnRectSelectTool>(ID_TOOL_RECT_SELECT),
        onUpdate<&TolmiView::OnUpdateSelectTool>(ID_TOOL_RECT_SELECT),
        onCommand<&TolmiView::OnEllipseSelectTool>(ID_TOOL_ELLIPSE_SELECT),
        onUpdate<&TolmiView::OnUpdateSelectTool>(ID_TOOL_ELLIPSE_SELECT),
        onCommand<&TolmiView::OnLassoSelectTool>(ID_TOOL_LASSO_SELECT),
        onUpdate<&TolmiView::OnUpdateSelectTool>(ID_TOOL_LASSO_SELECT),
        onCommand<&TolmiView::OnPencilTool>(ID_TOOL_PENCIL),
        onUpdate<&TolmiView::OnUpdatePencilTool>(ID_TOOL_PENCIL),
        onCommand<&TolmiView::OnSolidBrushTool>(ID_TOOL_SOLID_BRUSH),
        onUpdate<&TolmiView::OnUpdatePencilTool>(ID_TOOL_SOLID_BRUSH),
        onCommand<&TolmiView::OnRectFillTool>(ID_TOOL_RECT_FILL),
        onUpdate<&TolmiView::OnUpdateFillTool>(ID_TOOL_RECT_FILL),
        onCommand<&TolmiView::OnEllipseFillTool>(ID_TOOL_ELLIPSE_FILL),
        onUpdate<&TolmiView::OnUpdateFillTool>(ID_TOOL_ELLIPSE_FILL),
        onCommand<&TolmiView::OnLassoFillTool>(ID_TOOL_LASSO_FILL),
        onUpdate<&TolmiView::OnUpdateFillTool>(ID_TOOL_LASSO_FILL),
        onCommand<&TolmiView::OnPolylineTool>(ID_TOOL_POLYLINE),
        onUpdate<&TolmiView::OnUpdateLineTool>(ID_TOOL_POLYLINE),
        onCommand<&TolmiView::OnPolygonTool>(ID_TOOL_POLYGON),
        onUpdate<&TolmiView::OnUpdateLineTool>(ID_TOOL_POLYGON),
        onCommand<&TolmiView::OnPolyFillTool>(ID_TOOL_POLYGON_FILL),
        onUpdate<&TolmiView::OnUpdateFillTool>(ID_TOOL_POLYGON_FILL),
        onCommand<&TolmiView::OnDustTool>(ID_TOOL_DUST_REMOVAL),
        onUpdate<&TolmiView::OnUpdateDustTool>(ID_TOOL_DUST_REMOVAL),
        // Edit and selection commands, handed to the current tool.
        onCommandRange<&TolmiView::OnEditCommand>(ID_EDIT_UNDO, ID_EDIT_REDO),
        onUpdateRange<&TolmiView::OnUpdateEditCommand>(ID_EDIT_UNDO, ID_EDIT_REDO),
        onCommandEx<&TolmiView::OnEditNoUndo>(ID_EDIT_CLEAR_UNDO),
        onCommandRange<&TolmiView::OnEditCommand>(ID_EDIT_COPY, ID_EDIT_CUT),
        onUpdateRange<&TolmiView::OnUpdateEditCommand>(ID_EDIT_COPY, ID_EDIT_CUT),
        onCommand<&TolmiView::OnEditPaste>(ID_EDIT_PASTE),
        onUpdate<&TolmiView::OnUpdateEditCommand>(ID_EDIT_PASTE),
        onCommand<&TolmiView::OnPasteTransfer>(ID_EDIT_PASTE_TRANSFER),
        onUpdate<&TolmiView::OnUpdatePasteTransfer>(ID_EDIT_PASTE_TRANSFER),
        onCommandRange<&TolmiView::OnEditCommand>(ID_EDIT_COPY_SELECTION, ID_EDIT_COPY_SELECTION),
        onUpdateRange<&TolmiView::OnUpdateEditCommand>(ID_EDIT_COPY_SELECTION, ID_EDIT_COPY_SELECTION),
        onCommandRange<&TolmiView::OnEditCommand>(ID_EDIT_PASTE_SELECTION, ID_EDIT_CLEAR_CLIPBOARD),
        onUpdateRange<&TolmiView::OnUpdateEditCommand>(ID_EDIT_PASTE_SELECTION, ID_EDIT_CLEAR_CLIPBOARD),
        onCommandRange<&TolmiView::OnEditCommand>(ID_SELECTION_ON, ID_SELECT_MODE_XOR),
        onUpdateRange<&TolmiView::OnUpdateEditCommand>(ID_SELECTION_ON, ID_SELECT_MODE_XOR),
        // Tool option controls (the pencil's own here).
        onUpdate<&TolmiView::OnUpdateEditCommand>(ID_BRUSH_WIDTH),
        onUpdateRange<&LineView::OnUpdatePencilOption>(ID_PENCIL_DIAMETER, ID_PENCIL_BLUR),
        onUpdate<&TolmiView::OnUpdateEditCommand>(ID_PRESSURE),
        onUpdateRange<&TolmiView::OnUpdateEditCommand>(ID_PASTE_MATERIAL, ID_PASTE_END),
        onCommandRange<&TolmiView::OnOptionControl>(ID_BRUSH_WIDTH, ID_BRUSH_WIDTH),
        onCommandRange<&TolmiView::OnOptionControl>(ID_PENCIL_DIAMETER, ID_PRESSURE),
        onCommand<&TolmiView::OnPasteContent>(ID_PASTE_MATERIAL),
        onCommand<&TolmiView::OnPasteTransparency>(ID_PASTE_TRANSPARENCY),
        onCommand<&TolmiView::OnEndPasteMode>(ID_PASTE_END),
    };
    static constexpr MessageMap map{&TolmiView::GetThisMessageMap, entries};
    return &map;
}

} // namespace Kestrova
