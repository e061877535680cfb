/*
 * Shows one image set in a tab: a name swatch, the image window and a slider that steps through
 * the pictures. Load fills m_viewData and sets up the loop and the slider; after that every change
 * of picture, from the slider, the step commands or the cursor, goes through GoToPicture, which
 * keeps view data, loop, slider and owner in step. m_movingSlider stops the slider's own reports
 * from starting a second change. The stored section holds the last saved or synchronised state,
 * and IsModified compares the live view with it.
 */
#include "pane/dockable/checker/CheckerTabView.h"

#include "d2d/d2dresource/d2dspoitview.h"
#include "d2d/d2dspoitwnd.h"
#include "pane/dockable/checker/CheckerTabWnd.h"
#include "pane/dockable/wnd/basedatawnd.h"
#include "pane/dockable/wnd/row_layout.h"
#include "pane/toolbar/d2dspoitcolorwnd.h"

#include "afx/cmd/cmd_ui.h"
#include "afx/wnd/input_keys.h"
#include "common/error/ladder.h"
#include "common/error/message_box.h"
#include "common/error/progress_dlg.h"
#include "common/fos/wpath.h"
#include "common/os/font.h"
#include "common/os/system.h"
#include "common/property/checker_panel.h"
#include "common/property/settings_store_ini.h"
#include "common/strings/string_table.h"
#include "common/ui/file_dialogs.h"
#include "d2d/d2dresource/d2dview.h"
#include "d2d/d2dresource/d2dviewbitmap.h"
#include "d2d/d2dresource/d2dviewdata.h"
#include "main/celvane_app.h"
#include "main/recent_file_lists.h"

#include <QCursor>
#include <QSlider>
#include <QWidget>

#include "resource_ids.h"
#include <cmath>
#include <set>

namespace Kestrova {

namespace {

const char* const sourceName = "src\\pane\\dockable\\checker\\CheckerTabView";

enum : UINT { viewId = 3302, swatchId = 3303, imageId = 3304, sliderId = 3306 };
// The Win32 virtual-key codes of Page Up and Page Down.
enum : int { vkPrior = 0x21, vkNext = 0x22 };

// Scales a length drawn up for a 9-point panel font by the present font size and the vertical
// screen scale, rounded to the nearest pixel: 36 units at 9 points and a dpiMulY of 1.5 give 54.
int scaled(int units) { return int(std::trunc(float(units * OS::Font::g_panelPoint / 9) * OS::dpiMulY() + 0.5f)); }

// Scales a length drawn up for 16-pixel icons: with an icon size of 24, 20 units become 30.
int iconScaled(int units) { return int(std::trunc(float(units * iconSizes[0]) / 16.0f + 0.5f)); }

template <class Body>
bool guarded(int line, Body&& body)
{
    return RunInErrorLadderBox(ErrorSite{sourceName, line, QString(), QString()}, std::forward<Body>(body));
}

} // namespace

// The section is picked by its position, so the order of recentListSections matters here.
Property::FileDialogSection& checkerSetDialogSection() { return *recentListSections()[2]; }

// The tab's state and child windows. m_viewData is declared before m_imageWnd because the image
// window is given its address and has to be destroyed first.
struct CheckerTabView::Private {
    Private(CheckerTabWnd* owner, CheckerTabView* window, SignalColor* colorTarget, ScaleSlider* slider,
            NavigatorBar* zoomBar)
        : m_owner(owner), m_window(window), m_tallHeight(scaled(200)), m_sideWidth(scaled(36)), m_topHeight(scaled(24)),
          m_viewData(false), m_section(Property::CheckerImagesSection::setSectionName(), {}), m_layout(window),
          m_imageWnd(&m_viewData, colorTarget, slider, zoomBar), m_slider(sliderId)
    {
    }
    CheckerTabWnd* m_owner;
    CheckerTabView* m_window;
    int m_tallHeight;
    int m_sideWidth;
    int m_topHeight;
    // False until all child windows exist; sizes, scrolls and picture changes that arrive earlier
    // are ignored.
    bool m_created = false;
    // Once set it stays until the set is written or SyncStoredState runs, even if the view returns
    // to its stored place.
    bool m_modified = false;
    CheckerLoop m_loop;
    // The ends of the slider's channel in screen coordinates, like the cursor position they are
    // compared with, and the width of one picture's step between them.
    int m_channelLeft = 0;
    int m_channelRight = 0;
    int m_stepWidth = 0;
    D2DViewData m_viewData;
    // Empty for a set that has no file yet.
    fos::wpath_class m_path;
    std::vector<fos::wpath_class> m_imagePaths;
    QStringList m_titles;
    QString m_name;
    Property::CheckerImagesSection m_section;
    RowLayout m_layout;
    D2DSpoitColorWnd m_swatch;
    D2DSpoitWnd m_imageWnd;
    SelSliderCtrl m_slider;
    // The height the rows were built for; -1 before the first build.
    int m_layoutHeight = -1;
    bool m_swatchOnTop = false;
    // Set while the view moves the slider itself, whose move reports back.
    bool m_movingSlider = false;

