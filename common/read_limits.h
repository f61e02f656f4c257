// Bounds on what Calmora takes from a file, shared by every reader of one.
#pragma once

#include <cstddef>

namespace calmora {

// The deepest nesting of arrays and objects a JSON text may have (the outermost one counts as 1).
inline constexpr std::size_t kMaxJsonDepth = 512;

// The largest file read whole: a document, a restore, a state record.
inline constexpr std::size_t kMaxDocumentBytes = 64u << 20;

} // namespace calmora
