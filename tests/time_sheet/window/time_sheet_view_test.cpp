// The time sheet view's bar and the frame preview on the real main frame:
// the bar's texts follow the document's hints and commit one undo step per
// changed box; the focus ring runs grid -> title -> ... -> play -> grid; the
// preview follows the cursor at once, labels the frame's images, cycles the
// image kind from its first label and seeks from its bar.
#include "document_view/tolmiviewprivate.h"
#include "document_view/tsview.h"
#include "document_view/tsview_usage.h"
#include "pane/dockable/navigator/NavigatorPanel.h"
#include "pane/toolbar/optionbar.h"
#include "support/recording_cmd_ui.h"
#include "support/screen_area.h"
#include "time_sheet/time_sheet_dlg.h"
#include "time_sheet/time_sheet_document.h"
#include "time_sheet/time_sheet_editor.h"
#include "time_sheet/time_sheet_view.h"
#include "time_sheet/window/sheet_window_fixture.h"

#include "afx/app/run_loop.h"
#include "afx/d2d/render_target.h"
#include "afx/dlg/controls.h"
#include "afx/wnd/input_keys.h"
#include "common/cut/cut_path.h"
#include "common/os/desktop.h"
#include "common/os/font.h"
#include "common/os/system.h"
#include "common/property/frame_settings.h"
#include "common/property/main.h"
#include "common/strings/string_table.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QUrl>
#include <QWhatsThis>

#include "resource_ids.h"

using namespace Kestrova;
using namespace Kestrova::FrameTest;
using namespace Kestrova::Test;

namespace {

class SheetViewTest : public SheetWindowFixture {
protected:
    void prepare(TimeSheetData& sheet) override
    {
        cut.paint("A", "a002", 8, 6);
        sheet.SetTitle(QStringLiteral("scene 12"));
        sheet.SetMemo(QStringLiteral("check the tap"));
    }
    void SetUp() override
    {
        SheetWindowFixture::SetUp();
        if (HasFatalFailure())
            return;
        frame->widget()->resize(frameSize());
        document = dynamic_cast<TimeSheetDocument*>(theApp.OpenDocumentFile(sheetPath.toQString()));
        ASSERT_NE(document, nullptr);
        view = viewOf(document);
        ASSERT_NE(view, nullptr);
        sheetFrame = dynamic_cast<TimeSheetFrame*>(view->GetParentFrame());
        ASSERT_NE(sheetFrame, nullptr);
        preview = sheetFrame->preview();
        ASSERT_NE(preview, nullptr);
        ASSERT_NE(view->bar(), nullptr);
        frame->widget()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame->widget()));
        QTest::qWait(30);
    }
    virtual QSize frameSize() const { return {1200, 800}; }
    QLineEdit* box(UINT id) const { return view->bar()->item<CEdit>(id)->edit(); }
    // Types into a box and leaves it, as the user does.
    void typeAndLeave(UINT id, const QString& text)
    {
        box(id)->setFocus();
        box(id)->setText(text);
        view->FocusEditor();
    }
    // Paints the preview so that its labels and bar are laid out.
    void paintPreview() { preview->widget()->grab(); }
    QPointF centre(const D2D1_RECT_F& r) const
    {
        const qreal scale = preview->mousePointScale();
        return {(r.left + r.right) / 2 / scale, (r.top + r.bottom) / 2 / scale};
    }

    TimeSheetDocument* document = nullptr;
    TimeSheetView* view = nullptr;
    TimeSheetFrame* sheetFrame = nullptr;
    TsView* preview = nullptr;
};

TEST_F(SheetViewTest, TheBarShowsTheSheetsTextsAboveTheGrid)
{
    EXPECT_EQ(box(TimeSheetDlg::titleId)->text(), QStringLiteral("scene 12"));
    EXPECT_EQ(box(TimeSheetDlg::cutId)->text(), document->sheet().cutName());
    EXPECT_EQ(box(TimeSheetDlg::memoId)->text(), QStringLiteral("check the tap"));
    EXPECT_TRUE(view->bar()->GetDlgItemText(TimeSheetDlg::playId).startsWith(QStringLiteral("▶ ")));
    const QRect bar = view->bar()->widget()->geometry(), grid = view->editor()->widget()->geometry();
    EXPECT_EQ(bar.top(), 0);
    EXPECT_EQ(bar.width(), view->widget()->width());
    EXPECT_EQ(grid.top(), view->bar()->GetBarHeight());
    EXPECT_EQ(grid.bottom(), view->widget()->height() - 1);
    // Activation linked the preview and the editor and switched the
    // preview's engine on; clicking into the grid keeps it on.
    EXPECT_EQ(preview->editor(), view->editor());
    EXPECT_EQ(view->preview(), preview);
    EXPECT_TRUE(sheetFrame->isActive());
    EXPECT_FALSE(preview->GetPrivate()->isActive) << "no picture yet";
    document->SetCurrentCell(0, 0);
    EXPECT_TRUE(preview->GetPrivate()->isActive) << "the first picture in the active frame";
    view->OnActivateView(true, view, view);
    EXPECT_TRUE(preview->GetPrivate()->isActive);
    grab(QStringLiteral("time_sheet_bar"));
}

