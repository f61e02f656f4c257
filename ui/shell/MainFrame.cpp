// Frame assembly and the wiring from user actions to state rules and signals.
#include "ui/shell/MainFrame.h"

#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "ui/i18n/Localization.h"
#include "ui/shell/LoadingView.h"
#include "ui/shell/OpenTimeCard.h"
#include "ui/shell/RenameDialog.h"
#include "ui/shell/SearchBox.h"
#include "ui/shell/Sidebar.h"
#include "ui/shell/StorageRecoveryView.h"
#include "ui/shell/TopBar.h"
#include "ui/shell/UnexpectedExitBanner.h"
#include "ui/widgets/DialogLayer.h"
#include "ui/widgets/FocusButton.h"
#include "ui/widgets/Theme.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/style.h"

#include "ui/domain_names.h"

namespace calmora::ui {

namespace {

constexpr int kBottomPadding = 44;

// The pages, sized by the one shown: a page with a wide minimum (the week) must not widen or lengthen the
// others once it has been built.
class PageStack : public QStackedWidget {
  public:
    explicit PageStack(QWidget* parent) : QStackedWidget(parent) {
        connect(this, &QStackedWidget::currentChanged, this, &QWidget::updateGeometry);
    }
    QSize sizeHint() const override { return currentWidget() ? currentWidget()->sizeHint() : QSize(); }
    // The shown page's own minimum: its explicit one where set, else its hint.
    QSize minimumSizeHint() const override {
        const QWidget* page = currentWidget();
        if (!page)
            return {};
        QSize size = page->minimumSizeHint();
        if (page->minimumWidth() > 0)
            size.setWidth(page->minimumWidth());
        if (page->minimumHeight() > 0)
            size.setHeight(page->minimumHeight());
        return size;
    }
    bool hasHeightForWidth() const override {
        return currentWidget() && currentWidget()->hasHeightForWidth();
    }
    int heightForWidth(int width) const override {
        return currentWidget() ? currentWidget()->heightForWidth(width) : -1;
    }
};

} // namespace

MainFrame::MainFrame(const Localization& localization, const core::Clock& clock, QWidget* parent)
    : QWidget(parent), loc_(localization) {
    setObjectName(QStringLiteral("mainFrame"));
    // The window's colour is filled once, by the frame: the layers on it (root, workspace, content
    // area, page stack) draw no background of their own. Opaque, so the window under the frame is not
    // filled either.
    setAttribute(Qt::WA_OpaquePaintEvent);
    applyStyle(this);
    setFont(textFont(theme::kTextBody));
    state_.anchor = std::chrono::time_point_cast<std::chrono::seconds>(clock.now());

    // The root is never narrower than the minimum page width; a narrower window shows its left part.
    root_ = new QWidget(this);
    root_->setObjectName(QStringLiteral("frameRoot"));
    auto* rootLayout = new QHBoxLayout(root_);
    rootLayout->setContentsMargins(0, 0, 0, 0);
    rootLayout->setSpacing(0);
    sidebar_ = new Sidebar(loc_, root_);
    rootLayout->addWidget(sidebar_);

    auto* workspace = new QWidget(root_);
    workspace->setObjectName(QStringLiteral("workspace"));
    auto* workspaceLayout = new QVBoxLayout(workspace);
    workspaceLayout->setContentsMargins(0, 0, 0, 0);
    workspaceLayout->setSpacing(0);
    topBar_ = new TopBar(loc_, root_, workspace);
    workspaceLayout->addWidget(topBar_);

    scroll_ = new QScrollArea(workspace);
    scroll_->setObjectName(QStringLiteral("contentArea"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Always on: the gutter stays, so pages do not shift when their height crosses the window's.
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Focus moving through the page scrolls it; the area itself would be a silent Tab stop.
    scroll_->setFocusPolicy(Qt::NoFocus);
    // Put in the area before it has children: moved in later, the whole body would be styled again and
    // measured for its first size.
    content_ = new QWidget;
    content_->setObjectName(QStringLiteral("contentBody"));
    scroll_->setWidget(content_);
    auto* contentLayout = new QVBoxLayout(content_);
    contentLayout->setContentsMargins(padding_, 0, padding_, kBottomPadding);
    contentLayout->setSpacing(18);
    loading_ = new LoadingView(content_);
    contentLayout->addWidget(loading_);
    storage_ = new StorageRecoveryView(loc_, content_);
    contentLayout->addWidget(storage_);
    banner_ = new UnexpectedExitBanner(loc_, content_);
    contentLayout->addWidget(banner_);
    pages_ = new PageStack(content_);
    pages_->setObjectName(QStringLiteral("pageStack"));
    emptyPage_ = new QWidget(pages_);
    pages_->addWidget(emptyPage_);
    contentLayout->addWidget(pages_, 1);
    // Neither the viewport nor the page body on it fills: the frame's fill shows through them.
    content_->setAutoFillBackground(false);
    scroll_->viewport()->setAutoFillBackground(false);
    workspaceLayout->addWidget(scroll_, 1);
    rootLayout->addWidget(workspace, 1);

    dialogs_ = new DialogLayer(this);

    // Navigation.
    connect(sidebar_, &Sidebar::pageChosen, this, [this](ShellPage page) {
        apply(navigate(state_, page));
        emit onNavigate(page);
    });
    connect(topBar_, &TopBar::backToWeek, this, [this] {
        apply(navigate(state_, ShellPage::Calendar));
        emit onNavigate(ShellPage::Calendar);
    });
    connect(topBar_, &TopBar::settingsPageChosen, this, [this](SettingsPage page) {
        apply(showSettingsPage(state_, page));
        emit onSettingsPage(page);
    });

    // Search.
    SearchBox* search = topBar_->searchBox();
    connect(search, &SearchBox::toggleRequested, this, [this] {
        apply(toggleSearch(state_));
        emit onToggleSearch();
    });
    connect(search, &SearchBox::queryEdited, this, [this](const QString& query) {
        apply(setSearchQuery(state_, query.toStdString()));
        emit onSearchQuery(query);
    });
    connect(search, &SearchBox::resultChosen, this, [this](const SearchResultItem& item) {
        apply(chooseSearchResult(state_));
        emit onSearchResult(item);
    });

    // Profile and rename dialog.
    auto editProfile = [this] {
        apply(openProfileEditor(state_, profileName_.toStdString()));
        emit onEditProfile();
    };
    connect(sidebar_, &Sidebar::editProfile, this, editProfile);
    connect(topBar_, &TopBar::editProfile, this, editProfile);

    // Open time, focus.
    connect(sidebar_->openTimeCard(), &OpenTimeCard::displayChosen, this, [this](WhitespaceDisplay display) {
        apply(setWhitespaceDisplay(state_, display));
        emit onWhitespaceDisplay(display);
    });
    connect(topBar_->focusButton(), &FocusButton::clicked, this, &MainFrame::onOpenFocus);

    // Recovery views.
    connect(storage_, &StorageRecoveryView::retry, this, &MainFrame::onRetryStorage);
    connect(storage_, &StorageRecoveryView::restoreData, this, &MainFrame::onRestoreData);
    connect(storage_, &StorageRecoveryView::chooseDirectory, this, &MainFrame::onChooseDirectory);
    connect(storage_, &StorageRecoveryView::exportDiagnostics, this, &MainFrame::onExportDiagnostics);
    connect(banner_, &UnexpectedExitBanner::exportDiagnostics, this, &MainFrame::onExportDiagnostics);
    connect(banner_, &UnexpectedExitBanner::restartApplication, this, &MainFrame::onRestartApplication);
    connect(banner_, &UnexpectedExitBanner::dismiss, this, &MainFrame::onDismissDiagnosticIncident);

    // Qt would hand the first focus to the first sidebar item, which then wears a focus ring on start.
    scroll_->setFocus(Qt::OtherFocusReason);

    connect(&loc_, &Localization::languageChanged, this, &MainFrame::retranslate);
    setMinimumSize(640, 480);
    setSaveState(SaveState::Loading);
    setOpenTime(0, 0);
    apply(state_);
    retranslate();
}

void MainFrame::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), theme::kWindow);
}

