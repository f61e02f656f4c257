// Native file and folder dialogs behind one small interface, so that tests and the command-line
// tool can answer them.
#pragma once

#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

namespace calmora::host {

enum class DialogKind { PickFolder, OpenFile, SaveFile };

struct DialogRequest {
    DialogKind kind = DialogKind::PickFolder;
    std::string filterName;      // "JSON", "PNG", "Text"; empty for folders
    std::string extension;       // "json", "png", "txt"
    std::string defaultFileName; // save dialogs only
};

class Dialogs {
  public:
    virtual ~Dialogs() = default;
    // Called on the GUI thread. nullopt means the user cancelled.
    virtual std::optional<std::filesystem::path> ask(const DialogRequest& request) = 0;
};

// Answers dialogs from a queue; an empty queue cancels. Records what was asked.
class ScriptedDialogs final : public Dialogs {
  public:
    void push(std::optional<std::filesystem::path> answer) {
        std::lock_guard lock(mutex_);
        answers_.push_back(std::move(answer));
    }
    std::optional<std::filesystem::path> ask(const DialogRequest& request) override {
        std::lock_guard lock(mutex_);
        asked_.push_back(request);
        if (answers_.empty())
            return std::nullopt;
        auto a = std::move(answers_.front());
        answers_.pop_front();
        return a;
    }
    // Drops the answers no dialog has taken.
    void discardUnused() {
        std::lock_guard lock(mutex_);
        answers_.clear();
    }
    std::deque<DialogRequest> asked() const {
        std::lock_guard lock(mutex_);
        return asked_;
    }

  private:
    mutable std::mutex mutex_;
    std::deque<std::optional<std::filesystem::path>> answers_;
    std::deque<DialogRequest> asked_;
};

} // namespace calmora::host