TEST_F(SheetViewTest, ALeftBoxCommitsOneStepOnlyWhenItsTextChanged)
{
    const std::size_t steps = document->undoList().size();
    typeAndLeave(TimeSheetDlg::titleId, QStringLiteral("scene 12"));
    EXPECT_EQ(document->undoList().size(), steps) << "unchanged: nothing recorded";
    EXPECT_FALSE(document->IsModified());

    typeAndLeave(TimeSheetDlg::cutId, QStringLiteral("c042"));
    ASSERT_EQ(document->undoList().size(), steps + 1);
    EXPECT_EQ(document->undoList().back()->code_, -3);
    EXPECT_EQ(document->sheet().cutName(), QStringLiteral("c042"));
    EXPECT_TRUE(document->IsModified());

    // Undo brings the old cut back into the bar, so the next commit of
    // another box does not write the undone text again.
    document->Undo();
    EXPECT_NE(box(TimeSheetDlg::cutId)->text(), QStringLiteral("c042"));
    typeAndLeave(TimeSheetDlg::memoId, QStringLiteral("new memo"));
    EXPECT_NE(document->sheet().cutName(), QStringLiteral("c042"));
    EXPECT_EQ(document->undoList().back()->code_, -4);
}

TEST_F(SheetViewTest, ATextFromTheDocumentRewritesTheBoxesOnlyWhenItDiffers)
{
    box(TimeSheetDlg::memoId)->setText(QStringLiteral("typing"));
    view->bar()->SetTitle(QStringLiteral("scene 12"));
    EXPECT_EQ(box(TimeSheetDlg::memoId)->text(), QStringLiteral("typing")) << "an equal text touches nothing";
    view->bar()->SetTitle(QStringLiteral("scene 13"));
    EXPECT_EQ(box(TimeSheetDlg::titleId)->text(), QStringLiteral("scene 13"));
    EXPECT_EQ(box(TimeSheetDlg::memoId)->text(), QStringLiteral("check the tap")) << "all boxes from the copies";

    // Enter and Esc leave the bar open.
    box(TimeSheetDlg::titleId)->setFocus();
    QTest::keyClick(box(TimeSheetDlg::titleId), Qt::Key_Return);
    QTest::keyClick(box(TimeSheetDlg::titleId), Qt::Key_Escape);
    EXPECT_TRUE(view->bar()->widget()->isVisible());
}

TEST_F(SheetViewTest, TabRunsFromTheGridThroughTheBarBackToTheGrid)
{
    view->FocusTitle();
    EXPECT_EQ(QApplication::focusWidget(), box(TimeSheetDlg::titleId));
    CWnd* play = view->bar()->GetDlgItem(TimeSheetDlg::playId);
    MSG tab;
    tab.hwnd = play->GetSafeHwnd();
    tab.message = WM_KEYDOWN;
    tab.wParam = VK_TAB;
    EXPECT_TRUE(view->bar()->PreTranslateMessage(&tab));
    EXPECT_EQ(QApplication::focusWidget(), view->editor()->widget());
    // Tab elsewhere is the dialog's own.
    tab.hwnd = view->bar()->GetDlgItem(TimeSheetDlg::titleId)->GetSafeHwnd();
    EXPECT_FALSE(view->bar()->PreTranslateMessage(&tab));

    // The cursor lock reaches the grid and gives it the focus.
    view->bar()->item<CButton>(TimeSheetDlg::cursorLockId)->button()->click();
    EXPECT_TRUE(view->editor()->layout().cursorFixed);
}

TEST_F(SheetViewTest, InContextHelpModeNeitherTheGridNorTheBarTranslatesAKey)
{
    MSG tab;
    tab.message = WM_KEYDOWN;
    tab.wParam = VK_TAB;
    CWnd* play = view->bar()->GetDlgItem(TimeSheetDlg::playId);
    frame->OnContextHelp();
    ASSERT_TRUE(frame->IsInHelpMode());
    view->FocusEditor();
    tab.hwnd = view->editor()->GetSafeHwnd();
    EXPECT_FALSE(view->editor()->PreTranslateMessage(&tab));
    EXPECT_EQ(QApplication::focusWidget(), view->editor()->widget());
    view->FocusTitle();
    tab.hwnd = play->GetSafeHwnd();
    EXPECT_FALSE(view->bar()->PreTranslateMessage(&tab));
    EXPECT_EQ(QApplication::focusWidget(), box(TimeSheetDlg::titleId));

    QWhatsThis::leaveWhatsThisMode();
    ASSERT_FALSE(frame->IsInHelpMode());
    EXPECT_TRUE(view->bar()->PreTranslateMessage(&tab));
    EXPECT_EQ(QApplication::focusWidget(), view->editor()->widget());
    tab.hwnd = view->editor()->GetSafeHwnd();
    EXPECT_TRUE(view->editor()->PreTranslateMessage(&tab));
    EXPECT_EQ(QApplication::focusWidget(), box(TimeSheetDlg::titleId));
}

// A 640 x 480 screen: the sheet pane beside the preview holds one column,
// and the bar across it still takes the program's font, as the grid below
// it does, its letters as tall as at any size.
class SheetViewOnASmallScreen : public SheetViewTest {
protected:
    QSize frameSize() const override { return {640, 459}; }
    ScreenArea screen{QRect(0, 0, 640, 480), QRect(0, 0, 640, 480)};
};

