/*
 * Makes one tab that shows a reference image beside a swatch. The view data belongs to the tab and
 * the image window works on it by address, so LoadImage fills the data and the window has it
 * without a further hand-over. OnCreate makes both children, and from then on OnSize places them,
 * with the swatch as a column or a strip by the tab's height. Colours, zoom and scale go through
 * the receiver, slider and zoom bar passed to the constructor, which the tab does not own.
 */
#include "pane/dockable/spoit/spoittabview.h"

#include "common/error/ladder.h"
#include "common/fos/wpath.h"
#include "common/os/font.h"
#include "common/os/system.h"
#include "common/property/main.h"
#include "d2d/d2dresource/d2dviewdata.h"
#include "d2d/d2dspoitwnd.h"
#include "pane/dockable/wnd/row_layout.h"
#include "pane/toolbar/d2dspoitcolorwnd.h"

#include <QWidget>

#include <cmath>

namespace Kestrova {

namespace {
const char* const sourceName = "src\\pane\\dockable\\spoit\\spoittabview";

// The point is mapped into the widget's own coordinates first; a window without a widget holds
// nothing.
bool holds(const CWnd& wnd, const QPoint& screenPoint)
{
    const QWidget* w = wnd.widget();
    return w != nullptr && w->rect().contains(w->mapFromGlobal(screenPoint));
}
} // namespace

int ScaledPanelSize(int n, int panelPoint, float scale) { return int(float(panelPoint * n / 9) * scale + 0.5f); }

struct SpoitTabView::Private {
    Private(SpoitTabView* owner, SignalColor* receiver, ScaleSlider* slider, NavigatorBar* zoomBar)
        : m_layout(owner), m_viewWnd(&m_data, receiver, slider, zoomBar)
    {
    }
    // These three sizes are worked out once, when the tab is constructed; a later change of font
    // size or screen scale does not reach an open tab.
    int m_narrowHeight = ScaledPanelSize(200, OS::Font::g_panelPoint, OS::dpiMulY());
    int m_columnWidth = ScaledPanelSize(36, OS::Font::g_panelPoint, OS::dpiMulY());
    int m_stripHeight = ScaledPanelSize(24, OS::Font::g_panelPoint, OS::dpiMulY());
    // Set once both children exist; until then OnSize has nothing to place.
    bool m_created = false;
    // Must stay declared before m_viewWnd, which is built with its address and has to be destroyed
    // first.
    D2DViewData m_data{false};
    QString m_title;
    fos::wpath_class m_path;
    RowLayout m_layout;
    D2DSpoitColorWnd m_swatch;
    D2DSpoitWnd m_viewWnd;
    // The height the rows were built for, -1 before the first layout.
    int m_layoutHeight = -1;
};

SpoitTabView::SpoitTabView(SignalColor* colorReceiver, ScaleSlider* slider, NavigatorBar* zoomBar)
    : d_(std::make_unique<Private>(this, colorReceiver, slider, zoomBar))
{
}

// The image window goes before its view data.
SpoitTabView::~SpoitTabView()
{
    if (d_->m_viewWnd.GetSafeHwnd() != nullHwnd)
        d_->m_viewWnd.DestroyWindow();
    if (d_->m_swatch.GetSafeHwnd() != nullHwnd)
        d_->m_swatch.DestroyWindow();
    // The tab's own window goes last, and still inside this body, because OnSize and OnCmdMsg use
    // d_ without testing it.
    if (GetSafeHwnd() != nullHwnd)
        DestroyWindow();
}

bool SpoitTabView::Create(CWnd* tabWnd)
{
    bool made = false;
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        auto* widget = new QWidget(tabWnd && tabWnd->widget() ? tabWnd->widget() : nullptr);
        widget->setObjectName(QStringLiteral("SpoitTabView"));
        made = CreateEx(widget, tabWnd, idView);
        if (made)
            widget->show();
    });
    return made;
}

int SpoitTabView::OnCreate(CREATESTRUCT* cs)
{
    if (CWnd::OnCreate(cs) == -1 || !d_)
        return -1;
    int result = -1;
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        widget()->setFont(OS::Font::g_panel);
        // If either child fails, m_created stays false and -1 refuses the whole tab.
        if (!d_->m_swatch.Create(this, idSwatch) || !d_->m_viewWnd.Create(this, idImageWnd))
            return;
        d_->m_created = true;
        result = 0;
    });
    return result;
}

void SpoitTabView::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    if (!d_->m_created)
        return;
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        Private& d = *d_;
        // Only a new height can turn the strip into a column, so a change of width alone keeps the
        // rows. At 9 points and scale 1.0, a height of 199 gives a column 36 wide and 200 a strip
        // 24 high.
        if (d.m_layout.rowCount() == 0 || cy != d.m_layoutHeight) {
            d.m_layoutHeight = cy;
            d.m_layout.Clear();
            d.m_layout.AddRow(cy < d.m_narrowHeight ? singleRow(&d.m_swatch, LayoutRow::Left, d.m_columnWidth)
                                                    : singleRow(&d.m_swatch, LayoutRow::Top, d.m_stripHeight));
            d.m_layout.AddRow(singleRow(&d.m_viewWnd, LayoutRow::Fill, 0));
        }
        d.m_layout.SetRect(CRect(0, 0, cx, cy));
    });
}

bool SpoitTabView::LoadImage(const fos::wpath_class& path)
{
    bool loaded = false;
    RunInErrorLadderBox({sourceName, __LINE__, {}, path.toQString()}, [&] {
        if (path.empty() || !fos::is_regular(path))
            return;
        // The reference images' decoder choice holds for this load only.
        Property::WicVender vendor(nullptr);
        // A failed load returns before the path, label and title are touched, so they keep their
        // earlier values.
        if (!d_->m_data.LoadImage(path))
            return;
        // For face.png the swatch reads "face.png" and the title is "face".
        d_->m_path = path;
        d_->m_swatch.SetLabel(path.leaf().str());
        d_->m_title = path.stem().toQString();
        loaded = true;
    });
    return loaded;
}

const QString& SpoitTabView::GetTitle() const { return d_->m_title; }
const fos::wpath_class& SpoitTabView::GetPath() const { return d_->m_path; }
D2DSpoitView* SpoitTabView::GetSpoitView() const { return d_->m_viewWnd.GetSpoitView(); }

std::uint32_t SpoitTabView::HitTestChild(const QPoint& screenPoint) const
{
    // The swatch, id 3225 (0xC99), answers 0x10C99.
    if (holds(d_->m_swatch, screenPoint))
        return 0x10000u | idSwatch;
    if (holds(d_->m_viewWnd, screenPoint))
        return 0x10000u | idImageWnd;
    return 0;
}

bool SpoitTabView::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info)
{
    // CWnd's own handling is not called, so the tab itself takes no commands.
    return d_->m_viewWnd.GetSafeHwnd() != nullHwnd && d_->m_viewWnd.OnCmdMsg(id, code, extra, info);
}

D2DSpoitColorWnd& SpoitTabView::swatch() const { return d_->m_swatch; }
D2DSpoitWnd& SpoitTabView::imageWnd() const { return d_->m_viewWnd; }
int SpoitTabView::layoutHeight() const { return d_->m_layoutHeight; }
int SpoitTabView::narrowHeight() const { return d_->m_narrowHeight; }

} // namespace Kestrova
