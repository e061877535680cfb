// CChildFrame: the MDI child window of every image document (and, through
// its derived frame, of every time sheet). New frames open with one
// process-wide show command, maximised while the last visible frame was,
// and that state is kept from one run to the next. The frame's accelerator
// table applies only while the keyboard focus is inside it.
//
// MultiDocTemplate: the template class of the five document kinds; an
// open file answers "already open" for its template, a file of the
// template's filter extension "native", anything else "foreign".
#pragma once

#include "afx/doc/doc_template.h"
#include "afx/frame/mdi.h"

namespace Kestrova {

class CChildFrame : public CMDIChildWndEx {
    DECLARE_DYNCREATE(CChildFrame)
public:
    CChildFrame() = default;
    ~CChildFrame() override = default;

    static const MessageMap* GetThisMessageMap();
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }

    void ActivateFrame(int showCommand = -1) override;
    const std::vector<Resources::Accelerator>* GetDefaultAccelerator() override;
    // True unless the active document is an image document whose image
    // may be edited.
    virtual bool IsDocumentReadOnly();
    // The taskbar's thumbnail and live preview: no bitmap.
    virtual void* OnGetIconicThumbnail(int width, int height);
    virtual void* OnGetIconicLivePreviewBitmap(bool active, QPoint& location);

    void OnSize(UINT type, int cx, int cy) override;
    LRESULT OnSysCommand(WPARAM command, LPARAM lParam);
    void OnContextHelp() override;

    // "windowActiveCommand" of "WindowPos"; SDI mode opens maximised.
    static void LoadShowCommand();
    static void SaveShowCommand();

    // 1 restored, 3 maximised, or the last show command a caller passed.
    static int showCommand;
};

class MultiDocTemplate : public CMultiDocTemplate {
    DECLARE_DYNAMIC(MultiDocTemplate)
public:
    using CMultiDocTemplate::CMultiDocTemplate;
    Confidence MatchDocType(const QString& path, CDocument*& match) override;
};

} // namespace Kestrova