TEST_F(SheetViewOnASmallScreen, TheBarKeepsTheProgramsFont)
{
    TimeSheetDlg* bar = view->bar();
    ASSERT_LT(view->widget()->width(), 5 * TimeSheetEditor::ColumnWidth) << "a narrow sheet pane";
    EXPECT_EQ(bar->fontPoint(), OS::Font::g_panelPoint);
    EXPECT_EQ(bar->fitScale(), 1.0);
    EXPECT_EQ(bar->dialog()->font().pointSizeF(), OS::Font::g_panelPoint);
    // A control's text that does not fit its box may take down to three
    // quarters of the size (the dialogs' rule), no less.
    const int letters = QFontMetrics(bar->dialog()->font()).height();
    for (const UINT id : {TimeSheetDlg::titleId, TimeSheetDlg::cutId, TimeSheetDlg::memoId, TimeSheetDlg::cursorLockId,
                          TimeSheetDlg::settingsId, TimeSheetDlg::playId}) {
        const QWidget* control = bar->GetDlgItem(id)->widget();
        EXPECT_GE(control->font().pointSizeF(), 0.75 * OS::Font::g_panelPoint) << id;
        EXPECT_GE(QFontMetrics(control->font()).height(), letters * 3 / 4) << id;
    }
    const QString out = QDir::temp().filePath(QStringLiteral("celvane-sheet-grabs"));
    QDir().mkpath(out);
    EXPECT_TRUE(frame->widget()->grab().save(out + QStringLiteral("/sheet-bar-640x480.png")));
}

TEST(TimeSheetBarFont, FollowsThePendingPaneWidth)
{
    const int panel = OS::Font::g_panelPoint;
    ASSERT_LT(panel, 12) << "the widest row asks for more than the panel size";
    // Each bar takes the pending width once; none pending keeps the panel
    // size, and a pane of one column never goes below it.
    const struct {
        int width;
        int point;
        const char* why;
    } rows[] = {
        {288, 9, "288 / 32 at a scale of 1"},
        {0, panel, "none pending (the last bar took it)"},
        {1 * 45 + 45 + 16 + 1, panel, "one column"},
        {5 * 65 + 65 + 16 + 1, 12, "five 65 px columns of 24 px icons: 407 / 32"},
    };
    for (const auto& row : rows) {
        TimeSheetDlg::pendingBarWidth = row.width;
        TimeSheetDlg bar(nullptr);
        EXPECT_EQ(bar.fontPoint(), row.point) << row.why;
        EXPECT_EQ(TimeSheetDlg::pendingBarWidth, 0) << row.why;
    }
}

TEST_F(SheetViewTest, ThePreviewFollowsCursorMovesAtOnce)
{
    view->editor()->MoveCursorTo(0, 0, false, true);
    document->SetCurrentCell(0, 0);
    for (int i = 0; i < 3; ++i)
        sheetFrame->SendMessage(WM_COMMAND, 37462);
    EXPECT_EQ(view->editor()->GetCursorFrame(), 3);
    std::vector<fos::wpath_class> shown;
    document->viewData.GetImagePaths(shown);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].filename(), fos::wpath_class("a002.png")) << "frame 3 of A is cel 2";
}

TEST_F(SheetViewTest, ThePreviewDrawsTheNewFramesPictureAtOnce)
{
    // Cel 1 of A blue, cel 2 red, both 8 x 6.
    const auto fill = [&](const char* stem, QColor colour) {
        QImage image(8, 6, QImage::Format_RGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save((cut.cut() / fos::wpath_class("_Paint/A") / fos::wpath_class(stem)).toQString() +
                               QStringLiteral(".png")));
    };
    fill("a001", Qt::blue);
    fill("a002", Qt::red);
    document->RefreshImages();
    view->editor()->MoveCursorTo(0, 0, false, true);
    document->SetCurrentCell(0, 0);
    const auto centrePixel = [&] {
        const QImage shot = preview->widget()->grab().toImage();
        return shot.pixelColor(shot.width() / 2, shot.height() / 2);
    };
    EXPECT_EQ(centrePixel(), QColor(Qt::blue));
    const float scale = preview->GetPrivate()->scaledData.scale;
    for (int i = 0; i < 3; ++i)
        sheetFrame->SendMessage(WM_COMMAND, 37462);
    EXPECT_EQ(centrePixel(), QColor(Qt::red)) << "frame 3 shows cel 2 without another activation";
    EXPECT_FLOAT_EQ(preview->GetPrivate()->scaledData.scale, scale) << "at the same zoom";
}

TEST_F(SheetViewTest, LabelsNameTheKindTheImagesAndUsage)
{
    document->SetCurrentFrame(0);
    const auto& labels = preview->labels();
    // B's cel 5 has no image: the kind, A's cel 1 and Usage.
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[0].title, LoadStringToWstr(5984 + document->sheet().imageKind()));
    EXPECT_EQ(labels[1].path.filename(), fos::wpath_class("a001.png"));
    EXPECT_EQ(labels[1].title, QString(CutPath::toTitle(labels[1].path)));
    EXPECT_EQ(labels[2].title, QStringLiteral("Usage"));
    EXPECT_TRUE(preview->ShowsPicture());
    paintPreview();
    EXPECT_FLOAT_EQ(labels[0].rect.left, 12.5f);
    EXPECT_GT(labels[1].rect.left, labels[0].rect.right);
    // Usage at the right edge, clear of the vertical scroll bar.
    float width = float(preview->GetRenderTarget()->GetPixelSize().width);
    for (const QScrollBar* bar : preview->widget()->findChildren<QScrollBar*>())
        if (bar->isVisible() && bar->orientation() == Qt::Vertical)
            width -= float(bar->width() * preview->widget()->devicePixelRatioF());
    EXPECT_NEAR(labels[2].rect.right, width - 12.5f + 6.0f, 0.01f);
    grab(QStringLiteral("time_sheet_preview_labels"));
}

