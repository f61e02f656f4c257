// The settings root: the language choice, and the rows that open "Data management" (with where the data
// lives and whether it is saved) and "About and help" (with the running version).
#pragma once

#include <QWidget>

#include "ui/shell/settings/settings_values.h"

class QComboBox;
class QLabel;

#include "ui/domain_names.h"

namespace calmora::ui {

class Localization;
class SettingsRow;
class SettingsSection;

class SettingsRootPage : public QWidget {
    Q_OBJECT

  public:
    SettingsRootPage(const Localization& localization, QWidget* parent = nullptr);

    void setValues(const SettingsValues& values);

    QComboBox* languageChoice() const { return languageChoice_; }
    SettingsRow* dataRow() const { return dataRow_; }
    SettingsRow* aboutRow() const { return aboutRow_; }

  signals:
    // "system", "zh-CN" or "en"; only when the user picks another option.
    void languageChosen(const QString& preference);
    void pageRequested(calmora::domain::SettingsPage page);

  private:
    void refresh();

    const Localization& loc_;
    SettingsValues values_;
    SettingsSection* section_;
    SettingsRow* languageRow_;
    QLabel* languageFailed_;
    QComboBox* languageChoice_;
    SettingsRow* dataRow_;
    SettingsRow* aboutRow_;
};

} // namespace calmora::ui
