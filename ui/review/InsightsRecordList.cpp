// The record list of the insights page (see InsightsRecordList.h).
#include "ui/review/InsightsRecordList.h"

#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QStyledItemDelegate>

#include "ui/widgets/Theme.h"
#include "ui/widgets/focus_ring.h"
#include "ui/widgets/fonts.h"

#include "ui/domain_names.h"

namespace calmora::ui {

namespace {

// Paints each record as a rounded card: a dot, a title above a muted line, and the source
// right-aligned. It never calls the base paint, so the style draws no selection or hover look for
// the items.
class RecordDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        // Half the gap between the columns comes off each: the left one's right side, the right one's left.
        const qreal half = InsightsRecordList::kColumnGap / 2.0;
        // Cells sit on a grid half the viewport wide, so only cells in the left column start near
        // x = 0. For example, with half = 6, a cell at x 0 is treated as left and a cell at x 300
        // as right.
        const bool leftColumn = option.rect.left() < half;
        // The 0.5 insets put the 1 px pen on pixel centres. The bottom gives up 8.5 px, leaving a
        // gap between rows: a 66 px cell gives a box about 57 px tall.
        const QRectF box =
            QRectF(option.rect)
                .adjusted(leftColumn ? 0.5 : half + 0.5, 0.5, leftColumn ? -half - 0.5 : -0.5, -8.5);
        // The accent ring and its thicker pen appear only when the item has focus and
        // showsFocusRing allows a ring for this widget.
        const bool focused = (option.state & QStyle::State_HasFocus) && showsFocusRing(option.widget);
        p->setPen(QPen(focused ? theme::kAccent : theme::kBorder, focused ? 1.5 : 1));
        p->setBrush(theme::kSidebar);
        p->drawRoundedRect(box, 12, 12);

        const QColor dot = index.data(InsightsRecordModel::DotRole).value<QColor>();
        p->setPen(Qt::NoPen);
        p->setBrush(dot);
        p->drawEllipse(QPointF(box.left() + 18, box.center().y()), 4.5, 4.5);

        const QString source = index.data(InsightsRecordModel::SourceRole).toString();
        const QFont sourceFont = textFont(theme::kTextSmall);
        const QFontMetricsF sourceMetrics(sourceFont);
        // The source keeps at most two fifths of the row; the title takes what is left.
        const qreal sourceWidth = std::min(sourceMetrics.horizontalAdvance(source) + 1, box.width() * 0.4);
        const qreal textLeft = box.left() + 34;
        const qreal sourceLeft = box.right() - 14 - sourceWidth;
        const qreal textWidth = std::max<qreal>(0, sourceLeft - 12 - textLeft);

        const QFont titleFont = textFont(theme::kTextBody, QFont::DemiBold);
        const QFont lineFont = textFont(theme::kTextSmall);
        const qreal titleHeight = QFontMetricsF(titleFont).height();
        const qreal lineHeight = QFontMetricsF(lineFont).height();
        // Centres the two-line block in the box vertically: title height, a 2 px gap, then line
        // height.
        const qreal top = box.center().y() - (titleHeight + 2 + lineHeight) / 2;
        p->setFont(titleFont);
        p->setPen(theme::kInk);
        const QString title = index.data(Qt::DisplayRole).toString();
        p->drawText(QRectF(textLeft, top, textWidth, titleHeight), Qt::AlignLeft | Qt::AlignVCenter,
                    QFontMetricsF(titleFont).elidedText(title, Qt::ElideRight, textWidth));
        p->setFont(lineFont);
        p->setPen(theme::kMuted);
        const QString line = index.data(InsightsRecordModel::LineRole).toString();
        p->drawText(QRectF(textLeft, top + titleHeight + 2, textWidth, lineHeight),
                    Qt::AlignLeft | Qt::AlignVCenter,
                    QFontMetricsF(lineFont).elidedText(line, Qt::ElideRight, textWidth));
        p->setFont(sourceFont);
        p->drawText(QRectF(sourceLeft, box.top(), sourceWidth, box.height()),
                    Qt::AlignRight | Qt::AlignVCenter,
                    sourceMetrics.elidedText(source, Qt::ElideRight, sourceWidth));
        // Undoes the pen, brush, font and render-hint changes made since save, so the next item
        // paints from the view's state.
        p->restore();
    }

    // Every row reports the same fixed height and takes its width from the option; the grid size
    // set in fitHeight decides the actual cell width.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        return {option.rect.width(), InsightsRecordList::kRowHeight};
    }
};

} // namespace

// A full reset rather than row inserts, so attached views drop every item and read rowCount and
// data again.
void InsightsRecordModel::setRows(std::vector<InsightsRecordRow> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

int InsightsRecordModel::rowCount(const QModelIndex& parent) const {
    // A flat list: only the invisible root has children.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant InsightsRecordModel::data(const QModelIndex& index, int role) const {
    // Rejects rows past the end, for example an index kept across a setRows call that shrank the
    // list.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const InsightsRecordRow& row = rows_[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return row.title;
    case Qt::AccessibleTextRole:
        // Screen readers hear all three texts in one string: "title, line, source".
        return row.title + QStringLiteral(", ") + row.line + QStringLiteral(", ") + row.source;
    case Qt::ToolTipRole:
        return row.title;
    case LineRole:
        return row.line;
    case SourceRole:
        return row.source;
    case DotRole:
        return row.dot;
    default:
        return {};
    }
}

InsightsRecordList::InsightsRecordList(QWidget* parent) : QListView(parent) {
    setObjectName(QStringLiteral("insightsRecords"));
    // The model is a child of the list and is destroyed with it.
    model_ = new InsightsRecordModel(this);
    setModel(model_);
    setItemDelegate(new RecordDelegate(this));
    // Left-to-right flow with wrapping, together with the half-width grid from fitHeight, lays
    // records out as two columns filled row by row: records 0 and 1 on the first row, 2 and 3 on
    // the next.
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    // Uniform sizes let the view ask for one sizeHint and use it for every item, rather than
    // calling it once per record.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Both scroll bars are off: fitHeight makes the list tall enough for all its rows, and the
    // page around it scrolls.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setMouseTracking(false);
    viewport()->setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    // A fixed vertical policy, so layouts keep the height fitHeight sets.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void InsightsRecordList::setRows(std::vector<InsightsRecordRow> rows) {
    model_->setRows(std::move(rows));
    fitHeight();
}

QSize InsightsRecordList::sizeHint() const {
    // Two records per row, rounded up: 5 records make 3 rows, and 3 × 66 = 198 px.
    const int rows = (model_->rowCount() + 1) / 2;
    return {QListView::sizeHint().width(), rows * kRowHeight};
}

void InsightsRecordList::fitHeight() {
    // The height comes from the row count, and the grid width comes from the current viewport. For
    // example, a viewport 600 px wide gives columns of 299, so two cells take 598 px. std::max
    // keeps the grid at least 1 px wide in a tiny viewport.
    setFixedHeight(sizeHint().height());
    // A row wraps once its next cell would reach the viewport's last pixel, so two cells must stay short of
    // the full width.
    const int column = std::max(1, (viewport()->width() - 2) / 2);
    setGridSize(QSize(column, kRowHeight));
}

void InsightsRecordList::resizeEvent(QResizeEvent* event) {
    // The base resize runs first so that fitHeight reads the viewport's new width.
    QListView::resizeEvent(event);
    fitHeight();
}

} // namespace calmora::ui
