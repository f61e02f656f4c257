// calmora-cli review subcommands (see review_commands.h). Local times follow the process time zone.
#include "cli/review_commands.h"

#include <chrono>
#include <optional>
#include <ostream>

#include "cli/domain_commands.h"
#include "domain/review/insights.h"
#include "domain/review/share_card.h"
#include "domain/time/dates.h"
#include "host/platform/file_io.h"
#include "ui/i18n/Localization.h"
#include "ui/review/ShareCardPainter.h"
#include "ui/widgets/fonts.h"

namespace calmora::cli {
namespace {

using domain::Language;

// ANCHOR and WEEKS are described here; every usage error in this file prints this text after its
// own reason.
constexpr const char* kUsage =
    "usage: calmora-cli insights FILE ANCHOR WEEKS [LANGUAGE]\n"
    "       calmora-cli share-card FILE ANCHOR --out PNG [--theme calm|meadow|dusk] [--language en|zh-CN]\n"
    "                  [--metric hours|rate] [--reflection TEXT] [--hide PARTS] [--show PARTS]\n"
    "ANCHOR is a date (YYYY-MM-DD) or a local date-time (YYYY-MM-DDTHH:MM) in the week to look at; WEEKS is\n"
    "1, 4, 8 or 12; PARTS is a comma-separated list of focus, life, reflection, name, brand.\n";

int usage(std::ostream& err, const std::string& problem) {
    err << "calmora-cli: " << problem << "\n" << kUsage;
    return 2;
}

// A bare date becomes local midnight of that day in milliseconds; anything else must have a 'T' at
// position 10 to be tried as a date-time.
std::optional<domain::LocalDateTime> parseAnchor(const std::string& text) {
    using namespace std::chrono;
    if (const auto day = domain::parseDateKey(text))
        return time_point_cast<milliseconds>(*day);
    // A date-time without a zone is local time; with one it is an instant, seen in local time.
    if (text.size() > 10 && text[10] == 'T')
        if (const auto instant = domain::parseDateTime(text))
            return domain::toLocal(*instant);
    return std::nullopt;
}

// The card and summary language: as given, else the document's own choice when it names one, else English.
std::optional<Language> languageOf(const std::optional<std::string>& given,
                                   domain::LanguagePreference preference) {
    // A LANGUAGE that languageFromTag does not know gives an empty result, which the callers
    // report as a usage error.
    if (given)
        return domain::languageFromTag(*given);
    // Only zh-CN picks Chinese; any other preference, "system" included, gives English here.
    return preference == domain::LanguagePreference::ZhCN ? Language::SimplifiedChinese : Language::English;
}

std::optional<ui::Localization*> tables(std::ostream& err) {
    // It is static, so the tables are loaded once per process and later calls reuse them; a failed
    // load is tried again on the next call.
    static ui::Localization localization;
    if (!localization.tablesLoaded()) {
        if (auto loaded = localization.loadBundledTables(); !loaded) {
            err << "cannot read the string tables: " << loaded.error().toStdString() << "\n";
            return std::nullopt;
        }
    }
    return &localization;
}

// Every comma splits, and empty items are kept: "a,,b" gives "a", "", "b", and "" gives one empty
// item, which parseSharePart is then asked about.
std::vector<std::string> splitList(const std::string& list) {
    std::vector<std::string> items;
    std::size_t begin = 0;
    while (begin <= list.size()) {
        const std::size_t end = std::min(list.find(',', begin), list.size());
        items.push_back(list.substr(begin, end - begin));
        begin = end + 1;
    }
    return items;
}

int insights(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() < 4 || args.size() > 5)
        return usage(err, "insights needs FILE ANCHOR WEEKS and at most a LANGUAGE");
    const auto anchor = parseAnchor(args[2]);
    if (!anchor)
        return usage(err, "not a date or local date-time: " + args[2]);
    int weeks = 0;
    // Only one or two digits are converted, so stoi cannot throw or overflow; "123", "-1" or ""
    // leave weeks at 0 for isInsightsRange to judge.
    if (args[3].size() <= 2 && args[3].find_first_not_of("0123456789") == std::string::npos &&
        !args[3].empty())
        weeks = std::stoi(args[3]);
    if (!domain::isInsightsRange(weeks))
        return usage(err, "WEEKS must be 1, 4, 8 or 12, not " + args[3]);
    std::optional<std::string> given;
    if (args.size() == 5)
        given = args[4];
    // The file is read only after all arguments have passed their checks.
    auto envelope = readDocument(args[1], err);
    if (!envelope)
        return envelope.error();
    const auto language = languageOf(given, envelope->data.languagePreference);
    if (!language)
        return usage(err, "LANGUAGE must be en or zh-CN, not " + *given);
    const auto loc = tables(err);
    if (!loc)
        return 1;
    const auto summary = domain::summarizeRange(envelope->data.appData.events, *anchor, weeks, *language,
                                                (*loc)->translator());
    return printJson(domain::toJson(summary), out, err);
}

int shareCard(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() < 3)
        return usage(err, "share-card needs FILE ANCHOR --out PNG");
    const auto anchor = parseAnchor(args[2]);
    if (!anchor)
        return usage(err, "not a date or local date-time: " + args[2]);
    std::string output;
    std::optional<std::string> language;
    domain::ShareCardOptions options;
    // Every option takes exactly one value, so the value is consumed together with its flag.
    for (std::size_t i = 3; i < args.size(); ++i) {
        const std::string& option = args[i];
        if (i + 1 >= args.size())
            return usage(err, option + " needs a value");
        const std::string& value = args[++i];
        if (option == "--out") {
            output = value;
        } else if (option == "--theme") {
            const auto theme = domain::parseShareTheme(value);
            if (!theme)
                return usage(err, "--theme must be calm, meadow or dusk, not " + value);
            options.theme = *theme;
        } else if (option == "--language") {
            language = value;
        } else if (option == "--metric") {
            const auto metric = domain::parseOpenTimeMetric(value);
            if (!metric)
                return usage(err, "--metric must be hours or rate, not " + value);
            options.metric = *metric;
        } else if (option == "--reflection") {
            if (domain::characterCount(value) > domain::kReflectionMaxLength)
                return usage(err, "--reflection takes at most 120 characters");
            options.reflection = value;
        } else if (option == "--hide" || option == "--show") {
            // Options apply in order, so a later --show can undo an earlier --hide for the same
            // part.
            for (const std::string& name : splitList(value)) {
                const auto part = domain::parseSharePart(name);
                if (!part)
                    return usage(err,
                                 "unknown card part \"" + name + "\" (focus, life, reflection, name, brand)");
                options.parts.set(*part, option == "--show");
            }
        } else {
            return usage(err, "unexpected argument " + option);
        }
    }
    if (output.empty())
        return usage(err, "share-card needs --out PNG");
    auto envelope = readDocument(args[1], err);
    if (!envelope)
        return envelope.error();
    const auto cardLanguage = languageOf(language, envelope->data.languagePreference);
    if (!cardLanguage)
        return usage(err, "--language must be en or zh-CN, not " + *language);
    options.language = *cardLanguage;
    const auto loc = tables(err);
    if (!loc)
        return 1;
    const domain::AppData& data = envelope->data.appData;
    // Local now falls back to the anchor when the current instant has no local time.
    const auto now = domain::toLocal(
        std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now()));
    const auto week = domain::summarizeShareWeek(data, *anchor, options.language, now.value_or(*anchor));
    // An empty week is refused with 1 before any font is loaded or any file is written.
    if (!domain::canShare(week, options)) {
        err << "nothing to share for the week of " << week.start
            << ": it has no records and no priority, and no reflection is shown\n";
        return 1;
    }
    // The shipped fonts are loaded before painting so the card's text is drawn in them.
    ui::loadShippedFonts();
    const auto png =
        ui::renderShareCard(domain::shareCardContent(week, options, data.profileName, (*loc)->translator()));
    if (!png) {
        err << png.error() << "\n";
        return 1;
    }
    // Written whole or not at all, the way the program saves: a failed write leaves whatever was
    // there before, and a pipe, a device or a folder given as --out is refused, never replaced.
    if (auto written = host::platform::replace_file_durably(host::platform::text_to_path(output),
                                                            std::string_view(png->constData(), png->size()));
        !written) {
        err << "cannot write " << output << ": " << written.error().text << "\n";
        return 1;
    }
    // The caption is printed only after the PNG was written.
    out << domain::shareCaption(week, options, (*loc)->translator()) << "\n";
    return 0;
}

} // namespace

// Only share-card paints, so it is the only one that needs the GUI application main sets up.
bool needsGui(const std::vector<std::string>& args) {
    return !args.empty() && args[0] == "share-card";
}

// -1 for anything else, so main can go on to its other dispatchers.
int run_review_command(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty())
        return -1;
    if (args[0] == "insights")
        return insights(args, out, err);
    if (args[0] == "share-card")
        return shareCard(args, out, err);
    return -1;
}

} // namespace calmora::cli
