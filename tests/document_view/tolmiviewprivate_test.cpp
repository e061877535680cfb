// The image view engine over real image sets: the live-engine count and
// the closing of the last engine, the registered windows (toggle, cycle,
// availability, a destroyed engine leaves the list), file browsing and the
// show-kind updates, and a save or save-as during a colour preview (the
// file gets the unconverted pixels, the paint not yet saved included; the
// view keeps the preview and the selection).
#include "document_view/tolmiviewprivate.h"
#include "support/recording_cmd_ui.h"

#include "afx/app/winapp.h"
#include "afx/cmd/cmd_ui.h"
#include "afx/d2d/render_target.h"
#include "afx/draw/rgn.h"
#include "afx/wnd/wnd.h"
#include "common/property/frame_settings.h"
#include "common/property/main.h"
#include "common/strings/string_table.h"
#include "d2d/d2dresource/d2dviewbitmap.h"
#include "d2d/d2dresource/d2dviewdata.h"
#include "d2d/d2dresource/d2dviewmessage.h"
#include "lib/image/view_bitmap.h"
#include "support/image_set_fixture.h"

#include <QCoreApplication>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace Kestrova;
using namespace Kestrova::Test;

namespace {

using RecordingUI = Kestrova::Test::RecordingUI;

// A main window that records the commands posted to it.
class RecordingMainWnd : public CWnd {
public:
    bool OnCommand(WPARAM wParam, LPARAM) override
    {
        commands.push_back(UINT(wParam & 0xFFFF));
        return true;
    }
    std::vector<UINT> commands;
};

// Puts window in place of the application's main window while it lives.
class MainWindowSwap {
public:
    explicit MainWindowSwap(CWnd* window) : kept_(AfxGetApp()->m_pMainWnd) { AfxGetApp()->m_pMainWnd = window; }
    ~MainWindowSwap() { AfxGetApp()->m_pMainWnd = kept_; }
    MainWindowSwap(const MainWindowSwap&) = delete;
    MainWindowSwap& operator=(const MainWindowSwap&) = delete;

private:
    CWnd* kept_;
};

void pump()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// Engines without a window over one paint image each.
struct Engines {
    explicit Engines(int count)
    {
        for (int i = 0; i < count; ++i) {
            const fos::wpath_class path = cut.paint(QStringLiteral("A_%1.png").arg(i + 1, 4, 10, QLatin1Char('0')));
            writeImage(path, 1, 16, 12, 0xFFFFFFFFu);
            data.push_back(std::make_unique<D2DViewData>(false));
            EXPECT_TRUE(data.back()->LoadImage(path));
            engines.push_back(std::make_unique<TolmiViewPrivate>(nullptr, data.back().get()));
            EXPECT_TRUE(engines.back()->OnCreate());
        }
    }
    ~Engines()
    {
        for (auto& engine : engines)
            if (engine)
                engine->OnDestroy();
        TolmiViewPrivate::registeredWindows.clear();
    }
    void destroy(std::size_t i)
    {
        engines[i]->OnDestroy();
        engines[i].reset();
    }
    TolmiViewPrivate& operator[](std::size_t i) { return *engines[i]; }
    ErrorWatch errors;
    CutFixture cut;
    std::vector<std::unique_ptr<D2DViewData>> data;
    std::vector<std::unique_ptr<TolmiViewPrivate>> engines;
};

} // namespace

TEST(ViewEngine, TheLastEngineToCloseDropsTheClosedTabsOnce)
{
    RecordingMainWnd mainWnd;
    ASSERT_TRUE(mainWnd.CreateEx(new QWidget));
    {
        MainWindowSwap swap(&mainWnd);
        const int before = TolmiViewPrivate::liveEngineCount;
        Engines e(2);
        EXPECT_EQ(TolmiViewPrivate::liveEngineCount, before + 2);
        e.destroy(0);
        pump();
        EXPECT_TRUE(mainWnd.commands.empty()) << "another engine stays";
        e.destroy(1);
        pump();
        if (before == 0) {
            EXPECT_EQ(mainWnd.commands, std::vector<UINT>{32798});
        }
        EXPECT_EQ(TolmiViewPrivate::liveEngineCount, before);
    }
    mainWnd.DestroyWindow();
}

