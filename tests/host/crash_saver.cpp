// Child process of the crash test: saves a large document again and again, each time with the
// revision it saved last, until it is killed. Prints "ready" once the first save is done.
//
// Each save stamps its revision into the first and the last event as well, so a file holding
// parts of two saves shows three stamps that disagree.
#include <cstdio>
#include <string>

#include "host/data_files/document_store.h"
#include "tests/support/sample_document.h"

int main(int argc, char** argv) {
    if (argc != 3)
        return 2;
    const auto folders = calmora::host::HostFolders::underRoot(argv[1]);
    auto loaded = calmora::host::load_primary_document(folders);
    if (!loaded)
        return 3;
    std::optional<std::string> previous;
    long next = 0;
    const auto& stored = (*loaded)["document"];
    if (stored.is_object() && stored["revision"].is_string()) {
        previous = stored["revision"].get<std::string>();
        next = std::stol(previous->substr(4)) + 1;
    }
    auto document = calmora::testing::sample_document(std::stoi(argv[2]), "");
    auto& events = document["data"]["appData"]["events"];
    bool announced = false;
    for (;; ++next) {
        const std::string revision = "rev-" + std::to_string(next);
        document["revision"] = revision;
        events.front()["title"] = revision;
        events.back()["title"] = revision;
        if (auto saved = calmora::host::save_primary_document(folders, document, previous, false); !saved) {
            std::fprintf(stderr, "%s\n", saved.error().c_str());
            return 4;
        }
        if (!announced) {
            announced = true;
            std::puts("ready");
            std::fflush(stdout);
        }
        previous = revision;
    }
}
