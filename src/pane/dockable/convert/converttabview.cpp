/*
 * Joins one table's data to the editor that shows it, as the child window behind a tab. File
 * operations go to the data first and reach the editor only if they succeed; commands, wheel
 * turns, drawing and layout calls go straight to the editor. OnCreate makes the editor window and
 * sets m_created, and OnSize places nothing before that.
 */
#include "pane/dockable/convert/converttabview.h"

#include "pane/dockable/convert/convertdata.h"
#include "pane/dockable/convert/convertdatawnd.h"
#include "pane/dockable/wnd/row_layout.h"

#include "common/error/ladder.h"
#include "common/fos/wpath.h"

#include <QWidget>

namespace Kestrova {

namespace {
const char* const sourceName = "src\\pane\\dockable\\convert\\converttabview";
}

// Member order matters: m_editor is given a pointer to m_data, so the data must be built before it
// and destroyed after it. The constructor dereferences kind, so the pointer may not be null.
struct ConvertTabView::Private {
    Private(ConvertTabView* owner, CutPath* cut, int* kind, const QString& name)
        : m_kind(kind), m_data(cut, *kind), m_layout(owner), m_editor(&m_data, name)
    {
    }
    int* m_kind;
    bool m_created = false;
    ConvertData m_data;
    RowLayout m_layout;
    ConvertDataWnd m_editor;
};

ConvertTabView::ConvertTabView(CutPath* cut, int* kind, const QString& name)
    : d_(std::make_unique<Private>(this, cut, kind, name))
{
}

// Defaulted here, where Private is a complete type, as the unique_ptr needs to delete it.
ConvertTabView::~ConvertTabView() = default;

bool ConvertTabView::Create(CWnd* parent)
{
    // Stays false unless the body gets as far as CreateEx's answer.
    bool made = false;
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        auto* widget = new QWidget(parent && parent->widget() ? parent->widget() : nullptr);
        widget->setWindowTitle(QStringLiteral("ConvertTabView"));
        // White wherever the editor does not cover the view.
        widget->setAutoFillBackground(true);
        // Autofill paints with the palette's Window role. palette() is changed as a copy, so it
        // has to be set back on the widget.
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Window, Qt::white);
        widget->setPalette(palette);
        made = CreateEx(widget, parent, 3197);
        if (made)
            widget->show();
    });
    return made;
}

int ConvertTabView::OnCreate(CREATESTRUCT* cs)
{
    if (CWnd::OnCreate(cs) == -1 || !d_)
        return -1;
    int result = -1;
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        // This return leaves only the lambda: result stays -1 and m_created false, so the creation
        // fails as a whole.
        if (!d_->m_editor.Create(this))
            return;
        d_->m_created = true;
        result = 0;
    });
    return result;
}

void ConvertTabView::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    // A size that arrives before the editor exists is dropped; the editor is placed by the next
    // one.
    if (!d_->m_created)
        return;
    // The row is added once, at the first size after creation; later sizes only change the
    // rectangle. Without the check each resize would add the editor again.
    if (d_->m_layout.rowCount() == 0)
        d_->m_layout.AddRow(singleRow(&d_->m_editor, LayoutRow::Fill, 0));
    d_->m_layout.SetRect(CRect(0, 0, cx, cy));
}

bool ConvertTabView::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info)
{
    // The editor's answer is final: CWnd's own handling is not asked.
    return d_->m_editor.OnCmdMsg(id, code, extra, info);
}

bool ConvertTabView::NewTable()
{
    bool done = false;
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        done = d_->m_data.NewTable();
        // A failed call leaves the title as it was; Open, Save and SaveAs keep the same rule.
        if (done)
            d_->m_editor.UpdateTitle();
    });
    return done;
}

bool ConvertTabView::Open(const fos::wpath_class& path)
{
    bool done = false;
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        done = d_->m_data.Open(path);
        if (done)
            d_->m_editor.UpdateTitle();
    });
    return done;
}

bool ConvertTabView::Save()
{
    bool done = false;
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        done = d_->m_data.Save();
        if (done)
            d_->m_editor.UpdateTitle();
    });
    return done;
}

bool ConvertTabView::SaveAs(const fos::wpath_class& path)
{
    bool done = false;
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        done = d_->m_data.SaveAs(path);
        if (done)
            d_->m_editor.UpdateTitle();
    });
    return done;
}

bool ConvertTabView::InsertTables(const fos::wpath_class& path)
{
    bool done = false;
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        done = d_->m_data.InsertTable(path);
        // Inserting calls the editor's Reload where the other file operations call UpdateTitle.
        if (done)
            d_->m_editor.Reload({});
    });
    return done;
}

// Touches the data alone; the editor's title is not updated here.
void ConvertTabView::ClearPath() { d_->m_data.ClearPath(); }
bool ConvertTabView::IsModified() const { return d_->m_data.modified; }
bool ConvertTabView::HasPath() const { return !d_->m_data.path.empty(); }
fos::wpath_class ConvertTabView::GetPath() const { return d_->m_data.path; }
QString ConvertTabView::GetName() const { return d_->m_editor.GetName(); }

bool ConvertTabView::GetViewState(fos::wpath_class& path, int& scroll) const
{
    return d_->m_editor.GetViewState(path, scroll);
}

void ConvertTabView::RestoreView(const int& scroll)
{
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] { d_->m_editor.RestoreView(scroll); });
}

// Runs the editor's own layout, not m_layout; the editor's place in the view is set by OnSize.
void ConvertTabView::RecalcLayout() { d_->m_editor.RecalcLayout(); }
void ConvertTabView::UpdateControls() { d_->m_editor.UpdateControls(); }
void ConvertTabView::UpdatePreview() { d_->m_editor.UpdatePreview(); }
void ConvertTabView::OnCutChanged() { d_->m_editor.OnCutChanged(); }
void ConvertTabView::ClearToolBarImages() { d_->m_editor.ClearToolBarImages(); }
int ConvertTabView::GetPopupMenuId(QPoint screenPoint) const { return d_->m_editor.GetPopupMenuId(screenPoint); }
unsigned ConvertTabView::HitTestChild(QPoint screenPoint) const { return d_->m_editor.HitTestChild(screenPoint); }
bool ConvertTabView::LoadToolBar(const IconDLL& icons) { return d_->m_editor.LoadToolBar(icons); }

bool ConvertTabView::OnPanelMouseWheel(UINT flags, short delta, CPoint point)
{
    return d_->m_editor.OnMouseWheel(flags, delta, point);
}

ConvertData& ConvertTabView::data() { return d_->m_data; }
// ConvertPanel measures the front table's heights through this reference, which is valid only as
// long as the view.
ConvertDataWnd& ConvertTabView::editor() { return d_->m_editor; }
bool ConvertTabView::created() const { return d_->m_created; }
// 0 until the first size after creation, then 1.
int ConvertTabView::layoutRows() const { return d_->m_layout.rowCount(); }

} // namespace Kestrova
