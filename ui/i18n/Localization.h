// The interface's one translator as a QObject: string tables loaded from the compiled-in resources, the
// language in force, a signal when it changes, and the start-up and change-of-language steps of boot and of
// the document session. QtCore only; widgets hold a reference to the instance the boot creates.
#pragma once

#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QLocale>
#include <QObject>
#include <QString>

#include "domain/i18n/Translator.h"
#include "domain/i18n/language.h"

#include "ui/domain_names.h"

namespace calmora::ui {

class Localization : public QObject {
    Q_OBJECT

  public:
    explicit Localization(QObject* parent = nullptr);

    // Reads every table of both languages from ":/i18n/<language>/<namespace>.json".
    std::expected<void, QString> loadBundledTables();
    bool tablesLoaded() const { return tablesLoaded_; }

    Language language() const { return translator_.language(); }

    // Makes the language current; on a change also sets the default QLocale (date editors and calendar popups
    // follow it) and emits languageChanged. Setting the language already in force does nothing.
    void setLanguage(Language language);

    QString text(std::string_view key, std::string_view ns = kDefaultNamespace,
                 const TextValues& values = {}) const;
    QString textIn(Language language, std::string_view key, std::string_view ns = kDefaultNamespace,
                   const TextValues& values = {}) const;

    // The localised application name, which is the main window's title.
    QString windowTitle() const { return text("appName"); }

    // The detected system language ("readSystemLocale" of the session). Tests replace the source.
    Language systemLanguage() const;
    void setSystemLanguageSource(std::function<Language()> source);

    const Translator& translator() const { return translator_; }
    Translator& translator() { return translator_; }

  signals:
    void languageChanged(calmora::domain::Language language);

  private:
    Translator translator_;
    std::function<Language()> systemLanguageSource_;
    bool tablesLoaded_ = false;
};

// Locale tags of this machine in the order the mapping tries them: the operating system's locale as a full
// tag with its script ("zh-Hans-HK"), or when it names none (the "C" locale), the user's preferred interface
// languages. Tests pass a locale of their own.
std::vector<std::string> systemLocaleCandidates(const QLocale& system = QLocale::system());

// detectSystemLanguage over systemLocaleCandidates.
Language detectQtSystemLanguage();

struct LocalizationStart {
    std::string preference; // "system", "zh-CN" or "en"
    Language language;      // what it resolved to
};

// Boot step 2, before anything is drawn: loads the tables if that has not happened, resolves the legacy
// preference (nullopt when it could not be read, which counts as "system") and makes it current.
LocalizationStart initLocalization(Localization& localization,
                                   const std::optional<std::string>& legacyPreference);

// A new preference from the session: resolves it, switches every text (listeners of languageChanged redraw)
// and returns the resolved language. Storing the preference is the session's business.
Language applyLanguage(Localization& localization, std::string_view preference);

} // namespace calmora::ui
