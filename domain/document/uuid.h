// Random version-4 UUIDs in lower-case text form, behind an injectable generator so that tests
// and replays can make ids that are known in advance.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace calmora::domain {

using UuidGenerator = std::function<std::string()>;

// Sets the version and variant bits of 16 bytes and writes them as 8-4-4-4-12 hex digits.
std::string formatUuidV4(std::array<std::uint8_t, 16> bytes);

// A new random UUID from the system's random source.
std::string randomUuid();

} // namespace calmora::domain
