// load_primary_document, save_primary_document, replace_primary_document.
#include "host/data_files/document_commands.h"

#include "host/data_files/document_store.h"
#include "host/lib/command_registry.h"
#include "host/lib/host_context.h"

namespace calmora::host {

void register_document_commands(CommandRegistry& registry, HostContext& context) {
    registry.add({"load_primary_document",
                  {{"asText", ArgType::OptionalBoolean}},
                  [&context](const CommandCall& call) -> CommandResult {
                      auto asText = call.args.find("asText");
                      return load_primary_document(context.folders,
                                                   asText != call.args.end() && asText->get<bool>());
                  }});
    registry.add({"save_primary_document",
                  {{"document", ArgType::Any},
                   {"expectedRevision", ArgType::OptionalString},
                   {"force", ArgType::Boolean}},
                  [&context](const CommandCall& call) -> CommandResult {
                      std::optional<std::string> expected;
                      if (auto it = call.args.find("expectedRevision");
                          it != call.args.end() && it->is_string())
                          expected = it->get<std::string>();
                      return nothing(save_primary_document(context.folders, call.args.at("document"),
                                                           expected, call.args.at("force").get<bool>()));
                  }});
    registry.add({"save_conflict_file",
                  {{"fileName", ArgType::String}, {"document", ArgType::Any}},
                  [&context](const CommandCall& call) -> CommandResult {
                      return nothing(save_conflict_file(context.folders,
                                                        call.args.at("fileName").get<std::string>(),
                                                        call.args.at("document")));
                  }});
    registry.add({"read_conflict_copy",
                  {{"fileName", ArgType::String}},
                  [&context](const CommandCall& call) -> CommandResult {
                      return read_beside_file(context.folders, call.args.at("fileName").get<std::string>());
                  }});
    registry.add({"set_aside_conflict_copy",
                  {{"fileName", ArgType::String}},
                  [&context](const CommandCall& call) -> CommandResult {
                      return nothing(set_aside_beside_file(context.folders,
                                                           call.args.at("fileName").get<std::string>()));
                  }});
    registry.add({"replace_primary_document",
                  {{"document", ArgType::Any}},
                  [&context](const CommandCall& call) -> CommandResult {
                      return nothing(replace_primary_document(context.folders, call.args.at("document")));
                  }});
}

} // namespace calmora::host
