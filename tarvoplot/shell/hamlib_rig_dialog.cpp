/*
 * Lets the user pick a rig model, a port and a speed, which the caller reads back through the
 * getters. The models are loaded once into a source table; a word filter sits between it and the
 * view, so row numbers in the view are filtered ones and a model is identified by its number
 * column. Typing narrows the list and selects the first row if nothing is selected. Each change of
 * selection decides whether OK is enabled, so the dialog's state follows from the filter and the
 * selection alone.
 */
#include "tarvoplot/shell/hamlib_rig_dialog.h"

#include "platform/hamlib/hamlib_models.h"
#include "tarvoplot/shell/settings_file.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo {

// Words match anywhere in the text, so "ken 20" finds "Kenwood TS-2000". Empty parts are skipped,
// so extra blanks do not matter, and a blank filter has no words and matches everything.
bool MatchesAllWords(const QString &text, const QString &filter) {
    const QStringList words = filter.split(u' ', Qt::SkipEmptyParts);
    return std::all_of(words.begin(), words.end(), [&](const QString &word) {
        return text.contains(word, Qt::CaseInsensitive);
    });
}

namespace {

// The order must agree with the header labels and with the order in which the constructor fills
// each row. ColumnCount comes last so that it equals the number of columns.
enum Column { ColumnMaker, ColumnModel, ColumnNumber, ColumnStatus, ColumnCount };

// Rows whose maker, model and number hold every word typed, in any order ("kenwood 2000").
class WordFilter : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    void setWords(const QString &words) {
        m_words = words;
        // Makes the proxy test every row again; without it the view would go on listing the
        // matches of the old words.
        invalidateFilter();
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex &parent) const override {
        QString text;
        // The blank after each column keeps a word from matching across two of them: "comic" would
        // be found in "IcomIC-7300" but not in "Icom IC-7300". The status is left out, so typing
        // it finds nothing by that column.
        for (int c : {ColumnMaker, ColumnModel, ColumnNumber})
            text += sourceModel()->index(row, c, parent).data().toString() + u' ';
        return MatchesAllWords(text, m_words);
    }

private:
    QString m_words;
};

// Every column as wide as its longest text, the model column taking what the dialog gains when
// it grows, and the table as wide as its columns: nothing scrolls sideways or is cut short.
void fitColumns(QTableView *view, const QStandardItemModel *models) {
    QHeaderView *header = view->horizontalHeader();
    const QFontMetrics cell(view->font());
    const QFontMetrics caption(header->font());
    // The frame and focus margins the style draws inside a cell or a caption.
    const int padding =
        2 * view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) +
        2 * view->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 8;
    int total = 0;
    for (int column = 0; column < ColumnCount; ++column) {
        // Starts from the caption and widens to the longest cell. The source table is measured,
        // not the filtered one, so the widths suit every model whatever is typed.
        int width =
            caption.horizontalAdvance(models->headerData(column, Qt::Horizontal).toString());
        for (int row = 0; row < models->rowCount(); ++row)
            width = std::max(width,
                             cell.horizontalAdvance(models->index(row, column).data().toString()));
        width += padding;
        header->resizeSection(column, width);
        header->setSectionResizeMode(column, column == ColumnModel ? QHeaderView::Stretch
                                                                   : QHeaderView::Interactive);
        total += width;
    }
    header->setStretchLastSection(false);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Leaves room for the vertical scroll bar as well as both frame edges. As the horizontal bar
    // is off, a column pushed out of view could not be reached. With columns of 500, a frame of 1
    // and a bar of 14, the minimum is 516.
    const int chrome = 2 * view->frameWidth() +
                       view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
    view->setMinimumSize(total + chrome, 300);
}

QStringList portChoices() {
    QStringList items{DefaultHamlibPort};
    // Two digits, padded with a zero: 3 gives "Com03", and the last one is "Com16".
    for (int n = 1; n <= 16; ++n)
        items << QStringLiteral("Com%1").arg(n, 2, 10, QLatin1Char('0'));
    return items;
}

} // namespace

