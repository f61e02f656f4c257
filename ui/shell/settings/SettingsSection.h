// A section of a settings page: its heading, an optional text under it, a card of rows separated by thin
// lines, and a footer under the card (status lines). Rows are added in order; a later feature adds its
// row to the section it belongs to with addRow.
#pragma once

#include <QWidget>

class QLabel;
class QVBoxLayout;

#include "ui/domain_names.h"

namespace calmora::ui {

class SettingsSection : public QWidget {
    Q_OBJECT

  public:
    explicit SettingsSection(QWidget* parent = nullptr);

    void setHeading(const QString& heading);
    // Hidden while empty.
    void setCopy(const QString& copy);

    // Appends `row` to the card, after a separator when the card already holds a row.
    void addRow(QWidget* row);
    // Puts `row` at `position` among the rows (0 first; past the end appends).
    void insertRow(qsizetype position, QWidget* row);
    // Shows or hides a row together with its separator.
    void setRowVisible(QWidget* row, bool visible);

    QLabel* headingLabel() const { return heading_; }
    QLabel* copyLabel() const { return copy_; }
    QWidget* card() const { return card_; }
    // Under the card.
    QVBoxLayout* footer() const { return footer_; }

  private:
    void syncSeparators();

    QLabel* heading_;
    QLabel* copy_;
    QWidget* card_;
    QVBoxLayout* rows_;
    QVBoxLayout* footer_;
    QList<QWidget*> rowWidgets_;
    QList<QWidget*> separators_;
};

} // namespace calmora::ui
