// The places of a window's shown child windows, so a layout test can pin a
// pane's arrangement to the pixel over a sweep of sizes: the text of one
// placement for a failure message, and a digest of many for the table.
#pragma once

#include <QWidget>

#include <cstdint>
#include <string>

namespace TestSupport {

// "x,y wxh" of each shown direct child of parent, in creation order.
inline std::string childRects(const QWidget& parent)
{
    std::string text;
    for (const QWidget* child : parent.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isHidden())
            continue;
        const QRect g = child->geometry();
        text += std::to_string(g.x()) + ',' + std::to_string(g.y()) + ' ' + std::to_string(g.width()) + 'x' +
                std::to_string(g.height()) + "; ";
    }
    return text;
}

// FNV-1a over the texts of the placements added, in order.
class PlacementDigest {
public:
    void add(const std::string& placement)
    {
        for (const char c : placement)
            value_ = (value_ ^ std::uint8_t(c)) * 16777619u;
        value_ = (value_ ^ std::uint8_t('|')) * 16777619u;
    }
    std::uint32_t value() const { return value_; }

private:
    std::uint32_t value_ = 2166136261u;
};

} // namespace TestSupport
