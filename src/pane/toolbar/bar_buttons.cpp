/*
 * Finds and changes toolbar buttons by index and gathers error lines into one text. Flag changes
 * go through at(), so an index without a button reports no change.
 */
#include "pane/toolbar/bar_buttons.h"

namespace Kestrova {

int BarButtons::CommandToIndex(int command, int first) const
{
    for (int i = std::max(first, 0); i < size(); ++i)
        if (buttons_[std::size_t(i)].command == command)
            return i;
    return -1;
}

bool BarButtons::ShowButton(int index)
{
    BarButton* b = at(index);
    if (!b || b->visible)
        return false;
    b->visible = true;
    return true;
}

bool BarButtons::HideButton(int index)
{
    BarButton* b = at(index);
    if (!b || !b->visible)
        return false;
    b->visible = false;
    return true;
}

bool BarButtons::SetRange(int first, int last, bool visible)
{
    bool changed = false;
    // The |= still calls SetVisible after an earlier index has changed, where a short-circuiting
    // || would stop there.
    for (int i = first; i <= last; ++i)
        changed |= SetVisible(i, visible);
    return changed;
}

bool BarButtons::SetGroup(int lead, int first, int last, bool visible)
{
    if (!SetVisible(lead, visible))
        return false;
    SetRange(first, last, visible);
    return true;
}

bool BarButtons::Disable(int index)
{
    BarButton* b = at(index);
    if (!b || (b->style & BarButtonDisabled))
        return false;
    b->style |= BarButtonDisabled;
    return true;
}

void BarErrorText::breakLine()
{
    // Ends only an unfinished line, so an error line after a description starts on its own and an
    // empty text gets no blank first line.
    if (!text_.isEmpty() && !text_.endsWith(u'\n'))
        text_ += u'\n';
}

void BarErrorText::AddErrorLine(int number)
{
    breakLine();
    text_ += prefix_ + QStringLiteral(" : error(") + QString::number(number) + QStringLiteral(")\n");
}

void BarErrorText::AddDescription(const QString& description)
{
    breakLine();
    text_ += description;
}

QString BarErrorText::TakeErrorText()
{
    // The swap leaves text_ empty, so the same errors are not handed out twice.
    QString out;
    out.swap(text_);
    return out;
}

} // namespace Kestrova