    // Counts the contexts that hold a picture; null and empty ones do not count.
    int pictureCount() const
    {
        int n = 0;
        for (const auto& context : m_viewData.contexts)
            if (context && !context->isEmpty())
                ++n;
        return n;
    }

    void setSliderPos(int pos)
    {
        // Positions outside the loop's range and the position already shown are ignored, and so is
        // a call before the slider has its window.
        if (pos < 0 || pos > m_loop.last || m_slider.GetSafeHwnd() == nullHwnd || m_slider.GetPos() == pos)
            return;
        m_movingSlider = true;
        m_slider.SetPos(pos);
        m_movingSlider = false;
    }

    void showSelection()
    {
        if (m_slider.GetSafeHwnd() != nullHwnd)
            m_slider.SetSelection(m_loop.rewindMark, m_loop.turnBackMark);
    }

    // Works out where the pictures lie along the slider. A slider at screen x 100, 440 wide, with
    // 16-pixel icons has a margin of 20 and a channel from 120 to 520. It has to run again when
    // the slider's size or the number of pictures changes.
    void updateChannel()
    {
        if (m_slider.GetSafeHwnd() == nullHwnd || !m_slider.widget())
            return;
        const QWidget* w = m_slider.widget();
        const int left = w->mapToGlobal(QPoint(0, 0)).x();
        const int margin = iconScaled(20);
        m_channelLeft = left + margin;
        m_channelRight = left + w->width() - margin;
        m_stepWidth = ChannelStep(m_channelLeft, m_channelRight, pictureCount());
    }

