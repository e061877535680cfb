/*
 * Pairs switching a widget's updates off and on, keeping a null pointer when there is nothing to
 * restore.
 */
#include "pane/dockable/wnd/updates_off.h"

#include <QWidget>

namespace Kestrova {

UpdatesOff::UpdatesOff(QWidget* widget) : widget_(widget && widget->updatesEnabled() ? widget : nullptr)
{
    if (widget_)
        widget_->setUpdatesEnabled(false);
}

UpdatesOff::~UpdatesOff()
{
    if (widget_)
        widget_->setUpdatesEnabled(true);
}

} // namespace Kestrova
