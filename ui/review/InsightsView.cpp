// The insights page (see InsightsView.h).
#include "ui/review/InsightsView.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QHideEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTimer>

#include "domain/review/review_numbers.h"
#include "domain/time/dates.h"
#include "ui/i18n/Localization.h"
#include "ui/review/InsightsRecordList.h"
#include "ui/review/insights_charts.h"
#include "ui/widgets/DialogLayer.h"
#include "ui/widgets/IconButton.h"
#include "ui/widgets/IconView.h"
#include "ui/widgets/Theme.h"
#include "ui/widgets/accessible_role.h"
#include "ui/widgets/announce.h"
#include "ui/widgets/charts/BarChart.h"
#include "ui/widgets/charts/ColumnChart.h"
#include "ui/widgets/charts/LineChart.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/style.h"

#include "ui/domain_names.h"

namespace calmora::ui {

namespace {

// Fixed heights for the two chart stacks. The empty state shares the stack, so switching between a
// chart and the empty state does not change the card's height.
constexpr int kRhythmChartHeight = 228;
constexpr int kBalanceChartHeight = 172;
constexpr int kChartCardMinHeight = 320;
// The balance card never shrinks below this width, side by side or stacked.
constexpr int kBalanceMinWidth = 330;
// The item-data role in the details selector's model that holds each entry's
// DetailSelection::text(). Headings carry no value in it.
constexpr int kSelectionRole = Qt::UserRole + 1;

// Every label made here is plain text, so translations and event titles are never parsed as rich
// text. A given role is stored as a "role" dynamic property that style sheet selectors can match.
QLabel* label(const QString& objectName, const QFont& font, QWidget* parent, const char* role = nullptr) {
    auto* l = new QLabel(parent);
    if (!objectName.isEmpty())
        l->setObjectName(objectName);
    l->setTextFormat(Qt::PlainText);
    l->setFont(font);
    if (role)
        l->setProperty("role", QString::fromLatin1(role));
    return l;
}

// WA_StyledBackground makes a plain QWidget paint the background its style sheet rule gives it.
QWidget* card(const QString& objectName, QWidget* parent) {
    auto* w = new QWidget(parent);
    w->setObjectName(objectName);
    w->setProperty("role", QStringLiteral("card"));
    w->setAttribute(Qt::WA_StyledBackground);
    return w;
}

// A small round dot of a category's colour, as the icon of its button.
QIcon dotIcon(const QColor& colour) {
    // Draws the dot into two pixmaps, at device pixel ratios 1 and 2, so the icon stays sharp on
    // high-density screens. Each pixmap is 14×10 logical pixels, with an 8 px dot at the left,
    // leaving space before the button text.
    QIcon icon;
    for (qreal ratio : {1.0, 2.0}) {
        QPixmap pixmap(QSize(14, 10) * ratio);
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawEllipse(QRectF(0, 1, 8, 8));
        // Painting must end before the pixmap is handed to the icon.
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

// Builds four rows: intro with controls, three figures, two chart cards and details. It then wires
// the signals and fills in texts and numbers once through retranslate and recompute.
InsightsView::InsightsView(const Localization& localization, Services services, QWidget* parent)
    : QWidget(parent), loc_(localization), services_(std::move(services)) {
    setObjectName(QStringLiteral("insightsView"));
    // The share dialog's clock falls back to the page's own clock when none was given.
    if (!services_.share.now)
        services_.share.now = services_.now;
    // With no clock at all, the anchor stays a default-constructed LocalDateTime, and the Today
    // button does nothing.
    anchor_ = services_.now ? services_.now() : LocalDateTime{};

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(18);

    // 1. Intro row: the principle on the left, the controls on the right.
    auto* introRow = new QHBoxLayout;
    introRow->setSpacing(18);
    auto* introBox = new QWidget(this);
    introBox->setObjectName(QStringLiteral("insightsIntro"));
    introBox->setAttribute(Qt::WA_StyledBackground);
    auto* introLayout = new QHBoxLayout(introBox);
    introLayout->setContentsMargins(16, 12, 18, 12);
    introLayout->setSpacing(12);
    auto* introIcon = new IconView(IconKind::ColumnChart, 18, theme::kAccent, introBox);
    introIcon->setDisc(theme::kAccentSoft, 8);
    introLayout->addWidget(introIcon, 0, Qt::AlignVCenter);
    intro_ = label(QStringLiteral("insightsIntroText"), textFont(13), introBox);
    intro_->setWordWrap(true);
    introLayout->addWidget(intro_, 1);
    introRow->addWidget(introBox, 1);

    auto* controls = new QVBoxLayout;
    controls->setSpacing(10);
    auto* controlsTop = new QHBoxLayout;
    controlsTop->setSpacing(12);
    controlsTop->addStretch(1);
    rangeLabel_ = label(QStringLiteral("insightsRangeLabel"), textFont(13, QFont::DemiBold), this);
    controlsTop->addWidget(rangeLabel_);
    shareButton_ = new QPushButton(this);
    shareButton_->setObjectName(QStringLiteral("insightsShare"));
    shareButton_->setProperty("role", QStringLiteral("primary"));
    shareButton_->setCursor(Qt::PointingHandCursor);
    shareButton_->setIcon(makeIcon(IconKind::Share, theme::kOnAccent, 16));
    controlsTop->addWidget(shareButton_);
    controls->addLayout(controlsTop);

    auto* controlsBottom = new QHBoxLayout;
    controlsBottom->setSpacing(10);
    controlsBottom->addStretch(1);
    rangeTabs_ = new QWidget(this);
    rangeTabs_->setObjectName(QStringLiteral("insightsRangeTabs"));
    rangeTabs_->setAttribute(Qt::WA_StyledBackground);
    auto* tabs = new QHBoxLayout(rangeTabs_);
    tabs->setContentsMargins(3, 3, 3, 3);
    tabs->setSpacing(2);
    ranges_ = new QButtonGroup(this);
    // One checkable tab per range. Its id in the button group is its week count, so
    // ranges_->button(weeks) finds it and idClicked passes the week count straight to
    // setRangeWeeks.
    for (int weeks : kInsightsRanges) {
        auto* tab = new QPushButton(rangeTabs_);
        tab->setObjectName(QStringLiteral("insightsRange%1").arg(weeks));
        tab->setCheckable(true);
        // The tabs are exposed as radio buttons, since a QButtonGroup is exclusive by default and
        // keeps one checked.
        setAccessibleButtonRole(tab, QAccessible::RadioButton);
        tab->setCursor(Qt::PointingHandCursor);
        tab->setFont(textFont(13));
        ranges_->addButton(tab, weeks);
        tabs->addWidget(tab);
    }
    controlsBottom->addWidget(rangeTabs_);
    previous_ = new IconButton(IconKind::ChevronLeft, this);
    previous_->setObjectName(QStringLiteral("insightsPreviousWeek"));
    previous_->setDiameter(36);
    today_ = new QPushButton(this);
    today_->setObjectName(QStringLiteral("insightsToday"));
    today_->setCursor(Qt::PointingHandCursor);
    next_ = new IconButton(IconKind::ChevronRight, this);
    next_->setObjectName(QStringLiteral("insightsNextWeek"));
    next_->setDiameter(36);
    auto* nav = new QHBoxLayout;
    nav->setSpacing(6);
    nav->addWidget(previous_);
    nav->addWidget(today_);
    nav->addWidget(next_);
    controlsBottom->addLayout(nav);
    controls->addLayout(controlsBottom);
    introRow->addLayout(controls);
    root->addLayout(introRow);

    // 2. The three figures.
    auto* figuresRow = new QHBoxLayout;
    figuresRow->setSpacing(16);
    const std::array<IconKind, 3> figureIcons{IconKind::Clock, IconKind::Leaf, IconKind::ColumnChart};
    const std::array<const char*, 3> figureNames{"insightsFocusFigure", "insightsLifeFigure",
                                                 "insightsAverageFigure"};
    // The figures are indexed 0 focus, 1 life and 2 average; refreshSummary and retranslate
    // address them by these indices.
    for (std::size_t i = 0; i < figures_.size(); ++i) {
        Figure& f = figures_[i];
        f.card = card(QString::fromLatin1(figureNames[i]), this);
        auto* layout = new QVBoxLayout(f.card);
        layout->setContentsMargins(20, 16, 20, 16);
        layout->setSpacing(4);
        auto* top = new QHBoxLayout;
        top->setSpacing(10);
        auto* icon = new IconView(figureIcons[i], 16, theme::kAccent, f.card);
        icon->setDisc(theme::kAccentSoft, 7);
        top->addWidget(icon);
        f.caption = label({}, textFont(13, QFont::DemiBold), f.card, "caption");
        f.caption->setWordWrap(true);
        top->addWidget(f.caption, 1);
        layout->addLayout(top);
        layout->addSpacing(4);
        f.value = label({}, figureFont(32, QFont::Medium), f.card);
        f.value->setObjectName(QString::fromLatin1(figureNames[i]) + QStringLiteral("Value"));
        layout->addWidget(f.value);
        f.hint = label({}, textFont(theme::kTextSmall), f.card, "hint");
        f.hint->setWordWrap(true);
        layout->addWidget(f.hint);
        figuresRow->addWidget(f.card, 1);
    }
    // The onboarding guide's spotlight finds these.
    figures_[0].card->setProperty("guideTarget", QStringLiteral("focus-insight"));
    figures_[1].card->setProperty("guideTarget", QStringLiteral("life-insight"));
    root->addLayout(figuresRow);

    // 3. The chart cards: side by side, or stacked in narrow windows.
    chartsLayout_ = new QBoxLayout(QBoxLayout::LeftToRight);
    chartsLayout_->setSpacing(16);
    rhythm_ = chartCard(QStringLiteral("insightsRhythm"), kRhythmChartHeight);
    // chartCard has already added the empty state. Inserting at 0 and 1 puts the columns and lines
    // before it, but refreshSummary picks pages by widget, not by index.
    columns_ = new charts::ColumnChart(rhythm_.stack);
    columns_->setObjectName(QStringLiteral("insightsColumnChart"));
    lines_ = new charts::LineChart(rhythm_.stack);
    lines_->setObjectName(QStringLiteral("insightsLineChart"));
    rhythm_.stack->insertWidget(0, columns_);
    rhythm_.stack->insertWidget(1, lines_);
    rhythm_.layout->addStretch(1);
    // The stretch factors 125 and 90 share spare width between the rhythm and balance cards in
    // that ratio when they sit side by side.
    chartsLayout_->addWidget(rhythm_.card, 125);

    balance_ = chartCard(QStringLiteral("insightsBalance"), kBalanceChartHeight);
    balance_.card->setMinimumWidth(kBalanceMinWidth);
    bars_ = new charts::BarChart(balance_.stack);
    bars_->setObjectName(QStringLiteral("insightsBarChart"));
    balance_.stack->insertWidget(0, bars_);
    auto* balance = balance_.layout;

    categoryRow_ = new QWidget(balance_.card);
    categoryRow_->setObjectName(QStringLiteral("insightsCategories"));
    auto* categories = new QHBoxLayout(categoryRow_);
    categories->setContentsMargins(0, 0, 0, 0);
    categories->setSpacing(8);
    // Buttons follow kLifeCategories' order, so button i and bar index i both mean
    // kLifeCategories[i]. refreshSummary labels button i from s.categories[i].
    for (std::size_t i = 0; i < kLifeCategories.size(); ++i) {
        const EventType category = kLifeCategories[i];
        auto* b = new QPushButton(categoryRow_);
        b->setObjectName(
            QStringLiteral("insightsCategory_%1").arg(QLatin1String(domain::toString(category).data())));
        b->setProperty("role", QStringLiteral("category"));
        b->setCheckable(true);
        setAccessibleButtonRole(b, QAccessible::RadioButton);
        b->setCursor(Qt::PointingHandCursor);
        b->setIcon(dotIcon(insightsTypeColour(category)));
        b->setIconSize(QSize(14, 10));
        b->setFont(textFont(13));
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        categoryButtons_[i] = b;
        categories->addWidget(b);
        // A click always selects that category for the details, even when its button is already
        // checked; refreshSelection then sets every button's checked state.
        connect(b, &QPushButton::clicked, this,
                [this, category] { select(DetailSelection::ofCategory(category)); });
    }
    balance->addWidget(categoryRow_);

    reflectionLine_ = new QWidget(balance_.card);
    reflectionLine_->setObjectName(QStringLiteral("insightsReflectionLine"));
    reflectionLine_->setAttribute(Qt::WA_StyledBackground);
    reflectionLine_->setProperty("guideTarget", QStringLiteral("whitespace-insight"));
    auto* reflectionLayout = new QHBoxLayout(reflectionLine_);
    reflectionLayout->setContentsMargins(12, 10, 12, 10);
    reflectionLayout->setSpacing(10);
    reflectionLayout->addWidget(new IconView(IconKind::Sparkles, 16, theme::kAccent, reflectionLine_), 0,
                                Qt::AlignTop);
    reflection_ = label(QStringLiteral("insightsReflection"), textFont(13), reflectionLine_);
    reflection_->setWordWrap(true);
    reflectionLayout->addWidget(reflection_, 1);
    balance->addWidget(reflectionLine_);
    balance->addStretch(1);
    chartsLayout_->addWidget(balance_.card, 90);
    root->addLayout(chartsLayout_);

    // 4. Details.
    auto* details = card(QStringLiteral("insightsDetails"), this);
    auto* detailsLayout = new QVBoxLayout(details);
    detailsLayout->setContentsMargins(20, 18, 20, 12);
    detailsLayout->setSpacing(14);
    auto* detailsHeader = new QHBoxLayout;
    detailsHeader->setSpacing(12);
    auto* detailsTitles = new QVBoxLayout;
    detailsTitles->setSpacing(3);
    sourceLabel_ = label({}, textFont(theme::kTextSmall), details, "eyebrow");
    detailsTitle_ =
        label(QStringLiteral("insightsDetailsTitle"), textFont(theme::kTextLarge, QFont::DemiBold), details);
    detailsTitles->addWidget(sourceLabel_);
    detailsTitles->addWidget(detailsTitle_);
    detailsHeader->addLayout(detailsTitles, 1);
    viewDetailsLabel_ = label({}, textFont(theme::kTextSmall), details, "hint");
    detailsHeader->addWidget(viewDetailsLabel_, 0, Qt::AlignVCenter);
    detailsSelector_ = new QComboBox(details);
    detailsSelector_->setObjectName(QStringLiteral("insightsDetailsSelector"));
    detailsSelector_->setModel(new QStandardItemModel(detailsSelector_));
    detailsSelector_->setMinimumWidth(220);
    detailsSelector_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    viewDetailsLabel_->setBuddy(detailsSelector_);
    detailsHeader->addWidget(detailsSelector_, 0, Qt::AlignVCenter);
    detailsLayout->addLayout(detailsHeader);
    // The records list and the noRecords_ label take turns: refreshSelection shows exactly one of
    // them.
    records_ = new InsightsRecordList(details);
    detailsLayout->addWidget(records_);
    noRecords_ = label(QStringLiteral("insightsNoRecords"), textFont(13), details);
    noRecords_->setAlignment(Qt::AlignHCenter);
    noRecords_->setContentsMargins(0, 18, 0, 24);
    detailsLayout->addWidget(noRecords_);
    root->addWidget(details);
    root->addStretch(1);

    // Wiring.
    connect(ranges_, &QButtonGroup::idClicked, this, &InsightsView::setRangeWeeks);
    // The anchor's calendar date at local midnight, a week earlier or later.
    auto weekFromAnchor = [this](int days) {
        // Flooring to days drops the time of day, so Previous and Next land on midnight seven days
        // away: an anchor on Wednesday at 15:30 goes to the Wednesday before at 00:00. The page
        // does not move itself; it emits anchorChanged and waits for setAnchor.
        return addDaysToDate(LocalDateTime(std::chrono::floor<std::chrono::days>(anchor_)), days);
    };
    connect(previous_, &QAbstractButton::clicked, this,
            [this, weekFromAnchor] { emit anchorChanged(weekFromAnchor(-7)); });
    connect(next_, &QAbstractButton::clicked, this,
            [this, weekFromAnchor] { emit anchorChanged(weekFromAnchor(7)); });
    connect(today_, &QAbstractButton::clicked, this, [this] {
        if (services_.now)
            emit anchorChanged(services_.now());
    });
    connect(shareButton_, &QAbstractButton::clicked, this, &InsightsView::openShare);
    // Chart indices map onto summary_.points; any index outside them, such as a negative one, is
    // ignored.
    connect(columns_, &charts::ChartView::activated, this, [this](int index) {
        if (index >= 0 && index < static_cast<int>(summary_.points.size()))
            select(DetailSelection::period(summary_.points[static_cast<std::size_t>(index)].key));
    });
    connect(lines_, &charts::ChartView::activated, this, [this](int index) {
        if (index >= 0 && index < static_cast<int>(summary_.points.size()))
            select(DetailSelection::period(summary_.points[static_cast<std::size_t>(index)].key));
    });
    connect(bars_, &charts::ChartView::activated, this, [this](int index) {
        if (index >= 0 && index < static_cast<int>(kLifeCategories.size()))
            select(DetailSelection::ofCategory(kLifeCategories[static_cast<std::size_t>(index)]));
    });
    // activated fires only when the user chooses, not when refreshSelection calls setCurrentIndex,
    // so refreshing does not feed back into select. If the entry's text does not parse, nothing
    // happens.
    connect(detailsSelector_, &QComboBox::activated, this, [this](int index) {
        const auto chosen = DetailSelection::parse(
            detailsSelector_->itemData(index, kSelectionRole).toString().toStdString());
        if (chosen)
            select(*chosen);
    });
    // Texts are set before numbers are recomputed, because summarizeRange takes the language and
    // translator, and refreshSummary builds its count-dependent labels with them.
    connect(&loc_, &Localization::languageChanged, this, [this] {
        retranslate();
        recompute();
    });

    retranslate();
    recompute();
}

InsightsView::~InsightsView() {
    // The dialog lives in the shell's layer, not among the page's children; the page may go while the
    // window is being taken down, so the dialog goes once that is over.
    if (share_ && !isAncestorOf(share_))
        share_->deleteLater();
}

// A null layer is ignored. A share dialog that already exists moves into the given layer, and any
// dialog created later goes there too, through ownDialogs_.
void InsightsView::setDialogLayer(DialogLayer* layer) {
    if (!layer)
        return;
    if (share_)
        layer->addOverlay(share_);
    ownDialogs_ = layer;
}

// Builds a card with the title and hint on the left and the unit at the top right. Under them sits
// a fixed-height stack whose page so far is the empty state; callers insert their charts into it.
InsightsView::ChartCard InsightsView::chartCard(const QString& name, int chartHeight) {
    ChartCard c;
    c.card = card(name + QStringLiteral("Card"), this);
    c.card->setMinimumHeight(kChartCardMinHeight);
    c.layout = new QVBoxLayout(c.card);
    c.layout->setContentsMargins(20, 18, 20, 16);
    c.layout->setSpacing(12);
    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(3);
    c.title = label({}, textFont(theme::kTextLarge, QFont::DemiBold), c.card);
    c.hint = label({}, textFont(theme::kTextSmall), c.card, "hint");
    c.hint->setWordWrap(true);
    titles->addWidget(c.title);
    titles->addWidget(c.hint);
    header->addLayout(titles, 1);
    c.unit = label({}, textFont(theme::kTextSmall), c.card, "unit");
    header->addWidget(c.unit, 0, Qt::AlignTop);
    c.layout->addLayout(header);

    c.stack = new QStackedWidget(c.card);
    c.stack->setFixedHeight(chartHeight);
    // The empty state stands in for the chart: a title and, smaller, a hint.
    c.empty = new QWidget(c.stack);
    c.empty->setObjectName(name + QStringLiteral("Empty"));
    auto* empty = new QVBoxLayout(c.empty);
    empty->setContentsMargins(24, 0, 24, 0);
    empty->setSpacing(6);
    empty->addStretch(1);
    c.emptyTitle = label({}, textFont(theme::kTextLarge, QFont::DemiBold), c.empty);
    c.emptyHint = label({}, textFont(13), c.empty, "hint");
    for (QLabel* l : {c.emptyTitle, c.emptyHint}) {
        l->setAlignment(Qt::AlignHCenter);
        l->setWordWrap(true);
        empty->addWidget(l);
    }
    empty->addStretch(1);
    c.stack->addWidget(c.empty);
    c.layout->addWidget(c.stack);
    return c;
}

// Looks up keys in the "insights" section of the localization.
QString InsightsView::text(std::string_view key) const {
    return loc_.text(key, "insights");
}

QString InsightsView::rangeName(int weeks) const {
    // One week reads as "thisWeek"; any other count uses "recentWeeks" with the count filled in,
    // for example 4.
    return weeks == 1 ? text("thisWeek") : loc_.text("recentWeeks", "insights", {{"count", weeks}});
}

void InsightsView::setData(const AppData& data) {
    data_ = data;
    // The selection stays: new records may join it, but the user's choice holds.
    recompute();
    // An open share dialog follows the new data; a hidden one is given data_ again by openShare
    // when it next opens.
    if (share_ && share_->isVisible())
        share_->setData(data_);
}

void InsightsView::setAnchor(LocalDateTime anchor) {
    // An unchanged anchor returns early, so the selection is not reset.
    if (anchor == anchor_)
        return;
    anchor_ = anchor;
    // A new anchor, like a new range in setRangeWeeks, changes which periods exist, so the
    // selection goes back to all records.
    selection_ = DetailSelection::all();
    recompute();
}

void InsightsView::setRangeWeeks(int weeks) {
    if (!isInsightsRange(weeks))
        return;
    // The tab is checked even when the range is unchanged, so a caller passing the current range
    // still sees the right tab.
    ranges_->button(weeks)->setChecked(true);
    if (weeks == rangeWeeks_)
        return;
    rangeWeeks_ = weeks;
    selection_ = DetailSelection::all();
    recompute();
}

// Only the details part refreshes here; the summary and the charts stay as they are.
void InsightsView::select(const DetailSelection& selection) {
    selection_ = selection;
    refreshSelection();
    // The records list changed below the chart the user is on: say how many it holds now.
    announceStatus(records_->isVisible() ? static_cast<QWidget*>(records_) : noRecords_);
}

void InsightsView::openShare() {
    // Created lazily on first open. If setDialogLayer never gave a layer, the page makes its own
    // DialogLayer as a child.
    if (!share_) {
        share_ = new ShareDialog(loc_, services_.share);
        if (!ownDialogs_)
            ownDialogs_ = new DialogLayer(this);
        ownDialogs_->addOverlay(share_);
    }
    // The card is in Simplified Chinese only when that is the interface language; every other
    // language gets English.
    const Language card =
        loc_.language() == Language::SimplifiedChinese ? Language::SimplifiedChinese : Language::English;
    share_->open(data_, anchor_, card);
}

// The order matters. The summary comes first. The selector is rebuilt next, since it lists
// summary_.points. refreshSelection runs last, because it looks up the current entry in the
// selector and filters records from summary_.
void InsightsView::recompute() {
    summary_ = summarizeRange(data_.events, anchor_, rangeWeeks_, loc_.language(), loc_.translator());
    refreshSummary();
    refreshDetailsSelector();
    refreshSelection();
}

void InsightsView::refreshSummary() {
    const InsightsSummary& s = summary_;
    // Keeps the checked tab in step with rangeWeeks_, including after showEvent has reset it.
    ranges_->button(rangeWeeks_)->setChecked(true);
    const QString range = QString::fromStdString(s.rangeLabel);
    // A by-day summary shows only its range label; other ranges add the range name in front, as
    // "name · label".
    rangeLabel_->setText(s.byDay() ? range : rangeName(rangeWeeks_) + QStringLiteral(" · ") + range);

    figures_[0].value->setText(QString::fromStdString(hoursOneDecimal(s.focusMinutes)));
    figures_[0].hint->setText(loc_.text("completedRecords", "insights", {{"count", s.focusCount}}));
    figures_[1].value->setText(QString::fromStdString(hoursOneDecimal(s.lifeMinutes)));
    figures_[2].value->setText(QString::number(s.focusAverage));
    // Each card's accessible name joins its caption and value, so a screen reader reads "caption:
    // value".
    for (Figure& f : figures_)
        f.card->setAccessibleName(f.caption->text() + QStringLiteral(": ") + f.value->text());

    rhythm_.title->setText(text(s.byDay() ? "weekRhythm" : "trend"));
    // The charts are lists to assistive technology, named as their cards are titled.
    columns_->setAccessibleName(rhythm_.title->text());
    lines_->setAccessibleName(rhythm_.title->text());
    rhythm_.hint->setText(text(s.byDay() ? "clickDay" : "clickWeek"));
    // No events at all shows the empty state. Otherwise a by-day summary uses the column chart,
    // and any other summary uses the line chart.
    if (s.events.empty()) {
        rhythm_.stack->setCurrentWidget(rhythm_.empty);
    } else if (s.byDay()) {
        auto rhythm = rhythmColumns(s, loc_);
        columns_->setColumns(std::move(rhythm.columns), rhythm.average);
        rhythm_.stack->setCurrentWidget(columns_);
    } else {
        lines_->setData(trendLines(s, loc_));
        rhythm_.stack->setCurrentWidget(lines_);
    }

    balance_.unit->setText(rangeName(rangeWeeks_));
    // The balance card shows its empty state whenever there are no life minutes, even if there are
    // focus records.
    if (s.lifeMinutes > 0) {
        bars_->setBars(balanceBars(s, loc_));
        balance_.stack->setCurrentWidget(bars_);
    } else {
        balance_.stack->setCurrentWidget(balance_.empty);
    }
    // Reads s.categories by button index, so it must hold at least as many entries as there are
    // category buttons.
    for (std::size_t i = 0; i < categoryButtons_.size(); ++i) {
        const CategoryTotal& total = s.categories[i];
        categoryButtons_[i]->setText(QString::fromStdString(total.label) + QStringLiteral("  ") +
                                     QString::number(total.percentage) + QStringLiteral("%"));
    }
    // The reflection gives a focus record count only when there are focus minutes; otherwise it
    // uses the "reflectionEmpty" text.
    reflection_->setText(s.focusMinutes > 0
                             ? loc_.text("reflectionHasFocus", "insights", {{"count", s.focusCount}})
                             : text("reflectionEmpty"));
}

// Rebuilds the model in this order: an "all" entry, a heading, one entry per point, another
// heading, then one entry per category, each indented under its heading by two spaces. Clearing
// drops the current index, and refreshSelection sets it again.
void InsightsView::refreshDetailsSelector() {
    auto* model = static_cast<QStandardItemModel*>(detailsSelector_->model());
    model->clear();
    auto entry = [model](const QString& label, const DetailSelection& selection) {
        auto* item = new QStandardItem(label);
        item->setData(QString::fromStdString(selection.text()), kSelectionRole);
        model->appendRow(item);
    };
    // Headings carry no selection data, and with NoItemFlags they can be neither selected nor
    // enabled.
    auto group = [model](const QString& label) {
        // A heading that cannot be chosen.
        auto* item = new QStandardItem(label);
        item->setFlags(Qt::NoItemFlags);
        QFont font = textFont(theme::kTextSmall, QFont::DemiBold);
        item->setFont(font);
        model->appendRow(item);
    };
    const bool byDay = summary_.byDay();
    entry(text(byDay ? "allRecords" : "allRangeRecords"), DetailSelection::all());
    group(text(byDay ? "byDate" : "byWeek"));
    for (const InsightsPoint& point : summary_.points)
        entry(QStringLiteral("  ") + QString::fromStdString(point.rangeLabel),
              DetailSelection::period(point.key));
    group(text("byCategory"));
    for (const CategoryTotal& total : summary_.categories)
        entry(QStringLiteral("  ") + QString::fromStdString(total.label),
              DetailSelection::ofCategory(total.category));
}

void InsightsView::refreshSelection() {
    const bool byDay = summary_.byDay();
    QString title;
    // A period selection gets a generic date or week title; a category selection is titled by its
    // category's text.
    switch (selection_.kind) {
    case DetailSelection::Kind::All:
        title = text(byDay ? "allRecords" : "allRangeRecords");
        break;
    case DetailSelection::Kind::Period:
        title = text(byDay ? "dateRecords" : "weekRecords");
        break;
    case DetailSelection::Kind::Category:
        title = text(domain::toString(selection_.category));
        break;
    }
    detailsTitle_->setText(title);

    // Only the selected category's button is checked; an All or Period selection leaves every
    // button unchecked.
    for (std::size_t i = 0; i < categoryButtons_.size(); ++i)
        categoryButtons_[i]->setChecked(selection_.kind == DetailSelection::Kind::Category &&
                                        selection_.category == kLifeCategories[i]);
    // Matches the entry by the selection's text. A selection missing from the rebuilt list shows
    // entry 0, "all", while selection_ itself is kept.
    const int at = detailsSelector_->findData(QString::fromStdString(selection_.text()), kSelectionRole);
    detailsSelector_->setCurrentIndex(at < 0 ? 0 : at);

    std::vector<InsightsRecordRow> rows;
    for (const EventOccurrence& occurrence : selectDetails(summary_, selection_)) {
        const CalendarEvent& event = *occurrence.event;
        InsightsRecordRow row;
        row.title = QString::fromStdString(event.title);
        // The line reads "date · start · N minutes", with the duration passed through roundHalfUp
        // for the count.
        row.line = QString::fromStdString(occurrence.date) + QStringLiteral(" · ") +
                   QString::fromStdString(event.start) + QStringLiteral(" · ") +
                   loc_.text("durationMinutes", "insights", {{"count", roundHalfUp(event.duration)}});
        row.dot = insightsTypeColour(event.type);
        // The source is worked out as follows. A Focus record with no project shows "focus". One
        // whose project id matches a project in data_.projects, archived ones included, shows that
        // project's name. An id that matches nothing shows "unlinkedProject". Every other type
        // shows its type's text.
        if (event.type == EventType::Focus) {
            if (!event.projectId) {
                row.source = text("focus");
            } else {
                // Archived projects still name their records; a deleted one leaves them unlinked.
                row.source = text("unlinkedProject");
                for (const auto& project : data_.projects)
                    if (project.id == *event.projectId) {
                        row.source = QString::fromStdString(project.name);
                        break;
                    }
            }
        } else {
            row.source = text(domain::toString(event.type));
        }
        rows.push_back(std::move(row));
    }
    // The emptiness and count are taken before rows is moved into the list.
    const bool empty = rows.empty();
    const int count = static_cast<int>(rows.size());
    records_->setRows(std::move(rows));
    records_->setVisible(!empty);
    noRecords_->setVisible(empty);
    // The list's accessible name is the details title plus the localized record count.
    records_->setAccessibleName(title + QStringLiteral(", ") +
                                loc_.text("recordsCount", "insights", {{"count", count}}));
}

// Sets every text that depends only on the language. The count-dependent texts are set by
// refreshSummary, which the languageChanged handler runs next: the range label, the first figure's
// hint, the category buttons and the reflection.
void InsightsView::retranslate() {
    intro_->setText(text("intro"));
    shareButton_->setText(loc_.text("open", "share"));
    rangeTabs_->setAccessibleName(text("range"));
    for (int weeks : kInsightsRanges)
        ranges_->button(weeks)->setText(rangeName(weeks));
    previous_->setLabel(text("previousWeek"));
    today_->setText(text("today"));
    next_->setLabel(text("nextWeek"));
    figures_[0].caption->setText(text("focusHours"));
    figures_[1].caption->setText(text("lifeHours"));
    figures_[1].hint->setText(text("lifeSummary"));
    figures_[2].caption->setText(text("averageFocus"));
    figures_[2].hint->setText(text("averageHint"));
    rhythm_.unit->setText(text("minutes"));
    rhythm_.emptyTitle->setText(text("noData"));
    rhythm_.emptyHint->setText(text("noDataHint"));
    balance_.title->setText(text("distribution"));
    bars_->setAccessibleName(balance_.title->text());
    balance_.hint->setText(text("clickCategory"));
    balance_.emptyTitle->setText(text("noLifeData"));
    balance_.emptyHint->setText(text("noLifeDataHint"));
    categoryRow_->setAccessibleName(text("details"));
    sourceLabel_->setText(text("source"));
    viewDetailsLabel_->setText(text("viewDetails"));
    detailsSelector_->setAccessibleName(text("selectDetails"));
    noRecords_->setText(text("noMatching"));
}

// Tracks the current top-level window. The event filter moves when the page is reparented, and
// none is installed while the page is its own window.
void InsightsView::updateStacked() {
    QWidget* w = window();
    if (w != watchedWindow_) {
        if (watchedWindow_)
            watchedWindow_->removeEventFilter(this);
        watchedWindow_ = w;
        if (w && w != this)
            w->installEventFilter(this);
    }
    // The columns follow the window, not the page: below the minimum page width the page keeps its width
    // and the window cuts it off.
    const bool stacked = w && w->width() <= kStackedWindowWidth;
    // Only crossing kStackedWindowWidth changes the direction; a window exactly that wide stacks,
    // because the test is <=.
    if (stacked == stacked_)
        return;
    stacked_ = stacked;
    chartsLayout_->setDirection(stacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
}

// A parent change may bring a new window, and Show catches the window the page actually appears
// in.
bool InsightsView::event(QEvent* event) {
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show)
        updateStacked();
    return QWidget::event(event);
}

// Every event passes on unchanged; only resizes of the watched window recheck the layout.
bool InsightsView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == watchedWindow_ && event->type() == QEvent::Resize)
        updateStacked();
    return QWidget::eventFilter(watched, event);
}

// Spontaneous hides come from the window system, such as minimising, and keep the page's state.
void InsightsView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Leaving the page (not minimising the window) starts it again at one week, everything selected, when
    // it shows next. Nothing is rebuilt while the hide is still going through the widget tree.
    if (event->spontaneous())
        return;
    // showEvent reads this flag. The deferred call dismisses the share dialog only if the page is
    // still hidden once control returns to the event loop.
    leftPage_ = true;
    QTimer::singleShot(0, this, [this] {
        if (!isVisible() && share_)
            share_->dismiss();
    });
}

void InsightsView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!leftPage_)
        return;
    leftPage_ = false;
    // The share dialog is also dismissed on return, in case it is still showing.
    if (share_)
        share_->dismiss();
    // Recomputes only when the range or the selection differs from one week with all records
    // selected, so an unchanged page does not rebuild its charts.
    if (rangeWeeks_ != 1 || !(selection_ == DetailSelection::all())) {
        rangeWeeks_ = 1;
        selection_ = DetailSelection::all();
        recompute();
    }
}

} // namespace calmora::ui