TEST_F(SheetViewTest, TheKindLabelCyclesTheImageKind)
{
    // Line and cel images of A's cel 1 beside its paint image, so that
    // every kind has a picture.
    for (const char* kind : {"_Line", "_Cell"}) {
        const fos::wpath_class at = cut.cut() / fos::wpath_class(kind) / fos::wpath_class("A");
        File::makeFolder(at, File::Bound::usersOwnFile());
        const char* name = kind == std::string("_Cell") ? "a001.tif" : "a001.png";
        ASSERT_TRUE(QImage(4, 3, QImage::Format_RGB32).save((at / fos::wpath_class(name)).toQString(), "PNG"));
    }
    document->RefreshImages();
    document->SetImageKind(0);
    document->SetCurrentFrame(0);
    ASSERT_TRUE(preview->ShowsPicture());
    paintPreview();
    std::vector<std::int32_t> kinds;
    for (int i = 0; i < 3; ++i) {
        const D2D1_RECT_F r = preview->labels()[0].rect;
        const float x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
        ASSERT_TRUE(preview->OnMove(x, y)) << "kind " << document->sheet().imageKind();
        EXPECT_EQ(preview->hoverIndex(), 0u);
        ASSERT_TRUE(preview->OnPress(x, y));
        EXPECT_TRUE(preview->labelPressed());
        EXPECT_TRUE(preview->OnRelease(x, y));
        kinds.push_back(document->sheet().imageKind());
        paintPreview();
    }
    EXPECT_EQ(kinds, (std::vector<std::int32_t>{1, 2, 0}));
    EXPECT_TRUE(document->IsModified());

    // A press on a label released outside it does nothing.
    const D2D1_RECT_F r = preview->labels()[0].rect;
    preview->OnMove(r.left + 2, r.top + 2);
    EXPECT_TRUE(preview->OnPress(r.left + 2, r.top + 2));
    EXPECT_TRUE(preview->OnRelease(r.right + 40, r.bottom + 40));
    EXPECT_EQ(document->sheet().imageKind(), 0);
}

TEST_F(SheetViewTest, TheSeekBarMovesTheCursorAndAShortSheetHasNone)
{
    document->SetCurrentFrame(0);
    paintPreview();
    const PreviewSeekBar& bar = preview->seekBar();
    EXPECT_EQ(bar.frameCount, 6);
    EXPECT_EQ(bar.changeFrames, (std::vector<std::int32_t>{0, 1, 3, 5})) << "A changes at 3 and 5, B at 1";
    ASSERT_TRUE(bar.built);
    const float y = (bar.outerRect.top + bar.outerRect.bottom) / 2;
    ASSERT_TRUE(preview->OnPress(bar.trackRect.right, y));
    EXPECT_TRUE(preview->seekDragging());
    EXPECT_EQ(view->editor()->GetCursorFrame(), 5);
    EXPECT_TRUE(preview->OnMove(bar.trackRect.left - 50, y)) << "dragging left of the track";
    EXPECT_EQ(view->editor()->GetCursorFrame(), 0);
    EXPECT_TRUE(preview->OnMove(bar.trackRect.right + 50, y));
    EXPECT_TRUE(preview->OnRelease(bar.trackRect.right + 50, y));
    EXPECT_EQ(view->editor()->GetCursorFrame(), 5);
    EXPECT_FALSE(preview->seekDragging());
    grab(QStringLiteral("time_sheet_preview_seek_bar"));

    // Two cel-number changes or fewer after frame 0: no bar, and presses at
    // the bottom go to the tool.
    TimeSheetData& sheet = document->sheet();
    cut.fill(sheet, {});
    sheet.SetSelection(0, 0, 1, sheet.frameCount() - 1);
    sheet.SetSelectedCells(1, 0);
    sheet.ClearSelection();
    document->RecordChange(TimeSheetDocument::kSnapshotCode, 0, 6);
    paintPreview();
    EXPECT_EQ(preview->seekBar().frameCount, 0);
    EXPECT_FALSE(preview->OnPress(bar.trackRect.right, y));
}

// Over a label or the seek bar the pointer is the arrow, whatever cursor
// the preview's tool shows over the picture.
TEST_F(SheetViewTest, LabelsAndTheSeekBarShowTheArrow)
{
    document->SetCurrentFrame(0);
    paintPreview();
    QWidget* surface = preview->widget();
    const PreviewSeekBar& bar = preview->seekBar();
    ASSERT_TRUE(bar.built);
    const qreal scale = preview->mousePointScale();
    const struct {
        const char* what;
        QPoint at;
    } cases[] = {
        {"the kind label", centre(preview->labels()[0].rect).toPoint()},
        {"the seek bar",
         QPointF(bar.trackRect.left / scale + 2, (bar.outerRect.top + bar.outerRect.bottom) / 2 / scale).toPoint()},
    };
    for (const auto& c : cases) {
        surface->setCursor(Qt::CrossCursor);
        QTest::mouseMove(surface, c.at);
        EXPECT_EQ(surface->cursor().shape(), Qt::ArrowCursor) << c.what;
    }
}

