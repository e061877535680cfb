// LineView: the view of line images. Besides the base window's commands it
// takes the drawing and selection tools of line images (the pencil among
// them), the edit and selection commands and the option controls of line
// tools (the pencil's diameter and blur among them).
#pragma once

#include "document_view/tolmiview.h"

namespace Kestrova {

class LineView : public TolmiView {
    DECLARE_DYNCREATE(LineView)
public:
    LineView();

    static const MessageMap* GetThisMessageMap();
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }

    // ID_PENCIL_DIAMETER and ID_PENCIL_BLUR (pencil diameter and blur): enabled while the pencil
    // is the tool.
    void OnUpdatePencilOption(CCmdUI* cmdUI);
};

} // namespace Kestrova
