// What the image set's source files share: the operation-name string ids
// of their error reports and the largest memory estimate.
#pragma once

#include <cstdint>

namespace Kestrova {

inline constexpr unsigned idLoad = 6832;
inline constexpr unsigned idSave = 6833;
inline constexpr unsigned idSaveAs = 6834;
inline constexpr unsigned idClose = 6835;
inline constexpr unsigned idPasteBegin = 6851;
inline constexpr unsigned idPasteUpdate = 6852;
inline constexpr unsigned idPasteOpacity = 6853;
inline constexpr unsigned idPasteEnd = 6854;
inline constexpr unsigned idHoldUndo = 6855;
inline constexpr unsigned idInitUndo = 6856;
inline constexpr unsigned idToggleUndo = 6857;
inline constexpr unsigned idAddUndo = 6858;
inline constexpr unsigned idUndo = 6859;
inline constexpr unsigned idRedo = 6860;
inline constexpr unsigned idCopy = 6861;
inline constexpr unsigned idCopySelection = 6862;
inline constexpr unsigned idCut = 6863;
inline constexpr unsigned idCheckPastable = 6864;
inline constexpr unsigned idPaste = 6865;
inline constexpr unsigned idPasteSelection = 6866;
inline constexpr unsigned idSelectionDisplay = 6867;
inline constexpr unsigned idPreviewBegin = 6872;
inline constexpr unsigned idReplacePreview = 6873;
inline constexpr unsigned idExtractPreview = 6874;
inline constexpr unsigned idEndPreview = 6875;
inline constexpr unsigned idTransferLines = 6876;
inline constexpr unsigned idRestore = 6881;

// The largest entry of memoryEstimates (0 when there is none).
std::uint64_t largestMemoryEstimate();

} // namespace Kestrova
