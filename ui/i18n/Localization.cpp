// Loading the compiled-in tables, the language signal, and the Qt side of system language detection.
#include "ui/i18n/Localization.h"

#include <QFile>
#include <QLocale>
#include <QtGlobal>

#include <nlohmann/json.hpp>

// The tables live in a static library, whose resource initialiser the linker would drop unless something
// refers to it; Q_INIT_RESOURCE must be used outside any namespace.
static void initTableResources() {
    Q_INIT_RESOURCE(i18n);
}

#include "ui/domain_names.h"

namespace calmora::ui {

namespace {

QLocale qtLocale(Language language) {
    if (language == Language::SimplifiedChinese)
        return QLocale(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China);
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

Localization::Localization(QObject* parent)
    : QObject(parent), systemLanguageSource_(detectQtSystemLanguage) {}

std::expected<void, QString> Localization::loadBundledTables() {
    initTableResources();
    for (Language language : kLanguages) {
        for (std::string_view ns : kNamespaces) {
            const QString path =
                QStringLiteral(":/i18n/%1/%2.json").arg(fromUtf8(languageTag(language)), fromUtf8(ns));
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                return std::unexpected(path + QStringLiteral(": ") + file.errorString());
            const QByteArray bytes = file.readAll();
            const auto table = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
            if (table.is_discarded())
                return std::unexpected(path + QStringLiteral(": not valid JSON"));
            if (auto result = translator_.setTable(language, ns, table); !result)
                return std::unexpected(path + QStringLiteral(": ") + fromUtf8(result.error()));
        }
    }
    tablesLoaded_ = true;
    return {};
}

void Localization::setLanguage(Language language) {
    if (language == translator_.language())
        return;
    translator_.setLanguage(language);
    QLocale::setDefault(qtLocale(language));
    emit languageChanged(language);
}

QString Localization::text(std::string_view key, std::string_view ns, const TextValues& values) const {
    return fromUtf8(translator_.translate(key, ns, values));
}

QString Localization::textIn(Language language, std::string_view key, std::string_view ns,
                             const TextValues& values) const {
    return fromUtf8(translator_.translateIn(language, key, ns, values));
}

Language Localization::systemLanguage() const {
    return systemLanguageSource_ ? systemLanguageSource_() : Language::English;
}

void Localization::setSystemLanguageSource(std::function<Language()> source) {
    systemLanguageSource_ = std::move(source);
}

std::vector<std::string> systemLocaleCandidates(const QLocale& system) {
    // Language, territory and, when it is not the usual one there, the script: name() always leaves the
    // script out ("zh_HK"), and a Simplified Chinese locale for Hong Kong or Macao would then read as the
    // territory's usual Traditional Chinese.
    if (system.language() != QLocale::C && system.language() != QLocale::AnyLanguage) {
        QStringList parts{QLocale::languageToCode(system.language())};
        if (system.script() != QLocale(system.language(), system.territory()).script()) // not the usual one
            parts << QLocale::scriptToCode(system.script());
        if (system.territory() != QLocale::AnyTerritory)
            parts << QLocale::territoryToCode(system.territory());
        return {parts.join(QLatin1Char('-')).toStdString()};
    }
    std::vector<std::string> candidates;
    for (const QString& tag : system.uiLanguages())
        candidates.push_back(tag.toStdString());
    return candidates;
}

Language detectQtSystemLanguage() {
    return detectSystemLanguage(systemLocaleCandidates());
}

LocalizationStart initLocalization(Localization& localization,
                                   const std::optional<std::string>& legacyPreference) {
    if (!localization.tablesLoaded()) {
        // A broken build: the interface still starts and shows keys, which a test would have caught.
        if (auto loaded = localization.loadBundledTables(); !loaded)
            qCritical("string tables could not be loaded: %s", qUtf8Printable(loaded.error()));
    }
    std::string preference(kSystemPreference);
    if (legacyPreference && languageFromTag(*legacyPreference))
        preference = *legacyPreference;
    const Language language = resolveLanguagePreference(preference, localization.systemLanguage());
    localization.setLanguage(language);
    // setLanguage leaves the locale alone when the language is the initial one; start-up must set it anyway.
    QLocale::setDefault(qtLocale(language));
    return {preference, language};
}

Language applyLanguage(Localization& localization, std::string_view preference) {
    const Language language = resolveLanguagePreference(preference, localization.systemLanguage());
    localization.setLanguage(language);
    return language;
}

} // namespace calmora::ui
