/*
 * Shows one image at a time, from a path or from memory, in a preview window above its slider and
 * navigator bar. ShowFile records a path and ShowCurrent loads it; images in memory go through
 * ShowInMemory, or through ShowRotateTrim, which alters a copy. The private object holds the
 * state: its created flag opens layout and placement saving once OnCreate has set up the window,
 * and OnDestroy closes them again. Selections travel the other way: the preview reports them to
 * the private object, which holds the last usable one until TakeSelection hands it out.
 */
#include "dialog/import/importpreviewdlg.h"

#include "common/error/ladder.h"
#include "common/error/message_box.h"
#include "common/os/font.h"
#include "common/os/system.h"
#include "common/property/main.h"
#include "common/property/window_location.h"
#include "common/strings/string_table.h"
#include "d2d/d2dbmpwnd.h"
#include "d2d/d2dresource/d2dbmpview.h"
#include "d2d/d2dresource/d2dviewbitmap.h"
#include "lib/image/view_bitmap.h"
#include "pane/dockable/navigator/NavigatorBar.h"
#include "pane/dockable/wnd/ScaleSlider.h"
#include "pane/dockable/wnd/row_layout.h"
#include "resource_ids.h"

#include <QDialog>
#include <QEvent>
#include <QObject>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace Kestrova {

namespace {

constexpr const char* sourceName = "src\\dialog\\import\\importpreviewdlg";
// Marks a coordinate that has no value. It is tested before a rectangle's edges are compared, as
// it would otherwise pass for a very small left or top edge.
constexpr std::int32_t unsetCoordinate = std::numeric_limits<std::int32_t>::min();

// The callers ignore the result. Those that return something preset it to failure before the call,
// and the body replaces it on success.
template <class Body>
bool guarded(int line, Body&& body)
{
    return RunInErrorLadderBox(ErrorSite{sourceName, line, QString(), QString()}, std::forward<Body>(body));
}

// The small icon size at the screen's scaling (16 at 100 %).
float smallIconSize() { return 16.0f * OS::dpiMulX(); }

// The edges are inclusive, so the strict comparison refuses a rectangle one pixel wide or high:
// left 10 and right 10 fail, left 10 and right 11 pass. The reset value (0, 0, -1, -1) fails too.
bool isHeldSelection(const SIMD::Rect& r)
{
    return r.left() != unsetCoordinate && r.top() != unsetCoordinate && r.right() != unsetCoordinate &&
           r.bottom() != unsetCoordinate && r.right() > r.left() && r.bottom() > r.top();
}

// The dialog's moves reach its placement; the class library has no move
// message.
class MoveWatcher : public QObject {
public:
    explicit MoveWatcher(ImportPreviewDlg& dialog) : dialog_(dialog) {}

protected:
    // The filter sees an event before the dialog does. The move that KeepBesideOwner makes on a
    // show comes back here as a move event, so the corrected place is saved as well.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Move && watched == dialog_.widget())
            dialog_.OnMove();
        if (event->type() == QEvent::Show && watched == dialog_.widget())
            dialog_.KeepBesideOwner();
        // False lets the event go on to the dialog; true would swallow its moves and shows.
        return false;
    }

private:
    ImportPreviewDlg& dialog_;
};

} // namespace

// The dialog's state and the listener of its preview. location refers to the global setting
// itself, so saving the placement writes straight into it.
class ImportPreviewDlgPrivate final : public D2DBmpWndMessage {
public:
    // The navigator is 196 pixels wide at 100 % and 294 at 150 % (196 * 24 / 16); the 0.5 rounds
    // to the nearest pixel. The width is worked out once, when the dialog object is made.
    explicit ImportPreviewDlgPrivate(ImportPreviewDlg* owner)
        : dialog(owner), location(Property::theProp.mainSection.previewWindowPos),
          navigatorWidth(std::int32_t(196.0f * smallIconSize() / 16.0f + 0.5f))
    {
    }

    void OnSelectionChange(D2DBmpWnd* sender, SIMD::Rect* rect) override
    {
        if (sender != &preview || rect == nullptr)
            return;
        // The view reports the unset rectangle when the selection goes;
        // the held one stays until it is taken.
        if (isHeldSelection(*rect))
            selection = *rect;
    }