    // The registered views of the current picture show it again. One
    // active view among them first finishes what its tool has under way,
    // so that no press goes on over another picture: the image view of a
    // document that shows the same file when there is one (the set keeps
    // its views in no order of their own), else the first active one.
    void showCurrent()
    {
        D2DViewBitmap& set = m_viewData.currentSet();
        // A copy, so that the loops stay valid if a view registers or leaves while it reloads.
        const std::set<D2DView*> views = set.views;
        for (D2DView* v : views)
            v->ReloadBitmaps();
        D2DView* committing = nullptr;
        for (D2DView* v : views)
            if (v->isActive && (!committing || (v->GetDocument() && !committing->GetDocument())))
                committing = v;
        if (committing)
            committing->CommitPendingEdit();
        // Both corners are inclusive: a picture 640 wide ends at column 639.
        const SIMD::Rect whole(0, 0, std::int32_t(set.width) - 1, std::int32_t(set.height) - 1);
        for (D2DView* v : views)
            v->RedrawImageRect(whole, false);
    }
};

// One counter for all tabs, starting at 0. SetPath raises it before use, so the first unnamed set
// gets number 1.
int& CheckerTabView::newSetCounter()
{
    static int counter = 0;
    return counter;
}

CheckerTabView::CheckerTabView(CheckerTabWnd* owner, SignalColor* colorTarget, ScaleSlider* slider,
                               NavigatorBar* zoomBar)
    : d_(std::make_unique<Private>(owner, this, colorTarget, slider, zoomBar))
{
}

// The window is destroyed while d_ still exists, since its child windows are members of d_ and its
// messages still reach this class.
CheckerTabView::~CheckerTabView()
{
    if (GetSafeHwnd() != nullHwnd)
        DestroyWindow();
}

bool CheckerTabView::Create()
{
    bool made = false;
    guarded(__LINE__, [&] {
        CWnd* parent = d_->m_owner;
        auto* widget = new QWidget(parent && parent->widget() ? parent->widget() : nullptr);
        widget->setObjectName(QStringLiteral("CheckerTabView"));
        made = CreateEx(widget, parent, viewId);
        if (made)
            widget->show();
    });
    return made;
}

int CheckerTabView::OnCreate(CREATESTRUCT* cs)
{
    if (CWnd::OnCreate(cs) == -1 || !d_)
        return -1;
    int result = -1;
    guarded(__LINE__, [&] {
        // The first child that fails leaves the result at -1, and the view's creation fails with
        // it.
        if (!d_->m_swatch.Create(this, swatchId) || !d_->m_imageWnd.Create(this, imageId) || !d_->m_slider.Create(this))
            return;
        // Page Up and Page Down move five pictures, the arrows one.
        if (QSlider* s = d_->m_slider.slider()) {
            s->setSingleStep(1);
            s->setPageStep(5);
        }
        d_->m_created = true;
        result = 0;
    });
    return result;
}

// Places the children. Only the height decides where the swatch goes, so the rows are built again
// when it changes, while a new width merely stretches them.
void CheckerTabView::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    if (!d_->m_created)
        return;
    guarded(__LINE__, [&] {
        Private& d = *d_;
        if (d.m_layout.rowCount() == 0 || cy != d.m_layoutHeight) {
            d.m_layoutHeight = cy;
            d.m_layout.Clear();
            // With m_tallHeight at 200, a height of 200 puts the swatch in a row on top and 199
            // puts it in a column on the left, which leaves a low view more height for the
            // picture.
            d.m_swatchOnTop = cy >= d.m_tallHeight;
            d.m_layout.AddRow(d.m_swatchOnTop ? singleRow(&d.m_swatch, LayoutRow::Top, d.m_topHeight)
                                              : singleRow(&d.m_swatch, LayoutRow::Left, d.m_sideWidth));
            d.m_layout.AddRow(singleRow(&d.m_slider, LayoutRow::Bottom, iconScaled(30)));
            // The fill row comes last and gets what the swatch and the slider leave.
            d.m_layout.AddRow(singleRow(&d.m_imageWnd, LayoutRow::Fill, 0));
        }
        d.m_layout.SetRect(CRect(0, 0, cx, cy));
        // Needs the slider's new place, so it follows SetRect.
        d.updateChannel();
    });
}

LRESULT CheckerTabView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam, const MessagePayload* payload)
{
    // The slider reports its moves here, with the scroll code in the low word and the thumb
    // position in the high word. Reports of moves the view makes itself are swallowed; otherwise
    // GoToPicture would be entered again from its own slider update.
    if (message == WM_HSCROLL && d_->m_slider.widget() && HWND(lParam) == d_->m_slider.GetSafeHwnd()) {
        if (!d_->m_movingSlider)
            OnHScroll(int(wParam & 0xFFFF), int(wParam >> 16));
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam, payload);
}

// Commands go to the image window alone; without its window the answer is false.
bool CheckerTabView::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info)
{
    bool handled = false;
    guarded(__LINE__, [&] {
        if (d_->m_imageWnd.GetSafeHwnd() != nullHwnd)
            handled = d_->m_imageWnd.OnCmdMsg(id, code, extra, info);
    });
    return handled;
}

