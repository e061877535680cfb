// Test child frames for the MDI tab groups: documents with a title, an image
// file path and an image kind, shown by a view that offers them to the tab
// orders (as image views do) or by a plain view (as a time sheet is), each
// in its own child frame of a given MDI frame.
#pragma once

#include "frame_window/tab_sort.h"

#include "afx/app/winapp.h"
#include "afx/doc/doc_template.h"
#include "afx/doc/document.h"
#include "afx/doc/view.h"
#include "afx/frame/mdi.h"

#include <QLabel>

#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace TestFrames {

struct ImageDocument : CDocument {
    DECLARE_DYNCREATE(ImageDocument)
public:
    Kestrova::fos::wpath_class path;
    int kind = 0;
    bool pathThrows = false;
};

// Shows its document's title on a light ground.
inline QWidget* labelWidget(QWidget* parent, QColor ground)
{
    auto* label = new QLabel(parent);
    label->setAlignment(Qt::AlignCenter);
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, ground);
    label->setPalette(palette);
    return label;
}

struct ImageView : CView, Kestrova::TabbedImageView {
    DECLARE_DYNCREATE(ImageView)
public:
    ImageDocument* document() const { return static_cast<ImageDocument*>(GetDocument()); }
    QWidget* CreateViewWidget(QWidget* parent) override { return labelWidget(parent, QColor(0xd8, 0xe4, 0xf0)); }
    void OnUpdate(CView*, LPARAM, CObject*) override
    {
        if (auto* label = qobject_cast<QLabel*>(widget()); label && GetDocument())
            label->setText(GetDocument()->GetTitle());
    }
    QString sortTitle() const override { return document()->GetTitle(); }
    Kestrova::fos::wpath_class sortFilePath() const override
    {
        if (document()->pathThrows)
            throw std::out_of_range("image index out of range");
        return document()->path;
    }
    int sortImageKind() const override { return document()->kind; }
    // Records the views it followed.
    void followView(CView& shown) override { followed.push_back(&shown); }
    std::vector<CView*> followed;
};

// A child frame whose frame text can be made to fail once.
struct ChildFrame : CMDIChildWndEx {
    DECLARE_DYNCREATE(ChildFrame)
public:
    mutable bool failFrameText = false;
    QString GetFrameText() const override
    {
        if (std::exchange(failFrameText, false))
            throw std::runtime_error("frame text");
        return CMDIChildWndEx::GetFrameText();
    }
};

// A view that offers nothing to the tab orders.
struct SheetView : CView {
    DECLARE_DYNCREATE(SheetView)
public:
    QWidget* CreateViewWidget(QWidget* parent) override { return labelWidget(parent, QColor(0xf0, 0xe8, 0xd0)); }
};

// Opens documents in child frames of the application's main window.
class ChildFrames {
public:
    ChildFrames()
        : images_(std::make_unique<CMultiDocTemplate>(0, RUNTIME_CLASS(ImageDocument), RUNTIME_CLASS(ChildFrame),
                                                      RUNTIME_CLASS(ImageView))),
          sheets_(std::make_unique<CMultiDocTemplate>(0, RUNTIME_CLASS(ImageDocument), RUNTIME_CLASS(ChildFrame),
                                                      RUNTIME_CLASS(SheetView)))
    {
    }
    ~ChildFrames() { closeAll(); }

    // An image document titled title (path and kind as given), in a new
    // child frame that becomes the active one.
    ImageDocument* image(const QString& title, const QString& path = {}, int kind = 0)
    {
        return open(*images_, title, path, kind);
    }
    ImageDocument* sheet(const QString& title) { return open(*sheets_, title, QString(), 3); }

    static ChildFrame* frameOf(CDocument* document)
    {
        POSITION pos = document->GetFirstViewPosition();
        CView* view = document->GetNextView(pos);
        return view ? static_cast<ChildFrame*>(view->GetParentFrame()) : nullptr;
    }

    void closeAll()
    {
        for (CMultiDocTemplate* t : {images_.get(), sheets_.get()})
            for (CDocument* document : t->documents())
                document->OnCloseDocument();
    }

private:
    ImageDocument* open(CMultiDocTemplate& t, const QString& title, const QString& path, int kind)
    {
        auto* document = static_cast<ImageDocument*>(t.OpenDocumentFile(QString()));
        if (!document)
            return nullptr;
        document->path = path;
        document->kind = kind;
        document->SetTitle(title);
        document->UpdateAllViews(nullptr);
        return document;
    }

    std::unique_ptr<CMultiDocTemplate> images_;
    std::unique_ptr<CMultiDocTemplate> sheets_;
};

} // namespace TestFrames
