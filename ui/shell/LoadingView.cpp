// Loading view layout.
#include "ui/shell/LoadingView.h"

#include <QAccessible>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/widgets/IconView.h"
#include "ui/widgets/Theme.h"
#include "ui/widgets/fonts.h"

#include "ui/domain_names.h"

namespace calmora::ui {

LoadingView::LoadingView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("loadingView"));
    auto* layout = new QVBoxLayout(this);
    // 96 px above and below, with no side margins, so the leaf and text sit well below the top of
    // the page area.
    layout->setContentsMargins(0, 96, 0, 96);
    layout->setSpacing(14);
    auto* leaf = new IconView(IconKind::Leaf, 26, theme::kAccent, this);
    leaf->setDisc(theme::kAccentSoft, 15);
    layout->addWidget(leaf, 0, Qt::AlignHCenter);
    text_ = new QLabel(this);
    text_->setObjectName(QStringLiteral("loadingText"));
    text_->setTextFormat(Qt::PlainText);
    text_->setAlignment(Qt::AlignHCenter);
    text_->setFont(textFont(theme::kTextLarge));
    layout->addWidget(text_);
    // The trailing stretch takes the spare height, keeping the leaf and text near the top instead
    // of spread apart.
    layout->addStretch(1);
}

void LoadingView::setText(const QString& text) {
    text_->setText(text);
    // The accessible name follows the label, so assistive technology reads the same loading line.
    setAccessibleName(text);
}

QString LoadingView::text() const {
    return text_->text();
}

} // namespace calmora::ui