    ImportPreviewDlg* dialog;
    D2DBmpWnd preview;
    Property::DataT<QString>& location;
    // True from the end of the setup in OnCreate until OnDestroy begins. Layout, saving and the
    // showing methods do nothing while it is false.
    bool created = false;
    // Right and bottom below left and top mean that no selection is held.
    SIMD::Rect selection{0, 0, -1, -1};
    // The file ShowCurrent loads; empty when there is none. ShowFile compares against it to skip a
    // file it has already taken.
    fos::wpath_class shownPath;
    QString baseCaption;
    std::int32_t navigatorWidth;
    std::unique_ptr<MoveWatcher> moveWatcher;
};

ImportPreviewDlg::ImportPreviewDlg() : UiDialog(templateId, nullptr), d_(new ImportPreviewDlgPrivate(this)) {}

ImportPreviewDlg::~ImportPreviewDlg()
{
    // The window must go while d_ still exists, because OnDestroy uses it. It must also go in this
    // destructor: in the base class's one, virtual calls no longer reach this class's OnDestroy.
    if (GetSafeHwnd() != nullHwnd)
        DestroyWindow();
    delete d_;
}

// The pointer leads into the private object, so it is valid no longer than the dialog object.
D2DBmpWnd* ImportPreviewDlg::preview() const { return d_ ? &d_->preview : nullptr; }

bool ImportPreviewDlg::Create(CWnd* parent)
{
    bool made = false;
    guarded(__LINE__, [&] {
        // The window starts hidden; its users show it.
        made = CDialog::CreateHidden(templateId, parent);
    });
    return made;
}

int ImportPreviewDlg::OnCreate(CREATESTRUCT* cs)
{
    if (UiDialog::OnCreate(cs) == -1 || d_ == nullptr)
        return -1;
    // A result of -1 tells the class library to give up the window. It becomes 0 at the end of the
    // block, so an early return or a failed step counts as failure.
    int result = -1;
    guarded(__LINE__, [&] {
        if (!OS::Font::g_panel.family().isEmpty())
            widget()->setFont(OS::Font::g_panel);
        D2DBmpWnd& preview = d_->preview;
        if (!preview.Create(this, UINT(-1)) || !preview.CreateScaleSlider(this, scaleSliderId) ||
            !preview.CreateNavigatorBar(this, navigatorBarId))
            return;
        preview.view->SetWheelZoom(true);
        preview.view->SetNavigable(true);
        // From here on the preview reports its selections to the private object.
        preview.listener = d_;
        // The template's size is not fixed: the user sizes the window, down
        // to n x n pixels.
        const int n = int(210.0f * smallIconSize() / 16.0f + 0.5f);
        widget()->setMinimumSize(n, n);
        widget()->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        // The stored place is loaded before the watcher is installed and before created is set.
        // The moves and sizes this causes therefore cannot save a half-made placement over the
        // stored one.
        Property::loadWindowLocation(*this, d_->location.get(), 0);
        d_->moveWatcher = std::make_unique<MoveWatcher>(*this);
        widget()->installEventFilter(d_->moveWatcher.get());
        d_->created = true;
        // Layout calls made by earlier size messages returned at once because created was false,
        // so the first real layout happens here.
        Layout();
        // Does nothing for a new dialog. If the object had a window before, its path is still held
        // and that file is loaded again.
        ShowCurrent();
        result = 0;
    });
    return result;
}

void ImportPreviewDlg::OnDestroy()
{
    if (d_ != nullptr) {
        guarded(__LINE__, [&] {
            // Cleared first, so that sizes or moves during the teardown neither lay out the
            // controls nor save a placement.
            d_->created = false;
            if (d_->moveWatcher && widget())
                widget()->removeEventFilter(d_->moveWatcher.get());
            d_->preview.DestroyWindow();
        });
    }
    UiDialog::OnDestroy();
}

bool ImportPreviewDlg::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info)
{
    bool handled = false;
    guarded(__LINE__, [&] {
        // The preview is asked first, and the dialog's own routing sees only the commands it does
        // not take.
        if (d_ != nullptr && d_->preview.GetSafeHwnd() != nullHwnd && d_->preview.OnCmdMsg(id, code, extra, info)) {
            handled = true;
            return;
        }
        handled = UiDialog::OnCmdMsg(id, code, extra, info);
    });
    return handled;
}

void ImportPreviewDlg::OnSize(UINT type, int cx, int cy)
{
    UiDialog::OnSize(type, cx, cy);
    guarded(__LINE__, [&] { Layout(); });
}

void ImportPreviewDlg::OnMove()
{
    guarded(__LINE__, [&] { SaveLocation(); });
}

