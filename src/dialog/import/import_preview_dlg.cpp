/*
 * Shows pictures for the import wizard in a dialog that one image view fills. Callers pass a
 * finished picture, or one to be turned and trimmed first, and both end in the same display step,
 * which sets the title and drops the old selection. The view reports selection changes back
 * through its listener, and the last rectangle is kept until it is taken, cleared or replaced.
 * Create has to come first: without a view window, pictures are not drawn.
 */
#include "dialog/import/import_preview_dlg.h"

#include "lib/image/view_bitmap.h"

#include "common/error/ladder.h"

#include <QDialog>
#include <QVBoxLayout>

namespace Kestrova {

namespace {

constexpr UINT previewTemplate = 6544, viewId = 515;

ErrorSite site(int line) { return ErrorSite{"src\\dialog\\import\\importpreviewdlg", line, QString(), QString()}; }

const SIMD::PointF fitCentre(-1.0f, -1.0f);
const float fitScale = 0.0f;

} // namespace

ImportPreviewDlg::ImportPreviewDlg() : UiDialog(previewTemplate, nullptr) {}

ImportPreviewDlg::~ImportPreviewDlg()
{
    // Detached first, so that destroying the view cannot call back into a dialog that is being
    // torn down.
    view.listener = nullptr;
    if (view.GetSafeHwnd() != nullHwnd)
        view.DestroyWindow();
}

bool ImportPreviewDlg::Create(CWnd* parent)
{
    if (!CDialog::Create(previewTemplate, parent))
        return false;
    dialog()->hide();
    return true;
}

bool ImportPreviewDlg::OnInitDialog()
{
    // If the view cannot be created the dialog still opens, just empty; this is why the other
    // methods test the view's window handle.
    RunInErrorLadderBox(site(__LINE__), [&] {
        if (!view.Create(this, viewId))
            return;
        auto* layout = new QVBoxLayout(widget());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(view.widget());
        view.listener = this;
    });
    return true;
}

void ImportPreviewDlg::Clear()
{
    selection_.reset();
    title.clear();
    if (view.GetSafeHwnd() != nullHwnd)
        view.Clear();
}

void ImportPreviewDlg::ShowBitmap(const ImgBase32& image, const QString& text)
{
    // The old rectangle was measured on the previous picture.
    selection_.reset();
    title = text;
    if (dialog())
        dialog()->setWindowTitle(text);
    if (view.GetSafeHwnd() != nullHwnd)
        view.ShowBitmap(image, fitCentre, fitScale);
}

void ImportPreviewDlg::ShowPaintTest(const ImgBase32& image, const QString& text) { ShowBitmap(image, text); }

void ImportPreviewDlg::SelectExceptColor(std::uint32_t colour)
{
    if (view.GetSafeHwnd() != nullHwnd)
        view.SelectExceptColor(colour, RegionReplace);
}

void ImportPreviewDlg::ShowRotateTrim(const ImgBase32& image, bool rotate, std::int32_t angle, bool trim,
                                      const SIMD::Rect& rect)
{
    if (!image.HasBitmap())
        return;
    RunInErrorLadderBox(site(__LINE__), [&] {
        ViewBitmap shown;
        shown.CopyFrom(image, true);
        if (rotate && angle != 0)
            shown.Rotate(angle, false, 0xFFFFFFFFu, 4);
        // The angle is in hundredths of a degree: 1250 gives "12.50°".
        QString text = rotate ? QStringLiteral("%1°").arg(double(angle) / 100.0, 0, 'f', 2) : QString();
        if (trim) {
            // The trim is applied after the turn, so rect is in the turned picture's coordinates.
            const SIMD::Rect within = rect.intersected(shown.image.source().rect());
            if (within.right() >= within.left() && within.bottom() >= within.top()) {
                ViewBitmap cut;
                // Right and bottom are inclusive: left 10 and right 19 make a width of 10.
                cut.Create(SIMD::Size(within.right() - within.left() + 1, within.bottom() - within.top() + 1), nullptr);
                cut.CopyImageAt(shown.image, SIMD::Point(-within.left(), -within.top()));
                shown.CopyFrom(cut, true);
            }
            // The title gives the rectangle as asked for, not as clipped.
            text += QStringLiteral(" (%1, %2)-(%3, %4)")
                        .arg(rect.left())
                        .arg(rect.top())
                        .arg(rect.right())
                        .arg(rect.bottom());
        }
        ShowBitmap(shown, text.trimmed());
    });
}

bool ImportPreviewDlg::HasSelection() const
{
    // Inclusive edges again: left equal to right is one pixel wide and counts.
    return selection_ && selection_->right() >= selection_->left() && selection_->bottom() >= selection_->top();
}

SIMD::Rect ImportPreviewDlg::TakeSelection()
{
    const SIMD::Rect taken = selection_.value_or(SIMD::Rect());
    selection_.reset();
    if (view.GetSafeHwnd() != nullHwnd)
        view.ClearSelection();
    return taken;
}

void ImportPreviewDlg::OnSelectionChange(D2DBmpWnd*, SIMD::Rect* rect)
{
    if (rect)
        selection_ = *rect;
    else
        selection_.reset();
}

} // namespace Kestrova
