/*
 * Keeps a tree list in step with the session's history and turns clicks and edits in it into
 * history calls or signals. The history's changed() runs refresh(), which drops, inserts and
 * refills rows; the user's edits come back through onItemChanged(). Writing a cell raises
 * itemChanged just as typing does, so refreshing_ is set around the list's own writes to tell the
 * two apart. A row is tied to its record by the id stored in its name cell, and an id of 0 stands
 * for no row.
 */
#include "tarvoplot/history/sweep_history_widget.h"

#include "tarvoplot/history/sweep_history.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tarvo {

namespace {

// The same role holds different things in two columns: the record's id in NameColumn, the colour
// slot plus one in ColorColumn.
constexpr int IdRole = Qt::UserRole;
constexpr int SwatchSize = 12;

// A null item gives 0, which no record has since ids start at 1. refresh() counts on this when it
// asks for a row past the end.
int IdOf(const QTreeWidgetItem *item) {
    return item ? item->data(SweepHistoryWidget::NameColumn, IdRole).toInt() : 0;
}

QIcon Swatch(const QColor &color) {
    QPixmap pixmap(SwatchSize, SwatchSize);
    pixmap.fill(color);
    QPainter painter(&pixmap);
    painter.setPen(Qt::darkGray);
    // A one-pixel outline covers one pixel more than the width and height given, so 11 by 11 fills
    // pixels 0 to 11 of the 12. With the full size the right and bottom edges would fall outside
    // the pixmap.
    painter.drawRect(0, 0, SwatchSize - 1, SwatchSize - 1);
    return QIcon(pixmap);
}

// Sets a column's text only when it differs: an unchanged cell is left alone.
void SetText(QTreeWidgetItem &item, int column, const QString &text) {
    if (item.text(column) != text)
        item.setText(column, text);
}

// Only the name is edited in place; an item's flags hold for all its columns.
class NameOnlyDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override {
        // refresh() makes the whole row editable; returning no editor here is what keeps the other
        // columns read-only.
        if (index.column() != SweepHistoryWidget::NameColumn)
            return nullptr;
        return QStyledItemDelegate::createEditor(parent, option, index);
    }
};

} // namespace

// The history is held by reference and must outlive the widget. slotColor may be empty, in which
// case the swatches are gray.
SweepHistoryWidget::SweepHistoryWidget(SweepHistory &history,
                                       std::function<QColor(int slot)> slotColor, QWidget *parent)
    : QWidget(parent), history_(history), slotColor_(std::move(slotColor)),
      list_(new QTreeWidget(this)), makeCurrent_(new QPushButton(tr("Make current"), this)),
      save_(new QPushButton(tr("Save..."), this)), remove_(new QPushButton(tr("Remove"), this)) {
    list_->setColumnCount(ColumnCount);
    list_->setHeaderLabels(
        {tr("Show"), QString(), tr("Name"), tr("Time"), tr("Range"), tr("Path"), tr("Points")});
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    // A view does not own its delegate, so the list is made its parent and deletes it.
    list_->setItemDelegate(new NameOnlyDelegate(list_));
    list_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::SelectedClicked);
    list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    list_->header()->setStretchLastSection(false);

    auto *open = new QPushButton(tr("Open..."), this);
    auto *compare = new QPushButton(tr("Compare with..."), this);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *button : {makeCurrent_, save_, open, compare, remove_})
        buttons->addWidget(button);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list_);
    layout->addLayout(buttons);

    // The id is read at the click, not when connecting, and 0 (no row selected) asks for nothing.
    connect(makeCurrent_, &QPushButton::clicked, this, [this] {
        if (const int id = selectedId())
            emit makeCurrentRequested(id);
    });
    connect(save_, &QPushButton::clicked, this, [this] {
        if (const int id = selectedId())
            emit saveRequested(id);
    });
    connect(open, &QPushButton::clicked, this, &SweepHistoryWidget::openRequested);
    connect(compare, &QPushButton::clicked, this, &SweepHistoryWidget::compareRequested);
    connect(remove_, &QPushButton::clicked, this, [this] {
        if (const int id = selectedId())
            history_.remove(id);
    });
    connect(list_, &QTreeWidget::itemChanged, this, &SweepHistoryWidget::onItemChanged);
    connect(list_, &QTreeWidget::itemSelectionChanged, this, &SweepHistoryWidget::updateButtons);
    // A double click on the name starts an edit and one on Show is for the check box, so just the
    // other columns ask to make the row current.
    connect(list_, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *item, int column) {
                if (column != NameColumn && column != ShowColumn)
                    emit makeCurrentRequested(IdOf(item));
            });
    connect(&history_, &SweepHistory::changed, this, &SweepHistoryWidget::refresh);
    // The history may already hold records, and no changed() will come for those. This also sets
    // the buttons' first state.
    refresh();
}

int SweepHistoryWidget::selectedId() const {
    const QList<QTreeWidgetItem *> selected = list_->selectedItems();
    return selected.isEmpty() ? 0 : IdOf(selected.front());
}

// An id without a row, 0 among them, leaves the selection as it is.
void SweepHistoryWidget::selectId(int id) {
    for (int row = 0; row < list_->topLevelItemCount(); ++row)
        if (IdOf(list_->topLevelItem(row)) == id)
            list_->setCurrentItem(list_->topLevelItem(row));
}

// No widget is ever put into the list by this class, so one found at the name's cell is the open
// editor. The cast is there because itemWidget() takes a non-const item and changes nothing in it.
bool SweepHistoryWidget::editing(const QTreeWidgetItem *item) const {
    return list_->itemWidget(const_cast<QTreeWidgetItem *>(item), NameColumn) != nullptr;
}

