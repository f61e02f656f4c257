// Merging two versions of one document that were changed apart from each other (two machines on a
// synced data folder), record by record.
//
// Records are matched by their key: events and projects by id, priorities by their week. The
// profile name, the display range, the focus session, the language preference, each guide run's
// settings and each guide task's status are single values, and so is each unknown member of the
// content. A record or value changed on one side only takes that side's version; one added on
// either side is kept; one deleted on one side goes unless the other side changed it, since an edit
// is never lost. Changed on both sides differently, ours wins and the merge reports a clash, so
// that the caller keeps theirs in full (conflictCopy).
//
// Two rules reach across records. A series and its detached occurrences are one unit: a series
// deleted on one side while the other changed any of it stays as that side has it, and its
// excluded dates merge as a set (an occurrence removed on either side stays removed), in the frame
// of the series' merged start, so an exclusion made against a series the other side moved lands on
// the moved occurrence. And a project deleted on one side unlinks what the other side linked to it,
// as deleting it last would have done.
#pragma once

#include <expected>
#include <string>
#include <vector>

#include "domain/document/document_model.h"
#include "domain/document/uuid.h"
#include "domain/time/local_time.h"

namespace calmora::domain {

// What both sides changed differently; ours was kept. `record` names the kind ("event", "project",
// "priority", "profileName", "calendarDisplay", "focusSession", "languagePreference", "guideRun",
// "guideTask", "member"), `key` the record within it (an id, a week, "run/task", a member name;
// empty for a single value of the content).
struct MergeClash {
    std::string record;
    std::string key;

    bool operator==(const MergeClash&) const = default;
};

struct MergeResult {
    CompleteData merged;
    std::vector<MergeClash> clashes;
};

// The three-way merge. Fails with "invalid-document" when the merged content would not pass the
// document's validation; the caller then merges nothing.
std::expected<MergeResult, std::string> mergeDocuments(const CompleteData& base, const CompleteData& ours,
                                                       const CompleteData& theirs);

// For two versions without a known common one: every record of either side is kept, and a record
// or single value the two hold differently is ours (and a clash).
std::expected<MergeResult, std::string> mergeWithoutBase(const CompleteData& ours,
                                                         const CompleteData& theirs);

// Which version another writer's `theirs` was made from, when it does not say. `lineage` holds the
// versions one writer went through, oldest first (what it loaded, wrote and took in). A sync program
// that saw both machines write while apart keeps one of them as the document and the other as a
// copy, so the other machine's version may stem from any of them, not only from the last. The answer
// is the newest version that `theirs` shows signs of having gone on from, and none of not having:
// of the records that version added over the one before it, some are in `theirs`, or of those it
// changed, some are as it left them; and none it changed or deleted is still as before. A record
// missing from `theirs` is no sign either way (deleted there since), nor is one in a third version
// (changed there since, or an older version still), so a version that only deleted records leaves
// the decision to the one before it (as a base it differs only in records both sides then lack).
// A version the other machine stored and this writer took in needs no sign, only none of the
// contrary: the other machine's later versions went on from its earlier ones (its only sign may be a
// record it deleted since). The oldest (0) when none fits, and for an empty lineage.
struct KnownVersion {
    const CompleteData* data = nullptr;
    bool theirs = false; // stored by the other machine, taken in here
};
std::size_t commonVersion(const std::vector<KnownVersion>& lineage, const CompleteData& theirs);

// calmora-conflict-YYYYMMDD-HHMMSS-mmm.json, in UTC to the millisecond.
std::string conflictFileName(Instant at);

// The file that keeps the losing side of a clash: its whole content as a backup envelope, which
// restore accepts like any export.
struct ConflictCopy {
    std::string fileName;
    DocumentEnvelope envelope;
};
ConflictCopy conflictCopy(CompleteData theirs, Instant now, const UuidGenerator& newUuid);

} // namespace calmora::domain
