// One search result: a type dot, the title (shown literally), and "YYYY-MM-DD · HH:MM" under it.
#pragma once

#include <QAbstractButton>

#include "ui/shell/shell_types.h"

#include "ui/domain_names.h"

namespace calmora::ui {

class SearchResultButton : public QAbstractButton {
    Q_OBJECT

  public:
    SearchResultButton(const SearchResultItem& item, QWidget* parent = nullptr);

    const SearchResultItem& item() const { return item_; }
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString detail() const;

    SearchResultItem item_;
};

} // namespace calmora::ui
