// An in-memory storage adapter for session tests. It answers later on the event loop, checks
// revisions the way the host does, and can hold saves back to test what happens while one runs.
#pragma once

#include <QTimer>

#include <deque>
#include <map>
#include <memory>

#include "domain/document/envelope.h"
#include "domain/guide/guide_rules.h"
#include "domain/session/storage_adapter.h"
#include "ui/domain_names.h"

namespace calmora::testing {

using namespace calmora::core;

// A document as if another session (or another machine) had stored it: a new profile under `revision`.
inline DocumentEnvelope storedEnvelope(const std::string& revision, std::string profileName = "Ada") {
    DocumentEnvelope e;
    e.appVersion = "0.1.1-beta.2";
    e.savedAt = "2026-01-05T10:00:00.000Z";
    e.revision = revision;
    e.data = calmora::domain::newCompleteData(std::move(profileName));
    return e;
}

class FakeStorageAdapter final : public StorageAdapter {
  public:
    struct SaveCall {
        std::optional<std::string> expectedRevision;
        bool force;
        std::string revision;
    };

    // Shared so a test keeps looking after the session took ownership.
    struct State {
        std::optional<DocumentEnvelope> stored;
        LegacyData legacy;
        std::string directory = "/data";
        std::optional<std::string> loadError;
        std::optional<std::string> saveError; // every save fails with this while set
        bool holdSaves = false;
        std::deque<std::function<void()>> held;
        std::vector<SaveCall> saves;
        std::vector<std::string> calls;
        std::optional<DocumentEnvelope> restoreChoice;
        std::optional<DirectorySelection> selection;
        // Files written beside the primary document (conflict files), by name.
        std::map<std::string, DocumentEnvelope> conflictFiles;
        // The watch the session waits on; answered by a test that changes `stored` or `copies` from
        // outside.
        Callback<std::optional<WatchNews>> watch;
        std::optional<std::string> watchedRevision;
        // Conflict copies beside the document (nullopt: one that does not validate), and those set aside.
        std::map<std::string, std::optional<DocumentEnvelope>> copies;
        std::vector<std::string> setAside;
        // Tells the waiting watch what is stored now (another writer).
        void notifyOutsideChange() {
            WatchNews news{stored ? std::optional(stored->revision) : std::nullopt, {}};
            for (const auto& [name, copy] : copies)
                news.files.push_back(name);
            if (auto w = std::exchange(watch, {}))
                later<std::optional<WatchNews>>(std::move(w), std::optional(std::move(news)));
        }
        std::vector<std::uint64_t> cancelled;
        void releaseOne() {
            auto f = std::move(held.front());
            held.pop_front();
            f();
        }
    };

    explicit FakeStorageAdapter(std::shared_ptr<State> state) : s_(std::move(state)) {}

    // The answer waits in a shared box: moving a std::expected into the closure itself sets off GCC 12's
    // -Wmaybe-uninitialized, a false warning after inlining.
    template <class T> static void later(Callback<T> done, Result<T> value) {
        auto boxed = std::make_shared<Result<T>>(std::move(value));
        QTimer::singleShot(0, [done = std::move(done), boxed]() mutable { done(std::move(*boxed)); });
    }

    void load(Callback<LoadResult> done) override {
        s_->calls.push_back("load");
        if (s_->loadError)
            return later<LoadResult>(std::move(done), std::unexpected(hostFailure(*s_->loadError)));
        later<LoadResult>(std::move(done), LoadResult{s_->directory, s_->stored});
    }
    void loadLegacy(Callback<LegacyData> done) override { later<LegacyData>(std::move(done), s_->legacy); }
    void save(const DocumentEnvelope& document, const std::optional<std::string>& expected, bool force,
              Callback<Done> done) override {
        s_->saves.push_back({expected, force, document.revision});
        auto finish = [s = s_, document, expected, force, done = std::move(done)]() mutable {
            if (s->saveError)
                return done(std::unexpected(hostFailure(*s->saveError)));
            std::optional<std::string> stored = s->stored ? std::optional(s->stored->revision) : std::nullopt;
            if (!force && stored != expected)
                return done(std::unexpected(hostFailure("REVISION_CONFLICT")));
            s->stored = document;
            done(Done{});
        };
        if (s_->holdSaves)
            s_->held.push_back(std::move(finish));
        else
            QTimer::singleShot(0, std::move(finish));
    }
    void exportDocument(const DocumentEnvelope&, Callback<bool> done) override {
        later<bool>(std::move(done), true);
    }
    void chooseRestore(Callback<std::optional<DocumentEnvelope>> done) override {
        later<std::optional<DocumentEnvelope>>(std::move(done), s_->restoreChoice);
    }
    void replace(const DocumentEnvelope& document, Callback<Done> done) override {
        s_->calls.push_back("replace");
        s_->stored = document;
        later<Done>(std::move(done), Done{});
    }
    bool canChooseDirectory() const override { return true; }
    void selectDirectory(Callback<std::optional<DirectorySelection>> done) override {
        later<std::optional<DirectorySelection>>(std::move(done), s_->selection);
    }
    void cancelDirectorySelection(std::uint64_t id, Callback<Done> done) override {
        s_->cancelled.push_back(id);
        later<Done>(std::move(done), Done{});
    }
    void moveDirectory(std::uint64_t, const DocumentEnvelope& document, bool replace,
                       const std::optional<std::string>&, Callback<Done> done) override {
        s_->calls.push_back(replace ? "move-replace" : "move-create");
        s_->stored = document;
        later<Done>(std::move(done), Done{});
    }
    void activateDirectory(std::uint64_t, const std::optional<std::string>&, Callback<Done> done) override {
        s_->calls.push_back("activate");
        later<Done>(std::move(done), Done{});
    }
    void writeLegacyLanguage(LanguagePreference, Callback<Done> done) override {
        later<Done>(std::move(done), Done{});
    }
    void clearLegacyAppData(Callback<Done> done) override { later<Done>(std::move(done), Done{}); }
    void clearLegacyGuideState(Callback<Done> done) override { later<Done>(std::move(done), Done{}); }
    void clearLegacyLanguage(Callback<Done> done) override { later<Done>(std::move(done), Done{}); }
    void deleteDocument(Callback<Done> done) override {
        s_->calls.push_back("delete");
        s_->stored.reset();
        later<Done>(std::move(done), Done{});
    }

    void watchDocument(const std::optional<std::string>& revision, const std::vector<std::string>&,
                       Callback<std::optional<WatchNews>> news) override {
        s_->watchedRevision = revision;
        s_->watch = std::move(news);
    }
    void readConflictCopy(const std::string& fileName, Callback<DocumentEnvelope> done) override {
        auto it = s_->copies.find(fileName);
        if (it == s_->copies.end() || !it->second)
            return later<DocumentEnvelope>(std::move(done), std::unexpected(codeFailure(INVALID_DOCUMENT)));
        later<DocumentEnvelope>(std::move(done), *it->second);
    }
    void setAsideConflictCopy(const std::string& fileName, Callback<Done> done) override {
        s_->copies.erase(fileName);
        s_->setAside.push_back(fileName);
        later<Done>(std::move(done), Done{});
    }
    void saveConflictFile(const std::string& fileName, const DocumentEnvelope& document,
                          Callback<Done> done) override {
        s_->calls.push_back("conflict-file");
        s_->conflictFiles[fileName] = document;
        later<Done>(std::move(done), Done{});
    }

  private:
    std::shared_ptr<State> s_;
};

} // namespace calmora::testing
