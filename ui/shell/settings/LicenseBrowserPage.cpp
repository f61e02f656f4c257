// Licence browser: loading off the GUI thread, the painted list rows and the detail pane.
#include "ui/shell/settings/LicenseBrowserPage.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTextEdit>
#include <QThreadPool>
#include <QtMath>
#include <algorithm>

#include "ui/i18n/Localization.h"
#include "ui/widgets/Theme.h"
#include "ui/widgets/announce.h"
#include "ui/widgets/focus_ring.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/plain_label.h"
#include "ui/widgets/style.h"

#include "ui/domain_names.h"

namespace calmora::ui {

namespace {

// The narrowest the list pane may become when the panes are side by side.
constexpr int kListMinWidth = 240;
// Caps the list pane's height when the panes are stacked, leaving the rest of the height to the
// detail pane.
constexpr int kStackedListMaxHeight = 260;
constexpr int kTextBoxMaxHeight = 430;
// Every row has this height, and with uniform item sizes the view uses it for all rows.
constexpr int kRowHeight = 56;

// Item data roles above Qt::UserRole that carry each component's fields from applySearch to the
// delegate.
enum Role { EcosystemRole = Qt::UserRole + 1, VersionRole, ExpressionRole, IdRole };

// The std::string is read as UTF-8.
QString q(const std::string& text) {
    return QString::fromStdString(text);
}

QFont smallCaps(int size) {
    QFont font = textFont(size, QFont::DemiBold);
    font.setCapitalization(QFont::SmallCaps);
    // Adds 0.4 px of spacing between letters.
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
    return font;
}

// One component per row: name, ecosystem in small capitals and the version on the first line, the licence
// expression on the second; the shown component's row is tinted and carries the accent bar on its left.
class LicenseRowDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        // Rows are the view's full width and a fixed height.
        return {option.rect.width(), kRowHeight};
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        const QRect r = option.rect;
        const bool current = option.state & QStyle::State_Selected;
        if (current) {
            p->fillRect(r, theme::kAccentSoft);
            // The accent bar is 3 px wide and inset 6 px at top and bottom, so on a 56 px row it
            // is 44 px tall.
            p->fillRect(QRect(r.left(), r.top() + 6, 3, r.height() - 12), theme::kAccent);
        } else if (option.state & QStyle::State_MouseOver) {
            p->fillRect(r, theme::kSurfaceMuted);
        }
        if ((option.state & QStyle::State_HasFocus) && showsFocusRing(option.widget)) {
            p->setPen(QPen(theme::kAccentLine, 1));
            // The half-pixel inset puts the 1 px line on the row's outermost pixels rather than
            // straddling its edge.
            p->drawRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5));
        }

        // Insets of 16, 9, 14 and 9 px leave 38 px of height on a 56 px row, which is split into
        // two 19 px lines below.
        const QRect inner = r.adjusted(16, 9, -14, -9);
        const QString version = index.data(VersionRole).toString();
        const QFont figures = figureFont(theme::kTextSmall);
        const int versionWidth = QFontMetrics(figures).horizontalAdvance(version);
        const QString ecosystem = index.data(EcosystemRole).toString();
        const QFont eco = smallCaps(theme::kTextSmall - 1);
        const int ecoWidth = QFontMetrics(eco).horizontalAdvance(ecosystem);

        const int lineHeight = inner.height() / 2;
        const QRect top(inner.left(), inner.top(), inner.width(), lineHeight);
        const QFont nameFont = textFont(theme::kTextBody - 1, QFont::DemiBold);
        // The name gets what remains after the version, the ecosystem and 20 px of gaps, never
        // below 0. With a width of 300, a 40 px version and a 50 px ecosystem it has 190 px, and
        // anything longer is cut off with an ellipsis.
        const int nameSpace = qMax(0, top.width() - versionWidth - ecoWidth - 20);
        const QString name = QFontMetrics(nameFont).elidedText(index.data(Qt::DisplayRole).toString(),
                                                               Qt::ElideRight, nameSpace);
        p->setFont(nameFont);
        p->setPen(theme::kInk);
        p->drawText(top, Qt::AlignLeft | Qt::AlignVCenter, name);
        // The ecosystem starts 8 px after the name as actually drawn, possibly shortened, rather
        // than in a fixed column.
        const int nameWidth = QFontMetrics(nameFont).horizontalAdvance(name);
        p->setFont(eco);
        p->setPen(theme::kMuted);
        p->drawText(QRect(top.left() + nameWidth + 8, top.top(), ecoWidth + 2, top.height()),
                    Qt::AlignLeft | Qt::AlignVCenter, ecosystem);
        // The version is right-aligned on the same top line and keeps the muted pen set for the
        // ecosystem.
        p->setFont(figures);
        p->drawText(top, Qt::AlignRight | Qt::AlignVCenter, version);

        const QRect bottom(inner.left(), inner.top() + lineHeight, inner.width(),
                           inner.height() - lineHeight);
        const QFont exprFont = textFont(theme::kTextSmall);
        p->setFont(exprFont);
        // The expression is shortened to the full inner width.
        p->drawText(bottom, Qt::AlignLeft | Qt::AlignVCenter,
                    QFontMetrics(exprFont).elidedText(index.data(ExpressionRole).toString(), Qt::ElideRight,
                                                      bottom.width()));
        // Restores the font, pen and render hint for the next row.
        p->restore();
    }
};

