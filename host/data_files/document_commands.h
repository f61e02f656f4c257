// Registers the primary-document commands with the bridge.
#pragma once

namespace calmora::host {
class CommandRegistry;
struct HostContext;

void register_document_commands(CommandRegistry& registry, HostContext& context);

} // namespace calmora::host
