/*
 * Shows the placed markers with their readings in a table, above a line for typing a new one. The
 * widget does not change the marker set itself: adding, removing and selecting go out as signals,
 * and showReadings() brings in the set as it then stands. That call also renews rowIds_,
 * rowSpanned_ and full_, which the handlers use until the next one.
 */
#include "tarvoplot/markers/marker_table_widget.h"

#include "tarvoplot/markers/marker_cells.h"
#include "tarvoplot/markers/marker_set.h"
#include "tarvoplot/sweep/marker_reading.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo {

namespace {

// The item is made on the first write to a cell and reused afterwards; the table owns it. Its
// flags leave out editing, and text that has not changed is not set again.
void setCell(QTableWidget *table, int row, int column, const QString &text) {
    QTableWidgetItem *item = table->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        item->setTextAlignment(column == MarkerColumnId ? Qt::AlignCenter
                                                        : Qt::AlignRight | Qt::AlignVCenter);
        table->setItem(row, column, item);
    }
    if (item->text() != text)
        item->setText(text);
}

} // namespace

MarkerTableWidget::MarkerTableWidget(QWidget *parent)
    : QWidget(parent), table_(new QTableWidget(0, MarkerColumnCount, this)),
      input_(new QLineEdit(this)), add_(new QPushButton(tr("Add"), this)),
      remove_(new QPushButton(tr("Remove"), this)), message_(new QLabel(this)) {
    table_->setHorizontalHeaderLabels(MarkerColumnTitles());
    table_->verticalHeader()->hide();
    // Rows as high as their text: six markers fit the low panel under the charts.
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Every column as wide as its text: on a wide window the values stay together at the left.
    table_->horizontalHeader()->setStretchLastSection(false);
    // Key presses go to the table while it has the focus, so Delete and Backspace are caught by a
    // filter on it.
    table_->installEventFilter(this);

    input_->setPlaceholderText(QStringLiteral("14.200"));
    input_->setToolTip(tr("MHz, such as 14.2 or 14,2; or 14200 kHz"));
    message_->setStyleSheet(QStringLiteral("color: #b00000"));
    remove_->setEnabled(false);

    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(tr("Marker at"), this));
    row->addWidget(input_);
    row->addWidget(new QLabel(tr("MHz"), this));
    row->addWidget(add_);
    row->addWidget(remove_);
    row->addWidget(message_, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(table_);
    layout->addLayout(row);

    connect(add_, &QPushButton::clicked, this, &MarkerTableWidget::addTyped);
    connect(input_, &QLineEdit::returnPressed, this, &MarkerTableWidget::addTyped);
    connect(remove_, &QPushButton::clicked, this, &MarkerTableWidget::removeCurrent);
    // This also runs when the selection is cleared: the id is then 0, which disables Remove and
    // sends no signal.
    connect(table_, &QTableWidget::itemSelectionChanged, this, [this] {
        const int id = currentId();
        remove_->setEnabled(id != 0);
        if (id != 0)
            emit selected(id);
    });
}

QString MarkerTableWidget::message() const {
    return message_->text();
}

void MarkerTableWidget::showMessage(const QString &text) {
    message_->setText(text);
}

// The text is checked before the room for it, so a mistyped frequency is reported as such even
// when six markers are placed. In both cases the text stays in the field to be corrected or used
// later.
void MarkerTableWidget::addTyped() {
    const QString typed = input_->text().trimmed();
    const auto mhz = ParseMarkerFrequency(typed);
    if (!mhz) {
        showMessage(
            typed.isEmpty()
                ? tr("Type a frequency first, such as 14.2 (MHz) or 14200 kHz.")
                : tr("\"%1\" is not a frequency: type MHz such as 14.2, or 14200 kHz.").arg(typed));
        return;
    }
    if (full_) {
        showMessage(
            tr("%1 markers are placed: remove one to place another.").arg(MarkerSet::MaxMarkers));
        return;
    }
    // Message and field are cleared before the signal goes out, so a message set through
    // showMessage() while it is handled stays visible.
    showMessage({});
    input_->clear();
    emit addRequested(*mhz);
}

