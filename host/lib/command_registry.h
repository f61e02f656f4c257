// Host commands as data: each declares its arguments, whether it asks the user through a native
// dialog first, and the work it does on the host worker.
#pragma once

#include <expected>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/platform/dialogs.h"

class QObject;

namespace calmora::host {

using Json = nlohmann::json;
using CommandResult = std::expected<Json, std::string>;

enum class ArgType {
    Any,            // any JSON value, null included; the member must be present
    String,         // a JSON string
    OptionalString, // a string, null, or absent
    Boolean,
    OptionalBoolean, // a boolean, or absent
    UInt64,          // a whole number from 0 to 2^64-1
    Bytes,           // an array of whole numbers from 0 to 255
    Name,            // a string that is one of ArgSpec::names
};

struct ArgSpec {
    std::string name;
    ArgType type;
    // The accepted texts of a Name argument.
    std::vector<std::string> names = {};
    // Another argument that may stand in for a required one: with that one given (not null), this one
    // may be left out.
    std::string unlessGiven = {};
};

struct CommandCall {
    // The call's own arguments: a command may take a large one (a document's text) out of them rather
    // than copy it.
    Json& args;
    // For dialog commands: the path the user chose, or nullopt when the dialog was cancelled.
    std::optional<std::filesystem::path> chosenPath;
};

// What a command that answers later gets instead of returning its result: `resolve` may be called
// once, from the host worker, at any later time; objects the command keeps on the worker (watchers,
// timers) take `workerContext` as their parent, so they end with the worker.
struct Deferred {
    std::function<void(CommandResult)> resolve;
    QObject* workerContext = nullptr;
};

struct CommandSpec {
    std::string name;
    std::vector<ArgSpec> args;
    // Runs on the host worker thread.
    std::function<CommandResult(const CommandCall&)> run;
    // Set for commands that ask the user first: builds the dialog shown on the GUI thread.
    std::function<DialogRequest(const Json& args)> dialog;
    // Success is never answered: the process is about to go away (restart).
    bool answersFailuresOnly = false;
    // The documented order of an object result's members; members it does not name follow in name
    // order (the order a result keeps in memory).
    std::vector<std::string> resultOrder = {};
    // Set instead of `run` for a command that answers when something happens (a host notice): runs
    // on the host worker and keeps `Deferred::resolve` for later.
    std::function<void(const CommandCall&, Deferred)> runDeferred = {};
};

class CommandRegistry {
  public:
    void add(CommandSpec spec);
    const CommandSpec* find(const std::string& name) const;
    std::vector<std::string> names() const;

  private:
    std::map<std::string, CommandSpec> commands_;
};

// The result of a command that answers with nothing (null) or fails with its error text.
inline CommandResult nothing(const std::expected<void, std::string>& r) {
    if (!r)
        return std::unexpected(r.error());
    return Json(nullptr);
}

// A command's result as compact JSON text with its members in the documented order. Strings that
// are not UTF-8 are shown with replacement characters: the text is for reading, not for storing.
std::string result_text(const CommandSpec& spec, const Json& result);

// The bridge's own refusal of malformed arguments; nullopt when they fit the declaration.
std::optional<std::string> check_arguments(const CommandSpec& spec, const Json& args);

} // namespace calmora::host