// A notice or licence text: preformatted, wrapped, exactly as tall as its text up to 430 px, then
// scrolling inside.
class LicenseTextBox : public QTextEdit {
  public:
    LicenseTextBox(const QString& text, QWidget* parent) : QTextEdit(parent) {
        setObjectName(QStringLiteral("licenseText"));
        setReadOnly(true);
        setAcceptRichText(false);
        setLineWrapMode(QTextEdit::WidgetWidth);
        // Breaks at word boundaries where it can and anywhere otherwise, so long unbroken strings
        // wrap instead of needing the horizontal scroll bar, which is switched off.
        setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        setFont(figureFont(theme::kTextSmall));
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setPlainText(text);
        // The fixed vertical policy makes the height set by fitHeight the height the layout gives
        // the box.
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Refits each time the layout reports a new document size while layout proceeds.
        connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
                [this](const QSizeF& size) { fitHeight(size.height()); });
        // The first fit uses whatever size the document has so far.
        fitHeight(document()->size().height());
    }

  private:
    // The document is laid out bit by bit after it is shown; a text whose lines alone, unwrapped, fill the
    // box takes the full height at once, so the pane does not first draw it squeezed.
    void fitHeight(qreal documentHeight) {
        // The chrome is the frame on both sides plus the top and bottom content margins.
        const int chrome = 2 * frameWidth() + contentsMargins().top() + contentsMargins().bottom();
        // An estimate from the paragraph count alone: 20 blocks at 18 px line spacing give 360 px
        // before any wrapping.
        const qreal unwrapped = (document()->blockCount()) * QFontMetricsF(font()).lineSpacing();
        // If the layout has reached 200 px, the estimate is 360 px and the chrome is 2 px, the box
        // is fixed at 362 px; 40 such blocks would give 722 px, which is capped at 430, and the
        // text then scrolls inside.
        setFixedHeight(qMin(kTextBoxMaxHeight, qCeil(std::max(documentHeight, unwrapped)) + chrome));
    }
};

