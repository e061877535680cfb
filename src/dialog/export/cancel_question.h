// The cancel question the build and export preparing dialogs share: Cancel
// and the close box close only after Yes to string 4177.
#pragma once

namespace Kestrova {

bool ConfirmJobCancel();

} // namespace Kestrova
