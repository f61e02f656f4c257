// Search box and its results panel. The panel lives in the frame so that it is drawn over the content,
// and follows the box whenever either moves or resizes.
#include "ui/shell/SearchBox.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "ui/i18n/Localization.h"
#include "ui/shell/SearchResultButton.h"
#include "ui/widgets/IconButton.h"
#include "ui/widgets/Theme.h"
#include "ui/widgets/announce.h"
#include "ui/widgets/fonts.h"

#include "ui/domain_names.h"

namespace calmora::ui {

// The box is 42 high. The constructor watches the field, the box and the panel host, and ends
// closed, with the field hidden and the box as narrow as the toggle.
SearchBox::SearchBox(const Localization& localization, QWidget* panelHost, QWidget* parent)
    : QWidget(parent), loc_(localization) {
    setObjectName(QStringLiteral("searchBox"));
    setAttribute(Qt::WA_StyledBackground);
    setFixedHeight(42);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    field_ = new QLineEdit(this);
    field_->setObjectName(QStringLiteral("searchField"));
    field_->setProperty("role", QStringLiteral("search"));
    field_->setFont(textFont(theme::kTextBody));
    field_->hide();
    layout->addWidget(field_, 1);
    toggle_ = new IconButton(IconKind::Search, this);
    toggle_->setObjectName(QStringLiteral("searchToggle"));
    toggle_->setDiameter(42);
    layout->addWidget(toggle_);

    // The panel is a child of panelHost rather than of the box; placePanel computes its position
    // in host coordinates.
    panel_ = new QWidget(panelHost);
    panel_->setObjectName(QStringLiteral("searchResults"));
    panel_->setAttribute(Qt::WA_StyledBackground);
    panelLayout_ = new QVBoxLayout(panel_);
    panelLayout_->setContentsMargins(6, 6, 6, 6);
    panelLayout_->setSpacing(2);
    panel_->hide();

    connect(toggle_, &IconButton::clicked, this, &SearchBox::toggleRequested);
    connect(field_, &QLineEdit::textEdited, this, &SearchBox::queryEdited);
    field_->installEventFilter(this);
    installEventFilter(this);
    // Moves and resizes of the host reach eventFilter, which repositions the panel.
    panelHost->installEventFilter(this);
    connect(&loc_, &Localization::languageChanged, this, &SearchBox::retranslate);
    retranslate();
    setOpen(false);
}

void SearchBox::setOpen(bool open) {
    // Opening is true only on a closed-to-open change, so a repeated setOpen(true) does not take
    // focus again.
    const bool opening = open && !open_;
    open_ = open;
    field_->setVisible(open);
    setFixedWidth(open ? kOpenWidth : toggle_->width());
    setProperty("open", open);
    toggle_->setFilled(!open);
    if (opening)
        field_->setFocus(Qt::OtherFocusReason);
    // Rebuilding here means closing hides the panel even while a query and results remain.
    rebuildResults();
}

void SearchBox::setQuery(const QString& query) {
    // setText does not emit textEdited, so a query set from outside never comes back through
    // queryEdited; the comparison also keeps the cursor when the text is unchanged.
    if (field_->text() != query)
        field_->setText(query);
    rebuildResults();
}

void SearchBox::setResults(const QList<SearchResultItem>& results) {
    results_ = results;
    rebuildResults();
}

void SearchBox::rebuildResults() {
    // Later, not now: this often runs inside the click handler of the very button being replaced.
    while (QLayoutItem* item = panelLayout_->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    // The panel shows only while the box is open and the text is non-empty. Otherwise results_ is
    // kept but nothing is built.
    const bool show = open_ && !field_->text().isEmpty();
    if (show) {
        if (results_.isEmpty()) {
            auto* none = new QLabel(loc_.text("noSearchResults", "calendar"), panel_);
            none->setObjectName(QStringLiteral("searchNoResults"));
            none->setTextFormat(Qt::PlainText);
            none->setContentsMargins(10, 10, 10, 10);
            panelLayout_->addWidget(none);
            none->show();
        }
        // Only the first kMaxResults results get buttons, and the count announced below is capped
        // in the same way, not the full size.
        for (qsizetype i = 0; i < results_.size() && i < kMaxResults; ++i) {
            auto* button = new SearchResultButton(results_.at(i), panel_);
            connect(button, &SearchResultButton::clicked, this,
                    [this, item = results_.at(i)] { emit resultChosen(item); });
            panelLayout_->addWidget(button);
            // Each button is filtered so that Up and Down can move between results.
            button->installEventFilter(this);
            // A layout would show it only from the event loop; the panel must be complete now.
            button->show();
        }
    }
    panel_->setVisible(show);
    // placePanel must come after setVisible, because it returns early while the panel is hidden.
    placePanel();
    // The outcome is empty while hidden. It is the "no results" text for an empty list, otherwise
    // the capped count.
    const QString outcome =
        !show ? QString()
        : results_.isEmpty()
            ? loc_.text("noSearchResults", "calendar")
            : loc_.text("searchResultsCount", "calendar",
                        {{"count", static_cast<int>(std::min<qsizetype>(results_.size(), kMaxResults))}});
    panel_->setAccessibleName(show ? outcome : loc_.text("search", "calendar"));
    // The panel is announced only when the outcome text changes. A hidden panel stores the empty
    // outcome, so reopening with the same results announces again.
    if (outcome != announced_) {
        announced_ = outcome;
        if (show)
            announceStatus(panel_);
    }
}

// The focus stops are the field, then the buttons in layout order; Down moves one stop forward and
// Up one back. For example, Up from the field gives a target of -1 and returns false, letting the
// key go through. With no buttons there is only one stop, and false is returned as well.
bool SearchBox::moveThroughResults(QWidget* from, int key) {
    QList<QWidget*> stops{field_};
    for (int i = 0; i < panelLayout_->count(); ++i)
        if (auto* button = qobject_cast<SearchResultButton*>(panelLayout_->itemAt(i)->widget()))
            stops << button;
    const auto at = stops.indexOf(from);
    const auto to = at + (key == Qt::Key_Down ? 1 : -1);
    if (at < 0 || to < 0 || to >= stops.size() || stops.size() < 2)
        return false;
    stops[to]->setFocus(Qt::TabFocusReason);
    return true;
}

void SearchBox::placePanel() {
    if (!panel_->isVisibleTo(panel_->parentWidget()))
        return;
    // adjustSize updates the size hint. The panel is then placed 6 pixels below the box, mapped
    // into host coordinates, at the open width and its hinted height.
    panel_->adjustSize();
    const QPoint topLeft = mapTo(panel_->parentWidget(), QPoint(0, height() + 6));
    panel_->setGeometry(topLeft.x(), topLeft.y(), kOpenWidth, panel_->sizeHint().height());
    // Raising keeps the panel above host children added after it.
    panel_->raise();
}

bool SearchBox::eventFilter(QObject* watched, QEvent* event) {
    // Only unmodified Up and Down are considered, and they are consumed only when focus actually
    // moved.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Down || key->key() == Qt::Key_Up) && key->modifiers() == Qt::NoModifier &&
            moveThroughResults(static_cast<QWidget*>(watched), key->key()))
            return true;
    }
    // The box and the host it hangs in move the panel; the results and the field, watched for their keys,
    // do not (the panel lays them out itself).
    if ((event->type() == QEvent::Resize || event->type() == QEvent::Move) &&
        (watched == this || watched == panel_->parentWidget()))
        placePanel();
    return QWidget::eventFilter(watched, event);
}

void SearchBox::retranslate() {
    toggle_->setLabel(loc_.text("search", "calendar"));
    field_->setPlaceholderText(loc_.text("searchPlaceholder", "calendar"));
    field_->setAccessibleName(loc_.text("search", "calendar"));
    panel_->setAccessibleName(loc_.text("search", "calendar"));
    // Rebuilding refreshes the localized "no results" and count texts, and replaces the panel name
    // set above while the panel is shown.
    rebuildResults();
}

} // namespace calmora::ui