// The bordered panel of the loading and failed states.
QWidget* statusPanel(QWidget* parent, QVBoxLayout** layout) {
    // The holder puts the panel at the top with a stretch below it, and hands the panel's layout
    // back through the layout pointer, which must not be null.
    auto* holder = new QWidget(parent);
    auto* outer = new QVBoxLayout(holder);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* panel = new QWidget(holder);
    // The object name is also how the constructor finds the failure panel again to mark it as an
    // error.
    panel->setObjectName(QStringLiteral("licenseStatusPanel"));
    panel->setAttribute(Qt::WA_StyledBackground);
    *layout = new QVBoxLayout(panel);
    (*layout)->setContentsMargins(24, 22, 24, 22);
    (*layout)->setSpacing(6);
    outer->addWidget(panel);
    outer->addStretch(1);
    return holder;
}

} // namespace

// Reads the catalogue from a Qt resource path. If the file cannot be opened, the result is an
// error message carrying Qt's reason; otherwise it is the whole file as a std::string.
std::expected<std::string, std::string> readBundledLicenseCatalogue() {
    QFile file(QStringLiteral(":/licenses/catalogue.json"));
    if (!file.open(QIODevice::ReadOnly))
        return std::unexpected("the licence catalogue is not part of this program: " +
                               file.errorString().toStdString());
    return file.readAll().toStdString();
}