void MainFrame::setState(const ShellState& state) {
    apply(state);
}

void MainFrame::setAnchor(const QDateTime& anchor) {
    ShellState next = state_;
    next.anchor = std::chrono::sys_seconds(std::chrono::seconds(anchor.toSecsSinceEpoch()));
    apply(next);
}

void MainFrame::apply(const ShellState& next) {
    const ShellState previous = state_;
    state_ = next;
    sidebar_->setActivePage(state_.activePage);
    topBar_->setPages(state_.activePage, state_.settingsPage);
    const QDateTime anchor = QDateTime::fromSecsSinceEpoch(
        std::chrono::duration_cast<std::chrono::seconds>(state_.anchor.time_since_epoch()).count());
    topBar_->setAnchorDate(anchor.date());

    SearchBox* search = topBar_->searchBox();
    search->setQuery(QString::fromStdString(state_.searchQuery));
    search->setOpen(state_.searchOpen);
    sidebar_->openTimeCard()->setDisplay(state_.whitespaceDisplay);

    if (state_.textModal && !previous.textModal)
        renameDialog()->openWith(QString::fromStdString(state_.textModal->value));
    else if (!state_.textModal && rename_ && rename_->isVisible())
        rename_->finish();

    refreshContent();
    if (!(previous == state_))
        emit stateChanged(state_);
}

void MainFrame::setLoaded(bool loaded) {
    loaded_ = loaded;
    refreshContent();
}

void MainFrame::setStorageError(const QString& error) {
    storageError_ = error;
    storage_->setErrorText(error);
    refreshContent();
}

void MainFrame::setSaveState(SaveState state) {
    sidebar_->setSaveState(state);
}

void MainFrame::setDiagnosticIncidentCount(std::optional<int> count) {
    incidentCount_ = count;
    refreshContent();
}

