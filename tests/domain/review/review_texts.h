// The insights and share string tables of both languages, read from the source tree, for the review tests.
#pragma once

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "domain/i18n/Translator.h"

namespace calmora::test {

inline const domain::Translator& reviewTexts() {
    static const domain::Translator translator = [] {
        domain::Translator t;
        for (auto language : domain::kLanguages)
            for (const char* ns : {"insights", "share"}) {
                std::ifstream file(std::string(CALMORA_FIXTURES_DIR) + "/../../resources/i18n/" +
                                   std::string(domain::languageTag(language)) + "/" + ns + ".json");
                if (!t.setTable(language, ns, nlohmann::json::parse(file)))
                    throw std::runtime_error("unreadable string table");
            }
        return t;
    }();
    return translator;
}

} // namespace calmora::test
