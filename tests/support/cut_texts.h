// The texts that a window's labels and buttons cannot show whole in their
// rectangles and fonts: a label's wrapped lines taller than it, a line
// wider than a label, a check box or radio button, or a push button's
// room inside its margins.
#pragma once

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QStyle>
#include <QTextLayout>

#include <algorithm>

namespace Kestrova::Test {

// Doubled ampersands are parked as \x01 while the single ones go, so "Save && E&xit" becomes "Save
// & Exit", the text as drawn.
inline QString withoutMnemonics(QString text)
{
    return text.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(u'&').replace(u'\x01', u'&');
}

// Answers the texts that do not fit, labels first and then buttons, without their mnemonic marks;
// an empty list means that none was found.
inline QStringList CutTexts(const QWidget* window)
{
    QStringList cut;
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        const QString text = withoutMnemonics(label->text());
        // isVisibleTo asks whether the label would show if window did, so window itself may still
        // be hidden. Rich text is skipped because its tags would be measured as words.
        if (!label->isVisibleTo(window) || text.isEmpty() || Qt::mightBeRichText(text))
            continue;
        const QFontMetrics metrics(label->font());
        const QRect room = label->contentsRect();
        int lines = 0;
        if (label->wordWrap()) {
            // QTextLayout takes one paragraph at a time, so the text is split at its newlines and
            // the line counts add up.
            for (const QString& paragraph : text.split(u'\n')) {
                QTextLayout layout(paragraph, label->font());
                QTextOption option;
                option.setWrapMode(QTextOption::WordWrap);
                layout.setTextOption(option);
                layout.beginLayout();
                // Each line must get its width before the next is created, because the next starts
                // where this one's text ended.
                for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
                    line.setLineWidth(room.width()), ++lines;
                layout.endLayout();
            }
        }
        // Three wrapped lines in a font 16 pixels high need a room of 48. Without wrapping only
        // the width is compared.
        const bool fits = label->wordWrap() ? std::max(lines, 1) * metrics.height() <= room.height()
                                            : metrics.horizontalAdvance(text) <= room.width();
        if (!fits)
            cut << text;
    }
    for (const QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        const QString text = withoutMnemonics(button->text());
        if (!button->isVisibleTo(window) || text.isEmpty())
            continue;
        int needed = 0;
        QStyle* style = button->style();
        // check stays in scope for the whole chain and picks the matching style metrics below. A
        // button of another kind keeps needed at 0 and is never reported.
        if (const bool check = qobject_cast<const QCheckBox*>(button) != nullptr;
            check || qobject_cast<const QRadioButton*>(button)) {
            int widest = 0;
            for (const QString& line : text.split(u'\n'))
                widest = std::max(widest, QFontMetrics(button->font()).horizontalAdvance(line));
            // A widest line of 80 with an indicator of 13 and a spacing of 6 needs 99 pixels.
            needed = widest +
                     style->pixelMetric(check ? QStyle::PM_IndicatorWidth : QStyle::PM_ExclusiveIndicatorWidth, nullptr,
                                        button) +
                     style->pixelMetric(check ? QStyle::PM_CheckBoxLabelSpacing : QStyle::PM_RadioButtonLabelSpacing,
                                        nullptr, button);
        } else if (qobject_cast<const QPushButton*>(button))
            needed = QFontMetrics(button->font()).horizontalAdvance(text) +
                     2 * style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
        if (needed > button->width())
            cut << text;
    }
    return cut;
}

} // namespace Kestrova::Test
