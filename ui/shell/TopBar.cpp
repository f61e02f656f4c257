// Top bar layout and the header texts for each page.
#include "ui/shell/TopBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "domain/i18n/date_names.h"
#include "ui/i18n/Localization.h"
#include "ui/shell/InitialBadge.h"
#include "ui/shell/SearchBox.h"
#include "ui/widgets/FocusButton.h"
#include "ui/widgets/IconButton.h"
#include "ui/widgets/IconView.h"
#include "ui/widgets/Theme.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/plain_label.h"

#include "ui/domain_names.h"

namespace calmora::ui {

namespace {

// The bar's fixed height. With zero vertical margins the header and the right-hand controls are
// centred in it.
constexpr int kHeight = 106;

} // namespace

TopBar::TopBar(const Localization& localization, QWidget* panelHost, QWidget* parent)
    : QWidget(parent), loc_(localization) {
    setObjectName(QStringLiteral("topBar"));
    setFixedHeight(kHeight);
    layout_ = new QHBoxLayout(this);
    layout_->setSpacing(14);

    // Header of the ordinary pages.
    pageHeader_ = new QWidget(this);
    pageHeader_->setObjectName(QStringLiteral("pageHeader"));
    auto* pageLayout = new QHBoxLayout(pageHeader_);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->setSpacing(14);
    back_ = new IconButton(IconKind::ArrowLeft, pageHeader_);
    back_->setObjectName(QStringLiteral("backToWeek"));
    back_->setDiameter(42);
    pageLayout->addWidget(back_);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    yearMonth_ = plainLabel("headerYearMonth", pageHeader_);
    yearMonth_->setFont(figureFont(theme::kTextSmall + 1));
    titles->addWidget(yearMonth_);
    title_ = plainLabel("pageTitle", pageHeader_);
    title_->setFont(titleFont(theme::kTitlePage));
    // With the search open a long title (or a long translation) wraps instead of running under it.
    title_->setWordWrap(true);
    // A 120 px floor, so opening the search cannot squeeze the title to nothing; it wraps instead.
    title_->setMinimumWidth(120);
    titles->addWidget(title_);
    pageLayout->addLayout(titles, 1);
    // Both headers get stretch 1, but retranslate shows only one of them, and the hidden one takes
    // no space.
    layout_->addWidget(pageHeader_, 1);

    // Header of the settings pages.
    settingsHeader_ = new QWidget(this);
    settingsHeader_->setObjectName(QStringLiteral("settingsHeader"));
    auto* settingsLayout = new QVBoxLayout(settingsHeader_);
    settingsLayout->setContentsMargins(0, 0, 0, 0);
    settingsLayout->setSpacing(4);
    breadcrumb_ = new QWidget(settingsHeader_);
    breadcrumb_->setObjectName(QStringLiteral("breadcrumb"));
    breadcrumbLayout_ = new QHBoxLayout(breadcrumb_);
    breadcrumbLayout_->setContentsMargins(0, 0, 0, 0);
    breadcrumbLayout_->setSpacing(4);
    settingsLayout->addWidget(breadcrumb_);
    settingsTitle_ = plainLabel("settingsTitle", settingsHeader_);
    settingsTitle_->setFont(titleFont(theme::kTitlePage));
    settingsTitle_->setWordWrap(true);
    settingsLayout->addWidget(settingsTitle_);
    layout_->addWidget(settingsHeader_, 1);

    focus_ = new FocusButton(loc_, this);
    focus_->setObjectName(QStringLiteral("focusButton"));
    focus_->setProperty("guideTarget", QStringLiteral("start-focus"));
    // The right-hand controls get no stretch and are vertically centred, so all spare width goes
    // to the visible header.
    layout_->addWidget(focus_, 0, Qt::AlignVCenter);
    // panelHost is passed on so that the search results panel belongs to a widget below the bar,
    // not to the bar itself.
    search_ = new SearchBox(loc_, panelHost, this);
    layout_->addWidget(search_, 0, Qt::AlignVCenter);
    avatar_ = new InitialBadge(42, true, this);
    avatar_->setObjectName(QStringLiteral("avatar"));
    layout_->addWidget(avatar_, 0, Qt::AlignVCenter);

    connect(back_, &IconButton::clicked, this, &TopBar::backToWeek);
    connect(avatar_, &InitialBadge::clicked, this, &TopBar::editProfile);
    connect(&loc_, &Localization::languageChanged, this, &TopBar::retranslate);
    // The side padding is set only left and right. Here it starts at 42 px and can be changed
    // later through setSidePadding.
    setSidePadding(42);
    retranslate();
}

// setPages, setAnchorDate and setProfileName each store their value and re-run retranslate, which
// recomputes the whole header, breadcrumb included.
void TopBar::setPages(ShellPage page, SettingsPage settingsPage) {
    page_ = page;
    settingsPage_ = settingsPage;
    retranslate();
}

void TopBar::setAnchorDate(const QDate& date) {
    anchor_ = date;
    retranslate();
}

void TopBar::setSidePadding(int padding) {
    layout_->setContentsMargins(padding, 0, padding, 0);
}

void TopBar::setInitial(const QString& initial) {
    avatar_->setInitial(initial);
}

void TopBar::setProfileName(const QString& name) {
    profileName_ = name;
    retranslate();
}

void TopBar::rebuildBreadcrumb() {
    // Empties the breadcrumb by taking items from the front until none are left. Each widget is
    // hidden at once so it vanishes now, and deleted later because this rebuild can run while one
    // of these links is still sending its clicked signal.
    while (QLayoutItem* item = breadcrumbLayout_->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    const std::vector<SettingsPage> path = breadcrumbPath(settingsPage_);
    // An empty path hides the breadcrumb row entirely.
    breadcrumb_->setVisible(!path.empty());
    for (std::size_t i = 0; i < path.size(); ++i) {
        const QString text = loc_.text(settingsPageKey(path[i]), "settings");
        // A chevron goes before every item but the first; a three-step path becomes link, chevron,
        // link, chevron, label.
        if (i > 0) {
            auto* chevron = new IconView(IconKind::ChevronRight, 14, theme::kFaint, breadcrumb_);
            breadcrumbLayout_->addWidget(chevron);
            chevron->show();
        }
        // Every step but the last is a link that emits its page; the last step is the current page
        // and is plain text.
        if (i + 1 < path.size()) {
            auto* link = new QPushButton(text, breadcrumb_);
            link->setObjectName(QStringLiteral("breadcrumbLink"));
            link->setProperty("role", QStringLiteral("crumb"));
            link->setCursor(Qt::PointingHandCursor);
            link->setFont(textFont(theme::kTextSmall + 1));
            connect(link, &QPushButton::clicked, this,
                    [this, target = path[i]] { emit settingsPageChosen(target); });
            breadcrumbLayout_->addWidget(link);
            link->show();
        } else {
            QLabel* current = plainLabel("breadcrumbCurrent", breadcrumb_);
            current->setText(text);
            current->setFont(textFont(theme::kTextSmall + 1));
            breadcrumbLayout_->addWidget(current);
            // A layout would show new children only from the event loop; the path must be complete now.
            current->show();
        }
    }
    // The trailing stretch keeps the crumbs at the left.
    breadcrumbLayout_->addStretch(1);
}

void TopBar::retranslate() {
    const bool settings = page_ == ShellPage::Settings;
    pageHeader_->setVisible(!settings);
    settingsHeader_->setVisible(settings);
    back_->setLabel(loc_.text("backToWeek", "calendar"));
    // Without a profile name, the avatar is read by its action text instead.
    avatar_->setAccessibleName(profileName_.isEmpty() ? loc_.text("editName", "settings") : profileName_);
    avatar_->setAccessibleDescription(loc_.text("editName", "settings"));
    avatar_->setToolTip(loc_.text("editName", "settings"));
    // A default QDate is invalid, so until an anchor date is set the year and month label is left
    // as it is. The QDate year and month are converted to a std::chrono year/month for
    // monthYearText.
    if (anchor_.isValid())
        yearMonth_->setText(QString::fromStdString(
            monthYearText(loc_.language(), std::chrono::year(anchor_.year()) /
                                               std::chrono::month(static_cast<unsigned>(anchor_.month())))));
    switch (page_) {
    case ShellPage::Calendar:
        title_->setText(loc_.text("pageTitle", "calendar"));
        break;
    case ShellPage::Projects:
        title_->setText(loc_.text("heading", "projects"));
        break;
    case ShellPage::Insights:
        title_->setText(loc_.text("heading", "insights"));
        break;
    // On settings pages the heading is settingsTitle_, and title_ keeps its last text while its
    // header is hidden.
    case ShellPage::Settings:
        break;
    }
    breadcrumb_->setAccessibleName(loc_.text("breadcrumbLabel", "settings"));
    // The settings title is set on every call, even while hidden, so it is already correct when a
    // settings page opens.
    settingsTitle_->setText(loc_.text(settingsPageKey(settingsPage_), "settings"));
    // Rebuilt on every call, so a language change also relabels the crumbs.
    rebuildBreadcrumb();
}

} // namespace calmora::ui
