#include "pane/dockable/color/color_space_bar.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QEvent>
#include <QMouseEvent>
#include <QToolBar>
#include <QToolButton>

#include <array>

namespace Kestrova {

namespace {
struct ModeButton {
    UINT command;
    const char* text;
};
// 0 stands for a separator.
constexpr std::array<ModeButton, 15> modeButtons = {{
    {33538, "R"},
    {33539, "G"},
    {33540, "B"},
    {0, nullptr},
    {33546, "H"},
    {33547, "S"},
    {33548, "V"},
    {0, nullptr},
    {33550, "H"},
    {33551, "S"},
    {33552, "L"},
    {0, nullptr},
    {33554, "H"},
    {33555, "S"},
    {33556, "I"},
}};

// A double click counts as a second press; other buttons' double clicks
// and context-menu requests go to the parent.
class ColorSpaceBarFilter : public QObject {
public:
    explicit ColorSpaceBarFilter(ColorSpaceBar& bar) : QObject(bar.toolBar()), bar_(bar) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonDblClick) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton)
                if (auto* button = qobject_cast<QToolButton*>(watched); button && button->defaultAction())
                    button->defaultAction()->trigger();
            return true;
        }
        if (event->type() == QEvent::ContextMenu) {
            const QPoint at = static_cast<QContextMenuEvent*>(event)->globalPos();
            if (CWnd* parent = bar_.GetOwner())
                parent->PostMessage(WM_CONTEXTMENU, WPARAM(bar_.GetSafeHwnd()),
                                    LPARAM((unsigned(at.y()) << 16) | (unsigned(at.x()) & 0xFFFFu)));
            return true;
        }
        return false;
    }

private:
    ColorSpaceBar& bar_;
};
} // namespace

std::optional<std::uint32_t> ColorSpaceModeOf(UINT command)
{
    for (const ModeButton& b : modeButtons)
        if (b.command != 0 && b.command == command)
            return std::uint32_t(command - idFirstColorSpaceMode);
    return std::nullopt;
}

std::optional<ColorSpaceButtonState> ColorSpaceButtonStateOf(UINT command, std::uint32_t mode, bool grayscale)
{
    if (command == idGrayscaleToggle)
        return ColorSpaceButtonState{true, grayscale};
    if (const auto m = ColorSpaceModeOf(command))
        return ColorSpaceButtonState{!grayscale, *m == mode};
    return std::nullopt;
}

bool ColorSpaceBar::Create(CWnd* parent, bool grayscaleButton)
{
    if (!CreateEx(nullptr, 0, idColorSpaceBar))
        return false;
    QToolBar* bar = toolBar();
    bar->setParent(parent && parent->widget() ? parent->widget() : nullptr);
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Seventeen text buttons fit the dialog's frame only without padding.
    bar->setStyleSheet(QStringLiteral("QToolBar { spacing: 0px; padding: 0px; } "
                                      "QToolButton { padding: 1px 2px; margin: 0px; }"));
    for (const ModeButton& b : modeButtons) {
        if (b.command == 0)
            InsertSeparator();
        else
            InsertButton(std::make_unique<CMFCToolBarButton>(b.command, -1, QString::fromLatin1(b.text), false, true));
    }
    if (grayscaleButton) {
        InsertSeparator();
        InsertButton(std::make_unique<CMFCToolBarButton>(idGrayscaleToggle, -1, QStringLiteral("Mono"), false, true));
    }
    for (QAction* action : bar->actions()) {
        action->setCheckable(!action->isSeparator());
        if (QWidget* w = bar->widgetForAction(action)) {
            w->installEventFilter(new ColorSpaceBarFilter(*this));
            if (!action->isSeparator())
                w->setFixedWidth(w->fontMetrics().horizontalAdvance(action->text()) + 8);
        }
    }
    bar->installEventFilter(new ColorSpaceBarFilter(*this));
    SetOwner(parent);
    m_bRouteCommandsViaFrame = false;
    bar->show();
    return true;
}

void ColorSpaceBar::OnUpdateCmdUI(CFrameWnd* /*target*/, bool disableIfNoHandler)
{
    updateButtons(GetOwner(), disableIfNoHandler);
}

int ColorSpaceBar::fixedHeight() const { return toolBar() ? toolBar()->sizeHint().height() : 0; }

} // namespace Kestrova