TEST(ViewEngine, RegisteredWindowsToggleCycleAndLeaveWhenDestroyed)
{
    auto& sdi = Property::frameSettings().sdiMode;
    const bool keptSdi = sdi.get();
    sdi.set(false);
    Engines e(3);
    auto& list = TolmiViewPrivate::registeredWindows;
    e[0].RegisterWindow();
    EXPECT_EQ(list, (std::vector<TolmiViewPrivate*>{&e[0]}));
    e[0].RegisterWindow();
    EXPECT_TRUE(list.empty()) << "the command toggles";

    RecordingUI step;
    e[0].OnUpdateStepRegisteredWindow(&step);
    EXPECT_FALSE(step.enabled) << "empty list";
    RecordingUI clear;
    e[0].OnUpdateClearRegisteredWindows(&clear);
    EXPECT_FALSE(clear.enabled);

    e[0].RegisterWindow();
    e[1].RegisterWindow();
    RecordingUI registered, unregistered;
    e[1].OnUpdateRegisterWindow(&registered);
    e[2].OnUpdateRegisterWindow(&unregistered);
    EXPECT_TRUE(registered.enabled && registered.checked == 1);
    EXPECT_TRUE(unregistered.enabled && unregistered.checked == 0);
    e[1].OnUpdateStepRegisteredWindow(&step);
    EXPECT_TRUE(step.enabled);
    EXPECT_EQ(step.checked, 0);
    RecordingUI notIn;
    e[2].OnUpdateStepRegisteredWindow(&notIn);
    EXPECT_FALSE(notIn.enabled) << "a window that is not registered";
    EXPECT_TRUE(e[0].NextRegisteredWindow());
    EXPECT_TRUE(e[2].PrevRegisteredWindow()) << "not registered: nothing happens";

    // A registered engine that closes leaves the list.
    e.destroy(0);
    EXPECT_EQ(list, (std::vector<TolmiViewPrivate*>{&e[1]}));
    e[1].OnUpdateStepRegisteredWindow(&step);
    EXPECT_FALSE(step.enabled) << "one entry left";
    e[1].OnUpdateClearRegisteredWindows(&clear);
    EXPECT_TRUE(clear.enabled);
    e[1].ClearRegisteredWindows();
    EXPECT_TRUE(list.empty());

    // In single-view mode the list is not there: the four commands are off
    // and do nothing.
    sdi.set(true);
    e[1].RegisterWindow();
    EXPECT_TRUE(list.empty());
    EXPECT_FALSE(e[1].NextRegisteredWindow());
    EXPECT_FALSE(e[1].PrevRegisteredWindow());
    for (auto update : {&TolmiViewPrivate::OnUpdateRegisterWindow, &TolmiViewPrivate::OnUpdateStepRegisteredWindow,
                        &TolmiViewPrivate::OnUpdateClearRegisteredWindows}) {
        RecordingUI ui;
        ui.enabled = true;
        ui.checked = 1;
        (e[1].*update)(&ui);
        EXPECT_FALSE(ui.enabled);
        EXPECT_EQ(ui.checked, 0);
    }
    sdi.set(keptSdi);
}

// The show-kind commands: the view's own kind is checked, a kind whose file
// exists is enabled, a missing one disabled, kind 3 always off.
TEST(ViewEngine, ShowImageOfKindUpdates)
{
    ErrorWatch errors;
    CutFixture cut;
    writeImage(cut.paint(u"A_0001.png"_qs), 1, 16, 12, 0xFFFFFFFFu);
    writeImage(cut.line(u"A_0001.png"_qs), 0, 16, 12, 0xFFFFFFFFu);
    D2DViewData data(false);
    ASSERT_TRUE(data.LoadImage(cut.paint(u"A_0001.png"_qs)));
    TolmiViewPrivate engine(nullptr, &data);
    engine.OnCreate();
    struct Case {
        std::uint32_t kind;
        bool enabled;
        int checked;
    };
    for (const Case& c : {Case{0, true, 0}, Case{1, true, 1}, Case{2, false, 0}, Case{3, false, 0}}) {
        RecordingUI ui;
        engine.OnUpdateShowImageOfKind(&ui, c.kind);
        EXPECT_EQ(ui.enabled, c.enabled) << c.kind;
        EXPECT_EQ(ui.checked, c.checked) << c.kind;
    }
    engine.OnDestroy();
}