// Called on moves by OnMove and on size changes by Layout.
void ImportPreviewDlg::SaveLocation()
{
    if (d_ != nullptr && d_->created && d_->preview.GetSafeHwnd() != nullHwnd)
        Property::saveWindowLocation(*this, d_->location);
}

void ImportPreviewDlg::Layout()
{
    if (d_ == nullptr || !d_->created || d_->preview.GetSafeHwnd() == nullHwnd)
        return;
    D2DBmpWnd& preview = d_->preview;
    const CRect client = RowLayout::clientRectOf(*this);
    const std::int32_t h = preview.navigatorBar->widget()->sizeHint().height();
    RowLayout layout(this);
    // The navigator may take less than half of the width in a shared row. At 100 % a client width
    // of 393 gives one row, while 392 (2 * 196) gives two.
    if (2 * d_->navigatorWidth < client.Width()) {
        layout.AddRow(severalRow({preview.navigatorBar.get(), preview.scaleSlider.get()}, LayoutRow::FixedThenRest, h,
                                 {d_->navigatorWidth}, 0, LayoutRow::Bottom));
    } else {
        layout.AddRow(singleRow(preview.scaleSlider.get(), LayoutRow::Bottom, h));
        layout.AddRow(singleRow(preview.navigatorBar.get(), LayoutRow::Bottom, h));
    }
    // The preview takes the space that the bottom rows leave.
    layout.AddRow(singleRow(&preview, LayoutRow::Fill, 0));
    layout.SetRect(client);
    // A change of size reaches the setting here, as the watcher handles moves but not sizes.
    SaveLocation();
}

void ImportPreviewDlg::SetCaption(const QString& text)
{
    if (widget())
        widget()->setWindowTitle(text);
}

// ---- Showing images ----

void ImportPreviewDlg::NextPlacement(SIMD::PointF& centre, float& scale) const
{
    // The centre (-1, -1) with scale 0 asks the preview to fit the image. It stays so when there
    // is no image yet or the view is in fit mode.
    centre = SIMD::PointF(-1.0f, -1.0f);
    scale = 0.0f;
    const D2DBmpWnd& preview = d_->preview;
    if (!preview.view->fit && preview.HasImage()) {
        centre = preview.GetCenter();
        scale = preview.GetScale();
    }
}

void ImportPreviewDlg::ShowFile(const fos::wpath_class& path, const GUID* vendor)
{
    guarded(__LINE__, [&] {
        if (d_ == nullptr || !d_->created || path == d_->shownPath)
            return;
        // A file is loaded only into a visible window; it becomes the shown
        // file only then, so the same path shown later loads it.
        if (!IsWindowVisible() || path.empty()) {
            d_->shownPath = fos::wpath_class();
            d_->preview.Clear();
            SetCaption(d_->baseCaption);
            return;
        }
        // Set before the load, because ShowCurrent takes the path from here.
        d_->shownPath = path;
        // The named object lives to the end of the block and so covers the load in ShowCurrent; an
        // unnamed temporary would be gone before it.
        const Property::WicVender preferred(vendor);
        ShowCurrent();
    });
}

void ImportPreviewDlg::ShowCurrent()
{
    if (d_->shownPath.empty())
        return;
    WaitCursor wait;
    SIMD::PointF centre;
    float scale = 0.0f;
    // Read before ShowImage, while the preview still has the previous image's centre and scale.
    NextPlacement(centre, scale);
    D2DBmpWnd& preview = d_->preview;
    preview.ShowImage(d_->shownPath, centre, scale);
    // The old rectangle belongs to the previous image. This clears it in the view only; the
    // selection held for TakeSelection stays.
    if (preview.HasImage() && preview.HasSelection())
        preview.ClearSelection();
    SetCaption(d_->baseCaption + QStringLiteral("  [") + d_->shownPath.toQString() + u']');
}

void ImportPreviewDlg::ShowInMemory(const ImgBase32& image, const QString& title, bool test)
{
    if (d_ == nullptr || !d_->created || !image.HasBitmap())
        return;
    WaitCursor wait;
    SIMD::PointF centre;
    float scale = 0.0f;
    NextPlacement(centre, scale);
    D2DBmpWnd& preview = d_->preview;
    // The tool is chosen at each call, so a paint test does not leave its bucket active for the
    // next ordinary bitmap.
    preview.view->SetToolMode(test ? PreviewBucketTest : PreviewHand);
    preview.ShowBitmap(image, centre, scale);
    if (preview.HasImage() && preview.HasSelection())
        preview.ClearSelection();
    SetCaption(d_->baseCaption + QStringLiteral("  [") + title + u']');
}

