// Sidebar layout. The profile name is elided by hand because a QPushButton cannot elide its own text.
#include "ui/shell/Sidebar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "ui/i18n/Localization.h"
#include "ui/shell/InitialBadge.h"
#include "ui/shell/OpenTimeCard.h"
#include "ui/widgets/Theme.h"
#include "ui/widgets/accessible_role.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/icons.h"

#include "ui/domain_names.h"

namespace calmora::ui {

namespace {

// The profile button is at most 140 px wide, and setProfile elides the name to 132 px (8 px less)
// inside it.
constexpr int kNameWidth = 140;
constexpr int kIconGap = 8;

struct Item {
    ShellPage page;
    const char* objectName;
    IconKind icon;
};
// Indexes 0 to 3 here match items_ and navKeys in retranslate. The first three go into the main
// navigation and the fourth (Settings) is placed at the bottom, so the order must not change.
constexpr Item kItems[] = {
    {ShellPage::Calendar, "navCalendar", IconKind::ClockCycle},
    {ShellPage::Projects, "navProjects", IconKind::Briefcase},
    {ShellPage::Insights, "navInsights", IconKind::ColumnChart},
    {ShellPage::Settings, "navSettings", IconKind::Gear},
};

} // namespace

Sidebar::Sidebar(const Localization& localization, QWidget* parent) : QWidget(parent), loc_(localization) {
    setObjectName(QStringLiteral("sidebar"));
    // Without this a plain QWidget does not paint a style sheet background.
    setAttribute(Qt::WA_StyledBackground);
    setFixedWidth(kWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 28, 20, 22);
    layout->setSpacing(0);

    auto* brand = new QHBoxLayout;
    brand->setSpacing(10);
    auto* logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("brandLogo"));
    // The pixmap is made at the screen's device pixel ratio, so the 27 px logo stays sharp on
    // high-density displays.
    logo->setPixmap(logoPixmap(27, devicePixelRatioF()));
    logo->setFixedSize(27, 27);
    brand->addWidget(logo);
    appName_ = new QLabel(this);
    appName_->setObjectName(QStringLiteral("brandName"));
    appName_->setTextFormat(Qt::PlainText);
    appName_->setFont(titleFont(21, QFont::DemiBold));
    brand->addWidget(appName_, 1);
    layout->addLayout(brand);
    layout->addSpacing(55);

    auto* nav = new QWidget(this);
    nav->setObjectName(QStringLiteral("mainNavigation"));
    auto* navLayout = new QVBoxLayout(nav);
    navLayout->setContentsMargins(0, 0, 0, 0);
    navLayout->setSpacing(6);
    for (int i = 0; i < 4; ++i) {
        // Only the first three are children of the navigation container; the settings item belongs
        // to the sidebar itself.
        auto* item = new QPushButton(i < 3 ? nav : this);
        item->setObjectName(QString::fromLatin1(kItems[i].objectName));
        item->setProperty("role", QStringLiteral("nav"));
        // The icon box is 26 by 18: the 18 px glyph plus the kIconGap that setActivePage also
        // passes to makeIcon, so both must change together.
        item->setIconSize(QSize(18 + kIconGap, 18));
        item->setCursor(Qt::PointingHandCursor);
        // Checked is how assistive technology learns which page is current; each item is a page tab.
        item->setCheckable(true);
        setAccessibleButtonRole(item, QAccessible::PageTab);
        item->setFont(textFont(theme::kTextBody + 1));
        // i is captured by value, so each button emits its own page from kItems.
        connect(item, &QPushButton::clicked, this, [this, i] { emit pageChosen(kItems[i].page); });
        items_[i] = item;
        if (i < 3)
            navLayout->addWidget(item);
    }
    layout->addWidget(nav);
    // This stretch pushes the settings item, the open-time card and the profile row to the bottom.
    layout->addStretch(1);

    layout->addWidget(items_[3]);
    layout->addSpacing(16);
    openTime_ = new OpenTimeCard(loc_, this);
    layout->addWidget(openTime_);
    layout->addSpacing(16);

