// The day heads of the week grid (see WeekDayHeads.h).
#include "ui/planner/WeekDayHeads.h"

#include <QPainter>

#include "domain/i18n/date_names.h"
#include "domain/planner/week_grid_geometry.h"
#include "ui/i18n/Localization.h"
#include "ui/planner/DayHeadButton.h"
#include "ui/widgets/Theme.h"
#include "ui/widgets/fonts.h"

#include "ui/domain_names.h"

namespace calmora::ui {

WeekDayHeads::WeekDayHeads(const Localization& localization, QWidget* parent)
    : QWidget(parent), loc_(localization) {
    setObjectName(QStringLiteral("weekDayHeads"));
    setFixedHeight(DAY_HEAD_HEIGHT_PX);
    for (int i = 0; i < 7; ++i) {
        auto* head = new DayHeadButton(this);
        head->setObjectName(QStringLiteral("weekDayHead%1").arg(i));
        connect(head, &QAbstractButton::clicked, this, [this, i] { emit dayPressed(i); });
        heads_[static_cast<std::size_t>(i)] = head;
    }
    connect(&localization, &Localization::languageChanged, this, &WeekDayHeads::retranslate);
    retranslate();
}

void WeekDayHeads::setView(std::shared_ptr<const WeekView> view) {
    if (!view)
        return;
    // Every change to the planner brings a new view; the heads change only with the week or the day.
    const bool sameDays = view->dates == view_->dates && view->todayKey == view_->todayKey;
    view_ = std::move(view);
    if (!sameDays)
        retranslate();
}

void WeekDayHeads::retranslate() {
    const QString title = loc_.text("addOnDay", "calendar");
    for (std::size_t i = 0; i < 7; ++i) {
        const std::chrono::year_month_day ymd{view_->dates[i]};
        const QString weekday =
            QString::fromStdString(shortWeekdayName(loc_.language(), std::chrono::weekday{view_->dates[i]}));
        heads_[i]->setDay(weekday, static_cast<int>(static_cast<unsigned>(ymd.day())),
                          !view_->todayKey.empty() && view_->keys[i] == view_->todayKey);
        heads_[i]->setToolTip(title);
        // Read out whole, with the month, and which one is today: "Wed, Mar 12, Today".
        QString name = QString::fromStdString(weekdayMonthDay(loc_.language(), ymd));
        if (heads_[i]->isToday())
            name += QStringLiteral(", ") + loc_.text("today", "calendar");
        heads_[i]->setAccessibleName(name);
        heads_[i]->setAccessibleDescription(title);
    }
}

void WeekDayHeads::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The heads share the grid's width, so its columns are theirs.
    const WeekGridGeometry grid(width(), *view_);
    for (int i = 0; i < 7; ++i) {
        const int left = grid.columnEdge(i);
        heads_[static_cast<std::size_t>(i)]->setGeometry(left, 0, grid.columnEdge(i + 1) - left, height());
    }
}

void WeekDayHeads::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), theme::kSurface);
    p.setPen(theme::kGridLine);
    p.drawLine(0, height() - 1, width(), height() - 1);
}

} // namespace calmora::ui
