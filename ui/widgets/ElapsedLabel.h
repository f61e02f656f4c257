// A running time in large figures (the focus timer's elapsed time). Painted by hand: a new value repaints
// this widget alone and keeps its size while the number of characters stays, so a tick never lays out the
// dialog around it. It paints the card surface beneath its figures, so it belongs on a card.
//
// For assistive technology it is a static text whose name is the time shown and whose description says
// what the time is. Qt 6.4 has no live-region attribute, so the nearest it offers stands in for a polite
// live region: every change of the text sends a name-change and a value-change event for this label,
// which a screen reader reads when it is idle, without the focus moving to it.
#pragma once

#include <QWidget>

#include "ui/domain_names.h"

namespace calmora::ui {

class ElapsedLabel : public QWidget {
    Q_OBJECT

  public:
    explicit ElapsedLabel(int pixelSize, QWidget* parent = nullptr);

    void setElapsed(qint64 milliseconds);
    qint64 elapsed() const { return elapsed_; }
    // formatElapsed of the value: "mm:ss", or "h:mm:ss" from an hour on.
    QString text() const { return text_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    qint64 elapsed_ = -1;
    QString text_;
    QFont font_;
};

} // namespace calmora::ui