void MainFrame::setProfileName(const QString& name) {
    profileName_ = name;
    refreshProfile();
}

void MainFrame::setOpenTime(qint64 minutes, double rate) {
    sidebar_->openTimeCard()->setOpenTime(minutes, rate);
}

void MainFrame::setNoOpenTime() {
    sidebar_->openTimeCard()->setNoOpenTime();
}

void MainFrame::setFocusStatus(FocusButtonState state, qint64 elapsedMilliseconds) {
    topBar_->focusButton()->setStatus(state, elapsedMilliseconds);
}

void MainFrame::setSearchResults(const QList<SearchResultItem>& results) {
    topBar_->searchBox()->setResults(results);
}

void MainFrame::setReducedMotion(bool reduced) {
    topBar_->focusButton()->setReducedMotion(reduced);
}

void MainFrame::setPage(ShellPage page, QWidget* widget) {
    if (QWidget* old = pageWidgets_.value(page)) {
        pages_->removeWidget(old);
        old->deleteLater();
    }
    pageWidgets_[page] = widget;
    if (widget)
        pages_->addWidget(widget);
    refreshContent();
}

void MainFrame::setPageFactory(ShellPage page, PageFactory factory) {
    pageFactories_[page] = std::move(factory);
    refreshContent();
}

QWidget* MainFrame::pageParent() const {
    return pages_;
}

QWidget* MainFrame::page(ShellPage page) const {
    return pageWidgets_.value(page);
}

QWidget* MainFrame::ensurePage(ShellPage page) {
    if (QWidget* built = pageWidgets_.value(page))
        return built;
    // Taken out first: building may come back here through setPage's refresh.
    PageFactory factory = pageFactories_.take(page);
    if (!factory)
        return nullptr;
    setPage(page, factory());
    return pageWidgets_.value(page);
}

RenameDialog* MainFrame::renameDialog() {
    // Built when first opened: start-up draws no dialog.
    if (!rename_) {
        rename_ = new RenameDialog(loc_, dialogs_);
        dialogs_->addOverlay(rename_, DialogOrder::Rename);
        connect(rename_, &ModalFrame::dismissed, this, [this] { apply(closeTextModal(state_)); });
        connect(rename_, &RenameDialog::renameRequested, this, [this](const QString& name) {
            apply(closeTextModal(state_));
            emit onRenameProfile(name);
        });
    }
    return rename_;
}

FocusButton* MainFrame::focusButton() const {
    return topBar_->focusButton();
}

QString MainFrame::profileInitialText() const {
    const auto initial = profileInitial(profileName_.toStdString());
    return initial ? QString::fromStdString(*initial) : loc_.text("profileInitial");
}

void MainFrame::refreshProfile() {
    const QString initial = profileInitialText();
    sidebar_->setProfile(profileName_, initial);
    topBar_->setInitial(initial);
    topBar_->setProfileName(profileName_);
}

void MainFrame::refreshFocusEnabled() {
    topBar_->focusButton()->setEnabled(loaded_ && storageError_.isEmpty());
}

void MainFrame::refreshContent() {
    const bool showLoading = !loaded_;
    const bool showStorage = loaded_ && !storageError_.isEmpty();
    const bool showPage = loaded_ && storageError_.isEmpty();
    loading_->setVisible(showLoading);
    storage_->setVisible(showStorage);
    banner_->setVisible(showPage && incidentCount_.has_value());
    pages_->setVisible(showPage);
    QWidget* current = showPage ? ensurePage(state_.activePage) : page(state_.activePage);
    pages_->setCurrentWidget(current ? current : emptyPage_);
    // One scroll area serves every page: another page opens at its top, never at the last one's position.
    const auto shown = std::pair{state_.activePage, state_.settingsPage};
    if (shown != scrolledPage_) {
        scrolledPage_ = shown;
        scroll_->verticalScrollBar()->setValue(0);
    }

    // The licence browser scrolls its own lists: the content then takes exactly the viewport's height.
    const bool fixedHeight =
        showPage && state_.activePage == ShellPage::Settings && state_.settingsPage == SettingsPage::Licenses;
    content_->setSizePolicy(QSizePolicy::Preferred,
                            fixedHeight ? QSizePolicy::Ignored : QSizePolicy::Preferred);
    content_->updateGeometry();
    refreshFocusEnabled();
}

void MainFrame::retranslate() {
    loading_->setText(loc_.text("loadingSchedule", "calendar"));
    refreshProfile();
}

void MainFrame::layoutRoot() {
    root_->setGeometry(0, 0, qMax(width(), kMinimumPageWidth), height());
    const int padding = sidePadding(width());
    if (padding != padding_) {
        padding_ = padding;
        topBar_->setSidePadding(padding);
        content_->layout()->setContentsMargins(padding, 0, padding, kBottomPadding);
    }
}

void MainFrame::resizeEvent(QResizeEvent* event) {
    layoutRoot();
    QWidget::resizeEvent(event);
}

} // namespace calmora::ui
