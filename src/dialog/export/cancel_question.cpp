#include "dialog/export/cancel_question.h"

#include "afx/app/winapp.h"
#include "common/error/message_box.h"

namespace Kestrova {

bool ConfirmJobCancel() { return ShowMessageBox(4177, MB_YESNO, boxIconForType) == IDYES; }

} // namespace Kestrova