    auto* profile = new QHBoxLayout;
    profile->setSpacing(10);
    badge_ = new InitialBadge(36, false, this);
    badge_->setObjectName(QStringLiteral("profileBadge"));
    profile->addWidget(badge_);
    auto* text = new QVBoxLayout;
    text->setSpacing(0);
    name_ = new QPushButton(this);
    name_->setObjectName(QStringLiteral("profileName"));
    name_->setProperty("role", QStringLiteral("profile"));
    name_->setCursor(Qt::PointingHandCursor);
    name_->setFont(textFont(theme::kTextBody, QFont::Bold));
    name_->setMaximumWidth(kNameWidth);
    // Left-aligned, so the button is only as wide as its text, up to kNameWidth, instead of
    // filling the column.
    text->addWidget(name_, 0, Qt::AlignLeft);
    saveStatus_ = new QLabel(this);
    saveStatus_->setObjectName(QStringLiteral("saveStatus"));
    saveStatus_->setTextFormat(Qt::PlainText);
    saveStatus_->setFont(textFont(theme::kTextSmall));
    text->addWidget(saveStatus_);
    profile->addLayout(text, 1);
    layout->addLayout(profile);

    connect(name_, &QPushButton::clicked, this, &Sidebar::editProfile);
    connect(&loc_, &Localization::languageChanged, this, &Sidebar::retranslate);
    // Calling retranslate fills every text before the first show. After that, languageChanged
    // calls it again.
    retranslate();
    // Icons are set only in setActivePage, so this call gives every item its icon and leaves
    // Calendar checked.
    setActivePage(ShellPage::Calendar);
}

void Sidebar::setActivePage(ShellPage page) {
    for (int i = 0; i < 4; ++i) {
        const bool active = kItems[i].page == page;
        items_[i]->setChecked(active);
        // The icon is rebuilt on every call in the accent colour when active and muted otherwise,
        // so exactly one item is checked and highlighted.
        items_[i]->setIcon(makeIcon(kItems[i].icon, active ? theme::kAccent : theme::kMuted, 18, kIconGap));
    }
}

void Sidebar::setProfile(const QString& name, const QString& initial) {
    profileName_ = name;
    badge_->setInitial(initial);
    // Not its drawn letter: the person it stands for.
    badge_->setAccessibleName(name);
    const QFontMetrics metrics(name_->font());
    name_->setText(metrics.elidedText(name, Qt::ElideRight, kNameWidth - 8));
    // The tooltip shows only when elision changed the text; a name that fits gets none.
    name_->setToolTip(name_->text() == name ? QString() : name);
    name_->setAccessibleDescription(name);
}

void Sidebar::setSaveState(SaveState state) {
    saveState_ = state;
    static const char* const keys[] = {"saving", "saved", "saveFailed"};
    // The enum's integer value picks the key, so this array's order has to follow SaveState's
    // order.
    saveStatus_->setText(loc_.text(keys[static_cast<int>(state)]));
    saveStatus_->setProperty("error", state == SaveState::Error);
    // Unpolish and polish make the style sheet re-read the "error" property; without this, a
    // changed property would not change the label's look.
    saveStatus_->style()->unpolish(saveStatus_);
    saveStatus_->style()->polish(saveStatus_);
}

void Sidebar::retranslate() {
    appName_->setText(loc_.text("appName"));
    static const std::pair<const char*, const char*> navKeys[] = {
        {"nav", "calendar"}, {"nav", "projects"}, {"nav", "insights"}, {"nav", "settings"}};
    for (int i = 0; i < 4; ++i)
        items_[i]->setText(loc_.text(navKeys[i].first, navKeys[i].second));
    name_->setAccessibleName(loc_.text("editName", "settings"));
    // Re-runs setSaveState with the stored state so the status text comes back in the new
    // language.
    setSaveState(saveState_);
}

} // namespace calmora::ui
