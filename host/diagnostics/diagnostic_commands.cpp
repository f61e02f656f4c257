// get_diagnostics_status, set_diagnostics_enabled, record_diagnostic_event,
// acknowledge_diagnostic_incident, export_diagnostics, clear_diagnostic_logs.
#include "host/diagnostics/diagnostic_commands.h"

#include "host/diagnostics/diagnostics.h"
#include "host/lib/command_registry.h"
#include "host/lib/host_context.h"

namespace calmora::host {
namespace {

// Turns a void result into the bridge's null reply and passes any error text through.
CommandResult nothing(std::expected<void, std::string> r) {
    if (!r)
        return std::unexpected(r.error());
    return Json(nullptr);
}

} // namespace

void register_diagnostic_commands(CommandRegistry& registry, HostContext& context) {
    // Every handler except record_diagnostic_event holds this reference, so the context must
    // outlive the registry's commands.
    auto& state = context.diagnostics;
    // Each entry gives the command name, its argument types and the handler; commands that need a
    // native dialog also give a builder of the dialog request.
    registry.add({"get_diagnostics_status", {}, [&state](const CommandCall&) -> CommandResult {
                      return get_diagnostics_status(state);
                  }});
    registry.add({"set_diagnostics_enabled",
                  {{"enabled", ArgType::Boolean}},
                  [&state](const CommandCall& call) -> CommandResult {
                      // The argument is declared Boolean in the entry's spec, which is what the
                      // get<bool> here expects.
                      return nothing(set_diagnostics_enabled(state, call.args.at("enabled").get<bool>()));
                  }});
    // Only the fixed names pass the bridge, so nothing but a known name can reach the log.
    registry.add({"record_diagnostic_event",
                  {{"event", ArgType::Name, diagnostic_event_names()}},
                  [](const CommandCall& call) -> CommandResult {
                      record_diagnostic_event(call.args.at("event").get<std::string>());
                      return Json(nullptr);
                  }});
    registry.add({"acknowledge_diagnostic_incident", {}, [&state](const CommandCall&) -> CommandResult {
                      return nothing(acknowledge_diagnostic_incident(state));
                  }});
    registry.add({"export_diagnostics",
                  {{"defaultFileName", ArgType::String}},
                  [&state](const CommandCall& call) -> CommandResult {
                      // chosenPath carries the dialog's answer. The reply is true once the export
                      // is written and false when the user cancelled.
                      auto r = export_diagnostics(state, call.chosenPath);
                      if (!r)
                          return std::unexpected(r.error());
                      return Json(*r);
                  },
                  [](const Json& args) {
                      // Opens a save dialog for text files, offering the default name that the
                      // interface passed.
                      return DialogRequest{DialogKind::SaveFile, "Text", "txt",
                                           args.at("defaultFileName").get<std::string>()};
                  }});
    registry.add({"clear_diagnostic_logs", {}, [&state](const CommandCall&) -> CommandResult {
                      return nothing(clear_diagnostic_logs(state));
                  }});
}

} // namespace calmora::host
