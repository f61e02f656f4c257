// Registers the diagnostics commands with the bridge.
#pragma once

namespace calmora::host {
class CommandRegistry;
struct HostContext;

void register_diagnostic_commands(CommandRegistry& registry, HostContext& context);

} // namespace calmora::host
