// The navigator and the colour pane on every change of the edited view: a
// navigator paint of a 4K view at 320 x 180 beside one scaled
// QPainter::drawImage of the same image; the navigator picture built from
// the shared image beside QImage::scaled to the same size; binding the pane
// to a view of the same size again; the colour pane's follow tick with its
// repaint beside a bare repaint of the pane.
#include "common/property/color_panel.h"
#include "common/property/main.h"
#include "d2d/d2dnaviwnd.h"
#include "d2d/d2dresource/d2dnavibmp.h"
#include "d2d/d2dresource/d2dview.h"
#include "d2d/d2dresource/d2dviewbitmap.h"
#include "d2d/d2dresource/d2dviewdata.h"
#include "d2d/d2dwnd.h"
#include "lib/image/view_bitmap.h"
#include "pane/dockable/color/colorpanel.h"
#include "pane/dockable/navigator/NavigatorPanel.h"

#include "afx/d2d/render_target.h"

#include <QCoreApplication>
#include <QDockWidget>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

using namespace Kestrova;

namespace {

constexpr int imageWidth = 3840, imageHeight = 2160;
constexpr int naviWidth = 320, naviHeight = 180;

class ViewOwner : public D2DWnd {
public:
    void Draw(CRenderTarget* target) override
    {
        if (view)
            view->OnDraw2D(target);
    }
    D2DView* view = nullptr;
};

QImage testImage()
{
    QImage image(imageWidth, imageHeight, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < imageHeight; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < imageWidth; ++x)
            row[x] = qRgb(x & 0xFF, y & 0xFF, (x ^ y) & 0xFF);
    }
    return image;
}

// A frame with the navigator pane bound to a view of a 4K image.
struct Scene {
    Scene()
    {
        frame = new CFrameWnd;
        frame->LoadFrame(0);
        frame->setClientWidget(new QLabel);
        frame->widget()->resize(1200, 800);
        frame->widget()->show();
        ViewBitmap bitmap;
        ImgOption option;
        option.viewMode = 3;
        option.fillImage = true;
        option.fillValue = 0xFF2060A0u;
        bitmap.Create(imageWidth, imageHeight, &option);
        data.LoadImageFromBitmap(bitmap);
        owner.CreateEx(new QWidget);
        owner.widget()->resize(800, 600);
        owner.widget()->show();
        QCoreApplication::processEvents();
        view = std::make_unique<D2DView>(&owner, &data, false);
        owner.view = view.get();
        view->Initialize();
        view->OnFirstActivate(SIMD::PointF(0, 0), 0.0f);
        view->SetEditState(true);
        owner.widget()->grab();
        pane.CreatePanel(frame);
        pane.RefreshPanel();
        pane.UpdateFromView(view.get());
        pane.navigatorWindow()->widget()->resize(naviWidth, naviHeight);
        pane.navigatorWindow()->widget()->repaint(); // the picture
    }
    ~Scene()
    {
        pane.UpdateFromView(nullptr);
        view->OnDestroy();
        owner.view = nullptr;
        owner.DestroyWindow();
        pane.DestroyWindow();
        frame->DestroyWindow();
    }
    CFrameWnd* frame;
    D2DViewData data{false};
    ViewOwner owner;
    std::unique_ptr<D2DView> view;
    NavigatorPanel pane;
};

void BM_NavigatorPaint4K(benchmark::State& state)
{
    Scene scene;
    QWidget* navigator = scene.pane.navigatorWindow()->widget();
    for (auto _ : state)
        navigator->repaint();
}
BENCHMARK(BM_NavigatorPaint4K)->Unit(benchmark::kMicrosecond);

void BM_DrawImageScaled4K(benchmark::State& state)
{
    const QImage image = testImage();
    QImage target(naviWidth, naviHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&target);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(0, 0, naviWidth, naviHeight), image);
    }
}
BENCHMARK(BM_DrawImageScaled4K)->Unit(benchmark::kMicrosecond);

void BM_NaviBmpCreateScaled(benchmark::State& state)
{
    Scene scene;
    CRenderTarget* target = scene.pane.navigatorWindow()->GetRenderTarget();
    auto shared = std::make_unique<D2DSharedBmp32>(target);
    shared->CreateShared(target, &scene.view->fullBitmap);
    for (auto _ : state) {
        D2DNaviBmp picture(target);
        benchmark::DoNotOptimize(picture.CreateScaled(target, &shared, naviWidth, naviHeight));
    }
}
BENCHMARK(BM_NaviBmpCreateScaled)->Unit(benchmark::kMicrosecond);

void BM_QImageScaled(benchmark::State& state)
{
    const QImage image = testImage();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            image.scaled(2 * naviWidth, 2 * naviHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}
BENCHMARK(BM_QImageScaled)->Unit(benchmark::kMicrosecond);

void BM_UpdateFromViewSameSize(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state)
        scene.pane.UpdateFromView(scene.view.get());
}
BENCHMARK(BM_UpdateFromViewSameSize)->Unit(benchmark::kMicrosecond);

// The colour pane following in mode 2 (the colour is set on every tick).
struct ColorScene {
    ColorScene()
    {
        Property::theProp.mainSection.syncColorPicker.set(true);
        Property::theProp.toolOptions.setMode(2);
        frame = new CFrameWnd;
        frame->LoadFrame(0);
        frame->setClientWidget(new QLabel);
        frame->widget()->resize(1200, 800);
        frame->widget()->show();
        pane.CreatePanel(frame);
        pane.RefreshPanel();
        pane.FloatPane(CRect(50, 50, 350, 450));
        QCoreApplication::processEvents();
    }
    ~ColorScene()
    {
        pane.DestroyWindow();
        frame->DestroyWindow();
    }
    CFrameWnd* frame;
    ColorPanel pane;
};

// A tick while the followed colour stays (the steady case), and one whose
// colour changes every time (the picker and the bar are rebuilt).
void BM_ColorFollowTick(benchmark::State& state)
{
    ColorScene scene;
    QWidget* client = scene.pane.clientWidget();
    Property::theProp.toolOptions.setSelect(SIMD::Bgr24u::fromRgb(30, 40, 200));
    for (auto _ : state) {
        scene.pane.FollowToolColor();
        client->repaint();
    }
}
BENCHMARK(BM_ColorFollowTick)->Unit(benchmark::kMicrosecond);

void BM_ColorFollowTickNewColour(benchmark::State& state)
{
    ColorScene scene;
    QWidget* client = scene.pane.clientWidget();
    std::uint8_t v = 0;
    for (auto _ : state) {
        Property::theProp.toolOptions.setSelect(SIMD::Bgr24u::fromRgb(v++, 40, 200));
        scene.pane.FollowToolColor();
        client->repaint();
    }
}
BENCHMARK(BM_ColorFollowTickNewColour)->Unit(benchmark::kMicrosecond);

void BM_ColorPaneBareRepaint(benchmark::State& state)
{
    ColorScene scene;
    QWidget* client = scene.pane.clientWidget();
    for (auto _ : state) {
        scene.pane.Redraw(true);
        client->repaint();
    }
}
BENCHMARK(BM_ColorPaneBareRepaint)->Unit(benchmark::kMicrosecond);

} // namespace
