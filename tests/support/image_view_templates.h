// The four image document templates with the real view classes, for tests
// that open image files into image views inside whatever main window the
// test has made.
#pragma once

#include "document_view/cellview.h"
#include "document_view/lineview.h"
#include "document_view/paintview.h"
#include "document_view/spoitview.h"
#include "document_view/tolmidocument.h"
#include "frame_window/childframe.h"
#include "main/celvane_app.h"

#include "support/event_pump.h"

#include "afx/doc/doc_manager.h"

#include <array>
#include <iterator>
#include <utility>

namespace Kestrova::Test {

// Templates 272 to 275 registered with the application while it lives.
class ImageViewTemplates {
public:
    ImageViewTemplates()
    {
        const std::pair<const CRuntimeClass*, const CRuntimeClass*> kinds[] = {
            {RUNTIME_CLASS(LineDocument), RUNTIME_CLASS(LineView)},
            {RUNTIME_CLASS(PaintDocument), RUNTIME_CLASS(PaintView)},
            {RUNTIME_CLASS(CellDocument), RUNTIME_CLASS(CellView)},
            {RUNTIME_CLASS(SpoitDocument), RUNTIME_CLASS(SpoitView)},
        };
        const char* strings[] = {"\nLine\nLine\nLine (*.png)\n.png\n", "\nPaint\nPaint\nPaint (*.png)\n.png\n",
                                 "\nCell\nCell\nCell (*.tif)\n.tif\n", "\nSpoit\nSpoit\nImage (*.png)\n.png\n"};
        for (std::size_t i = 0; i < std::size(kinds); ++i) {
            auto* t = new MultiDocTemplate(UINT(272 + i), kinds[i].first, RUNTIME_CLASS(CChildFrame), kinds[i].second);
            t->m_strDocStrings = QString::fromUtf8(strings[i]);
            theApp.AddDocTemplate(t);
            templates_[i] = t;
        }
    }
    ~ImageViewTemplates()
    {
        theApp.CloseAllDocuments(false);
        delete theApp.m_pDocManager;
        theApp.m_pDocManager = nullptr;
        pumpEvents(10);
    }
    ImageViewTemplates(const ImageViewTemplates&) = delete;
    ImageViewTemplates& operator=(const ImageViewTemplates&) = delete;

    // Opens the file through the template of its kind, which the cut
    // folder it lies in gives (the application's choice by path).
    TolmiDocument* open(const fos::wpath_class& path) const
    {
        const QString text = path.toQString();
        const std::size_t kind = text.contains(QStringLiteral("/_Line/"))    ? 0
                                 : text.contains(QStringLiteral("/_Paint/")) ? 1
                                 : text.contains(QStringLiteral("/_Cell/"))  ? 2
                                                                             : 3;
        return dynamic_cast<TolmiDocument*>(templates_[kind]->OpenDocumentFile(text));
    }
    // Opens the file, gives its view its first show and makes it the active
    // tab of the frame's client area.
    template <class Frame>
    TolmiView* openShown(const fos::wpath_class& path, Frame& frame) const
    {
        TolmiView* view = viewOf(open(path));
        if (view) {
            SIMD::PointF centre(-1.0f, -1.0f);
            float scale = 0.0f;
            view->FirstShow(centre, scale);
            frame.m_wndClientArea.SetActiveTab(view->GetParentFrame()->GetSafeHwnd());
        }
        pumpEvents();
        return view;
    }
    static TolmiView* viewOf(CDocument* document)
    {
        if (!document)
            return nullptr;
        POSITION pos = document->GetFirstViewPosition();
        return dynamic_cast<TolmiView*>(document->GetNextView(pos));
    }

private:
    std::array<MultiDocTemplate*, 4> templates_{};
};

} // namespace Kestrova::Test
