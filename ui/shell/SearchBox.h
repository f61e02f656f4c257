// The top bar's event search: a round "Search" button that opens a 250 px field, and the results panel
// that hangs under it while a query is typed (at most six results, or "No matching events").
#pragma once

#include <QList>
#include <QWidget>

#include "ui/shell/shell_types.h"

class QLineEdit;
class QVBoxLayout;
class QLabel;

#include "ui/domain_names.h"

namespace calmora::ui {

class IconButton;
class Localization;

class SearchBox : public QWidget {
    Q_OBJECT

  public:
    // The results panel is a child of `panelHost` so that it can hang over the content below the bar.
    SearchBox(const Localization& localization, QWidget* panelHost, QWidget* parent = nullptr);

    void setOpen(bool open);
    void setQuery(const QString& query);
    void setResults(const QList<SearchResultItem>& results);

    QWidget* panel() const { return panel_; }
    QLineEdit* field() const { return field_; }
    IconButton* toggleButton() const { return toggle_; }

    static constexpr int kMaxResults = 6;
    static constexpr int kOpenWidth = 250;

  signals:
    void toggleRequested();
    void queryEdited(const QString& query);
    void resultChosen(const calmora::ui::SearchResultItem& item);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void retranslate();
    void rebuildResults();
    void placePanel();
    // Down from the field enters the results; Up and Down walk them, Up from the first returns.
    bool moveThroughResults(QWidget* from, int key);

    const Localization& loc_;
    IconButton* toggle_;
    QLineEdit* field_;
    QWidget* panel_;
    QVBoxLayout* panelLayout_;
    QList<SearchResultItem> results_;
    // What was last read out about the results, so a rebuild with the same outcome stays quiet.
    QString announced_;
    bool open_ = false;
};

} // namespace calmora::ui
