// The workspace's top bar: on the left the header (back button, year and month, page title; or the settings
// breadcrumb and heading), on the right the focus button, the search and the avatar.
#pragma once

#include <QDate>
#include <QWidget>

#include "ui/shell/shell_types.h"

class QHBoxLayout;
class QLabel;

#include "ui/domain_names.h"

namespace calmora::ui {

class FocusButton;
class IconButton;
class InitialBadge;
class Localization;
class SearchBox;

class TopBar : public QWidget {
    Q_OBJECT

  public:
    TopBar(const Localization& localization, QWidget* panelHost, QWidget* parent = nullptr);

    void setPages(ShellPage page, SettingsPage settingsPage);
    void setAnchorDate(const QDate& date);
    void setSidePadding(int padding);
    void setInitial(const QString& initial);
    // The avatar is read by the profile's name; what it does ("Edit name") is its description.
    void setProfileName(const QString& name);

    FocusButton* focusButton() const { return focus_; }
    SearchBox* searchBox() const { return search_; }
    InitialBadge* avatar() const { return avatar_; }

  signals:
    void backToWeek();
    void settingsPageChosen(calmora::domain::SettingsPage page);
    void editProfile();

  private:
    void retranslate();
    void rebuildBreadcrumb();

    const Localization& loc_;
    QHBoxLayout* layout_;
    QWidget* pageHeader_;
    IconButton* back_;
    QLabel* yearMonth_;
    QLabel* title_;
    QWidget* settingsHeader_;
    QWidget* breadcrumb_;
    QHBoxLayout* breadcrumbLayout_;
    QLabel* settingsTitle_;
    FocusButton* focus_;
    SearchBox* search_;
    QString profileName_;
    InitialBadge* avatar_;
    ShellPage page_ = ShellPage::Calendar;
    SettingsPage settingsPage_ = SettingsPage::Root;
    QDate anchor_;
};

} // namespace calmora::ui
