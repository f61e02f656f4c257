// Random UUIDs (see uuid.h).
#include "domain/document/uuid.h"

#include <mutex>
#include <random>

namespace calmora::domain {

std::string formatUuidV4(std::array<std::uint8_t, 16> bytes) {
    // The top nibble of byte 6 becomes 4, the version, and the top two bits of byte 8 become 10,
    // the variant.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(36);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Dashes before bytes 4, 6, 8 and 10 group the bytes as 4-2-2-2-6, so 32 hex digits plus 4
        // dashes fill the 36 reserved.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            out.push_back('-');
        out.push_back(hex[bytes[i] >> 4]);
        out.push_back(hex[bytes[i] & 0x0F]);
    }
    return out;
}

std::string randomUuid() {
    // One engine seeded once from the system source; random_device alone may be slow per call.
    static std::mutex mutex;
    static std::mt19937_64 engine{[] {
        std::random_device rd;
        std::seed_seq seq{rd(), rd(), rd(), rd(), rd(), rd(), rd(), rd()};
        return std::mt19937_64{seq};
    }()};
    std::array<std::uint8_t, 16> bytes{};
    {
        // Every caller shares the one engine, so two threads must not draw from it at once.
        std::lock_guard lock(mutex);
        const std::uint64_t a = engine();
        const std::uint64_t b = engine();
        for (int i = 0; i < 8; ++i) {
            // Byte i takes bits 8i to 8i+7 of a, lowest first, and b fills bytes 8 to 15 the same
            // way.
            bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(a >> (8 * i));
            bytes[static_cast<std::size_t>(8 + i)] = static_cast<std::uint8_t>(b >> (8 * i));
        }
    }
    return formatUuidV4(bytes);
}

} // namespace calmora::domain
