// The line image view's command map.
#include "document_view/lineview.h"

#include "afx/cmd/cmd_ui.h"
#include "afx/cmd/message_map.h"
#include "document_view/image_view_rows.h"
#include "document_view/tolmiviewprivate.h"
#include "document_view/tool/toolobject.h"
#include "resource_ids.h"

namespace Kestrova {

IMPLEMENT_DYNCREATE(LineView, TolmiView)

LineView::LineView() = default;

void LineView::OnUpdatePencilOption(CCmdUI* cmdUI)
{
    // No current tool, or one of another kind than PaintPencil, disables the controls.
    const ToolObject* tool = GetPrivate()->tool();
    cmdUI->Enable(tool != nullptr && tool->GetToolKind() == ToolKinds::PaintPencil);
}

const MessageMap* LineView::GetThisMessageMap()
{
    using namespace ImageViewRows;
    static constexpr MessageMapEntry pens[] = {
        onCommand<&TolmiView::OnPencilTool>(ID_TOOL_PENCIL),
        onUpdate<&TolmiView::OnUpdatePencilTool>(ID_TOOL_PENCIL),
        onCommand<&TolmiView::OnSolidBrushTool>(ID_TOOL_SOLID_BRUSH),
        onUpdate<&TolmiView::OnUpdatePencilTool>(ID_TOOL_SOLID_BRUSH),
    };
    // Tool option controls (the pencil's own here).
    static constexpr MessageMapEntry options[] = {
        onUpdate<&TolmiView::OnUpdateEditCommand>(ID_BRUSH_WIDTH),
        onUpdateRange<&LineView::OnUpdatePencilOption>(ID_PENCIL_DIAMETER, ID_PENCIL_BLUR),
        onUpdate<&TolmiView::OnUpdateEditCommand>(ID_PRESSURE),
        onUpdateRange<&TolmiView::OnUpdateEditCommand>(ID_PASTE_MATERIAL, ID_PASTE_END),
        onCommandRange<&TolmiView::OnOptionControl>(ID_BRUSH_WIDTH, ID_BRUSH_WIDTH),
        onCommandRange<&TolmiView::OnOptionControl>(ID_PENCIL_DIAMETER, ID_PRESSURE),
    };
    // The groups hold 6, 4, 14, 15, 6 and 3 rows, which makes a table of 48 built at compile time.
    // joinRows takes the size from the arrays, so a row added to a group needs no count changed
    // here.
    static constexpr auto entries = joinRows(selectTools, pens, shapeTools, editCommands, options, pasteCommands);
    // Ids without a row in this table are left to TolmiView's map. The map is static because its
    // address outlives the call.
    static constexpr MessageMap map{&TolmiView::GetThisMessageMap, entries};
    return &map;
}

} // namespace Kestrova
