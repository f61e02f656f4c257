// load_primary_document, save_primary_document, replace_primary_document and the conflict files.
#include "host/data_files/document_commands.h"

#include "host/data_files/document_store.h"
#include "host/lib/command_registry.h"
#include "host/lib/host_context.h"

namespace calmora::host {

namespace {

// The interface sends a document as its text (`documentText`); every other caller, calmora-cli among them,
// sends its value (`document`). The text, several MB, is taken out of the call's arguments, not copied.
const ArgSpec kDocumentArg{"document", ArgType::Any, {}, "documentText"};
// Every command that stores a document lists both specs, so a caller may send either the text or
// the value.
const ArgSpec kDocumentTextArg{"documentText", ArgType::OptionalString};

template <class Store> CommandResult storeDocument(const CommandCall& call, Store&& store) {
    // The text wins when it is present as a string. Its buffer is moved into DocumentText and
    // picks the text overloads; otherwise the value goes to the overloads that take JSON.
    if (auto text = call.args.find("documentText"); text != call.args.end() && text->is_string())
        return nothing(store(DocumentText{std::move(text->get_ref<std::string&>())}));
    return nothing(store(call.args.at("document")));
}

} // namespace

void register_document_commands(CommandRegistry& registry, HostContext& context) {
    registry.add({"load_primary_document",
                  {{"asText", ArgType::OptionalBoolean}},
                  [&context](const CommandCall& call) -> CommandResult {
                      // When `asText` is absent it counts as false, and the reply carries a parsed
                      // `document`; true returns the file's bytes as `documentText`.
                      auto asText = call.args.find("asText");
                      return load_primary_document(context.folders,
                                                   asText != call.args.end() && asText->get<bool>());
                  }});
    registry.add({"save_primary_document",
                  {kDocumentArg,
                   kDocumentTextArg,
                   {"expectedRevision", ArgType::OptionalString},
                   {"force", ArgType::Boolean}},
                  [&context](const CommandCall& call) -> CommandResult {
                      // An absent or non-string revision means "no file expected". A stored file
                      // with any revision then conflicts, unless `force` skips the check.
                      std::optional<std::string> expected;
                      if (auto it = call.args.find("expectedRevision");
                          it != call.args.end() && it->is_string())
                          expected = it->get<std::string>();
                      const bool force = call.args.at("force").get<bool>();
                      // The lambda is generic, so each call picks the save overload that matches
                      // what `storeDocument` passes. `forward` keeps a DocumentText an rvalue.
                      return storeDocument(call, [&](auto&& document) {
                          return save_primary_document(
                              context.folders, std::forward<decltype(document)>(document), expected, force);
                      });
                  }});
    registry.add({"save_conflict_file",
                  {{"fileName", ArgType::String}, kDocumentArg, kDocumentTextArg},
                  [&context](const CommandCall& call) -> CommandResult {
                      // The store checks the name against the calmora-conflict- pattern and
                      // refuses a name that already exists in the folder.
                      const std::string fileName = call.args.at("fileName").get<std::string>();
                      return storeDocument(call, [&](auto&& document) {
                          return save_conflict_file(context.folders, fileName,
                                                    std::forward<decltype(document)>(document));
                      });
                  }});
    registry.add({"read_conflict_copy",
                  {{"fileName", ArgType::String}},
                  [&context](const CommandCall& call) -> CommandResult {
                      // Reading goes by the beside-file name rule: the name must start with
                      // calmora-data, end in .json and differ from the primary file.
                      return read_beside_file(context.folders, call.args.at("fileName").get<std::string>());
                  }});
    registry.add({"set_aside_conflict_copy",
                  {{"fileName", ArgType::String}},
                  [&context](const CommandCall& call) -> CommandResult {
                      // Setting aside renames the copy with a calmora-merged- prefix, numbering it
                      // to avoid an existing file; a copy already gone counts as success.
                      return nothing(set_aside_beside_file(context.folders,
                                                           call.args.at("fileName").get<std::string>()));
                  }});
    registry.add({"replace_primary_document",
                  {kDocumentArg, kDocumentTextArg},
                  [&context](const CommandCall& call) -> CommandResult {
                      // No revision check happens here. The current primary file is backed up
                      // first, and only the newest three backups are kept.
                      return storeDocument(call, [&](auto&& document) {
                          return replace_primary_document(context.folders,
                                                          std::forward<decltype(document)>(document));
                      });
                  }});
}

} // namespace calmora::host
