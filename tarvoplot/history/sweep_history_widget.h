#pragma once

#include <QColor>
#include <QWidget>
#include <functional>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace tarvo {

class SweepHistory;
struct SweepRecord;

// The session's sweeps as a list: whether each is drawn under the current sweep, its colour,
// its name (edited in place), the time it was taken, its range, its control path and how many
// of its attempted points were measured. The current data's row is bold. Showing, renaming
// and removing go straight to the history; making current, saving, opening and comparing are
// asked of the window.
class SweepHistoryWidget : public QWidget {
    Q_OBJECT
public:
    // Column order of the list.
    enum Column {
        ShowColumn,
        ColorColumn,
        NameColumn,
        TimeColumn,
        RangeColumn,
        PathColumn,
        PointsColumn,
        ColumnCount
    };

    SweepHistoryWidget(SweepHistory &history, std::function<QColor(int slot)> slotColor,
                       QWidget *parent = nullptr);

    // The id of the selected row; 0 when none is.
    int selectedId() const;
    void selectId(int id);
    QTreeWidget *list() const { return list_; }

signals:
    void makeCurrentRequested(int id);
    void saveRequested(int id);
    void openRequested();
    void compareRequested();

private:
    void refresh();
    void fill(QTreeWidgetItem &item, const SweepRecord &record);
    void onItemChanged(QTreeWidgetItem *item, int column);
    void updateButtons();
    bool editing(const QTreeWidgetItem *item) const;

    SweepHistory &history_;
    std::function<QColor(int)> slotColor_;
    QTreeWidget *list_;
    QPushButton *makeCurrent_;
    QPushButton *save_;
    QPushButton *remove_;
    bool refreshing_ = false;
};

} // namespace tarvo
