// The view that stands in for a page while something loads: a leaf and one line of text.
#pragma once

#include <QWidget>

class QLabel;

#include "ui/domain_names.h"

namespace calmora::ui {

class LoadingView : public QWidget {
    Q_OBJECT

  public:
    explicit LoadingView(QWidget* parent = nullptr);

    // Callers pass the text of their key ("loadingSchedule" of calendar, "loading" of insights).
    void setText(const QString& text);
    QString text() const;

  private:
    QLabel* text_;
};

} // namespace calmora::ui