LicenseBrowserPage::LicenseBrowserPage(const Localization& localization, CatalogueReader reader,
                                       QWidget* parent)
    : QWidget(parent), loc_(localization) {
    setObjectName(QStringLiteral("licenseBrowserPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The stack pages are loading at index 0, failure at 1, and the browser added after a
    // successful load; loading, added first, shows until deliver switches.
    states_ = new QStackedWidget(this);
    layout->addWidget(states_);

    QVBoxLayout* panel = nullptr;
    QWidget* loading = statusPanel(states_, &panel);
    loadingText_ = plainLabel("licenseLoadingText", loading);
    panel->addWidget(loadingText_);
    states_->addWidget(loading);

    QWidget* failure = statusPanel(states_, &panel);
    // Found by the object name set in statusPanel, so only the failure panel carries the error
    // style.
    setStyleProperty(failure->findChild<QWidget*>(QStringLiteral("licenseStatusPanel")), "error", true);
    failedTitle_ = plainLabel("licenseFailedTitle", failure);
    failedTitle_->setFont(textFont(theme::kTextLarge, QFont::DemiBold));
    failedTitle_->setWordWrap(true);
    panel->addWidget(failedTitle_);
    failedCopy_ = plainLabel("licenseFailedCopy", failure);
    failedCopy_->setWordWrap(true);
    panel->addWidget(failedCopy_);
    states_->addWidget(failure);

    connect(&loc_, &Localization::languageChanged, this, &LicenseBrowserPage::retranslate);
    // Before loading finishes only the loading and failure texts exist; retranslate returns before
    // the browser texts.
    retranslate();

    // Read and parse on a worker; the result comes back through the event loop to the GUI thread, where
    // it is dropped if the page has gone in the meantime.
    std::weak_ptr<bool> alive = alive_;
    // done captures this but calls deliver only while the weak pointer still locks and the flag is
    // still true.
    auto done = [this, alive](std::expected<LicenseCatalogue, std::string> catalogue) {
        if (auto a = alive.lock(); a && *a)
            deliver(std::move(catalogue));
    };
    // The reader and parseLicenseCatalogue run on a pool thread, so neither may touch widgets.
    QThreadPool::globalInstance()->start([reader = std::move(reader), done = std::move(done)]() mutable {
        // A missing reader becomes an error message in place of the text.
        auto text = reader ? reader() : std::unexpected(std::string("no catalogue reader"));
        std::expected<LicenseCatalogue, std::string> parsed =
            text ? parseLicenseCatalogue(*text) : std::unexpected(std::move(text.error()));
        // Queued on qApp, the GUI thread, so done never runs at the same time as the destructor.
        QMetaObject::invokeMethod(
            qApp, [done = std::move(done), parsed = std::move(parsed)]() mutable { done(std::move(parsed)); },
            Qt::QueuedConnection);
    });
}

// Clearing the flag marks the page as gone, and done then drops any queued result that arrives
// later.
LicenseBrowserPage::~LicenseBrowserPage() {
    *alive_ = false;
}

void LicenseBrowserPage::deliver(std::expected<LicenseCatalogue, std::string> catalogue) {
    // On failure the page shows the panel at index 1, raises an alert and emits loadFinished; the
    // browser is never built.
    if (!catalogue) {
        failed_ = true;
        states_->setCurrentIndex(1);
        announceAlert(failedTitle_);
        emit loadFinished();
        return;
    }
    catalogue_ = std::move(*catalogue);
    // The first package is preselected, or an empty id when the catalogue has none, in which case
    // no component is shown.
    selectedId_ = catalogue_->packages.empty() ? std::string() : catalogue_->packages.front().id;
    buildBrowser();
    states_->setCurrentWidget(browser_);
    // Fills the list and the detail pane for the current search text.
    applySearch();
    // loadFinished is emitted for both outcomes, after the page shows its final state.
    emit loadFinished();
}

void LicenseBrowserPage::buildBrowser() {
    // Built only once, after a successful load.
    browser_ = new QWidget(states_);
    browser_->setObjectName(QStringLiteral("licenseBrowser"));
    auto* layout = new QVBoxLayout(browser_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    searchLabel_ = plainLabel("licenseSearchLabel", browser_);
    searchLabel_->setFont(textFont(theme::kTextBody - 1, QFont::DemiBold));
    layout->addWidget(searchLabel_);
    search_ = new QLineEdit(browser_);
    search_->setObjectName(QStringLiteral("licenseSearchField"));
    search_->setMaximumWidth(560);
    search_->setClearButtonEnabled(true);
    search_->addAction(makeIcon(IconKind::Search, theme::kFaint, 16), QLineEdit::LeadingPosition);
    // The buddy lets the label's mnemonic move focus to the search field.
    searchLabel_->setBuddy(search_);
    layout->addWidget(search_);
    layout->addSpacing(8);

    auto* frame = new QWidget(browser_);
    frame->setObjectName(QStringLiteral("licenseFrame"));
    frame->setAttribute(Qt::WA_StyledBackground);
    // A QBoxLayout whose direction can change, so setStacked can switch the panes between side by
    // side and one above the other.
    panes_ = new QBoxLayout(QBoxLayout::LeftToRight, frame);
    // The 1 px margins leave the frame's edge visible around the panes.
    panes_->setContentsMargins(1, 1, 1, 1);
    panes_->setSpacing(0);

    listPane_ = new QWidget(frame);
    listPane_->setObjectName(QStringLiteral("licenseListPane"));
    listPane_->setAttribute(Qt::WA_StyledBackground);
    listPane_->setMinimumWidth(kListMinWidth);
    auto* listLayout = new QVBoxLayout(listPane_);
    listLayout->setContentsMargins(0, 14, 0, 6);
    listLayout->setSpacing(6);
    listLabel_ = plainLabel("licenseListLabel", listPane_);
    listLabel_->setFont(smallCaps(theme::kTextSmall));
    listLabel_->setContentsMargins(16, 0, 16, 0);
    listLayout->addWidget(listLabel_);
    list_ = new QListWidget(listPane_);
    list_->setObjectName(QStringLiteral("licenseList"));
    list_->setItemDelegate(new LicenseRowDelegate(list_));
    list_->setFrameShape(QFrame::NoFrame);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list_->setUniformItemSizes(true);
    // Mouse tracking plus WA_Hover on the viewport make the delegate receive State_MouseOver.
    list_->setMouseTracking(true);
    list_->viewport()->setAttribute(Qt::WA_Hover);
    listLayout->addWidget(list_, 1);
    noResults_ = plainLabel("licenseNoResults", listPane_);
    noResults_->setWordWrap(true);
    noResults_->setContentsMargins(16, 8, 16, 8);
    noResults_->hide();
    listLayout->addWidget(noResults_);
    listLayout->addStretch(0);
    // Side by side, the list and detail panes share spare width in the ratio 72 to 155.
    panes_->addWidget(listPane_, 72);

    detail_ = new QScrollArea(frame);
    detail_->setObjectName(QStringLiteral("licenseDetail"));
    detail_->setFrameShape(QFrame::NoFrame);
    detail_->setWidgetResizable(true);
    detail_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Created without a parent; setWidget below hands it to the scroll area.
    detailBody_ = new QWidget;
    detailBody_->setObjectName(QStringLiteral("licenseDetailBody"));
    detailLayout_ = new QVBoxLayout(detailBody_);
    detailLayout_->setContentsMargins(24, 20, 20, 24);
    detailLayout_->setSpacing(12);
    // The body is never shorter than its content: texts laid out after the first showing grow it (and
    // its scroll range) rather than overlap what follows them.
    detailLayout_->setSizeConstraint(QLayout::SetMinimumSize);
    detail_->setWidget(detailBody_);
    panes_->addWidget(detail_, 155);
    layout->addWidget(frame, 1);

    states_->addWidget(browser_);
    connect(search_, &QLineEdit::textChanged, this, &LicenseBrowserPage::applySearch);
    auto choose = [this](int row) {
        // Ignores -1 (no current row) and any index past the listed components.
        if (row < 0 || row >= static_cast<int>(listed_.size()))
            return;
        selectedId_ = listed_[row].id;
        showComponent();
    };
    // currentRowChanged covers keyboard moves; rows changed from code are set under a signal
    // blocker and do not arrive here.
    connect(list_, &QListWidget::currentRowChanged, this, choose);
    // A search may have made a row current without choosing it; choosing that row changes no current row.
    connect(list_, &QListWidget::itemClicked, this,
            [this, choose](QListWidgetItem* item) { choose(list_->row(item)); });
    // Activation, such as pressing Enter, chooses the row as well.
    connect(list_, &QListWidget::itemActivated, this,
            [this, choose](QListWidgetItem* item) { choose(list_->row(item)); });
    // Now that browser_ exists, this fills the browser texts and builds the detail pane.
    retranslate();
    // window() returns the page itself when it has no enclosing window, so only a real enclosing
    // window sets the first layout direction.
    if (QWidget* w = window(); w && w != this)
        setStacked(w->width() <= kStackedMaxWindowWidth);
}

void LicenseBrowserPage::applySearch() {
    // listed_ holds the filtered components, and list row i always stands for listed_[i].
    listed_ = filterComponents(*catalogue_, search_->text().toStdString());
    // Blocked so that clearing and refilling the list does not emit currentRowChanged and choose a
    // row by accident.
    const QSignalBlocker quiet(list_);
    list_->clear();
    for (const auto& component : listed_) {
        auto* item = new QListWidgetItem(q(component.name), list_);
        item->setData(EcosystemRole, q(component.ecosystem));
        item->setData(VersionRole, q(component.version));
        item->setData(ExpressionRole, q(component.licenseExpression));
        item->setData(IdRole, q(component.id));
        // The accessible description carries the same fields the delegate paints.
        item->setData(Qt::AccessibleDescriptionRole,
                      q(component.ecosystem + " " + component.version + " · " + component.licenseExpression));
    }
    list_->setVisible(!listed_.empty());
    noResults_->setVisible(listed_.empty());
    // Picks the current row and the detail for selectedId_ within the new list.
    showComponent();
}

void LicenseBrowserPage::showComponent() {
    // When shownComponent returns null, no row is current and the detail pane is left empty.
    const LicensedComponent* shown = shownComponent(listed_, selectedId_);
    const QString id = shown ? q(shown->id) : QString();
    {
        const QSignalBlocker quiet(list_);
        int row = -1;
        // Finds the row of the shown component in listed_, or keeps -1 when there is none.
        for (std::size_t i = 0; shown && i < listed_.size(); ++i)
            if (listed_[i].id == shown->id)
                row = static_cast<int>(i);
        list_->setCurrentRow(row);
    }
    // Keeps the built detail and its scroll position when the same component is still shown, for
    // example after a search narrows the list but keeps it; on the first call the layout is empty,
    // so the detail is built.
    if (id == shownId_ && detailLayout_->count() > 0)
        return;
    shownId_ = id;
    // Takes every item, widgets and the previous stretch alike, until the layout is empty.
    while (QLayoutItem* item = detailLayout_->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // Gone from view now, not only when the deletion comes round.
            w->hide();
            w->deleteLater();
        }
        // The layout item is deleted now; its widget goes later through deleteLater.
        delete item;
    }
    if (shown)
        fillDetail(*shown);
    // The stretch keeps the content at the top, and it also leaves the layout non-empty when
    // nothing is shown.
    detailLayout_->addStretch(1);
    // A newly shown component starts scrolled to its top.
    detail_->verticalScrollBar()->setValue(0);
    announceStatus(detailBody_);
}

// Adds the header with the ecosystem above the name and a version badge at the top right, the
// field grid, and then one heading and text box for each notice and licence text.
void LicenseBrowserPage::fillDetail(const LicensedComponent& component) {
    auto* header = new QWidget(detailBody_);
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(0, 0, 0, 4);
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    QLabel* ecosystem = plainLabel("licenseEcosystem", header);
    ecosystem->setFont(smallCaps(theme::kTextSmall));
    ecosystem->setText(q(component.ecosystem));
    names->addWidget(ecosystem);
    QLabel* name = plainLabel("licenseName", header);
    name->setFont(titleFont(theme::kTitleModal - 2));
    name->setWordWrap(true);
    name->setText(q(component.name));
    names->addWidget(name);
    headerLayout->addLayout(names, 1);
    QLabel* version = plainLabel("licenseVersionBadge", header);
    version->setFont(figureFont(theme::kTextSmall));
    version->setText(q(component.version));
    headerLayout->addWidget(version, 0, Qt::AlignTop);
    detailLayout_->addWidget(header);

    auto* fields = new QWidget(detailBody_);
    auto* grid = new QGridLayout(fields);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(18);
    grid->setVerticalSpacing(6);
    // Column 1, the values, takes the extra width, so the field names stay in a narrow column.
    grid->setColumnStretch(1, 1);
    // Each call appends a row below the existing ones: the field name on the left, a wrapped,
    // selectable value on the right.
    auto addField = [&](const char* key, const std::string& value, const char* valueName) {
        const int row = grid->rowCount();
        QLabel* label = plainLabel("licenseFieldName", fields);
        label->setText(loc_.text(key, "settings"));
        grid->addWidget(label, row, 0, Qt::AlignTop);
        QLabel* text = plainLabel(valueName, fields);
        text->setWordWrap(true);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        text->setText(q(value));
        grid->addWidget(text, row, 1);
    };
    addField("licenseExpression", component.licenseExpression, "licenseExpressionValue");
    // The source row appears only when the component has a source.
    if (!component.source.empty())
        addField("licenseSource", component.source, "licenseSourceValue");
    detailLayout_->addWidget(fields);

    auto addText = [&](const QString& heading, const QString& spdx, const std::string& text) {
        auto* head = new QWidget(detailBody_);
        auto* headLayout = new QHBoxLayout(head);
        headLayout->setContentsMargins(0, 10, 0, 0);
        QLabel* title = plainLabel("licenseTextHeading", head);
        title->setFont(textFont(theme::kTextBody, QFont::DemiBold));
        title->setWordWrap(true);
        title->setText(heading);
        headLayout->addWidget(title, 1);
        if (!spdx.isEmpty()) {
            QLabel* id = plainLabel("licenseSpdx", head);
            id->setFont(figureFont(theme::kTextSmall));
            id->setText(spdx);
            headLayout->addWidget(id, 0, Qt::AlignTop);
        }
        detailLayout_->addWidget(head);
        detailLayout_->addWidget(new LicenseTextBox(q(text), detailBody_));
    };
    // Notices come first, each under the same generic heading, followed by the licence texts in
    // the order licenseTextsOf returns them.
    for (const auto& notice : component.notices)
        addText(loc_.text("licenseNotice", "settings"), QString(), notice);
    for (const LicenseText* text : licenseTextsOf(*catalogue_, component))
        addText(q(text->name), q(text->spdx), text->text);
}

void LicenseBrowserPage::setStacked(bool stacked) {
    // Does nothing before the browser exists (panes_ is null) or when the mode is unchanged.
    if (!panes_ || stacked == stacked_)
        return;
    stacked_ = stacked;
    panes_->setDirection(stacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    // Stacked, the list gets no stretch and at most 260 px of height, and the detail pane takes
    // the rest; side by side, the 72 to 155 ratio returns.
    panes_->setStretchFactor(listPane_, stacked ? 0 : 72);
    panes_->setStretchFactor(detail_, stacked ? 1 : 155);
    listPane_->setMaximumHeight(stacked ? kStackedListMaxHeight : QWIDGETSIZE_MAX);
    // The "stacked" property lets the style sheet restyle the list pane in each mode.
    setStyleProperty(listPane_, "stacked", stacked);
}

void LicenseBrowserPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    QWidget* w = window();
    // The filter moves with the page when it lands in another window, so only the current window's
    // resizes count.
    if (w != watchedWindow_) {
        if (watchedWindow_)
            watchedWindow_->removeEventFilter(this);
        watchedWindow_ = w;
        if (w)
            w->installEventFilter(this);
    }
    // The mode is checked again on each showing, since the window may have been resized while the
    // page was hidden.
    if (w)
        setStacked(w->width() <= kStackedMaxWindowWidth);
    // While the catalogue is still loading and has not failed, the loading text is announced each
    // time the page shows.
    if (!loaded() && !failed_)
        announceStatus(loadingText_);
}

bool LicenseBrowserPage::eventFilter(QObject* watched, QEvent* event) {
    // A window width at or below kStackedMaxWindowWidth stacks the panes.
    if (watched == watchedWindow_ && event->type() == QEvent::Resize)
        setStacked(watchedWindow_->width() <= kStackedMaxWindowWidth);
    // The event is passed on, not swallowed.
    return QWidget::eventFilter(watched, event);
}

void LicenseBrowserPage::retranslate() {
    loadingText_->setText(loc_.text("licenseLoading", "settings"));
    failedTitle_->setText(loc_.text("licenseLoadFailed", "settings"));
    failedCopy_->setText(loc_.text("licenseLoadFailedCopy", "settings"));
    setAccessibleName(loc_.text("thirdPartyLicenses", "settings"));
    // Before the load only the status texts exist.
    if (!browser_)
        return;
    searchLabel_->setText(loc_.text("licenseSearch", "settings"));
    search_->setPlaceholderText(loc_.text("licenseSearchPlaceholder", "settings"));
    search_->setAccessibleName(loc_.text("licenseSearch", "settings"));
    listLabel_->setText(loc_.text("licenseComponents", "settings"));
    list_->setAccessibleName(loc_.text("licenseComponents", "settings"));
    noResults_->setText(loc_.text("licenseNoResults", "settings"));
    // The detail pane's headings are texts too.
    if (catalogue_) {
        // Clearing shownId_ defeats the same-id early return in showComponent, so the detail is
        // rebuilt in the new language and scrolls back to its top.
        shownId_.clear();
        showComponent();
    }
}

} // namespace calmora::ui
