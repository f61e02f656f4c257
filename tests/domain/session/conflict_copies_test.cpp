// Which names in the data folder are another machine's version of the primary document.
#include <gtest/gtest.h>

#include "domain/session/conflict_copies.h"

namespace calmora::domain {
namespace {

// Each name is a form a sync program gives to a conflicting copy of calmora-data.json. The forms
// include a copy of a copy (two sync-conflict markers) and a numbered conflicted copy. Every one
// must be recognised.
TEST(ConflictCopies, NamesSyncProgramsGiveTheOtherVersion) {
    for (const char* name : {
             "calmora-data.sync-conflict-20260105-083012-ABCDEF7.json",
             "calmora-data (conflicted copy 2026-01-05 083012).json",
             "calmora-data (Laptop's conflicted copy 2026-01-05).json",
             "calmora-data (Laptop's conflicted copy 2026-01-05 (1)).json",
             "calmora-data (Case Conflict).json",
             "calmora-data-CONFLICT-desktop.json",
             "calmora-data.sync-conflict-20260105-083012-ABCDEF7.sync-conflict-20260106-090000-XYZ1234.json",
         })
        EXPECT_TRUE(isConflictCopyName(name)) << name;
}

// The primary file and the temporary files are rejected, as are the merge's own kept conflict
// files and the backups. So are plain numbered copies, names without the marker, the wrong
// extension, a name with a folder part, and the empty name.
TEST(ConflictCopies, OtherFilesOfTheFolderAreNot) {
    for (const char* name : {
             "calmora-data.json",
             "calmora-data.json.tmp",
             "calmora-data.sync-conflict-20260105-083012-ABCDEF7.json.tmp",
             ".syncthing.calmora-data.json.tmp",
             "calmora-conflict-20260105-083012-345.json", // kept by a merge: already merged
             "calmora-auto-backup-1767601812345.json",
             "calmora-data (1).json",
             "calmora-dataconflict.json",
             "calmora-data-conflict.txt",
             "sub/calmora-data (conflicted copy).json",
             "",
         })
        EXPECT_FALSE(isConflictCopyName(name)) << name;
}

} // namespace
} // namespace calmora::domain