// Adds the images that open, shows the one at index and sets the loop, the slider and the stored
// paths to match. False means that no image was added, and then the path, the name and the loop
// stay as they were.
bool CheckerTabView::Load(const fos::wpath_class& setPath, const std::vector<fos::wpath_class>& images, int index,
                          ProgressDlg* progress)
{
    bool done = false;
    guarded(__LINE__, [&] {
        Private& d = *d_;
        int added = 0;
        // The images that did not open (missing, no regular file, no image)
        // are named in one box, and so is a set of which none opened.
        QStringList notOpened;
        for (const fos::wpath_class& image : images) {
            if (progress) {
                progress->StepIt();
                // Yes ends the adding but keeps the images already added, and the set opens with
                // those. No clears the request and goes on with the current image.
                if (progress->IsCancel()) {
                    if (ShowMessageBox(IDS_ASK_CANCEL, MB_YESNO, boxIconForType) == IDYES)
                        break;
                    progress->ResetCancel();
                }
            }
            // Empty paths are skipped without being reported.
            if (!image.empty() && fos::is_regular(fos::status(image)) && d.m_viewData.AddImage(image))
                ++added;
            else if (!image.empty())
                notOpened << image.toQString();
        }
        if (!notOpened.isEmpty()) {
            const QString text =
                LoadStringToWstr(IDS_CHECKER_IMAGES_NOT_OPENED) + u'\n' + Kestrova::MessageBox::nameList(notOpened);
            if (setPath.empty())
                ShowMessageBox(text, MB_OK, MB_ICONWARNING);
            else
                ShowPathAndMessageBox(setPath.toQString(), text, MB_OK, MB_ICONWARNING);
        }
        if (added == 0)
            return;
        // A negative index means the last picture and one past the end the first: with 5 added, -1
        // gives 4, 5 gives 0 and 3 stays 3. The index has to be set before showCurrent, which
        // reads the current set.
        d.m_viewData.currentIndex = std::uint32_t(index < 0 ? added - 1 : index >= added ? 0 : index);
        d.showCurrent();
        SetPath(setPath);
        // The lists are read back from the view data, so images that did not open are missing from
        // them and from the set file saved later.
        d.m_viewData.GetImagePaths(d.m_imagePaths);
        d.m_viewData.GetImageTitles(d.m_titles);
        d.m_loop.Reset(added, int(d.m_viewData.currentIndex));
        d.updateChannel();
        if (d.m_slider.GetSafeHwnd() != nullHwnd) {
            // Setting range and position moves the slider, and those reports must not change the
            // picture. The range comes first, because a slider holds its position within its
            // range.
            d.m_movingSlider = true;
            d.m_slider.SetRange(0, d.m_loop.last);
            d.showSelection();
            d.m_slider.SetPos(d.m_loop.current);
            d.m_movingSlider = false;
        }
        d.m_path = setPath;
        d.m_section.imagePaths = d.m_imagePaths;
        done = true;
    });
    return done;
}

// The one way to another picture. The number may lie outside the set, as NormalisePicture turns it
// into an index. The views change first, then the loop, the slider and the owner's picture list
// follow the same index.
void CheckerTabView::GoToPicture(int n)
{
    Private& d = *d_;
    if (!d.m_created)
        return;
    const int count = d.pictureCount();
    if (count == 0)
        return;
    const int index = NormalisePicture(n, count);
    d.m_viewData.currentIndex = std::uint32_t(index);
    d.showCurrent();
    d.m_loop.current = index;
    d.setSliderPos(index);
    if (d.m_owner)
        d.m_owner->SelectPicture(index);
}

void CheckerTabView::NextPicture() { GoToPicture(d_->m_loop.Next()); }
void CheckerTabView::PreviousPicture() { GoToPicture(d_->m_loop.Previous()); }

// Changes the mark in the loop, then shows the loop's marks as the slider's selection; the
// turn-back mark works the same way.
void CheckerTabView::ToggleRewindMark()
{
    guarded(__LINE__, [&] {
        d_->m_loop.ToggleRewindMark();
        d_->showSelection();
    });
}

void CheckerTabView::ToggleTurnBackMark()
{
    guarded(__LINE__, [&] {
        d_->m_loop.ToggleTurnBackMark();
        d_->showSelection();
    });
}

