#pragma once

#include <QWidget>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tarvo {

class MarkerSet;
struct SweepDataSet;

// The markers' readings, a row per marker with its number in the marker's colour, and a line
// to place one at a typed frequency: "Marker at [____] MHz [Add] [Remove]". It never changes
// the markers itself: it asks, and its owner answers with showReadings.
class MarkerTableWidget : public QWidget {
    Q_OBJECT
public:
    explicit MarkerTableWidget(QWidget *parent = nullptr);

    // Brings the rows in line with the markers and the sweep. Cheap enough to follow every
    // measured point: cells are rewritten only where their text changed.
    void showReadings(const MarkerSet &markers, const SweepDataSet &data);

    QTableWidget *table() const { return table_; }
    QLineEdit *frequencyInput() const { return input_; }
    QPushButton *addButton() const { return add_; }
    QPushButton *removeButton() const { return remove_; }
    // What was wrong with the last typed frequency; empty when nothing was.
    QString message() const;

signals:
    void addRequested(double mhz);
    void removeRequested(int id);
    void selected(int id);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void addTyped();
    void removeCurrent();
    int currentId() const;
    void showMessage(const QString &text);

    QTableWidget *table_;
    QLineEdit *input_;
    QPushButton *add_;
    QPushButton *remove_;
    QLabel *message_;
    std::vector<int> rowIds_;
    std::vector<bool> rowSpanned_;
    bool full_ = false;
};

} // namespace tarvo
