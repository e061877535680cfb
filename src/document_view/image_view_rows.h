// The command rows that the line and the paint view share: the selection
// tools, the shape, line and dust tools, the edit and selection commands
// handed to the current tool, and the paste layer's commands. Each view
// joins them with its own rows, in the order its map lists them
// (joinRows), so a shared row is written once and serves both views alike.
#pragma once

#include "document_view/tolmiview.h"

#include "afx/cmd/message_map.h"
#include "resource_ids.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace Kestrova::ImageViewRows {

// Rectangle, ellipse and lasso selection.
inline constexpr MessageMapEntry selectTools[] = {
    onCommand<&TolmiView::OnRectSelectTool>(ID_TOOL_RECT_SELECT),
    onUpdate<&TolmiView::OnUpdateSelectTool>(ID_TOOL_RECT_SELECT),
    onCommand<&TolmiView::OnEllipseSelectTool>(ID_TOOL_ELLIPSE_SELECT),
    onUpdate<&TolmiView::OnUpdateSelectTool>(ID_TOOL_ELLIPSE_SELECT),
    onCommand<&TolmiView::OnLassoSelectTool>(ID_TOOL_LASSO_SELECT),
    onUpdate<&TolmiView::OnUpdateSelectTool>(ID_TOOL_LASSO_SELECT),
};

// The filled shapes, the polyline and polygon tools and dust removal.
inline constexpr MessageMapEntry shapeTools[] = {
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
};

// Edit and selection commands, handed to the current tool.
inline constexpr MessageMapEntry editCommands[] = {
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
};

// The paste layer's material, opacity and end.
inline constexpr MessageMapEntry pasteCommands[] = {
    onCommand<&TolmiView::OnPasteContent>(ID_PASTE_MATERIAL),
    onCommand<&TolmiView::OnPasteTransparency>(ID_PASTE_TRANSPARENCY),
    onCommand<&TolmiView::OnEndPasteMode>(ID_PASTE_END),
};

// The rows of parts, one after the other: a view's map as one table.
template <std::size_t... N>
constexpr std::array<MessageMapEntry, (N + ...)> joinRows(const MessageMapEntry (&... parts)[N])
{
    std::array<MessageMapEntry, (N + ...)> rows{};
    std::size_t at = 0;
    ((std::copy(parts, parts + N, rows.begin() + std::ptrdiff_t(at)), at += N), ...);
    return rows;
}

} // namespace Kestrova::ImageViewRows
