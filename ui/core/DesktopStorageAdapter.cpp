// Desktop storage: one host command per operation.
#include "ui/core/DesktopStorageAdapter.h"

#include "ui/core/envelope.h"

namespace calmora::core {

namespace {

// Runs `parts` operations side by side and reports once, with the first failure if any.
struct Join {
    // remaining must be set to the number of parts before the first settle, and finish runs once,
    // when the last part settles. The error kept is the first to arrive: if three parts reply ok,
    // "a" and "b" in that order, finish gets "a" after the third reply.
    int remaining;
    std::optional<std::string> error;
    std::function<void(std::optional<std::string>)> finish;
    void settle(const std::optional<std::string>& e) {
        if (e && !error)
            error = e;
        if (--remaining == 0)
            finish(error);
    }
};

} // namespace

// A missing value, a non-string value, or a string that parseLanguagePreference rejects all fall
// back to System.
LanguagePreference legacyLanguageFromJson(const std::optional<Json>& stored) {
    if (stored && stored->is_string())
        if (auto p = parseLanguagePreference(stored->get_ref<const std::string&>()))
            return *p;
    return LanguagePreference::System;
}

DesktopStorageAdapter::DesktopStorageAdapter(HostInvoke invoke, std::function<Instant()> now)
    : invoke_(std::move(invoke)), now_(std::move(now)) {}

// Pending replies pass through call, which checks this flag, so their callbacks never reach an
// adapter that has been destroyed.
DesktopStorageAdapter::~DesktopStorageAdapter() {
    *alive_ = false;
}

void DesktopStorageAdapter::call(const std::string& command, Json args,
                                 std::function<void(Result<Json>)> reply) {
    // The closure holds only a weak pointer to the flag; when a reply is dropped, `reply`, and so
    // the caller's callback, is never called.
    std::weak_ptr<bool> alive = alive_;
    invoke_(command, std::move(args), [alive, reply = std::move(reply)](std::expected<Json, std::string> r) {
        if (auto a = alive.lock(); a && *a)
            reply(std::move(r));
    });
}

// Serves commands whose reply carries nothing the caller needs: any successful value becomes Done,
// and a failure passes its message on.
void DesktopStorageAdapter::callDone(const std::string& command, Json args, Callback<Done> done) {
    call(command, std::move(args), [done = std::move(done)](Result<Json> r) {
        if (!r)
            done(std::unexpected(r.error()));
        else
            done(Done{});
    });
}

void DesktopStorageAdapter::load(Callback<LoadResult> done) {
    call("load_primary_document", Json::object(), [done = std::move(done)](Result<Json> r) {
        if (!r)
            return done(std::unexpected(r.error()));
        LoadResult out;
        // A reply with no directory field gives an empty directory.
        out.directory = r->value("directory", std::string());
        const Json& document = (*r)["document"];
        // A null document means none is stored, and the result then carries only a directory; a
        // document that fails validation fails the whole load.
        if (!document.is_null()) {
            auto valid = validateEnvelope(document);
            if (!valid)
                return done(std::unexpected(valid.error()));
            out.document = std::move(*valid);
        }
        done(std::move(out));
    });
}

void DesktopStorageAdapter::loadLegacy(Callback<LegacyData> done) {
    // The store is opened first; the three keys are then read side by side.
    call("store_load", {{"store", kLegacyStore}}, [this, done = std::move(done)](Result<Json> opened) {
        if (!opened)
            return done(std::unexpected(opened.error()));
        // One shared LegacyData is filled by the three reads and handed on by finish; when opening
        // the store fails, no key is read.
        auto data = std::make_shared<LegacyData>();
        auto join = std::make_shared<Join>();
        join->remaining = 3;
        join->finish = [data, done](std::optional<std::string> error) {
            if (error)
                return done(std::unexpected(*error));
            done(*data);
        };
        // Every read settles the join whether it succeeded or not, but `keep` runs only on
        // success, so a failed read leaves its field untouched and the join reports the error.
        auto get = [&](const char* key, std::function<void(Json)> keep) {
            call("store_get", {{"store", kLegacyStore}, {"key", key}},
                 [join, keep = std::move(keep)](Result<Json> r) {
                     if (r)
                         keep(std::move(*r));
                     join->settle(r ? std::nullopt : std::optional<std::string>(r.error()));
                 });
        };
        get(kLegacyAppDataKey, [data](Json v) {
            // A null value leaves appData as LegacyData initialises it.
            if (!v.is_null())
                data->appData = std::move(v);
        });
        get(kLegacyGuideStateKey, [data](Json v) {
            if (!v.is_null())
                data->guideState = std::move(v);
        });
        get(kLegacyLanguageKey, [data](Json v) { data->languagePreference = legacyLanguageFromJson(v); });
    });
}

// expectedRevision is sent as a string or as JSON null, and force is passed through unchanged;
// what the host does with them is up to the host command.
void DesktopStorageAdapter::save(const DocumentEnvelope& document,
                                 const std::optional<std::string>& expectedRevision, bool force,
                                 Callback<Done> done) {
    callDone("save_primary_document",
             {{"document", toJson(document)},
              {"expectedRevision", expectedRevision ? Json(*expectedRevision) : Json(nullptr)},
              {"force", force}},
             std::move(done));
}

void DesktopStorageAdapter::exportDocument(const DocumentEnvelope& document, Callback<bool> done) {
    // The default file name comes from now_() at the moment the export is requested.
    call("export_json_document",
         {{"defaultFileName", backupFileName(now_())}, {"document", toJson(document)}},
         [done = std::move(done)](Result<Json> r) {
             if (!r)
                 return done(std::unexpected(r.error()));
             // Any reply other than boolean true counts as false, not as a failure.
             done(r->is_boolean() && r->get<bool>());
         });
}

void DesktopStorageAdapter::chooseRestore(Callback<std::optional<DocumentEnvelope>> done) {
    call("choose_json_document", Json::object(), [done = std::move(done)](Result<Json> r) {
        if (!r)
            return done(std::unexpected(r.error()));
        // A null reply becomes an empty optional rather than an error; any other value must pass
        // envelope validation.
        if (r->is_null())
            return done(std::optional<DocumentEnvelope>{});
        auto valid = validateEnvelope(*r);
        if (!valid)
            return done(std::unexpected(valid.error()));
        done(std::optional<DocumentEnvelope>(std::move(*valid)));
    });
}

void DesktopStorageAdapter::replace(const DocumentEnvelope& document, Callback<Done> done) {
    callDone("replace_primary_document", {{"document", toJson(document)}}, std::move(done));
}

void DesktopStorageAdapter::selectDirectory(Callback<std::optional<DirectorySelection>> done) {
    call("select_data_directory", Json::object(), [done = std::move(done)](Result<Json> r) {
        if (!r)
            return done(std::unexpected(r.error()));
        if (r->is_null())
            return done(std::optional<DirectorySelection>{});
        DirectorySelection selection;
        // selectionId and directory are read with no fallback, unlike load's directory.
        selection.selectionId = (*r)["selectionId"].get<std::uint64_t>();
        selection.directory = (*r)["directory"].get<std::string>();
        const Json& document = (*r)["document"];
        if (!document.is_null()) {
            auto valid = validateEnvelope(document);
            if (!valid) {
                // The selection stays open for the caller to cancel.
                selection.invalidDocument = valid.error();
                return done(std::optional<DirectorySelection>(std::move(selection)));
            }
            selection.document = std::move(*valid);
        }
        done(std::optional<DirectorySelection>(std::move(selection)));
    });
}

void DesktopStorageAdapter::cancelDirectorySelection(std::uint64_t selectionId, Callback<Done> done) {
    callDone("cancel_data_directory_selection", {{"selectionId", selectionId}}, std::move(done));
}

void DesktopStorageAdapter::moveDirectory(std::uint64_t selectionId, const DocumentEnvelope& document,
                                          bool replace, Callback<Done> done) {
    callDone("move_data_directory",
             {{"selectionId", selectionId}, {"document", toJson(document)}, {"replace", replace}},
             std::move(done));
}

void DesktopStorageAdapter::activateDirectory(std::uint64_t selectionId, Callback<Done> done) {
    callDone("use_existing_directory", {{"selectionId", selectionId}}, std::move(done));
}

// Sends two host calls in order: the change itself, then store_save to persist the store.
// store_save is sent only when the change succeeds, so `done` reports either the change's failure
// or the save's result.
void DesktopStorageAdapter::storeChange(const std::string& command, Json args, Callback<Done> done) {
    call(command, std::move(args), [this, done = std::move(done)](Result<Json> r) {
        if (!r)
            return done(std::unexpected(r.error()));
        callDone("store_save", {{"store", kLegacyStore}}, done);
    });
}

void DesktopStorageAdapter::writeLegacyLanguage(LanguagePreference preference, Callback<Done> done) {
    // Writes the preference in its string form, the only form legacyLanguageFromJson reads back.
    storeChange("store_set",
                {{"store", kLegacyStore}, {"key", kLegacyLanguageKey}, {"value", toString(preference)}},
                std::move(done));
}

void DesktopStorageAdapter::clearLegacyAppData(Callback<Done> done) {
    // Each clear deletes one key and then saves the store: clearLegacyAppData sends store_delete
    // for kLegacyAppDataKey, followed by store_save.
    storeChange("store_delete", {{"store", kLegacyStore}, {"key", kLegacyAppDataKey}}, std::move(done));
}

void DesktopStorageAdapter::clearLegacyGuideState(Callback<Done> done) {
    storeChange("store_delete", {{"store", kLegacyStore}, {"key", kLegacyGuideStateKey}}, std::move(done));
}

void DesktopStorageAdapter::clearLegacyLanguage(Callback<Done> done) {
    storeChange("store_delete", {{"store", kLegacyStore}, {"key", kLegacyLanguageKey}}, std::move(done));
}

void DesktopStorageAdapter::deleteDocument(Callback<Done> done) {
    callDone("delete_saved_data", Json::object(), std::move(done));
}

} // namespace calmora::core
