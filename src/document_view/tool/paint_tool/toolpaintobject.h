// PaintObject: the base of every tool that changes pixels of the image a
// view shows. One gesture (or one command of the view) is one paint
// operation: BeginPaintOnce, ApplyPaint once or more, then FinishPaint,
// which commits the whole change as one undo step, or AbortPaint.
//
// Each step reports what it changed either as a rectangle (PaintRect) or as
// a region (PaintRegion); the protocol marks the image changed, widens the
// operation's dirty rectangle or shape region and has every view of the
// image redisplay it. An abort after steps that changed pixels commits
// those changes as one step too, so that no change is left outside the
// history and the undo manager's copy of the image stays true.
//
// User-interface thread only.
#pragma once

#include "document_view/tool/toolobject.h"

namespace Kestrova {

class PaintObject : public ToolObject {
public:
    // Sets the tool flags 0x01 and 0x20.
    PaintObject(D2DView* view, D2DViewData* viewData, CRgn* creatorRegion);
    // Drops the undo manager's copy of the previous image first.
    ~PaintObject() override;

    ToolKind GetToolKind() const override { return ToolKinds::PaintObject; }
    bool IsIdle() const override { return !painting; }

    // ---- The subclass's steps ----
    // Whether an operation may start; false refuses it.
    virtual bool BeginPaint() { return true; }
    // Paints one step and writes the rectangle it changed; true when the
    // tool paints by rectangle.
    virtual bool PaintRect(SIMD::Rect& /*changed*/) { return false; }
    // Paints one step and hands back the painted area in region (given
    // empty); false when nothing could be painted.
    virtual bool PaintRegion(CRgn& /*region*/) { return false; }
    // Clean-up at the end of every operation, finished or aborted.
    virtual void EndPaint() {}

    // ---- The protocol ----
    // Starts an operation unless one is under way; true when one is under
    // way afterwards.
    bool BeginPaintOnce();
    void ApplyPaint();
    void FinishPaint();
    // Ends the operation; a change that earlier steps made becomes one undo
    // step, an operation that changed nothing records none.
    void AbortPaint();
    void PaintOnce();
    // The paste-mode copy of the paste layer into region (composite or
    // replace by the paste setting); true when pixels changed.
    bool PasteInRegion(const CRgn& region);

    bool painting = false;

protected:
    // After a changing step: every view of the image set redisplays the
    // whole image rectangle, deferred unless in edit state with a document.
    void RedisplayViews();
    // At the end of an operation: redraw or invalidate every view.
    void RepaintViews();
    // The dirty rectangle reset and the shape region's handle dropped.
    void ResetOperationArea();
};

} // namespace Kestrova
