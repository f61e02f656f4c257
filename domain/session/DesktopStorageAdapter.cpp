// Desktop storage: one host command per operation. Each reply is checked for the shape its command
// promises before anything is read from it, so a strange reply ends the operation with a Failure
// instead of an exception somewhere inside a chain of callbacks.
#include "domain/session/DesktopStorageAdapter.h"

#include "domain/document/document_writing.h"
#include "domain/document/envelope.h"
#include "domain/session/join.h"

namespace calmora::domain {

namespace {

// The member `name` of an object, or nullptr when `value` is no object or lacks it.
Json* member(Json& value, const char* name) {
    // Anything that is not an object gives nullptr at once, so callers can test one pointer for
    // both a wrong reply shape and a missing member.
    if (!value.is_object())
        return nullptr;
    auto it = value.find(name);
    return it == value.end() ? nullptr : &*it;
}

// A JSON number that is a whole number from zero up (a selection id).
bool isWholeNumber(const Json& value) {
    // An unsigned number passes as it is, and a signed one only when it is not negative. So 0 and
    // 7 pass, -1 is refused, and the later get<std::uint64_t>() never reads a negative value.
    return value.is_number_unsigned() || (value.is_number_integer() && value.get<std::int64_t>() >= 0);
}

// A document that comes with a reply: absent or null is none; anything else must validate. The reply
// is the adapter's own, so a valid document is taken out of it rather than copied.
Result<std::optional<DocumentEnvelope>> documentIn(Json* value) {
    // A missing or null member is success with no document. Only a value that is present and not
    // null can fail.
    if (!value || value->is_null())
        return std::nullopt;
    // Moving *value empties that member of the reply, so callers must not read it again after this
    // call.
    auto valid = validateEnvelope(std::move(*value));
    if (!valid)
        return std::unexpected(codeFailure(valid.error()));
    return std::optional<DocumentEnvelope>(std::move(*valid));
}

} // namespace

LanguagePreference legacyLanguageFromJson(const std::optional<Json>& stored) {
    // Only a string that parseLanguagePreference accepts is taken. A missing value, a number or an
    // unknown string falls back to System.
    if (stored && stored->is_string())
        if (auto p = parseLanguagePreference(stored->get_ref<const std::string&>()))
            return *p;
    return LanguagePreference::System;
}

DesktopStorageAdapter::DesktopStorageAdapter(HostInvoke invoke, std::function<Instant()> now)
    : invoke_(std::move(invoke)), now_(std::move(now)) {}

// The flag is cleared, not freed. Replies and offloaded work still holding alive_ then see the
// adapter is gone, and the flag outlives the adapter through their pointers.
DesktopStorageAdapter::~DesktopStorageAdapter() {
    *alive_ = false;
}

void DesktopStorageAdapter::call(const std::string& command, Json args,
                                 std::function<void(Result<Json>)> reply) {
    // alive_ goes with every command, which is how the destructor's cleared flag reaches replies
    // still in flight.
    callHost(invoke_, command, std::move(args), alive_, std::move(reply));
}

void DesktopStorageAdapter::callDone(const std::string& command, Json args, Callback<Done> done) {
    call(command, std::move(args), [done = std::move(done)](Result<Json> r) {
        if (!r)
            return done(std::unexpected(std::move(r.error())));
        done(Done{});
    });
}

void DesktopStorageAdapter::preload() {
    // The Preload record is shared with the load callback, so its answer survives after load() has
    // taken preload_ out with std::exchange.
    auto early = std::make_shared<Preload>();
    preload_ = early;
    startLoad([early](Result<LoadResult> answer) {
        // Either order works. If load() came first, its callback sits in waiting and gets the
        // answer now; otherwise the answer is parked for load() to take.
        if (early->waiting)
            return early->waiting(std::move(answer));
        early->answer = std::move(answer);
    });
}

void DesktopStorageAdapter::load(Callback<LoadResult> done) {
    // exchange clears preload_, so only the first load() after preload() uses the early read, and
    // a second load() starts a fresh one.
    if (auto early = std::exchange(preload_, nullptr)) {
        if (early->answer)
            return done(std::move(*early->answer));
        early->waiting = std::move(done);
        return;
    }
    startLoad(std::move(done));
}

void DesktopStorageAdapter::startLoad(Callback<LoadResult> done) {
    static constexpr const char* command = "load_primary_document";
    // The document comes as its text, parsed once straight into the model.
    call(command, {{"asText", true}}, [this, done = std::move(done)](Result<Json> r) mutable {
        if (!r)
            return done(std::unexpected(std::move(r.error())));
        const Json* directory = member(*r, "directory");
        // Every successful reply must carry the directory, with or without a document. A missing
        // or non-string directory fails the whole load.
        if (!directory || !directory->is_string())
            return done(std::unexpected(unexpectedReply(command)));
        std::string folder = directory->get<std::string>();
        // When documentText is present, the text path is taken and the "document" member is never
        // consulted.
        if (Json* text = member(*r, "documentText")) {
            if (!text->is_string())
                return done(std::unexpected(unexpectedReply(command)));
            // Reading is shared by work and then, so the moved-in text and the outcome written off
            // the thread reach then without copying.
            struct Reading {
                std::string text;
                std::optional<std::expected<DocumentEnvelope, DocumentTextRefusal>> outcome;
            };
            auto reading = std::make_shared<Reading>();
            reading->text = std::move(text->get_ref<std::string&>());
            auto work = [reading] {
                reading->outcome = validateEnvelopeText(reading->text);
                std::string().swap(reading->text); // the text's memory goes back where it was taken
            };
            auto then = [reading, folder = std::move(folder), done = std::move(done)]() mutable {
                // then runs only after work, so outcome always holds a value here. The unchecked
                // dereference depends on that order.
                auto& valid = *reading->outcome;
                if (!valid) // a text that is no JSON fails as the host's own read of it did
                    return done(std::unexpected(valid.error().notJson
                                                    ? hostFailure(std::move(valid.error().text))
                                                    : codeFailure(valid.error().text)));
                done(LoadResult{std::move(folder), std::move(*valid)});
            };
            // Without an offload, validation and the finish run synchronously before this reply
            // callback returns.
            if (!offload_) {
                work();
                return then();
            }
            // Nothing of this adapter is touched off the thread; its end drops the answer, as for a reply.
            offload_(std::move(work),
                     [alive = std::weak_ptr<bool>(alive_), then = std::move(then)]() mutable {
                         // Both checks matter. lock fails once no shared owner of the flag is
                         // left, and *flag is false once the destructor has run while others still
                         // hold it.
                         if (auto flag = alive.lock(); flag && *flag)
                             then();
                     });
            return;
        }
        // Without documentText, the reply's document value is checked instead. A missing one still
        // succeeds, giving the folder and no document.
        auto document = documentIn(member(*r, "document"));
        if (!document)
            return done(std::unexpected(std::move(document.error())));
        done(LoadResult{std::move(folder), std::move(*document)});
    });
}

void DesktopStorageAdapter::loadLegacy(Callback<LegacyData> done) {
    // The store is opened first; the three keys are then read side by side.
    call("store_load", {{"store", kLegacyStore}}, [this, done = std::move(done)](Result<Json> opened) {
        if (!opened)
            return done(std::unexpected(std::move(opened.error())));
        auto data = std::make_shared<LegacyData>();
        // read goes to exactly three store_get calls below, matching this count, so adding or
        // removing a key means changing the number.
        auto read = joinDone(3, [data, done](Result<Done> r) {
            if (!r)
                return done(std::unexpected(std::move(r.error())));
            done(*data);
        });
        // Any value may be stored under a key; null means the key is missing.
        auto get = [&](const char* key, std::function<void(const Json&)> keep) {
            call("store_get", {{"store", kLegacyStore}, {"key", key}},
                 [read, keep = std::move(keep)](Result<Json> r) {
                     if (!r)
                         return read(std::unexpected(std::move(r.error())));
                     // keep runs before read(Done{}), so the value is in data before the last of
                     // the three completions can hand data to done.
                     keep(*r);
                     read(Done{});
                 });
        };
        get(kLegacyAppDataKey, [data](const Json& v) {
            // A stored null leaves appData unset, so a missing key and a null look the same to the
            // caller.
            if (!v.is_null())
                data->appData = v;
        });
        get(kLegacyGuideStateKey, [data](const Json& v) {
            if (!v.is_null())
                data->guideState = v;
        });
        get(kLegacyLanguageKey,
            [data](const Json& v) { data->languagePreference = legacyLanguageFromJson(v); });
    });
}

Json DesktopStorageAdapter::documentArgs(const DocumentEnvelope& document) {
    // The document goes as its text, written straight from the records on this thread: building its
    // nlohmann value here cost ten times as much. The string is moved into the arguments and on to the
    // host, never copied.
    Json args = Json::object();
    // textRoom_ carries a size hint from the previous write and starts at 0 for the first
    // document.
    auto text = writeDocumentText(document, textRoom_);
    if (!text) {
        // What JSON cannot carry goes as the value, for the host to refuse in its own words.
        args["document"] = toJson(document);
        return args;
    }
    // A little more than this text, and the few bytes the host's parser reads past its end.
    textRoom_ = text->size() + text->size() / 16 + 64;
    args["documentText"] = std::move(*text);
    return args;
}

void DesktopStorageAdapter::save(const DocumentEnvelope& document,
                                 const std::optional<std::string>& expectedRevision, bool force,
                                 Callback<Done> done) {
    Json args = documentArgs(document);
    // A missing revision is sent as JSON null rather than left out, so every save carries the key.
    args["expectedRevision"] = expectedRevision ? Json(*expectedRevision) : Json(nullptr);
    args["force"] = force;
    callDone("save_primary_document", std::move(args), std::move(done));
}

void DesktopStorageAdapter::exportDocument(const DocumentEnvelope& document, Callback<bool> done) {
    static constexpr const char* command = "export_json_document";
    // Unlike save, export always sends the value built by toJson, and the suggested file name
    // comes from the injected clock.
    call(command, {{"defaultFileName", backupFileName(now_())}, {"document", toJson(document)}},
         [done = std::move(done)](Result<Json> r) {
             if (!r)
                 return done(std::unexpected(std::move(r.error())));
             // Any reply that is not a boolean, null included, is refused. The boolean itself
             // becomes the result.
             if (!r->is_boolean())
                 return done(std::unexpected(unexpectedReply(command)));
             done(r->get<bool>());
         });
}

void DesktopStorageAdapter::chooseRestore(Callback<std::optional<DocumentEnvelope>> done) {
    call("choose_json_document", Json::object(), [done = std::move(done)](Result<Json> r) {
        if (!r)
            return done(std::unexpected(std::move(r.error())));
        // The whole reply is the document. Null is a successful empty choice, and anything else
        // must validate.
        done(documentIn(&*r));
    });
}

void DesktopStorageAdapter::replace(const DocumentEnvelope& document, Callback<Done> done) {
    callDone("replace_primary_document", documentArgs(document), std::move(done));
}

void DesktopStorageAdapter::selectDirectory(Callback<std::optional<DirectorySelection>> done) {
    static constexpr const char* command = "select_data_directory";
    call(command, Json::object(), [done = std::move(done)](Result<Json> r) {
        if (!r)
            return done(std::unexpected(std::move(r.error())));
        // A null reply means no selection. Any other reply needs a whole-number selectionId and a
        // string directory.
        if (r->is_null())
            return done(std::optional<DirectorySelection>{});
        const Json* id = member(*r, "selectionId");
        const Json* directory = member(*r, "directory");
        if (!id || !isWholeNumber(*id) || !directory || !directory->is_string())
            return done(std::unexpected(unexpectedReply(command)));
        DirectorySelection selection;
        selection.selectionId = id->get<std::uint64_t>();
        selection.directory = directory->get<std::string>();
        // An absent or null document leaves selection.document empty. Only a document that fails
        // validation sets invalidDocument, and the selection still succeeds.
        if (auto document = documentIn(member(*r, "document")))
            selection.document = std::move(*document);
        else // the selection stays open for the caller to cancel
            selection.invalidDocument = document.error().code;
        done(std::optional<DirectorySelection>(std::move(selection)));
    });
}

void DesktopStorageAdapter::cancelDirectorySelection(std::uint64_t selectionId, Callback<Done> done) {
    callDone("cancel_data_directory_selection", {{"selectionId", selectionId}}, std::move(done));
}

void DesktopStorageAdapter::moveDirectory(std::uint64_t selectionId, const DocumentEnvelope& document,
                                          bool replace, const std::optional<std::string>& expectedRevision,
                                          Callback<Done> done) {
    // A directory move sends the document as a JSON value, not as text.
    callDone("move_data_directory",
             {{"selectionId", selectionId},
              {"document", toJson(document)},
              {"replace", replace},
              {"expectedRevision", expectedRevision ? Json(*expectedRevision) : Json(nullptr)}},
             std::move(done));
}

void DesktopStorageAdapter::activateDirectory(std::uint64_t selectionId,
                                              const std::optional<std::string>& expectedRevision,
                                              Callback<Done> done) {
    callDone("use_existing_directory",
             {{"selectionId", selectionId},
              {"expectedRevision", expectedRevision ? Json(*expectedRevision) : Json(nullptr)}},
             std::move(done));
}

void DesktopStorageAdapter::storeChange(const std::string& command, Json args, Callback<Done> done) {
    // A store change takes two commands in order. store_save runs only after the change succeeds,
    // and a failed change skips the save.
    call(command, std::move(args), [this, done = std::move(done)](Result<Json> r) {
        if (!r)
            return done(std::unexpected(std::move(r.error())));
        // done is copied because the enclosing lambda is not mutable, so the captured callback
        // cannot be moved from.
        callDone("store_save", {{"store", kLegacyStore}}, done);
    });
}

void DesktopStorageAdapter::writeLegacyLanguage(LanguagePreference preference, Callback<Done> done) {
    // The preference is stored as a string, and legacyLanguageFromJson reads only string values
    // under this key.
    storeChange("store_set",
                {{"store", kLegacyStore}, {"key", kLegacyLanguageKey}, {"value", toString(preference)}},
                std::move(done));
}

void DesktopStorageAdapter::clearLegacyAppData(Callback<Done> done) {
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

void DesktopStorageAdapter::watchDocument(const std::optional<std::string>& revision,
                                          const std::vector<std::string>& files,
                                          Callback<std::optional<WatchNews>> news) {
    static constexpr const char* command = "watch_primary_document";
    call(command, {{"revision", revision ? Json(*revision) : Json(nullptr)}, {"files", files}},
         [news = std::move(news)](Result<Json> r) {
             if (!r)
                 return news(std::unexpected(std::move(r.error())));
             if (r->is_null())
                 return news(std::optional<WatchNews>{});
             const Json* stored = member(*r, "revision");
             const Json* names = member(*r, "files");
             // The revision member must be present but may be null, which leaves out.revision
             // unset. files must be an array.
             if (!stored || !(stored->is_string() || stored->is_null()) || !names || !names->is_array())
                 return news(std::unexpected(unexpectedReply(command)));
             WatchNews out;
             if (stored->is_string())
                 out.revision = stored->get<std::string>();
             for (const Json& name : *names) {
                 // One non-string name fails the whole reply, so a partial file list is never
                 // passed on.
                 if (!name.is_string())
                     return news(std::unexpected(unexpectedReply(command)));
                 out.files.push_back(name.get<std::string>());
             }
             news(std::optional<WatchNews>(std::move(out)));
         });
}

void DesktopStorageAdapter::readConflictCopy(const std::string& fileName, Callback<DocumentEnvelope> done) {
    call("read_conflict_copy", {{"fileName", fileName}}, [done = std::move(done)](Result<Json> r) {
        if (!r)
            return done(std::unexpected(std::move(r.error())));
        // Unlike chooseRestore, a null reply is not read as no document; it goes to
        // validateEnvelope like any other value.
        auto valid = validateEnvelope(std::move(*r));
        if (!valid)
            return done(std::unexpected(codeFailure(valid.error())));
        done(std::move(*valid));
    });
}

void DesktopStorageAdapter::setAsideConflictCopy(const std::string& fileName, Callback<Done> done) {
    callDone("set_aside_conflict_copy", {{"fileName", fileName}}, std::move(done));
}

void DesktopStorageAdapter::saveConflictFile(const std::string& fileName, const DocumentEnvelope& document,
                                             Callback<Done> done) {
    // A conflict file carries the document as save does, as text when it can be written, plus the
    // file name.
    Json args = documentArgs(document);
    args["fileName"] = fileName;
    callDone("save_conflict_file", std::move(args), std::move(done));
}

} // namespace calmora::domain
