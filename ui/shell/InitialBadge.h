// The round profile initial: the avatar button in the top bar and the circle beside the sidebar's name.
#pragma once

#include <QAbstractButton>

#include "ui/domain_names.h"

namespace calmora::ui {

class InitialBadge : public QAbstractButton {
    Q_OBJECT

  public:
    // A passive badge takes no focus and no clicks; the name button beside it does the work.
    InitialBadge(int diameter, bool interactive, QWidget* parent = nullptr);

    void setInitial(const QString& initial);
    QString initial() const { return initial_; }

    QSize sizeHint() const override { return {diameter_, diameter_}; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString initial_;
    int diameter_;
};

} // namespace calmora::ui
