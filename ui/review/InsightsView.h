// The insights page: one to twelve whole weeks ending with the anchor's week. The intro row with the range
// label, "Share this week", the range tabs and the week navigation; the focus, life and average figures;
// the rhythm and balance charts with the category buttons and the reflection line; and the details
// section listing the records behind any day, week or category the user picks.
//
// A view over the AppData and the shell's anchor it is given: it changes no data. Its week navigation asks
// the shell to move the anchor (anchorChanged) and shows the week when the shell hands it back (setAnchor).
// The range and the selection live while the page is shown: leaving it starts again at one week, "all".
#pragma once

#include <array>
#include <functional>

#include <QPointer>
#include <QWidget>

#include "domain/review/insights.h"
#include "ui/review/ShareDialog.h"

class QBoxLayout;
class QButtonGroup;
class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

#include "ui/domain_names.h"

namespace calmora::ui {

namespace charts {
class BarChart;
class ColumnChart;
class LineChart;
} // namespace charts

class DialogLayer;
class IconButton;
class InsightsRecordList;
class Localization;

class InsightsView : public QWidget {
    Q_OBJECT

  public:
    struct Services {
        // Local wall-clock time: "Today".
        std::function<LocalDateTime()> now;
        // What the share dialog needs besides the data (its `now` is taken from above when left empty).
        ShareDialog::Services share;
    };

    // Windows this wide or narrower stack the two chart cards in one column.
    static constexpr int kStackedWindowWidth = 1179;

    InsightsView(const Localization& localization, Services services, QWidget* parent = nullptr);
    ~InsightsView() override;

    // The share dialog is an overlay of this layer (the shell's, over the whole window); until one is
    // given it sits in a layer of the page's own.
    void setDialogLayer(DialogLayer* layer);

    void setData(const AppData& data);
    void setAnchor(LocalDateTime anchor);

    int rangeWeeks() const { return rangeWeeks_; }
    void setRangeWeeks(int weeks);
    const DetailSelection& selection() const { return selection_; }
    void select(const DetailSelection& selection);
    const InsightsSummary& summary() const { return summary_; }
    LocalDateTime anchor() const { return anchor_; }
    bool isStacked() const { return stacked_; }

    // Opens the share dialog on the anchor's week, in the interface's language.
    void openShare();
    ShareDialog* shareDialog() const { return share_; }

    charts::ColumnChart* columnChart() const { return columns_; }
    charts::LineChart* lineChart() const { return lines_; }
    charts::BarChart* barChart() const { return bars_; }
    InsightsRecordList* recordList() const { return records_; }

  signals:
    // Week navigation: the shell keeps the anchor and hands it back with setAnchor.
    void anchorChanged(calmora::domain::LocalDateTime anchor);

  protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void recompute();
    void refreshSummary();
    void refreshSelection();
    void refreshDetailsSelector();
    void retranslate();
    void updateStacked();
    QString rangeName(int weeks) const;
    QString text(std::string_view key) const;

    const Localization& loc_;
    Services services_;
    AppData data_;
    LocalDateTime anchor_{};
    int rangeWeeks_ = 1;
    DetailSelection selection_;
    InsightsSummary summary_;
    bool stacked_ = false;
    // The page was left: it starts again when it shows next.
    bool leftPage_ = false;
    QPointer<QWidget> watchedWindow_;

    QLabel* intro_;
    QLabel* rangeLabel_;
    QPushButton* shareButton_;
    QWidget* rangeTabs_;
    QButtonGroup* ranges_;
    IconButton* previous_;
    QPushButton* today_;
    IconButton* next_;

    struct Figure {
        QWidget* card;
        QLabel* value;
        QLabel* caption;
        QLabel* hint;
    };
    std::array<Figure, 3> figures_{};

    QBoxLayout* chartsLayout_;
    // A chart card: title, hint and unit over a stack of its chart(s) and its empty state.
    struct ChartCard {
        QWidget* card;
        QVBoxLayout* layout;
        QLabel* title;
        QLabel* hint;
        QLabel* unit;
        QStackedWidget* stack;
        QWidget* empty;
        QLabel* emptyTitle;
        QLabel* emptyHint;
    };
    ChartCard chartCard(const QString& name, int chartHeight);
    ChartCard rhythm_{};
    charts::ColumnChart* columns_;
    charts::LineChart* lines_;
    ChartCard balance_{};
    charts::BarChart* bars_;
    QWidget* categoryRow_;
    std::array<QPushButton*, 3> categoryButtons_{};
    QWidget* reflectionLine_;
    QLabel* reflection_;

    QLabel* sourceLabel_;
    QLabel* detailsTitle_;
    QLabel* viewDetailsLabel_;
    QComboBox* detailsSelector_;
    InsightsRecordList* records_;
    QLabel* noRecords_;

    DialogLayer* ownDialogs_ = nullptr;
    QPointer<ShareDialog> share_;
};

} // namespace calmora::ui
