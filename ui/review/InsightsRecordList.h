// The records behind the insights page's selection, in two columns: a dot coloured by type, the title, the
// date · start · minutes line, and on the right the record's source (project, "Focus" or category). A list
// view over a small model, so a range with hundreds of records costs one painted row per visible record
// and screen readers still get one item per record. It never scrolls itself: it is as tall as its rows and
// the page scrolls.
#pragma once

#include <vector>

#include <QAbstractListModel>
#include <QColor>
#include <QListView>

#include "ui/domain_names.h"

namespace calmora::ui {

struct InsightsRecordRow {
    QString title;
    QString line;   // date · start · "25 minutes"
    QString source; // project name, "Unlinked project", "Focus" or the category name
    QColor dot;
};

class InsightsRecordModel : public QAbstractListModel {
    Q_OBJECT

  public:
    enum Role { LineRole = Qt::UserRole + 1, SourceRole, DotRole };

    using QAbstractListModel::QAbstractListModel;
    void setRows(std::vector<InsightsRecordRow> rows);
    const std::vector<InsightsRecordRow>& rows() const { return rows_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

  private:
    std::vector<InsightsRecordRow> rows_;
};

class InsightsRecordList : public QListView {
    Q_OBJECT

  public:
    static constexpr int kRowHeight = 66;
    static constexpr int kColumnGap = 12;

    explicit InsightsRecordList(QWidget* parent = nullptr);

    void setRows(std::vector<InsightsRecordRow> rows);
    InsightsRecordModel* records() const { return model_; }

    QSize sizeHint() const override;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void fitHeight();

    InsightsRecordModel* model_;
};

} // namespace calmora::ui