// Runs inside refresh() with refreshing_ set, so nothing written here reaches the history. Cells
// are compared before they are written, which keeps a refresh from disturbing rows that have not
// changed.
void SweepHistoryWidget::fill(QTreeWidgetItem &item, const SweepRecord &record) {
    const Qt::CheckState shown = history_.isShown(record.id) ? Qt::Checked : Qt::Unchecked;
    // A new item has no check state at all, yet checkState() reads as Unchecked. Without the
    // isValid() test the row of a record that is not shown would get no check box.
    if (item.checkState(ShowColumn) != shown ||
        !item.data(ShowColumn, Qt::CheckStateRole).isValid())
        item.setCheckState(ShowColumn, shown);
    const int slot = history_.colorSlot(record.id);
    // A cell without data reads as 0, so the slot is stored plus one. For slot 0 a new row
    // compares 0 with 1 and gets its swatch; at the next refresh 1 equals 1 and the icon is kept.
    if (item.data(ColorColumn, IdRole).toInt() != slot + 1) {
        item.setIcon(ColorColumn, Swatch(slotColor_ ? slotColor_(slot) : QColor(Qt::gray)));
        item.setData(ColorColumn, IdRole, slot + 1);
    }
    // An edit in progress keeps what the user has typed so far.
    if (!editing(&item))
        SetText(item, NameColumn, record.name);
    SetText(item, TimeColumn, record.taken.toLocalTime().toString(QStringLiteral("hh:mm:ss")));
    SetText(item, RangeColumn, RecordRangeText(record));
    SetText(item, PathColumn, record.controlPath);
    SetText(item, PointsColumn, RecordPointsText(record));
    const QString tip = record.note.isEmpty() ? record.sourceFile
                        : record.sourceFile.isEmpty()
                            ? record.note
                            : QStringLiteral("%1\n%2").arg(record.note, record.sourceFile);
    // Any change to the name's cell puts the old name back into an open editor.
    if (item.toolTip(NameColumn) != tip && !editing(&item))
        item.setToolTip(NameColumn, tip);
    const bool current = record.id == history_.currentId();
    for (int column = 0; column < ColumnCount; ++column) {
        // Setting the font is a change to the cell too, so the name is passed over while it is
        // edited and gets its weight at a later refresh.
        if (item.font(column).bold() == current || (column == NameColumn && editing(&item)))
            continue;
        QFont font = item.font(column);
        font.setBold(current);
        item.setFont(column, font);
    }
}

void SweepHistoryWidget::refresh() {
    // itemChanged is raised during the writes below; the flag makes onItemChanged() ignore it.
    refreshing_ = true;
    const std::vector<SweepRecord> &records = history_.records();
    // Rows of records that are gone go first; the others keep their order (the time a sweep
    // was taken never changes), so new records are put in place around them and the
    // selection and any edit stay with their rows.
    for (int row = list_->topLevelItemCount() - 1; row >= 0; --row)
        if (!history_.find(IdOf(list_->topLevelItem(row))))
            delete list_->takeTopLevelItem(row);
    // Rows before r already match their records. Stale rows are gone, so a different id at r means
    // a new record: with rows 1, 3 and records 1, 2, 3, row 1 holds id 3, a row for 2 goes in
    // before it, and 3 then matches at r = 2.
    for (size_t r = 0; r < records.size(); ++r) {
        const SweepRecord &record = records[r];
        QTreeWidgetItem *item = list_->topLevelItem(int(r));
        // Past the last row the item is null and its id 0, so the new record's row is appended.
        if (IdOf(item) != record.id) {
            item = new QTreeWidgetItem;
            item->setData(NameColumn, IdRole, record.id);
            item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable |
                           Qt::ItemIsEditable);
            list_->insertTopLevelItem(int(r), item);
        }
        fill(*item, record);
    }
    refreshing_ = false;
    // The selection signal does not cover this: on the first fill nothing gets selected, yet the
    // buttons must be disabled.
    updateButtons();
}

// Raised for a change in any column; the check box and the name are the two that lead to the
// history.
void SweepHistoryWidget::onItemChanged(QTreeWidgetItem *item, int column) {
    if (refreshing_)
        return;
    const int id = IdOf(item);
    const SweepRecord *record = history_.find(id);
    if (!record)
        return;
    if (column == ShowColumn) {
        history_.setShown(id, item->checkState(ShowColumn) == Qt::Checked);
    } else if (column == NameColumn && item->text(NameColumn) != record->name) {
        // A name left empty is no name: the row goes back to the one it had.
        if (!history_.rename(id, item->text(NameColumn))) {
            // The flag keeps putting the old name back from being handled as another edit. A
            // refused rename leaves the record in place, so its name can still be read here.
            refreshing_ = true;
            item->setText(NameColumn, record->name);
            refreshing_ = false;
        }
    }
}

void SweepHistoryWidget::updateButtons() {
    const bool chosen = selectedId() != 0;
    // A compared trace is drawn only: it is no data set to show, mark or save.
    const SweepRecord *record = history_.find(selectedId());
    // find() returns null for an id the history does not hold, so the pointer is tested before
    // isTraceOnly().
    const bool data = chosen && record && !record->isTraceOnly();
    makeCurrent_->setEnabled(data);
    save_->setEnabled(data);
    remove_->setEnabled(chosen);
}

} // namespace tarvo