static int previewBeeps = 0;

// A right click beside the picture picks no colour, silently: the preview
// is no image view that refuses with a beep.
TEST_F(SheetViewTest, ARightClickBesideThePictureDoesNotBeep)
{
    document->SetCurrentFrame(0);
    paintPreview();
    QWidget* surface = preview->widget();
    previewBeeps = 0;
    OS::beepHook = [] { ++previewBeeps; };
    for (const QPoint at : {QPoint(surface->width() - 30, surface->height() / 2), QPoint(4, surface->height() / 2),
                            QPoint(surface->width() / 2, surface->height() - 30)}) {
        QTest::mouseMove(surface, at);
        QTest::mouseClick(surface, Qt::RightButton, {}, at);
    }
    OS::beepHook = nullptr;
    EXPECT_EQ(previewBeeps, 0);
}

TEST_F(SheetViewTest, SelectAllInThePreviewSelectsInTheSheet)
{
    // The number steps of the preview move the editor's cursor, not the
    // picture's engine; nothing while the help page is up.
    document->SetCurrentCell(0, 0);
    ASSERT_FALSE(preview->usageShown());
    view->editor()->MoveCursorTo(0, 0, false, true);
    EXPECT_TRUE(preview->OnOwnCmdMsg(32961, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(view->editor()->GetCursorFrame(), 1) << "B changes at frame 1";

    EXPECT_TRUE(preview->OnCmdMsg(32930, CN_COMMAND, nullptr, nullptr));
    EXPECT_TRUE(document->sheet().isSelected());
    preview->OnCmdMsg(32932, CN_COMMAND, nullptr, nullptr);
    EXPECT_FALSE(document->sheet().isSelected());
}

TEST_F(SheetViewTest, ThePreviewsImageViewCommandsWaitForAPicture)
{
    // Plain functions, not pointers to members: through a member pointer
    // the sanitized build reported a misaligned fixture at the call.
    using Update = void (*)(TolmiView&, CCmdUI*);
    struct Case {
        UINT id;
        Update own; // the image view's own update handler
    };
    const Case cases[] = {
        {32865, [](TolmiView& v, CCmdUI* ui) { v.OnUpdateZoomTool(ui); }},
        {32866, [](TolmiView& v, CCmdUI* ui) { v.OnUpdateSpoitTool(ui); }},
        {32867, [](TolmiView& v, CCmdUI* ui) { v.OnUpdateHandTool(ui); }},
        {32967, [](TolmiView& v, CCmdUI* ui) { v.OnUpdateZoomIn(ui); }},
        {32968, [](TolmiView& v, CCmdUI* ui) { v.OnUpdateZoomOut(ui); }},
        {32969, [](TolmiView& v, CCmdUI* ui) { v.OnUpdateZoom100(ui); }},
        {32970, [](TolmiView& v, CCmdUI* ui) { v.OnUpdateFitWindow(ui); }},
        {32971, [](TolmiView& v, CCmdUI* ui) { v.OnUpdateFitWidth(ui); }},
        {32972, [](TolmiView& v, CCmdUI* ui) { v.OnUpdateFitHeight(ui); }},
        {32973, [](TolmiView& v, CCmdUI* ui) { v.OnUpdateBlackMask(ui); }},
        {32974, [](TolmiView& v, CCmdUI* ui) { v.OnUpdateBlackMaskSync(ui); }},
        {32800, [](TolmiView& v, CCmdUI* ui) { v.OnUpdateCmd32800(ui); }},
        {32801, [](TolmiView& v, CCmdUI* ui) { v.OnUpdateCmd32801(ui); }},
        {32810, [](TolmiView& v, CCmdUI* ui) { v.OnUpdateCmd32801(ui); }},
        {32802, [](TolmiView& v, CCmdUI* ui) { v.OnUpdateCmd32802(ui); }},
    };
    document->ClearFrame();
    document->UpdateAllViews(nullptr, 0);
    ASSERT_TRUE(preview->usageShown());
    for (const Case& c : cases) {
        RecordingUI ui(c.id);
        ui.enabled = true;
        ui.checked = 1;
        EXPECT_TRUE(preview->OnOwnCmdMsg(c.id, CN_UPDATE_COMMAND_UI, &ui, nullptr)) << c.id;
        EXPECT_FALSE(ui.enabled) << c.id;
        EXPECT_EQ(ui.checked, 0) << c.id;
    }

    // With a picture the image view's handler decides.
    document->SetCurrentCell(0, 0);
    ASSERT_FALSE(preview->usageShown());
    int enabled = 0;
    for (const Case& c : cases) {
        RecordingUI wrapped(c.id), own(c.id);
        EXPECT_TRUE(preview->OnOwnCmdMsg(c.id, CN_UPDATE_COMMAND_UI, &wrapped, nullptr)) << c.id;
        c.own(*preview, &own);
        EXPECT_EQ(wrapped.enabled, own.enabled) << c.id;
        EXPECT_EQ(wrapped.checked, own.checked) << c.id;
        enabled += wrapped.enabled ? 1 : 0;
    }
    EXPECT_GT(enabled, 0) << "the zoom commands at least";
}

TEST_F(SheetViewTest, ThePreviewShowsTheSheetsImageKind)
{
    document->SetCurrentCell(0, 0);
    for (std::int32_t kind : {2, 0, 1}) {
        document->SetImageKind(kind);
        EXPECT_EQ(preview->GetShownImageKind(), kind);
    }
}

TEST(PreviewLabelLayout, RowsFromTheLeftAndUsageAtTheRightEdge)
{
    const auto measure = [](const QString& t) { return float(t.size() * 10); };
    auto make = [](std::initializer_list<const char*> titles) {
        std::vector<PreviewLabel> labels;
        for (const char* t : titles)
            labels.push_back({{}, QString::fromLatin1(t), {}, {}});
        return labels;
    };
    // One row: w = 10 per letter + 20.
    auto labels = make({"ab", "cde", "Usage"});
    LayoutPreviewLabels(labels, 400, 14, 16, measure);
    EXPECT_FLOAT_EQ(labels[0].rect.left, 12.5f);
    EXPECT_FLOAT_EQ(labels[0].rect.right, 12.5f + 40 + 6);
    EXPECT_FLOAT_EQ(labels[0].rect.bottom, 12.5f + 14 + 6);
    EXPECT_FLOAT_EQ(labels[1].rect.left, 59.0f + 6.5f) << "6.5 after the previous rounded right edge";
    EXPECT_FLOAT_EQ(labels[2].rect.left, 400 - 70 - 12.5f);
    EXPECT_FLOAT_EQ(labels[0].roundedRect.radiusX, 6.0f);

    // Too narrow: rows h + 12 apart, Usage at the right of the last row.
    labels = make({"abcdefgh", "abcdefgh", "Usage"});
    LayoutPreviewLabels(labels, 150, 14, 16, measure);
    EXPECT_FLOAT_EQ(labels[1].rect.top, labels[0].rect.top + 26);
    EXPECT_FLOAT_EQ(labels[1].rect.left, 12.5f);
    EXPECT_FLOAT_EQ(labels[2].rect.top, labels[1].rect.top + 26);
    EXPECT_FLOAT_EQ(labels[2].rect.left, 150 - 70 - 12.5f);

    EXPECT_FLOAT_EQ(PreviewLabelFontSize(9, 16), 14.0f);
    EXPECT_FLOAT_EQ(PreviewLabelFontSize(9, 32), 28.0f);
}

TEST(PreviewSeekBarRules, GeometryAndFrames)
{
    PreviewSeekBar bar;
    bar.frameCount = 11;
    LayoutSeekBar(bar, 500, 300, 16);
    EXPECT_FLOAT_EQ(bar.outerRect.top, 300 - 4 - 32);
    EXPECT_FLOAT_EQ(bar.outerRect.right, 496);
    EXPECT_FLOAT_EQ(bar.trackRect.left, 12);
    EXPECT_FLOAT_EQ(bar.trackRect.bottom - bar.trackRect.top, 12);
    EXPECT_FLOAT_EQ(bar.tickRect.top, bar.trackRect.top + 4);
    struct Case {
        float x;
        std::int32_t longest, frame;
    };
    for (const Case& c : std::vector<Case>{{12, 11, 0},
                                           {488, 11, 10},
                                           {250, 11, 5},
                                           {-100, 11, 0},
                                           {900, 11, 10},
                                           {488, 7, 6}}) // a sheet shortened since the bar was taken
        EXPECT_EQ(SeekBarFrameAt(bar, c.x, c.longest), c.frame) << c.x;
}

} // namespace

namespace {

TEST(TimeSheetUsagePage, ColoursAndFontPercentages)
{
    // Red in the lowest byte: F0, E0, D0.
    EXPECT_EQ(TsViewUsage::ColorToHtml(0xD0E0F0, 0), QStringLiteral("#F0E0D0"));
    EXPECT_EQ(TsViewUsage::ColorToHtml(0xD0E0F0, 0x080808), QStringLiteral("#F8E8D8"));
    EXPECT_EQ(TsViewUsage::ColorToHtml(0xD0E0F0, 0x202020), QStringLiteral("#FFFFF0")) << "saturated";
    EXPECT_EQ(TsViewUsage::FontPercent(16, 9, 0), 100);
    EXPECT_EQ(TsViewUsage::FontPercent(16, 10, -3), 111);
    EXPECT_EQ(TsViewUsage::FontPercent(16, 9, 12), 133);
    EXPECT_EQ(TsViewUsage::FontPercent(-16, 9, 12), 133) << "a LOGFONT height";
    EXPECT_EQ(TsViewUsage::FontPercent(0, 10, 12), 111) << "no panel font built yet";
}

// The page's text is as large as the panel font, whose height the font
// rebuild keeps as a LOGFONT height (negative).
TEST(TimeSheetUsagePage, TheBodyFontIsThePanelFontsSize)
{
    const int kept = OS::Font::g_panelHeight;
    const int menuHeight = Property::SetUpData::defaultFonts().lfMenuFont.lfHeight;
    ASSERT_GT(menuHeight, 0);
    OS::Font::g_panelHeight = -menuHeight;
    const QString page = TsViewUsage::BuildPage();
    OS::Font::g_panelHeight = kept;
    EXPECT_TRUE(page.contains(QStringLiteral("font: 100% \"")))
        << page.mid(page.indexOf(QStringLiteral("font: ")), 40).toStdString();
}

TEST_F(SheetViewTest, TheHelpPageCoversThePreviewUntilThereIsAPicture)
{
    TsViewUsage* page = preview->usagePage();
    ASSERT_NE(page, nullptr);
    document->ClearFrame();
    document->UpdateAllViews(nullptr, 0);
    EXPECT_TRUE(preview->usageShown());
    EXPECT_TRUE(page->widget()->isVisible());
    EXPECT_EQ(page->widget()->size(), preview->widget()->size());
    grab(QStringLiteral("time_sheet_help_page"));
    document->SetCurrentCell(0, 0);
    EXPECT_FALSE(preview->usageShown());
    EXPECT_FALSE(page->widget()->isVisible());
    // The navigator follows the preview's picture, and leaves it with the
    // page.
    NavigatorPanel* navigator = frame->GetNavigatorPanel();
    if (navigator) {
        EXPECT_EQ(navigator->boundView(), static_cast<D2DView*>(preview->GetPrivate()));
    }

    // "Usage" drops the picture and brings the page back; a click on it
    // leaves the keys with the grid.
    paintPreview();
    QWidget* surface = preview->widget();
    surface->setFocus(Qt::MouseFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), surface);
    const QPoint at = centre(preview->labels().back().rect).toPoint();
    QTest::mouseMove(surface, at);
    QTest::mouseClick(surface, Qt::LeftButton, {}, at);
    EXPECT_TRUE(preview->usageShown());
    EXPECT_EQ(QApplication::focusWidget(), view->editor()->widget());
    if (navigator) {
        EXPECT_EQ(navigator->boundView(), nullptr);
    }
    // So does the page going when a picture comes.
    surface->setFocus(Qt::MouseFocusReason);
    document->SetCurrentCell(0, 0);
    EXPECT_FALSE(preview->usageShown());
    EXPECT_EQ(QApplication::focusWidget(), view->editor()->widget());
}

TEST_F(SheetViewTest, TheHelpPageStylesItsRowsAndListsOnlyCommandsWithKeys)
{
    auto& colours = Property::theProp.tsColor;
    const std::uint32_t kept = colours.color(3);
    colours.setColor(3, 0xD0E0F0);
    const QString page = TsViewUsage::BuildPage();
    colours.setColor(3, kept);
    ASSERT_FALSE(page.isEmpty());
    const auto rule = [&](const QString& selector) {
        const qsizetype at = page.indexOf(u' ' + selector + QStringLiteral(" {"));
        return at < 0 ? QString() : page.mid(at, page.indexOf(u'}', at) - at);
    };
    EXPECT_TRUE(rule(QStringLiteral(".l2")).contains(QStringLiteral("background-color: #F0E0D0;")));
    EXPECT_TRUE(rule(QStringLiteral(".l1")).contains(QStringLiteral("background-color: #F8E8D8;")));
    EXPECT_TRUE(rule(QStringLiteral(".h")).contains(QStringLiteral("background-color: #FFFFF0;")));
    EXPECT_FALSE(page.contains(QStringLiteral("<!--"))) << "every marker replaced";

    // The copy list: classes alternate over the written rows only; the
    // clipboard clearing has no key.
    static constexpr unsigned copy[] = {57635, 57634, 57637, 32821, 32824, 32827, 0};
    const QString rows = TsViewUsage::ShortcutRows(copy);
    QStringList classes;
    for (qsizetype at = 0; (at = rows.indexOf(QStringLiteral("<td class=\"l"), at)) >= 0; at += 14)
        classes << rows.mid(at + 12, 1);
    EXPECT_EQ(classes.join(QString()), QStringLiteral("1122112211")) << "two cells a row: l1, l2, l1, l2, l1";
    EXPECT_FALSE(rows.contains(LoadStringToWstr(32827).section(u'\n', 0, 0).toHtmlEscaped()));

    // Well-formed XHTML, as xmllint reads it.
    if (QProcess::execute(QStringLiteral("xmllint"), {QStringLiteral("--version")}) != 0)
        GTEST_SKIP() << "xmllint is not installed";
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("page.html")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(page.toUtf8());
    file.close();
    EXPECT_EQ(QProcess::execute(QStringLiteral("xmllint"), {QStringLiteral("--noout"), file.fileName()}), 0);
}

} // namespace

