// The share dialog's preview: the card drawn by the same painter as the saved PNG, at 80 % (smaller only
// when the dialog has less room), or the dialog's empty text while nothing can be shared.
#pragma once

#include <optional>

#include <QPixmap>
#include <QStringList>
#include <QWidget>

#include "domain/review/share_card.h"

#include "ui/domain_names.h"

namespace calmora::ui {

class SharePreview : public QWidget {
    Q_OBJECT

  public:
    static constexpr qreal kScale = 0.8;

    explicit SharePreview(QWidget* parent = nullptr);

    // The card to show, or none and the text that stands in for it.
    void setCard(std::optional<ShareCardContent> content, const QString& emptyText);
    const std::optional<ShareCardContent>& card() const { return content_; }

    // The card's scale and the stage it is drawn on, for the current size.
    qreal scale() const;
    QRectF stage() const;
    // Every text the card drew the last time it was painted.
    const QStringList& drawnTexts() const { return drawn_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    std::optional<ShareCardContent> content_;
    QString emptyText_;
    QPixmap cache_;
    QStringList drawn_;
};

} // namespace calmora::ui
