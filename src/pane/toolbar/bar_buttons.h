// The buttons of a tool bar as the bars' rules see them: command, style,
// visible flag and picture, by toolbar index; and the error text that a bar
// collects in place of message boxes. The widgets mirror a BarButtons into
// their toolbar after each rule ran, so that the rules run without a window.
#pragma once

#include <QString>

#include <algorithm>

#include <cstdint>
#include <vector>

namespace Kestrova {

// Style bits of a button, the toolbar's own values.
enum : unsigned { BarButtonChecked = 0x0800, BarButtonDisabled = 0x0400, BarButtonCheckBox = 0x0002 };

struct BarButton {
    int command = 0; // 0: a separator; -1: a menu button that sends nothing
    unsigned style = 0;
    bool visible = true;
    int image = -1;
    // Menu buttons: menu-only, palette display and its rows.
    bool menu = false;
    bool menuOnly = false;
    bool palette = false;
    int paletteRows = 1;

    bool operator==(const BarButton&) const = default;
};

class BarButtons {
public:
    BarButtons() = default;
    explicit BarButtons(std::vector<BarButton> buttons) : buttons_(std::move(buttons)) {}

    int size() const { return int(buttons_.size()); }
    // Null for an index without a button.
    BarButton* at(int index) { return index >= 0 && index < size() ? &buttons_[std::size_t(index)] : nullptr; }
    const BarButton* at(int index) const
    {
        return index >= 0 && index < size() ? &buttons_[std::size_t(index)] : nullptr;
    }
    // The first button of command at or after first, or -1.
    int CommandToIndex(int command, int first = 0) const;
    bool IsVisible(int index) const
    {
        const BarButton* b = at(index);
        return b && b->visible;
    }
    // Each answers whether the flag changed; an index without a button
    // changes nothing.
    bool ShowButton(int index);
    bool HideButton(int index);
    bool SetVisible(int index, bool visible) { return visible ? ShowButton(index) : HideButton(index); }
    // Every index of first .. last.
    bool SetRange(int first, int last, bool visible);
    // A group switched through its lead: the members follow only when the
    // lead changed. Answers whether the lead changed.
    bool SetGroup(int lead, int first, int last, bool visible);
    // Adds the disabled state; answers whether it was missing.
    bool Disable(int index);

    bool operator==(const BarButtons&) const = default;

private:
    std::vector<BarButton> buttons_;
};

// The error text of a bar: "<prefix> : error(<number>)" lines, each after
// the description of the exception that caused it, if any.
class BarErrorText {
public:
    explicit BarErrorText(QString prefix) : prefix_(std::move(prefix)) {}

    void AddErrorLine(int number);
    // The description of an exception, on its own line.
    void AddDescription(const QString& description);
    bool HasErrorText() const { return !text_.isEmpty(); }
    QString TakeErrorText();

private:
    void breakLine();

    QString prefix_;
    QString text_;
};

} // namespace Kestrova
