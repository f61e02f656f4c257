// The names under which sync programs keep the other machine's version of the primary document
// when both machines wrote it while apart, beside the file itself.
#pragma once

#include <string_view>

namespace calmora::domain {

// True for a file name that keeps another version of calmora-data.json: "calmora-data", then a
// space, dot, hyphen, underscore or parenthesis, a part that names a conflict (in any letter case),
// and ".json" — calmora-data.sync-conflict-20260105-083012-ABCDEFG.json, "calmora-data (conflicted
// copy 2026-01-05).json", "calmora-data (Laptop's conflicted copy 2026-01-05).json". The document
// itself, temporary files of a write in progress, backups and Calmora's own conflict files are not.
bool isConflictCopyName(std::string_view fileName);

} // namespace calmora::domain