void ImportPreviewDlg::ShowBitmap(const ViewBitmap& bitmap, const QString& title)
{
    guarded(__LINE__, [&] { ShowInMemory(bitmap, title, false); });
}

void ImportPreviewDlg::ShowPaintTest(const ImgBase32& image, const QString& title)
{
    guarded(__LINE__, [&] { ShowInMemory(image, title, true); });
}

void ImportPreviewDlg::SelectExceptColor(const std::uint32_t& colour)
{
    guarded(__LINE__, [&] {
        if (d_ == nullptr || !d_->created || !d_->preview.HasImage())
            return;
        std::uint32_t value = 0;
        // The bytes are red, green and blue from the lowest up: 0x00336699 gives red 0x99, green
        // 0x66 and blue 0x33. A colour with a high byte skips this and selects against 0.
        if ((colour >> 24) == 0) {
            const int red = int(colour & 0xFF), green = int((colour >> 8) & 0xFF), blue = int((colour >> 16) & 0xFF);
            // The transparent colour, while it is set, reads as 0.
            value = ToPixelColor(PaletteColor::fromRgb(red, green, blue));
        }
        d_->preview.SelectExceptColor(value, RegionReplace);
    });
}

void ImportPreviewDlg::ShowRotateTrim(const ImgBase32& source, const bool& rotate, const std::int32_t& angle,
                                      const bool& trim, const SIMD::Rect& rect)
{
    guarded(__LINE__, [&] {
        if (d_ == nullptr || !d_->created || !source.HasBitmap())
            return;
        WaitCursor wait;
        ViewBitmap copy;
        // Rotation and cropping change the pixels, so they work on a copy and the caller's source
        // stays as it was for the next try.
        copy.CopyFrom(source, true);
        const QString rotationLabel = LoadStringToWstr(IDS_IMPORT_ROTATION_LABEL);
        const QString trimLabel = LoadStringToWstr(IDS_IMPORT_TRIM_LABEL);
        QString caption;
        if (rotate) {
            copy.Rotate(angle, true, 0x00FFFFFFu, 4);
            // The angle is in hundredths of a degree: 1250 reads 12.50 and -50 reads -0.50.
            caption = QStringLiteral("%1 = %2, ").arg(rotationLabel, QString::number(double(angle) / 100.0, 'f', 2));
        } else {
            caption = QStringLiteral("%1 = (N/A), ").arg(rotationLabel);
        }
        if (trim) {
            // Taken after the rotation, so the rectangle counts in the rotated image's pixels.
            // Intersecting it cuts values that reach beyond the image, such as the largest width
            // and height, down to its edges.
            const SIMD::Rect cut = rect.intersected(copy.image.source().rect());
            // A cut that is empty or only one pixel wide or high is not applied, and the image
            // stays whole.
            if (cut.left() != unsetCoordinate && cut.top() != unsetCoordinate && cut.right() != unsetCoordinate &&
                cut.bottom() != unsetCoordinate && cut.left() < cut.right() && cut.top() < cut.bottom()) {
                copy.image.crop(cut);
                // The edges are inclusive, hence the added 1: left 10 and right 109 give W:100.
                caption += QStringLiteral("%1 = [X:%2, Y:%3, W:%4, H:%5]")
                               .arg(trimLabel)
                               .arg(cut.left())
                               .arg(cut.top())
                               .arg(cut.right() - cut.left() + 1)
                               .arg(cut.bottom() - cut.top() + 1);
            }
        } else {
            caption += QStringLiteral("%1 = (N/A)").arg(trimLabel);
        }
        D2DBmpWnd& preview = d_->preview;
        if (preview.HasImage() && preview.HasSelection())
            preview.ClearSelection();
        // With this tool the user can draw the rectangle that TakeSelection later returns.
        preview.view->SetToolMode(PreviewRectSelect);
        preview.ShowBitmap(copy, SIMD::PointF(-1.0f, -1.0f), 0.0f);
        // The flag stays set after the fit, so NextPlacement has the next image fitted too until
        // the user zooms.
        preview.view->fit = true;
        preview.view->D2DView::FitWindow();
        SetCaption(caption);
        ShowWindow(true);
    });
}