// A save during a replacement preview writes the pixels from before the
// preview; afterwards the view shows the preview again and the user's
// selection is still there.
TEST(ViewEngine, ASaveDuringAPreviewWritesTheUnconvertedPixelsAndKeepsTheSelection)
{
    ErrorWatch errors;
    CutFixture cut;
    constexpr std::uint32_t before = 0xFF102030u;
    constexpr std::uint32_t after = 0xFF405060u;
    const fos::wpath_class path = cut.paint(u"A_0001.png"_qs);
    writeImage(path, 1, 16, 12, before);
    D2DViewData data(false);
    ASSERT_TRUE(data.LoadImage(path));
    D2DViewBitmap& set = data.currentSet();
    TolmiViewPrivate engine(nullptr, &data);
    engine.OnCreate();
    set.views.insert(&engine);

    CRgn selection;
    ASSERT_TRUE(selection.CreateRectRgn(2, 2, 6, 5));
    ASSERT_TRUE(set.image.CombineSelection(selection, RegionCombineMode(1)));
    set.BeginPreview(set.replacePreview);
    ASSERT_TRUE(set.replacePreview);
    const auto bgr = [](std::uint32_t pixel) {
        return SIMD::Bgr24u::fromRgb(pixel >> 16 & 0xFF, pixel >> 8 & 0xFF, pixel & 0xFF);
    };
    set.BeginReplacePreview({{bgr(before), bgr(after)}});
    const auto pixelAt = [&](int x, int y) {
        const auto& source = set.image.image.source();
        return reinterpret_cast<const std::uint32_t*>(source.start() + std::ptrdiff_t(y) * source.strideBytes())[x];
    };
    ASSERT_EQ(pixelAt(3, 3), after);

    // The set refuses a save while its preview marks it read-only and
    // unmodified; lifted here to reach the views' save hooks.
    set.readOnly = false;
    ++set.changeTime;
    ASSERT_TRUE(set.Save());
    set.readOnly = true;
    const QImage saved(path.toQString());
    EXPECT_EQ(saved.pixel(3, 3), before) << "the file holds the pixels from before the preview";
    EXPECT_EQ(pixelAt(3, 3), after) << "the view shows the preview again";
    CRgn kept;
    ASSERT_TRUE(set.image.GetSelectionRegion(kept, false)) << "the selection stays";
    RECT box{};
    kept.GetRgnBox(&box);
    EXPECT_EQ(box.left, 2);
    EXPECT_EQ(box.bottom, 5);
    set.views.erase(&engine);
    engine.OnDestroy();
}

// Save-as during a replacement preview, to the image's own extension and
// to another: both files hold the paint not yet saved, not the preview's
// colours (the set's file on disk has neither).
TEST(ViewEngine, ASaveAsDuringAPreviewWritesTheUnsavedPaint)
{
    ErrorWatch errors;
    CutFixture cut;
    constexpr std::uint32_t onDisk = 0xFF102030u;
    constexpr std::uint32_t painted = 0xFF708090u;
    constexpr std::uint32_t previewed = 0xFF405060u;
    const fos::wpath_class path = cut.paint(u"A_0001.png"_qs);
    writeImage(path, 1, 16, 12, onDisk);
    D2DViewData data(false);
    ASSERT_TRUE(data.LoadImage(path));
    D2DViewBitmap& set = data.currentSet();
    TolmiViewPrivate engine(nullptr, &data);
    engine.OnCreate();
    set.views.insert(&engine);

    // The paint: one row, as a tool paints it, not saved.
    ASSERT_TRUE(set.InitUndo());
    const auto& source = set.image.image.source();
    auto* row = reinterpret_cast<std::uint32_t*>(source.start() + 3 * source.strideBytes());
    std::fill(row, row + source.width(), painted);
    set.AddUndo(source.rect());
    ASSERT_NE(set.changeTime, set.savedTime);
    set.BeginPreview(set.replacePreview);
    ASSERT_TRUE(set.replacePreview && set.readOnly);
    const auto bgr = [](std::uint32_t pixel) {
        return SIMD::Bgr24u::fromRgb(pixel >> 16 & 0xFF, pixel >> 8 & 0xFF, pixel & 0xFF);
    };
    set.BeginReplacePreview({{bgr(painted), bgr(previewed)}});
    // The preview may hold the pixels in a buffer of its own.
    const auto& shown = set.image.image.source();
    ASSERT_EQ(reinterpret_cast<const std::uint32_t*>(shown.start() + 3 * shown.strideBytes())[5], previewed);

    for (const QString& name : {u"saved.png"_qs, u"saved.tga"_qs}) {
        const fos::wpath_class target = cut.other(name);
        ASSERT_TRUE(data.SaveImageAs(target)) << name.toStdString();
        // A PNG through Qt; a TGA as its writer stores it: an 18-byte
        // header, then rows top-down of B, G, R (and A).
        const auto rgbAt = [&](int x, int y) -> std::uint32_t {
            if (name.endsWith(u".png"_qs))
                return QImage(target.toQString()).pixel(x, y) & 0xFFFFFFu;
            const QByteArray bytes = fileBytes(target);
            const int width = std::uint8_t(bytes[12]) | std::uint8_t(bytes[13]) << 8;
            const int step = std::uint8_t(bytes[16]) / 8;
            const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.constData()) + 18 + (y * width + x) * step;
            return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16;
        };
        EXPECT_EQ(rgbAt(5, 3), painted & 0xFFFFFFu) << name.toStdString() << ": the unsaved paint";
        EXPECT_EQ(rgbAt(5, 7), onDisk & 0xFFFFFFu) << name.toStdString();
    }
    const auto& after = set.image.image.source();
    EXPECT_EQ(reinterpret_cast<const std::uint32_t*>(after.start() + 3 * after.strideBytes())[5], previewed)
        << "the view shows the preview again";
    EXPECT_TRUE(set.replacePreview && set.readOnly);
    for (const QString& text : errors.takeTexts())
        ADD_FAILURE() << text.toStdString();
    set.views.erase(&engine);
    engine.OnDestroy();
}

