// The routing frame of the image views' edit commands and update requests.
#include "d2d/d2dresource/d2deditview.h"

#include "afx/cmd/cmd_ui.h"

namespace Kestrova {

// Each row of the command list becomes one member definition, so a row added in the header gets
// its declaration and its body from the same entry. The expansion uses only the name; id and line
// are ignored here.
#define D2DEDITVIEW_DEFINE_COMMAND(name, id, line)                                                                     \
    void D2DEditView::name() {}
D2DEDITVIEW_TOOL_COMMANDS(D2DEDITVIEW_DEFINE_COMMAND)
#undef D2DEDITVIEW_DEFINE_COMMAND

#define D2DEDITVIEW_DEFINE_UPDATE(name, id, line, ...)                                                                 \
    void D2DEditView::name(CCmdUI* cmdUI) { OnUpdateDisabled(cmdUI); }
D2DEDITVIEW_TOOL_UPDATES(D2DEDITVIEW_DEFINE_UPDATE)
D2DEDITVIEW_OPTION_UPDATES(D2DEDITVIEW_DEFINE_UPDATE)
#undef D2DEDITVIEW_DEFINE_UPDATE

bool D2DEditView::OnEditNoUndo() { return false; }
void D2DEditView::OnProtectTraceColor(const SIMD::Bgr24u&) {}
// The item gets the same disabled answer as the list's update routines, whichever colour is
// passed.
void D2DEditView::OnUpdateProtectTraceColor(CCmdUI* cmdUI, const SIMD::Bgr24u&) { OnUpdateDisabled(cmdUI); }

void D2DEditView::ApplyReplacePreview(const std::map<PaletteColor, PaletteColor>&) {}
void D2DEditView::ApplyExtractPreview(const std::set<PaletteColor>&, const std::int32_t&) {}

} // namespace Kestrova
