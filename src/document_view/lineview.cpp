// The line image view's command map.
#include "document_view/lineview.h"

#include "afx/cmd/message_map.h"

namespace Kestrova {

IMPLEMENT_DYNCREATE(LineView, TolmiView)

LineView::LineView() = default;

const MessageMap* LineView::GetThisMessageMap()
{
    static constexpr MessageMapEntry entries[] = {
        onCommand<&TolmiView::OnPencilTool>(32853),
        onUpdate<&TolmiView::OnUpdatePencilTool>(32853),
        onCommand<&TolmiView::OnSolidBrushTool>(32855),
        onUpdate<&TolmiView::OnUpdatePencilTool>(32855),
    };
    static constexpr MessageMap map{&TolmiView::GetThisMessageMap, entries};
    return &map;
}

} // namespace Kestrova