HamlibRigDialog::HamlibRigDialog(int model, const QString &port, const QStringList &speeds,
                                 const QString &speed, QWidget *parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("HamlibRigDialog"));
    setWindowTitle(QStringLiteral("Hamlib Rig"));

    m_filter = new QLineEdit;
    m_filter->setObjectName(QStringLiteral("HamlibFilter"));
    m_filter->setPlaceholderText(QStringLiteral("Type to filter: maker, model or number"));
    m_filter->setClearButtonEnabled(true);

    m_source = new QStandardItemModel(0, ColumnCount, this);
    m_source->setHorizontalHeaderLabels({"Maker", "Model", "Number", "Status"});
    for (const HamlibModel &m : HamlibModels()) {
        QList<QStandardItem *> row;
        row << new QStandardItem(m.maker) << new QStandardItem(m.model);
        auto *number = new QStandardItem;
        // Stored as an integer under the display role, so the view shows it and model() and
        // selectModel() read the same value back.
        number->setData(m.number, Qt::DisplayRole);
        row << number << new QStandardItem(m.status);
        // An editable cell would open an editor on a double click, which here accepts the dialog.
        for (QStandardItem *item : row)
            item->setEditable(false);
        m_source->appendRow(row);
    }
    auto *filter = new WordFilter(this);
    filter->setSourceModel(m_source);
    // Held through the base type, yet setFilter casts it back to WordFilter, so no other kind of
    // proxy may be put here.
    m_proxy = filter;

    m_models = new QTableView;
    m_models->setObjectName(QStringLiteral("HamlibModels"));
    m_models->setModel(m_proxy);
    m_models->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_models->setSelectionMode(QAbstractItemView::SingleSelection);
    m_models->verticalHeader()->hide();
    fitColumns(m_models, m_source);

    m_port = new QComboBox;
    m_port->setObjectName(QStringLiteral("HamlibPort"));
    m_port->setEditable(true);
    // Text typed by the user stays in the edit field only and does not join the list.
    m_port->setInsertPolicy(QComboBox::NoInsert);
    m_port->addItems(portChoices());
    // Set as text rather than by index, so a device path or host:port that is not in the list is
    // shown too.
    m_port->setEditText(port);
    m_port->setToolTip(QStringLiteral("A port such as Com02, a device such as /dev/ttyUSB0, or "
                                      "host:port of rigctld for model 2"));

    m_speed = new QComboBox;
    m_speed->setObjectName(QStringLiteral("HamlibSpeed"));
    m_speed->setEditable(true);
    m_speed->setInsertPolicy(QComboBox::NoInsert);
    m_speed->addItems(speeds);
    m_speed->setEditText(speed);
    m_speed->setToolTip(QStringLiteral("Serial speed; a text that is no speed keeps the model's "
                                       "own"));

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    QPushButton *ok = buttons->button(QDialogButtonBox::Ok);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Port"), m_port);
    form->addRow(QStringLiteral("Speed"), m_speed);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_filter);
    layout->addWidget(m_models, 1);
    layout->addLayout(form);
    layout->addWidget(buttons);

    // Written with this-> because the constructor's parameter of the same name hides the method.
    auto updateOk = [this, ok] { ok->setEnabled(this->model() > 0); };
    connect(m_filter, &QLineEdit::textChanged, this, &HamlibRigDialog::setFilter);
    // The view gets its selection model from setModel, so this connection has to come after that
    // call.
    connect(m_models->selectionModel(), &QItemSelectionModel::selectionChanged, this, updateOk);
    connect(m_models, &QTableView::doubleClicked, this, &QDialog::accept);
    selectModel(model);
    // Called once by hand: if the model is not found, the selection never changes and no signal
    // would disable OK.
    updateOk();
    m_filter->setFocus();
}

int HamlibRigDialog::model() const {
    // Whole rows are selected, so asking for the number column gives one index for the chosen row,
    // or none.
    const QModelIndexList rows = m_models->selectionModel()->selectedRows(ColumnNumber);
    return rows.isEmpty() ? 0 : rows.first().data().toInt();
}

QString HamlibRigDialog::port() const {
    return m_port->currentText().trimmed();
}

QString HamlibRigDialog::speed() const {
    return m_speed->currentText().trimmed();
}

void HamlibRigDialog::setFilter(const QString &text) {
    if (m_filter->text() != text)
        m_filter->setText(text); // comes back here through textChanged
    // The words are applied before the selection is checked, since narrowing the list can remove
    // the selected row.
    static_cast<WordFilter *>(m_proxy)->setWords(text);
    // Keep a selection while anything is listed, so Enter takes the best match.
    if (!m_models->selectionModel()->hasSelection())
        selectFirstVisible();
}

int HamlibRigDialog::visibleModelCount() const {
    return m_proxy->rowCount();
}

// Searches only the rows that pass the filter. A number that is filtered out or unknown clears the
// selection, which makes model() return 0.
void HamlibRigDialog::selectModel(int number) {
    for (int row = 0; row < m_proxy->rowCount(); ++row) {
        const QModelIndex index = m_proxy->index(row, ColumnNumber);
        if (index.data().toInt() == number) {
            m_models->selectRow(row);
            m_models->scrollTo(index, QAbstractItemView::PositionAtCenter);
            return;
        }
    }
    m_models->clearSelection();
}

void HamlibRigDialog::selectFirstVisible() {
    // With no match there is no row to select, and OK stays disabled.
    if (m_proxy->rowCount() > 0)
        m_models->selectRow(0);
}

} // namespace tarvo
