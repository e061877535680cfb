/*
 * Builds a text-only toolbar whose buttons pick a colour-space mode, and answers which mode and
 * state belong to a command. One table of commands and captions drives both the buttons and the
 * command-to-mode rule, so the two can't disagree about which modes exist. The bar keeps no mode
 * itself: the update pass asks the owner for the state of the buttons. Until Create has made the
 * toolbar, the height is 0.
 */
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
    {ID_COLOR_SPACE_RGB_R, "R"},
    {ID_COLOR_SPACE_RGB_G, "G"},
    {ID_COLOR_SPACE_RGB_B, "B"},
    {0, nullptr},
    {ID_COLOR_SPACE_HSV_H, "H"},
    {ID_COLOR_SPACE_HSV_S, "S"},
    {ID_COLOR_SPACE_HSV_V, "V"},
    {0, nullptr},
    {ID_COLOR_SPACE_HSL_H, "H"},
    {ID_COLOR_SPACE_HSL_S, "S"},
    {ID_COLOR_SPACE_HSL_L, "L"},
    {0, nullptr},
    {ID_COLOR_SPACE_HSI_H, "H"},
    {ID_COLOR_SPACE_HSI_S, "S"},
    {ID_COLOR_SPACE_HSI_I, "I"},
}};

// A double click counts as a second press; other buttons' double clicks
// and context-menu requests go to the parent.
class ColorSpaceBarFilter : public QObject {
public:
    // The toolbar is the filter's parent and deletes it, so nothing else has to keep or free it.
    explicit ColorSpaceBarFilter(ColorSpaceBar& bar) : QObject(bar.toolBar()), bar_(bar) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonDblClick) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // Only a tool button with an action has something to trigger; when the watched widget
            // is the bar itself, the cast gives null.
            if (mouse->button() == Qt::LeftButton)
                if (auto* button = qobject_cast<QToolButton*>(watched); button && button->defaultAction())
                    button->defaultAction()->trigger();
            return true;
        }
        if (event->type() == QEvent::ContextMenu) {
            // The screen position travels as two 16-bit halves, y above x: (300, 200) gives 200 *
            // 65536 + 300 = 13107500. The mask stops a negative x from filling the upper half with
            // ones; -1 becomes 0xFFFF.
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
    // The table is searched before anything is subtracted, so an id that is not listed gives no
    // mode instead of a meaningless number. The test for 0 keeps separators from matching.
    for (const ModeButton& b : modeButtons)
        if (b.command != 0 && b.command == command)
            return std::uint32_t(command - ID_COLOR_SPACE_RGB_R);
    return std::nullopt;
}

std::optional<ColorSpaceButtonState> ColorSpaceButtonStateOf(UINT command, std::uint32_t mode, bool grayscale)
{
    if (command == ID_COLOR_PICKER_GRAYSCALE)
        return ColorSpaceButtonState{true, grayscale};
    // Grey scale disables a mode button but leaves its check: with mode 0 and grayscale true, the
    // "R" of RGB gives {false, true}, so the mode kept for the colour picker stays visible.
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
        InsertButton(
            std::make_unique<CMFCToolBarButton>(ID_COLOR_PICKER_GRAYSCALE, -1, QStringLiteral("Mono"), false, true));
    }
    for (QAction* action : bar->actions()) {
        action->setCheckable(!action->isSeparator());
        if (QWidget* w = bar->widgetForAction(action)) {
            w->installEventFilter(new ColorSpaceBarFilter(*this));
            if (!action->isSeparator()) {
                // A caption 7 pixels wide gets a 15 pixel button; separators keep their own width.
                w->setFixedWidth(w->fontMetrics().horizontalAdvance(action->text()) + 8);
                // The mode buttons take keys: Tab stops on them, Space presses.
                w->setFocusPolicy(Qt::TabFocus);
            }
        }
    }
    bar->installEventFilter(new ColorSpaceBarFilter(*this));
    SetOwner(parent);
    // Commands go to the owner set above, not to a frame window.
    m_bRouteCommandsViaFrame = false;
    bar->show();
    return true;
}

void ColorSpaceBar::OnUpdateCmdUI(CFrameWnd* /*target*/, bool disableIfNoHandler)
{
    // The target argument is ignored, so callers may pass null.
    updateButtons(GetOwner(), disableIfNoHandler);
}

int ColorSpaceBar::fixedHeight() const { return toolBar() ? toolBar()->sizeHint().height() : 0; }

} // namespace Kestrova
