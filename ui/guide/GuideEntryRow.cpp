// The settings entry of a guide (see GuideEntryRow.h).
#include "ui/guide/GuideEntryRow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/i18n/Localization.h"
#include "ui/widgets/Theme.h"
#include "ui/widgets/fonts.h"

#include "ui/domain_names.h"

namespace calmora::ui {

GuideEntryRow::GuideEntryRow(const Localization& localization, const GuideDefinition& definition,
                             QWidget* parent)
    : QWidget(parent), loc_(localization), definition_(definition) {
    setObjectName(QStringLiteral("guideEntryRow"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("guideEntryTitle"));
    title_->setTextFormat(Qt::PlainText);
    title_->setFont(textFont(theme::kTextBody, QFont::Bold));
    progress_ = new QLabel(this);
    progress_->setObjectName(QStringLiteral("guideEntryProgress"));
    progress_->setTextFormat(Qt::PlainText);
    progress_->setFont(textFont(theme::kTextSmall));
    progress_->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::kMuted)));
    texts->addWidget(title_);
    texts->addWidget(progress_);
    row->addLayout(texts, 1);
    action_ = new QPushButton(this);
    action_->setObjectName(QStringLiteral("guideEntryAction"));
    action_->setProperty("role", QStringLiteral("secondary"));
    action_->setCursor(Qt::PointingHandCursor);
    row->addWidget(action_, 0, Qt::AlignVCenter);

    connect(action_, &QPushButton::clicked, this,
            [this] { emit openRequested(QString::fromStdString(definition_.id)); });
    connect(&loc_, &Localization::languageChanged, this, &GuideEntryRow::retranslate);
    retranslate();
}

void GuideEntryRow::setGuideState(const GuideState& state) {
    state_ = state;
    retranslate();
}

void GuideEntryRow::retranslate() {
    const GuideEntry entry = guideEntry(state_, definition_);
    title_->setText(loc_.text(entry.titleKey, "guides"));
    const QString status = loc_.text(statusKey(entry.progress.status), "common");
    progress_->setText(loc_.text("guideProgress", "settings",
                                 {{"status", status.toStdString()},
                                  {"handled", entry.progress.handled},
                                  {"total", entry.progress.total}}));
    action_->setText(loc_.text(entry.actionKey, "settings"));
    action_->setAccessibleDescription(title_->text());
}

} // namespace calmora::ui
