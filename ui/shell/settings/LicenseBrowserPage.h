// The licence browser: every component shipped with this version, searchable, and the notices and full
// licence texts of the one selected. The catalogue is read and parsed off the GUI thread when the page is
// built; the settings container builds the page each time "licenses" opens and drops it when the user
// leaves, so the search and the selection start afresh and a late load finds nobody to deliver to.
//
// Layout: the search field, then one frame with the list and the detail pane side by side (0.72 : 1.55,
// the list at least 240 px); in a window at most 900 px wide the two are stacked, the list at most
// 260 px high. The page fills the content area, which does not scroll for it: the list and the detail
// pane scroll on their own.
#pragma once

#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QPointer>
#include <QWidget>

#include "domain/about/license_catalogue.h"

class QBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

#include "ui/domain_names.h"

namespace calmora::ui {

class Localization;

class LicenseBrowserPage : public QWidget {
    Q_OBJECT

  public:
    // Runs on a worker thread: the catalogue's JSON text, or why it could not be read.
    using CatalogueReader = std::function<std::expected<std::string, std::string>()>;

    static constexpr int kStackedMaxWindowWidth = 900;

    LicenseBrowserPage(const Localization& localization, CatalogueReader reader, QWidget* parent = nullptr);
    ~LicenseBrowserPage() override;

    bool loaded() const { return catalogue_.has_value(); }
    bool loadFailed() const { return failed_; }
    bool stacked() const { return stacked_; }
    // The id of the component the detail pane shows; empty when none is listed.
    QString shownId() const { return shownId_; }

    QLineEdit* searchField() const { return search_; }
    QListWidget* list() const { return list_; }
    QScrollArea* detail() const { return detail_; }

  signals:
    // The load has ended, either way.
    void loadFinished();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void deliver(std::expected<LicenseCatalogue, std::string> catalogue);
    void buildBrowser();
    void applySearch();
    void showComponent();
    void fillDetail(const LicensedComponent& component);
    void setStacked(bool stacked);
    void retranslate();

    const Localization& loc_;
    std::optional<LicenseCatalogue> catalogue_;
    bool failed_ = false;
    std::vector<LicensedComponent> listed_;
    std::string selectedId_;
    QString shownId_;
    bool stacked_ = false;

    QStackedWidget* states_;
    QLabel* loadingText_;
    QLabel* failedTitle_;
    QLabel* failedCopy_;
    QWidget* browser_ = nullptr;
    QLabel* searchLabel_ = nullptr;
    QLineEdit* search_ = nullptr;
    QBoxLayout* panes_ = nullptr;
    QWidget* listPane_ = nullptr;
    QLabel* listLabel_ = nullptr;
    QListWidget* list_ = nullptr;
    QLabel* noResults_ = nullptr;
    QScrollArea* detail_ = nullptr;
    QWidget* detailBody_ = nullptr;
    QVBoxLayout* detailLayout_ = nullptr;
    QPointer<QWidget> watchedWindow_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The catalogue compiled into the program (":/licenses/catalogue.json"). Safe on any thread.
std::expected<std::string, std::string> readBundledLicenseCatalogue();

} // namespace calmora::ui