// Goes to the picture whose place on the slider's channel lies at the mouse's screen x.
void CheckerTabView::GoToCursorPicture()
{
    const Private& d = *d_;
    GoToPicture(CursorPicture(QCursor::pos().x(), d.m_channelLeft, d.m_channelRight, d.m_stepWidth, d.m_loop.last));
}

void CheckerTabView::OnHScroll(int code, int thumb)
{
    if (!d_->m_created)
        return;
    guarded(__LINE__, [&] {
        // Codes 2 and 3 are the page scrolls of Win32, sent for a page key as well as for a click
        // in the channel. The key state tells them apart: a click is aimed at the picture under
        // the cursor, while for a key and the other codes the cursor value is an unused 0.
        const bool pageKey =
            (code == 2 && GetAsyncKeyState(vkPrior) != 0) || (code == 3 && GetAsyncKeyState(vkNext) != 0);
        const Private& d = *d_;
        const int cursor =
            (code == 2 || code == 3) && !pageKey
                ? CursorPicture(QCursor::pos().x(), d.m_channelLeft, d.m_channelRight, d.m_stepWidth, d.m_loop.last)
                : 0;
        // Without a target the picture stays as it is.
        if (const std::optional<int> target = ScrollTarget(d.m_loop, {code, thumb, pageKey}, cursor))
            GoToPicture(*target);
    });
}

void CheckerTabView::OnUpdateStep(CCmdUI* cmdUI) const
{
    cmdUI->Enable(d_->m_loop.InLoop());
    cmdUI->SetCheck(0);
}

void CheckerTabView::OnUpdateRewindMark(CCmdUI* cmdUI) const
{
    const CheckerLoop::CommandState state = d_->m_loop.RewindMarkState();
    cmdUI->Enable(state.enabled);
    cmdUI->SetCheck(state.checked ? 1 : 0);
}

void CheckerTabView::OnUpdateTurnBackMark(CCmdUI* cmdUI) const
{
    const CheckerLoop::CommandState state = d_->m_loop.TurnBackMarkState();
    cmdUI->Enable(state.enabled);
    cmdUI->SetCheck(state.checked ? 1 : 0);
}

// True when the set has no file or its picture, centre or scale differs from the stored values.
// newly is set to true on the call that first finds the change and is otherwise left untouched, so
// the caller has to start it at false.
bool CheckerTabView::IsModified(bool& newly)
{
    Private& d = *d_;
    if (d.m_modified)
        return true;
    const SIMD::PointF c = center();
    if (d.m_path.empty() || d.m_section.pictureIndex.get() != d.m_viewData.currentIndex ||
        d.m_section.centerX.get() != c.x() || d.m_section.centerY.get() != c.y() ||
        d.m_section.zoomScale.get() != d.m_section.zoomScale.clamped(scale())) {
        newly = true;
        d.m_modified = true;
        return true;
    }
    return false;
}

// Takes the present picture, centre and scale as the state to compare with, without writing a
// file. A set without a path still counts as modified at the next IsModified.
void CheckerTabView::SyncStoredState()
{
    Private& d = *d_;
    d.m_section.pictureIndex.set(d.m_viewData.currentIndex);
    const SIMD::PointF c = center();
    d.m_section.centerX.set(c.x());
    d.m_section.centerY.set(c.y());
    d.m_section.zoomScale.set(scale());
    d.m_modified = false;
}

// Names the set after the file without its extension. Each call with an empty path uses up a
// number of the counter.
void CheckerTabView::SetPath(const fos::wpath_class& path)
{
    Private& d = *d_;
    d.m_path = path;
    d.m_name = path.stem().toQString();
    if (d.m_name.isEmpty())
        d.m_name = LoadStringToWstr(IDS_CHECKER_NEW) + QString::number(++newSetCounter());
    if (d.m_swatch.GetSafeHwnd() != nullHwnd)
        d.m_swatch.SetLabel(d.m_name);
}