// The message panel over images that may not be edited: its texts follow
// the preview flags, then the image kind; an editable image has none.
TEST(ViewEngine, MessagePanelTexts)
{
    struct Case {
        std::int32_t kind; // 0 line, 1 paint, 2 cel
        bool readOnly;
        bool replacePreview;
        bool extractPreview;
        unsigned title; // 0: no panel
        unsigned text;
    };
    const Case cases[] = {
        {1, false, false, false, 0, 0},      {1, true, false, false, 6688, 6690}, {0, true, false, false, 6688, 6690},
        {2, true, false, false, 6688, 6689}, {1, true, true, false, 6704, 6705},  {1, true, false, true, 6720, 6721},
    };
    for (const Case& c : cases) {
        ErrorWatch errors;
        CutFixture cut;
        const fos::wpath_class path = c.kind == 0   ? cut.line(u"A_0001.png"_qs)
                                      : c.kind == 1 ? cut.paint(u"A_0001.png"_qs)
                                                    : cut.cel(u"A_0001.tif"_qs);
        writeImage(path, c.kind == 2 ? 3 : c.kind, 16, 12, 0xFF808080u);
        D2DViewData data(false);
        ASSERT_TRUE(data.LoadImage(path));
        D2DViewBitmap& set = data.currentSet();
        set.readOnly = c.readOnly;
        set.replacePreview = c.replacePreview;
        set.extractPreview = c.extractPreview;
        TolmiViewPrivate engine(nullptr, &data);
        engine.OnCreate();
        CBitmapRenderTarget target;
        ASSERT_TRUE(target.createPixels(D2D1::SizeU(64, 48)));
        target.BeginDraw();
        engine.TransferToGpu(&target);
        target.EndDraw();
        if (c.title == 0) {
            EXPECT_EQ(engine.messagePanel, nullptr);
        } else {
            ASSERT_NE(engine.messagePanel, nullptr) << c.title;
            EXPECT_FALSE(engine.messagePanel->title.isEmpty()) << c.title << " is in the string table";
            EXPECT_FALSE(engine.messagePanel->text.isEmpty()) << c.text << " is in the string table";
            EXPECT_EQ(engine.messagePanel->title, LoadStringToWstr(c.title));
            EXPECT_EQ(engine.messagePanel->text, LoadStringToWstr(c.text));
        }
        set.replacePreview = set.extractPreview = false;
        engine.ReleaseDeviceBitmaps();
        EXPECT_EQ(engine.messagePanel, nullptr) << "released with the device bitmaps";
        engine.OnDestroy();
    }
}

// The file and registered-window commands run in the error ladder: a
// failure (here a current slot that does not exist) is one error box, not
// an exception leaving the command handler.
TEST(ViewEngine, ACommandsFailureIsShownInAnErrorBox)
{
    Engines e(1);
    std::vector<QString> boxes;
    const AfxMessageBoxHook kept = AfxSetMessageBoxHook([&](const QString& text, const QString&, unsigned) {
        boxes.push_back(text);
        return IDOK;
    });
    auto& sdi = Property::frameSettings().sdiMode;
    const bool keptSdi = sdi.get();
    sdi.set(false);
    e.data[0]->currentIndex = 7;
    EXPECT_NO_THROW(e[0].OnNextNumber());
    EXPECT_NO_THROW(e[0].OnPrevNumber());
    EXPECT_NO_THROW(e[0].ShowImageOfKind(0));
    EXPECT_EQ(boxes.size(), 3u);
    e.data[0]->currentIndex = 0;
    sdi.set(keptSdi);
    AfxSetMessageBoxHook(kept);
}