// The option bar over the preview of a sheet: no selection or colour
// protection buttons, and the paste group without the paste modes and the
// transfer paste, while the undo and copy buttons follow the user's
// switches as on an image.
TEST_F(SheetViewTest, TheOptionBarShowsTheSheetsButtonGroups)
{
    auto& looks = Property::frameSettings();
    const bool undoWas = looks.optionBarUndoButtons.get(), copyWas = looks.optionBarCopyPasteButtons.get(),
               selectionWas = looks.optionBarSelectionButtons.get(),
               protectWas = looks.optionBarColorProtectButtons.get(), hideWas = looks.optionBarAutoHideButtons.get();
    for (auto* item : {&looks.optionBarUndoButtons, &looks.optionBarCopyPasteButtons, &looks.optionBarSelectionButtons,
                       &looks.optionBarColorProtectButtons})
        item->set(true);
    looks.optionBarAutoHideButtons.set(false);
    document->SetCurrentCell(0, 0);
    ASSERT_TRUE(preview->ShowsPicture());
    preview->OnOwnCmdMsg(32867, CN_COMMAND, nullptr, nullptr); // the hand
    ASSERT_NE(preview->GetPrivate()->tool(), nullptr);
    QTest::qWait(30);
    OptionBar& bar = *frame->GetOptionBar();
    const auto shown = [&](int index) { return bar.GetButton(index)->action()->isVisible(); };
    struct Case {
        int index;
        bool shown;
        const char* what;
    };
    const Case cases[] = {
        {5, true, "undo"},
        {35, true, "cut"},
        {36, true, "copy"},
        {42, true, "paste"},
        {44, true, "paste into the selection"},
        {39, false, "composite paste mode"},
        {40, false, "replace paste mode"},
        {43, false, "transfer paste"},
        {26, false, "selection on"},
        {29, false, "invert the selection"},
        {47, false, "colour protection on"},
        {51, false, "protect red"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shown(c.index), c.shown) << c.what;
    bar.toolBar()->grab().save(QDir::temp().filePath(QStringLiteral("celvane-time-sheet-option-bar.png")));
    looks.optionBarUndoButtons.set(undoWas);
    looks.optionBarCopyPasteButtons.set(copyWas);
    looks.optionBarSelectionButtons.set(selectionWas);
    looks.optionBarColorProtectButtons.set(protectWas);
    looks.optionBarAutoHideButtons.set(hideWas);
}

// With unusable buttons hidden, the option bar's undo and copy groups
// follow the sheet (its undo history, its selection), not the images of
// the frame that the preview shows.
TEST_F(SheetViewTest, HiddenUnusableButtonsFollowTheSheetsOwnState)
{
    auto& looks = Property::frameSettings();
    const bool undoWas = looks.optionBarUndoButtons.get(), copyWas = looks.optionBarCopyPasteButtons.get(),
               hideWas = looks.optionBarAutoHideButtons.get();
    looks.optionBarUndoButtons.set(true);
    looks.optionBarCopyPasteButtons.set(true);
    looks.optionBarAutoHideButtons.set(true);
    document->SetCurrentCell(0, 0);
    ASSERT_TRUE(preview->ShowsPicture());
    preview->OnOwnCmdMsg(32867, CN_COMMAND, nullptr, nullptr); // the hand
    ASSERT_NE(preview->GetPrivate()->tool(), nullptr);
    typeAndLeave(TimeSheetDlg::cutId, QStringLiteral("c042"));
    ASSERT_TRUE(preview->OnCmdMsg(32930, CN_COMMAND, nullptr, nullptr)); // select all
    ASSERT_TRUE(document->HasUndoData());
    ASSERT_TRUE(document->CanCopy());
    preview->GetPrivate()->UpdateToolBars();
    QTest::qWait(30);
    OptionBar& bar = *frame->GetOptionBar();
    EXPECT_TRUE(bar.GetButton(5)->action()->isVisible()) << "undo";
    EXPECT_TRUE(bar.GetButton(36)->action()->isVisible()) << "copy";
    looks.optionBarUndoButtons.set(undoWas);
    looks.optionBarCopyPasteButtons.set(copyWas);
    looks.optionBarAutoHideButtons.set(hideWas);
}

// The preview shows no scroll bars while it has no picture (its help page
// covers it), and both once it shows the first picture.
TEST_F(SheetViewTest, ThePreviewHasNoScrollBarsUntilItsFirstPicture)
{
    const auto barsShown = [&] {
        int shown = 0;
        for (const QScrollBar* bar : preview->widget()->findChildren<QScrollBar*>(Qt::FindDirectChildrenOnly))
            shown += bar->isVisibleTo(preview->widget()) ? 1 : 0;
        return shown;
    };
    paintPreview();
    ASSERT_TRUE(preview->usageShown());
    EXPECT_EQ(barsShown(), 0);
    grab(QStringLiteral("time_sheet_preview_help"));
    document->SetCurrentCell(0, 0);
    ASSERT_TRUE(preview->ShowsPicture());
    paintPreview();
    EXPECT_EQ(barsShown(), 2);
}

// Ctrl+R in the grid writes the sheet's movie beside the sheet file; when
// no program of the desktop takes it, a box says so and names the movie.
TEST_F(SheetViewTest, CtrlRWritesTheMovieAndSaysSoWhenNoPlayerTakesIt)
{
    ASSERT_TRUE(document->CanEncodeAndPlay());
    Property::theProp.playback.aviPlayerApp.set(fos::wpath_class());
    QStringList offered;
    const OS::OpenUrlHook previous = OS::setOpenUrlHook([&](const QUrl& url) {
        offered << url.toLocalFile();
        return false;
    });
    // Keys reach the grid through the message loop's translation.
    RunLoop::install(theApp);
    view->FocusEditor();
    QTest::keyClick(view->editor()->widget(), Qt::Key_R, Qt::ControlModifier);
    QTest::qWait(200);
    RunLoop::uninstall();
    OS::setOpenUrlHook(previous);
    const QStringList movies = QDir(folder.path()).entryList({QStringLiteral("*.avi")}, QDir::Files);
    ASSERT_EQ(movies.size(), 1) << "the movie is written";
    ASSERT_EQ(offered.size(), 1);
    EXPECT_EQ(QFileInfo(offered[0]).fileName(), movies[0]);
    ASSERT_EQ(boxes.size(), 1u) << "no player took the movie, and the user hears of it";
    EXPECT_TRUE(boxes[0].contains(LoadStringToWstr(IDS_NO_MOVIE_PLAYER).section(u'\n', 0, 0)));
    EXPECT_TRUE(boxes[0].contains(movies[0]));
}
