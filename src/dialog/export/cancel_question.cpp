/*
 * Asks whether a job is to be cancelled; any answer but Yes means no.
 */
#include "dialog/export/cancel_question.h"

#include "afx/app/winapp.h"
#include "common/error/message_box.h"
#include "resource_ids.h"

namespace Kestrova {

bool ConfirmJobCancel() { return ShowMessageBox(IDS_CANCEL_QUESTION, MB_YESNO, boxIconForType) == IDYES; }

} // namespace Kestrova