// Writes the present state to the set's path and answers false without one. Errors pass through to
// the caller, so Save and SaveAs call it inside guarded.
bool CheckerTabView::WriteSetFile()
{
    Private& d = *d_;
    if (d.m_path.empty())
        return false;
    {
        // The store replaces the file whole; a failed write throws and
        // leaves the old file, the path and the modified flag as they were.
        // A set file is the user's own, opened or saved through a dialog.
        Property::SettingsStoreINI store(d.m_path, Property::SettingsStoreINI::Write, QString(),
                                         File::Bound::usersOwnFile());
        // The live values go into the section before it is saved, so the file and the values
        // IsModified compares with agree afterwards.
        d.m_section.pictureIndex.set(d.m_viewData.currentIndex);
        const SIMD::PointF c = center();
        d.m_section.centerX.set(c.x());
        d.m_section.centerY.set(c.y());
        d.m_section.zoomScale.set(scale());
        d.m_section.save(store);
        // Closed inside the block, so a failure here leaves before the modified flag is cleared.
        store.close();
    }
    d.m_modified = false;
    return true;
}

bool CheckerTabView::Save()
{
    bool done = false;
    guarded(__LINE__, [&] { done = d_->m_path.empty() ? SaveAs() : WriteSetFile(); });
    return done;
}

bool CheckerTabView::SaveAs()
{
    bool done = false;
    guarded(__LINE__, [&] {
        fos::wpath_class chosen;
        if (!Dialog::saveFile(chosen, checkerSetDialogSection(), LoadStringToWstr(IDS_CHECKER_SAVE_SETTINGS), this))
            return;
        // Has to come before WriteSetFile, which writes to m_path; it also renames the swatch. A
        // cancelled dialog has already returned, with the old path kept.
        SetPath(chosen);
        if (d_->m_path.empty())
            return;
        done = WriteSetFile();
    });
    return done;
}

// Gives 0x10000 combined with the id of the visible child under the point, or 0 for none: the
// swatch, 3303 or 0xCE7, gives 0x10CE7.
unsigned CheckerTabView::HitTest(QPoint screenPoint) const
{
    const CWnd* children[] = {&d_->m_swatch, &d_->m_imageWnd, &d_->m_slider};
    for (const CWnd* child : children) {
        const QWidget* w = child->widget();
        if (!w || !child->IsWindowVisible())
            continue;
        if (QRect(w->mapToGlobal(QPoint(0, 0)), w->size()).contains(screenPoint))
            return 0x10000u | child->GetDlgCtrlID();
    }
    return 0;
}

const fos::wpath_class& CheckerTabView::path() const { return d_->m_path; }
int CheckerTabView::current() const { return d_->m_loop.current; }
const std::vector<fos::wpath_class>& CheckerTabView::imagePaths() const { return d_->m_imagePaths; }
const QStringList& CheckerTabView::titles() const { return d_->m_titles; }
const QString& CheckerTabView::name() const { return d_->m_name; }
bool CheckerTabView::modified() const { return d_->m_modified; }
D2DViewData& CheckerTabView::viewData() { return d_->m_viewData; }
D2DSpoitWnd& CheckerTabView::imageWnd() { return d_->m_imageWnd; }
// Can be null; center and scale below then give (-1, -1) and 0.
D2DView* CheckerTabView::view() const { return d_->m_imageWnd.GetSpoitView(); }

SIMD::PointF CheckerTabView::center() const
{
    const D2DView* engine = view();
    return engine ? engine->scaledData.scrollPos : SIMD::PointF(-1.0f, -1.0f);
}

float CheckerTabView::scale() const
{
    const D2DView* engine = view();
    return engine ? engine->scaledData.scale : 0.0f;
}
const CheckerLoop& CheckerTabView::loop() const { return d_->m_loop; }
SelSliderCtrl& CheckerTabView::slider() { return d_->m_slider; }
bool CheckerTabView::swatchOnTop() const { return d_->m_swatchOnTop; }
int CheckerTabView::tallHeight() const { return d_->m_tallHeight; }
int CheckerTabView::stepWidth() const { return d_->m_stepWidth; }

} // namespace Kestrova
