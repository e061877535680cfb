#include "common/ui/base_static.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>

namespace Kestrova {

namespace {

// A label that cuts its one line with an ellipsis at the end.
class EllipsisLabel : public QLabel {
public:
    using QLabel::QLabel;
    void setFullText(const QString& text)
    {
        full_ = text;
        setToolTip(QString());
        elide();
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QLabel::resizeEvent(event);
        elide();
    }
    void changeEvent(QEvent* event) override
    {
        QLabel::changeEvent(event);
        if (event->type() == QEvent::FontChange)
            elide();
    }

private:
    void elide()
    {
        const QString shown = fontMetrics().elidedText(full_, Qt::ElideRight, std::max(0, width()));
        if (shown != text())
            setText(shown);
    }
    QString full_;
};

} // namespace

bool BaseStatic::Create(const QString& text, CWnd* parent, UINT id, QWidget* host)
{
    auto* label = new EllipsisLabel;
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(false);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    if (host)
        label->setParent(host);
    else if (parent && parent->widget())
        label->setParent(parent->widget());
    if (!CreateEx(label, parent, id))
        return false;
    SetWindowText(text);
    label->show();
    return true;
}

void BaseStatic::SetWindowText(const QString& text)
{
    text_ = text;
    if (auto* l = static_cast<EllipsisLabel*>(label()))
        l->setFullText(text);
}

void BaseStatic::SetBackColor(std::uint32_t color)
{
    if (color == backColor_)
        return;
    backColor_ = color;
    QLabel* l = label();
    if (!l)
        return;
    if (color >> 24) {
        l->setAutoFillBackground(false);
        return;
    }
    QPalette palette = l->palette();
    palette.setColor(QPalette::Window, QColor(int(color & 0xFF), int(color >> 8 & 0xFF), int(color >> 16 & 0xFF)));
    l->setPalette(palette);
    l->setAutoFillBackground(true);
}

} // namespace Kestrova
