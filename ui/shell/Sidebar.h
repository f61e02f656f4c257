// The fixed left column: brand, the three main pages, and at the bottom the settings item, the open-time
// card and the profile with its save status.
#pragma once

#include <QWidget>

#include "ui/shell/shell_types.h"

class QLabel;
class QPushButton;

#include "ui/domain_names.h"

namespace calmora::ui {

class InitialBadge;
class Localization;
class OpenTimeCard;

class Sidebar : public QWidget {
    Q_OBJECT

  public:
    // From the window's left edge; its right edge is a line in the border colour.
    static constexpr int kWidth = 236;

    explicit Sidebar(const Localization& localization, QWidget* parent = nullptr);

    void setActivePage(ShellPage page);
    void setProfile(const QString& name, const QString& initial);
    void setSaveState(SaveState state);
    OpenTimeCard* openTimeCard() const { return openTime_; }

  signals:
    void pageChosen(calmora::domain::ShellPage page);
    void editProfile();

  private:
    void retranslate();

    const Localization& loc_;
    QLabel* appName_;
    QPushButton* items_[4];
    OpenTimeCard* openTime_;
    InitialBadge* badge_;
    QPushButton* name_;
    QLabel* saveStatus_;
    QString profileName_;
    SaveState saveState_ = SaveState::Loading;
};

} // namespace calmora::ui