// Works on frame rectangles with Qt's inclusive right and bottom edges. With a screen 1920 wide
// and an owner from x 100 to 899, the room on the right is 1919 - 899 - 4 = 1016; a window 500
// wide fits there and starts at 899 + 1 + 4 = 904.
QRect PlaceBesideOwner(const QRect& window, const QRect& owner, const QRect& available, QSize least)
{
    if (!window.intersects(owner) && available.contains(window))
        return window;
    constexpr int gap = 4;
    const int width = std::min(window.width(), available.width());
    const int height = std::min(window.height(), available.height());
    // The room on each side of the owner, in the order they are tried.
    struct Side {
        bool horizontal;
        int room;
    };
    const Side sides[] = {
        {true, available.right() - owner.right() - gap},
        {true, owner.left() - gap - available.left()},
        {false, available.bottom() - owner.bottom() - gap},
        {false, owner.top() - gap - available.top()},
    };
    int chosen = -1;
    for (int i = 0; i < 4 && chosen < 0; ++i)
        if (sides[i].room >= (sides[i].horizontal ? width : height))
            chosen = i;
    // No side holds the window whole. The strict comparison keeps the earlier side when two have
    // the same room.
    if (chosen < 0) {
        chosen = 0;
        for (int i = 1; i < 4; ++i)
            if (sides[i].room > sides[chosen].room)
                chosen = i;
    }
    const Side& side = sides[chosen];
    QSize size(width, height);
    // Only the dimension towards the owner is cut. With width 500 and least 220, a room of 300
    // gives 300 and a room of 96 gives 220. The inner min keeps the lower bound from exceeding the
    // upper one, which std::clamp requires.
    if (side.horizontal)
        size.setWidth(std::clamp(side.room, std::min(least.width(), width), width));
    else
        size.setHeight(std::clamp(side.room, std::min(least.height(), height), height));
    QPoint at;
    switch (chosen) {
    case 0: at = {owner.right() + 1 + gap, owner.top()}; break;
    case 1: at = {owner.left() - gap - size.width(), owner.top()}; break;
    case 2: at = {owner.left(), owner.bottom() + 1 + gap}; break;
    default: at = {owner.left(), owner.top() - gap - size.height()}; break;
    }
    // The size is at most the available one, so the bounds are in order. A window kept at least
    // size in a smaller room is pushed back over the gap and may cover part of the owner.
    at.setX(std::clamp(at.x(), available.left(), available.right() + 1 - size.width()));
    at.setY(std::clamp(at.y(), available.top(), available.bottom() + 1 - size.height()));
    return {at, size};
}

void ImportPreviewDlg::KeepBesideOwner()
{
    guarded(__LINE__, [&] {
        QWidget* window = widget();
        const QWidget* owner = window && window->parentWidget() ? window->parentWidget()->window() : nullptr;
        const QScreen* screen = window ? window->screen() : nullptr;
        if (!owner || !screen || !owner->isVisible())
            return;
        const QRect frame = window->frameGeometry();
        // What the frame adds to the client size. Placement counts in frame sizes but resize takes
        // a client size: a frame of 516 x 539 around 500 x 500 gives 16 x 39, added to the minimum
        // size and taken off the result.
        const QSize margins = frame.size() - window->size();
        const QRect placed = PlaceBesideOwner(frame, owner->frameGeometry(), screen->availableGeometry(),
                                              window->minimumSize() + margins);
        if (placed == frame)
            return;
        window->resize(placed.size() - margins);
        // For a top-level window move sets the frame's corner, so no margin is needed here.
        window->move(placed.topLeft());
    });
}

bool ImportPreviewDlg::IsVisible() const { return GetSafeHwnd() != nullHwnd && IsWindowVisible(); }

void ImportPreviewDlg::SetVisible(bool visible)
{
    if (GetSafeHwnd() != nullHwnd && IsWindowVisible() != visible)
        ShowWindow(visible);
}

void ImportPreviewDlg::Clear()
{
    guarded(__LINE__, [&] {
        if (d_ == nullptr || !d_->created)
            return;
        d_->preview.Clear();
        // Forgetting the path lets ShowFile load the same file again. The held selection is not
        // touched.
        d_->shownPath = fos::wpath_class();
        SetCaption(d_->baseCaption);
    });
}

bool ImportPreviewDlg::HasSelection() const { return d_ != nullptr && isHeldSelection(d_->selection); }

SIMD::Rect ImportPreviewDlg::TakeSelection()
{
    if (d_ == nullptr)
        return SIMD::Rect(0, 0, -1, -1);
    // The caller gets the old value and the held one is reset in the same step, so a second call
    // returns the empty rectangle. Callers ask HasSelection first.
    return std::exchange(d_->selection, SIMD::Rect(0, 0, -1, -1));
}

} // namespace Kestrova