// Whole rows are selected, so any selected cell gives the row. A row that rowIds_ does not cover
// counts as no marker and gives 0.
int MarkerTableWidget::currentId() const {
    const QList<QTableWidgetItem *> chosen = table_->selectedItems();
    if (chosen.isEmpty())
        return 0;
    const int row = chosen.first()->row();
    return row >= 0 && size_t(row) < rowIds_.size() ? rowIds_[size_t(row)] : 0;
}

void MarkerTableWidget::removeCurrent() {
    if (const int id = currentId())
        emit removeRequested(id);
}

bool MarkerTableWidget::eventFilter(QObject *watched, QEvent *event) {
    if (watched == table_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // The key is consumed when there is a marker to remove; otherwise it goes on to the table
        // as usual.
        if ((key == Qt::Key_Delete || key == Qt::Key_Backspace) && currentId() != 0) {
            removeCurrent();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void MarkerTableWidget::showReadings(const MarkerSet &markers, const SweepDataSet &data) {
    // The owner's selection is shown, not a new choice of the user's.
    const QSignalBlocker quiet(table_);
    const std::vector<PlacedMarker> &placed = markers.markers();
    const int rows = int(placed.size());
    if (table_->rowCount() != rows)
        table_->setRowCount(rows);
    // New entries are 0, an id no marker has, so the number cell of a new row gets its colour
    // below. Shrinking drops entries from the end, just as setRowCount() drops rows.
    rowIds_.resize(size_t(rows));
    rowSpanned_.resize(size_t(rows), false);
    full_ = markers.isFull();
    int selectedRow = -1;
    for (int row = 0; row < rows; ++row) {
        const PlacedMarker &m = placed[size_t(row)];
        const auto reading = ReadMarker(data, m.mhz);
        const QStringList cells = MarkerCells(m.id, m.mhz, reading);
        // Comes before the colouring, which needs the number cell's item to exist.
        for (int column = 0; column < MarkerColumnCount; ++column)
            setCell(table_, row, column, cells[column]);
        // A row can pass to another marker: when 2 is removed from 1, 2, 3, the second row then
        // stands for 3 and must be recoloured.
        if (rowIds_[size_t(row)] != m.id) {
            rowIds_[size_t(row)] = m.id;
            QTableWidgetItem *number = table_->item(row, MarkerColumnId);
            const QColor color = MarkerColor(m.id);
            number->setBackground(color);
            // White text on dark colours, black on light ones. The six marker colours are all
            // below 0.6, violet being the lightest at about 0.55, so their numbers are white.
            number->setForeground(color.lightnessF() < 0.6 ? Qt::white : Qt::black);
        }
        // "no reading" across the value columns rather than a row of blanks.
        const bool span = !reading;
        // The span is set when it changes, not at each call. From R on there are 10 - 2 = 8
        // columns to cover; a span of 1 by 1 splits the cells again.
        if (rowSpanned_[size_t(row)] != span) {
            rowSpanned_[size_t(row)] = span;
            table_->setSpan(row, MarkerColumnR, 1, span ? MarkerColumnCount - MarkerColumnR : 1);
        }
        if (m.id == markers.selected())
            selectedRow = row;
    }
    // currentId() reads rowIds_, so this has to follow the loop. After rows have shifted, the
    // selected row may stand for a different marker than the selected one, and comparing ids
    // notices it.
    if (selectedRow >= 0 && currentId() != markers.selected())
        table_->selectRow(selectedRow);
    else if (selectedRow < 0 && !table_->selectedItems().isEmpty())
        table_->clearSelection();
    // The table's signals are blocked here, so the selection handler has not run and the button is
    // set directly.
    remove_->setEnabled(currentId() != 0);
}

} // namespace tarvo
