// The frame around every page: sidebar, top bar, the scrolling content area with its stand-in states
// (loading, storage unavailable, the unexpected-exit banner), and the dialog layer over all of it.
//
// The frame keeps the ShellState and changes it with the pure rules of shell_state.h when the user acts,
// then emits the matching on… signal so that the controller can do the rest (open the editor, start the
// timer, dispatch the rename…). Everything it shows comes in through setters as plain values.
#pragma once

#include <functional>
#include <optional>
#include <utility>

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QWidget>

#include "domain/shell/shell_state.h"
#include "ui/core/Clock.h"
#include "ui/shell/shell_types.h"

class QScrollArea;
class QStackedWidget;

#include "ui/domain_names.h"

namespace calmora::ui {

class DialogLayer;
class FocusButton;
class LoadingView;
class Localization;
class RenameDialog;
class SearchBox;
class Sidebar;
class StorageRecoveryView;
class TopBar;
class UnexpectedExitBanner;

class MainFrame : public QWidget {
    Q_OBJECT

  public:
    // The frame opens on the week of `clock`'s present moment.
    MainFrame(const Localization& localization, const core::Clock& clock, QWidget* parent = nullptr);

    const ShellState& state() const { return state_; }
    // For the controller's own moves (a guide task opens its page, a focus record moves the anchor).
    void setState(const ShellState& state);
    void setAnchor(const QDateTime& anchor);

    // Session and diagnostics values.
    void setLoaded(bool loaded);
    // Empty: no storage error.
    void setStorageError(const QString& error);
    void setSaveState(SaveState state);
    void setDiagnosticIncidentCount(std::optional<int> count);
    // Other views' values.
    void setProfileName(const QString& name);
    void setOpenTime(qint64 minutes, double rate);
    // The anchor week's display range has no displayed minutes: the card shows "—".
    void setNoOpenTime();
    void setFocusStatus(FocusButtonState state, qint64 elapsedMilliseconds);
    void setSearchResults(const QList<SearchResultItem>& results);
    void setReducedMotion(bool reduced);

    // The page shown for `page`; the frame takes ownership. For Settings one container serves every sub
    // page (it reads state().settingsPage, or follows onSettingsPage).
    void setPage(ShellPage page, QWidget* widget);
    // The page shown for `page`, built by `factory` only when it is first shown (or asked for with
    // ensurePage): start-up builds nothing the first frame does not show. A page set with setPage wins.
    using PageFactory = std::function<QWidget*()>;
    void setPageFactory(ShellPage page, PageFactory factory);
    // The page for `page`, or none when it has not been built yet.
    QWidget* page(ShellPage page) const;
    // The page for `page`, built now by its factory when it has one and was not built yet.
    QWidget* ensurePage(ShellPage page);

    // Where the dialogs go, each at its place of DialogOrder; the guide layer keeps its pieces above it.
    DialogLayer* dialogLayer() const { return dialogs_; }
    // The widget that holds the pages: a page made there takes the frame's look once, instead of being
    // styled again when setPage moves it in.
    QWidget* pageParent() const;
    // The rename dialog, built the first time it is asked for.
    RenameDialog* renameDialog();
    FocusButton* focusButton() const;

    // The profile initial shown for the current name (the fallback initial for an empty one).
    QString profileInitialText() const;

  signals:
    void onNavigate(calmora::domain::ShellPage page);
    void onSettingsPage(calmora::domain::SettingsPage page);
    void onWhitespaceDisplay(calmora::domain::WhitespaceDisplay display);
    void onEditProfile();
    void onOpenFocus();
    void onToggleSearch();
    void onSearchQuery(const QString& query);
    void onSearchResult(const calmora::ui::SearchResultItem& occurrence);
    void onRetryStorage();
    void onRestoreData();
    void onChooseDirectory();
    void onDismissDiagnosticIncident();
    void onExportDiagnostics();
    void onRestartApplication();
    // The rename dialog confirmed: dispatch profile.rename with this (trimmed, non-empty) name.
    void onRenameProfile(const QString& name);
    // After every change of the state, whoever made it.
    void stateChanged(const calmora::domain::ShellState& state);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void apply(const ShellState& next);
    void refreshContent();
    void refreshProfile();
    void refreshFocusEnabled();
    void retranslate();
    void layoutRoot();

    const Localization& loc_;
    ShellState state_;
    QWidget* root_;
    Sidebar* sidebar_;
    TopBar* topBar_;
    QScrollArea* scroll_;
    // The page (and settings page) the scroll position belongs to.
    std::pair<ShellPage, SettingsPage> scrolledPage_{ShellPage::Calendar, SettingsPage::Root};
    QWidget* content_;
    LoadingView* loading_;
    StorageRecoveryView* storage_;
    UnexpectedExitBanner* banner_;
    QStackedWidget* pages_;
    QMap<ShellPage, QPointer<QWidget>> pageWidgets_;
    QMap<ShellPage, PageFactory> pageFactories_;
    QWidget* emptyPage_;
    DialogLayer* dialogs_;
    RenameDialog* rename_ = nullptr;

    bool loaded_ = false;
    QString storageError_;
    QString profileName_;
    std::optional<int> incidentCount_;
    int padding_ = 42;
};

} // namespace calmora::ui
